#pragma once
// Small pieces of the game's window layer:
// - game::RunQueuedCallbacks: runs and empties a queue of deferred completion callbacks.
// - game::CWidgetSlider: slides a window's HUD widgets off screen, each along its own direction, and
//   back, running the queued callbacks when a slide completes. The owner protocol (the map window's):
//   to hide, queue the callback, then run the queue at once when the state is 1 or 2, else set state
//   2 and Reset; to show, queue the callback, then set state 3 and Reset when the state is 1 or 2,
//   else run the queue at once. Update moves the widgets.
// - game::CStateWidget: a widget whose template's "state" elements each describe one alternative
//   child; it shows one at a time.
// - game::CRubArea: a rectangle measuring how long a pointer keeps moving inside it.
// Main thread only.

#include "engine/gui/CWidget.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace ob::core
{
class CTimeSystem;
}

namespace game
{

using CallbackQueue = std::deque<std::function<void()>>;

// Front to back, callbacks queued meanwhile included; an empty entry is dropped without a call.
void RunQueuedCallbacks(CallbackQueue& queue);

class CWidgetSlider
{
public:
    enum State : int32_t
    {
        kShown = 0,
        kHidden = 1,
        kSlidingOut = 2,
        kSlidingIn = 3,
    };

    struct ItemT
    {
        ob::gui::WidgetPtr widget;
        ob::misc::FloatVector added;
        ob::misc::FloatVector home;
        ob::misc::FloatVector velocity{1.0f, 0.0f};
        ob::misc::FloatVector current;
        ob::misc::FloatVector atReset;
        ob::misc::FloatVector lastSet;
        ob::misc::FloatVector size;
        bool pinned = false;
    };

    explicit CWidgetSlider(ob::gui::CBaseWidget* window = nullptr) : m_Window(window) {}

    void SetWindow(ob::gui::CBaseWidget* window) { m_Window = window; }
    // The widget of that name anywhere below the window, moving along (dx, dy) pixels per ms when
    // sliding out; false when there is none.
    bool AddItem(const ob::ShortString& name, float dx, float dy);
    // Bounds from the window's size; each item records its current position and size.
    void Reset();
    void SetPinned(bool pinned, const ob::ShortString& name);
    void Update();

    CallbackQueue& Queue() { return m_Queue; }
    int32_t GetState() const { return m_State; }
    void SetState(int32_t state) { m_State = state; }
    const std::vector<std::shared_ptr<ItemT>>& GetItems() const { return m_Items; }
    // The time system whose frame step moves the widgets (null: the process-wide one).
    void SetTimeSystem(ob::core::CTimeSystem* system) { m_TimeSystem = system; }

private:
    void Place(ItemT& item);

    CallbackQueue m_Queue;
    ob::gui::CBaseWidget* m_Window; // the owning window, which owns this slider
    float m_Left = 0.0f, m_Top = 0.0f, m_Width = 0.0f, m_Height = 0.0f;
    int32_t m_State = kShown;
    std::vector<std::shared_ptr<ItemT>> m_Items;
    ob::core::CTimeSystem* m_TimeSystem = nullptr;
};

class CStateWidget : public ob::gui::CWidget
{
public:
    CStateWidget();
    // Reads the named GUI template when the template factory has it.
    explicit CStateWidget(const ob::ShortString& templateName);
    CStateWidget(const CStateWidget& other);
    ~CStateWidget() override;

    // The widget's attributes, the states, then state 0.
    void ReadTemplate(const ob::core::CSettingsGroup& element,
                      const ob::core::CSettingsGroup& templates) override;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> Clone() override;

    // Shows the state: it replaces the child, and the widget takes its size. An index outside the
    // states is logged and ignored.
    void SetState(int32_t index);
    int32_t GetState() const { return m_Current; }
    const std::vector<ob::gui::WidgetPtr>& GetStates() const { return m_States; }

private:
    int32_t m_Current = 0;
    std::vector<ob::gui::WidgetPtr> m_States;
};

class CRubArea
{
public:
    enum State : int32_t
    {
        kIdle = 0,
        kJustEnded = 1,
        kActive = 2,
        kStarting = 3,
    };
    // Every report inside opens (or keeps open) an activity window of this many ms, counted from
    // the first report after idle.
    static constexpr int32_t kWindowMs = 250;

    void SetRect(float left, float top, float width, float height);
    void Update();
    // A point strictly inside (the border is outside) starts or extends the activity. Always true.
    bool OnPointer(const ob::misc::IntVector& point);

    int32_t GetState() const { return m_State; }
    int32_t GetActiveTime() const { return m_ActiveTime; }
    void SetActiveTime(int32_t ms) { m_ActiveTime = ms; }
    void SetTimeSystem(ob::core::CTimeSystem* system) { m_TimeSystem = system; }

private:
    float m_Left = 0.0f, m_Top = 0.0f, m_Width = 0.0f, m_Height = 0.0f;
    int32_t m_StartTime = 0;
    int32_t m_ActiveTime = 0;
    int32_t m_State = kIdle;
    ob::core::CTimeSystem* m_TimeSystem = nullptr;
};

} // namespace game
