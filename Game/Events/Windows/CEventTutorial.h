#pragma once
// game::CEventTutorial: the explanatory clips shown over the event screens the first time the player
// meets each part of an event. The steps come in a fixed order; a step is shown only when it is the
// next one after the last finished step (kept in the saved game's "event_tutorial_stage"), requests
// that arrive while a step shows wait in a queue, and some finished steps are reported to the event
// server.
//
// game::CEventTutorialWidget plays one step's clip: it fades in over 150 ms, waits for a touch, fades
// out and reports that it is done. While another window lies on top of its parent it hides at once
// and fades in again when the parent is back on top.
//
// Main thread only.

#include "engine/gui/CClipWidget.h"
#include "engine/gui/CWindow.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace game
{

class CTutorialState;

struct EventTutorialStep
{
    const char* name;
    const char* clipSuffix;
    const char* target; // empty for none
    bool report;
};

inline constexpr std::array<EventTutorialStep, 10> kEventTutorialSteps = {{
    {"stage_1a", "tutorial_event_start", "", false},
    {"stage_1b", "tutorial_event_entry_event", "event_button", true},
    {"stage_2a", "tutorial_event_resources", "", false},
    {"stage_2b", "tutorial_event_hog", "", true},
    {"stage_3a", "tutorial_event_person", "", false},
    {"stage_3b", "tutorial_event_properties_person", "", false},
    {"stage_3c", "tutorial_event_conragulations", "", true},
    {"stage_4", "tutorial_liderboard_call", "", true},
    {"stage_5", "tutorial_liderboard_score", "", true},
    // Never asked for by the event code; kept for testing.
    {"test", "tutorial_event_hog", "", false},
}};

// What the tutorial reads and tells outside itself.
struct EventTutorialEnvironment
{
    // The saved "tutorial_state"; null while there is no game state.
    std::function<CTutorialState*()> state;
    std::function<void()> saveGame;
    // The events schedule's front run: schedule id and event id (empty without one).
    std::function<std::string()> scheduleId;
    std::function<std::string()> eventId;
    // "set-tutorial-step" for the run (up to 3 attempts; the reply is not observed).
    std::function<void(const std::string& scheduleId, const std::string& step)> reportStep;
    // The tutorial statistics: category, step, start (true) or end.
    std::function<void(const std::string& category, const std::string& step, bool started)> sendStatistics;
    // The application's root window; null without one.
    std::function<ob::gui::CWindow*()> rootWindow;
};

// The game's own: the game state, the events schedule, the event client and the statistics.
EventTutorialEnvironment MakeGameEventTutorialEnvironment();

class CEventTutorialWidget : public ob::gui::CClipWidget
{
public:
    static constexpr int32_t kFadeMs = 150;

    // `done` runs once when the widget has faded out; `abandoned` when the widget goes before that.
    CEventTutorialWidget(ob::gui::CBaseWidget& parent, std::function<void()> done,
                         std::function<void()> abandoned);
    ~CEventTutorialWidget() override;

    bool OnMouseDown(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                     bool broadcast) override;
    bool OnMouseUp(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                   bool broadcast) override;
    bool OnDoubleClick(const ob::misc::IntVector& point, uint32_t modifiers, bool broadcast) override;
    bool OnTap(const ob::misc::IntVector& point, bool broadcast) override;
    bool OnDoubleTap(const ob::misc::IntVector& point, bool broadcast) override;
    bool OnGesture28(const ob::misc::IntVector& point, float a, float b, int32_t value,
                     bool broadcast) override;
    bool OnDrag(const ob::misc::IntVector& point, float velocity, int32_t phase, bool broadcast) override;
    void Update() override;

    // The clip it was asked to play (shown only when it loaded).
    void SetClipName(std::string name) { m_ClipName = std::move(name); }
    const std::string& GetClipName() const { return m_ClipName; }
    int32_t GetVisibleMs() const { return m_Visible; }
    bool IsDismissed() const { return m_Dismissed; }
    bool IsSuspended() const { return m_Suspended; }

private:
    bool Input(const ob::misc::IntVector& point);
    void Finish();

    ob::gui::CBaseWidget* m_Owner;
    std::function<void()> m_Done;
    std::function<void()> m_Abandoned;
    std::string m_ClipName;
    int32_t m_Visible = 0;
    bool m_Dismissed = false;
    bool m_Suspended = false;
    bool m_Finished = false;
};

class CEventTutorial
{
public:
    static CEventTutorial& Instance();

    // Replaces what the tutorial reads and tells (tests); also forgets the showing step and queue.
    void SetEnvironment(EventTutorialEnvironment environment);
    // Forgets the showing step and lets go of the queued requests' windows. The game's shutdown
    // calls it before the game state goes: this object outlives the program's main, and a queued
    // window closed only then would tell its listeners after what they work on is gone.
    void Release();

    // Shows the step over the parent when it is the next one; queues it while another step shows.
    void RequestStep(ob::gui::CWindow& parent, const std::string& name);
    // Stores the step without showing it when it is the next one.
    void AdvanceIfNext(const std::string& name);
    // Stores the larger of the stored step and this one (the server's "tutorialStep").
    void AdvanceTo(const std::string& name);
    bool IsShowing() const { return m_Showing; }
    // The step's index, or -1 for a name not in the table.
    static int IndexOf(std::string_view name);

    // The last finished step's index; -1 before the first.
    int GetStep() const;
    size_t PendingCount() const { return m_Pending.size(); }
    // The widget of the step on screen; null when none shows.
    CEventTutorialWidget* GetWidget() const { return m_Widget; }

private:
    CEventTutorial();

    void Show(int index, ob::gui::CWindow& parent);
    void Finish(int index);
    void StoreStep(int index);

    struct Request
    {
        std::string name;
        ob::gui::WindowPtr parent;
    };

    EventTutorialEnvironment m_Env;
    bool m_Showing = false;
    std::deque<Request> m_Pending;
    CEventTutorialWidget* m_Widget = nullptr; // a child of the step's parent while it shows
    // Taken by the widgets' callbacks: a widget of a replaced environment reports nothing.
    std::shared_ptr<char> m_Generation = std::make_shared<char>();
};

} // namespace game
