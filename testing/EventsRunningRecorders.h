/*
 * Code under test calls these classes through the service interfaces, and the test sets or reads
 * their public fields directly. Most calls append a short text line to the object's own vector, so
 * order can be compared within one object but not between two. Completion callbacks differ: the
 * event screen runs its callback inside the closing call, the windows keep theirs for the test to
 * call, and an entity place does either, depending on a flag. The two scene classes look up places
 * by name, one in a real quest scene and one in a map the test fills.
 */
#pragma once
// Stand-ins for the running events' seams in tests: the event screen and the windows it opens, the
// event tutorial, the events' statistics, the event runs' records kept in memory, an event scene
// whose entity places record what they are told, and the event scene over a loaded quest scene.
// Header-only.

#include "Game/Economy/CFund.h"
#include "Game/Events/Running/CGameEvent.h"
#include "Game/Events/Running/CStandardEventEntity.h"
#include "Game/Services/EventScreen.h"
#include "Game/Services/EventStates.h"
#include "Game/Services/EventStatistics.h"
#include "Game/Services/EventTutorial.h"
#include "Game/Services/EventWindows.h"
#include "Game/State/Classes/CEventState.h"
#include "qe/CScene.h"
#include "qe/CSceneObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testing_support
{

// The event's scene as a loaded quest scene holds it: its places found by object name.
class LoadedEventScene : public game::IEventScene
{
public:
    // Only the address is kept, so the quest scene must outlive this object.
    explicit LoadedEventScene(qe::CScene& scene) : m_Scene(&scene) {}
    game::IStandardEntityPlace* FindEntityPlace(const std::string& name) override
    {
        // The cast asks the found object itself whether it is an entity place. An object of that
        // name without the interface gives null, and so does a null from the lookup.
        return dynamic_cast<game::IStandardEntityPlace*>(m_Scene->FindObject(ob::ShortString(name.c_str())));
    }
    game::IEventHogPlace* FindHogPlace(const std::string& name) override
    {
        return dynamic_cast<game::IEventHogPlace*>(m_Scene->FindObject(ob::ShortString(name.c_str())));
    }
    // Closing leaves the quest scene untouched, so lookups go on working afterwards.
    void Close() override {}
    qe::CScene* GetQuestScene() override { return m_Scene; }

private:
    qe::CScene* m_Scene;
};

// `log` names each call ("return silent", "button harvest", "close", ...).
class RecordingEventScreen : public game::IEventScreen
{
public:
    bool IsEventWindowOpen() override { return windowOpen; }
    // The window is marked closed before the callback runs, so a callback that asks
    // IsEventWindowOpen gets false. The call is logged even when no window was open.
    void CloseEventWindow(std::function<void()> onClosed) override
    {
        log.push_back("close");
        windowOpen = false;
        if (onClosed)
            onClosed();
    }
    void FinishEventWindowDrops() override { log.push_back("finish drops"); }
    // The log only says that a drop happened. The fund itself goes to dropped, where entry n
    // belongs to the nth "drop" line.
    void DropFundAtScreenCentre(const game::CFund& fund) override
    {
        log.push_back("drop");
        dropped.push_back(fund);
    }
    // Only the test changes this answer; FinishEventWindowDrops logs its call and leaves the flag
    // as it is.
    bool HasDropsInFlight() override { return dropsInFlight; }
    void OpenEventWindow() override { log.push_back("open window"); }
    void ReturnFromEvent(bool silent) override { log.push_back(silent ? "return silent" : "return"); }
    void AddEventButton(const std::string& eventId) override { log.push_back("button " + eventId); }
    void RemoveEventButton() override { log.push_back("remove button"); }

    bool windowOpen = false;
    bool dropsInFlight = false;
    std::vector<std::string> log;
    std::vector<game::CFund> dropped;
};

class RecordingEventWindows : public game::IEventWindows
{
public:
    // Event "fair" finished at place 3 logs "complete fair 3". The callback is held rather than
    // run, and a second call replaces one that is still waiting.
    void QueueEventComplete(const std::string& eventId, const std::u16string&, const game::CFund& rewards,
                            int place, std::function<void()> onClosed) override
    {
        log.push_back("complete " + eventId + " " + std::to_string(place));
        completeRewards.push_back(rewards);
        closeComplete = std::move(onClosed);
    }
    void OpenEventReload() override { log.push_back("reload"); }
    void OpenEventReminder(const game::EventData&, int position) override
    {
        log.push_back("reminder " + std::to_string(position));
    }
    void OpenEventDescription(const game::EventData&, int, bool queued) override
    {
        log.push_back(queued ? "description queued" : "description");
    }

    std::vector<std::string> log;
    std::vector<game::CFund> completeRewards;
    // Empty until QueueEventComplete has been given a callback; calling it while empty throws
    // std::bad_function_call.
    std::function<void()> closeComplete;
};

class SwitchableEventTutorial : public game::IEventTutorial
{
public:
    // The stage is stored before onStage runs, so the hook already finds it as the last entry of
    // stages.
    void SetStage(const std::string& stage) override
    {
        stages.push_back(stage);
        if (onStage)
            onStage(stage);
    }
    void SetServerStep(const std::string& step) override { serverSteps.push_back(step); }
    bool IsActive() override { return active; }
    bool IsShowingStep() override { return showing; }

    bool active = false;
    bool showing = false;
    std::vector<std::string> stages;
    std::vector<std::string> serverSteps;
    // Runs on each stage asked for (what the tutorial would read then).
    std::function<void(const std::string&)> onStage;
};

// Each call as "<kind> <event> <stage>[ <entity level>]".
class RecordingEventStatistics : public game::IEventStatistics
{
public:
    // An empty entity level still leaves the separating space at the end, as in "show fair stage_1
    // ", which an exact comparison has to include.
    void SendShowEvent(const std::string& eventName, const std::string& stage,
                       const std::string& entityLevel) override
    {
        sent.push_back("show " + eventName + " " + stage + " " + entityLevel);
    }
    void SendStepEvent(const std::string& eventName, const std::string& stage, bool started) override
    {
        sent.push_back(std::string(started ? "start " : "end ") + eventName + " " + stage);
    }
    // The list of pairs is not recorded, so a test can check that the call came but not what it
    // carried.
    void SendEventArtAndRes(const std::string& eventName, const std::string& stage,
                            const std::vector<std::pair<std::string, int>>&) override
    {
        sent.push_back("artres " + eventName + " " + stage);
    }
    void SendEventInteraction(const std::string& eventName, const std::string& stage,
                              const std::string& entityLevel) override
    {
        sent.push_back("interaction " + eventName + " " + stage + " " + entityLevel);
    }
    void SendEventHogResult(const std::string& eventName, const std::string& stage, int amount) override
    {
        sent.push_back("hog_result " + eventName + " " + stage + " " + std::to_string(amount));
    }
    std::vector<std::string> sent;
};

// The event records of a game state that is not there: kept in memory, saves counted.
class MemoryEventStates : public game::IEventStates
{
public:
    game::CEventState* GetEventState(const std::string& scheduleId) override
    {
        // The game:: prefix is needed because this method's own name hides the free function. The
        // returned pointer refers to what that function gives for the container below.
        return &game::GetEventState(events, scheduleId.c_str());
    }
    void Save() override { ++saves; }

    gamestate::CSavableContainer<game::CEventState> events{nullptr, ob::ShortString("eventstate")};
    int saves = 0;
};

class RecordingEntityPlace : public game::IStandardEntityPlace
{
public:
    explicit RecordingEntityPlace(std::string name) : name(std::move(name)) {}
    void Show() override { log.push_back("show"); }
    // The callback is stored first because FinishHide takes it from pendingHide. With hideAtOnce
    // it runs before Hide returns; otherwise it waits for the test, and another Hide replaces it.
    void Hide(std::function<void()> onHidden) override
    {
        log.push_back("hide");
        pendingHide = std::move(onHidden);
        if (hideAtOnce)
            FinishHide();
    }
    void SetHighlight(bool on) override
    {
        highlight = on;
        log.push_back(on ? "highlight on" : "highlight off");
    }
    // The binding is not logged; the place keeps a plain pointer and does not own the entity.
    void SetEntity(game::CStandardEventEntity* bound) override { entity = bound; }
    std::string GetObjectName() const override { return name; }
    void ShowArrow() override { log.push_back("arrow"); }
    void FinishHide()
    {
        // The callback is taken out before it runs, so it may call Hide again without its new
        // callback being wiped. A second FinishHide then finds nothing to do.
        std::function<void()> done = std::move(pendingHide);
        pendingHide = nullptr;
        if (done)
            done();
    }

    std::string name;
    bool hideAtOnce = true;
    bool highlight = false;
    game::CStandardEventEntity* entity = nullptr;
    std::function<void()> pendingHide;
    std::vector<std::string> log;
};

// The places it has, by object name.
class RecordingEventScene : public game::IEventScene
{
public:
    // Adding a name again destroys the earlier place and any reference to it. Adding other names
    // leaves references valid, since each place has its own allocation.
    RecordingEntityPlace& Add(const std::string& name)
    {
        auto& place = places[name];
        place = std::make_unique<RecordingEntityPlace>(name);
        return *place;
    }
    game::IStandardEntityPlace* FindEntityPlace(const std::string& name) override
    {
        const auto found = places.find(name);
        return found != places.end() ? found->second.get() : nullptr;
    }
    // Only the flag changes; the places stay and can still be found.
    void Close() override { closed = true; }

    std::map<std::string, std::unique_ptr<RecordingEntityPlace>> places;
    bool closed = false;
};

} // namespace testing_support
