/*
 * Test doubles for the map window's services write short text lines to one shared journal, and a
 * bundle class owns that journal, the doubles and their registrations. Calls that make the window
 * do something leave a line, while most queries silently return a public field that the test sets
 * beforehand. Since all the doubles in the bundle share the journal, lines from different services
 * keep their relative order. A test creates the bundle, drives the window, then compares lines by
 * exact text. Callbacks handed over when a window opens are kept, so the test decides when that
 * window closes.
 */
#pragma once
// Recording stand-ins for what the map window ticks, fills and shows of the later subsystems (the
// event windows, the services list, the event schedule, sales, visits, friends, cross-promotion quests, chest
// and decorations, the tutorial as the map window sees it). Every call is written, in order, to one
// journal, so a test can check the order of the window's steps. Installed for the object's lifetime.

#include "Game/Services/MapDecorations.h"
#include "Game/Services/MapEventWindow.h"
#include "Game/Services/MapFrameServices.h"
#include "Game/Services/MapServicesList.h"
#include "Game/Services/MapWindowTutorial.h"
#include "Game/Services/ServiceRegistry.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game_test
{

// Lines are plain strings matched whole, so a query must spell a line exactly as the recorder
// wrote it, including appended names and numbers.
class CMapWindowJournal
{
public:
    void Note(const std::string& line) { m_Lines.push_back(line); }
    // Counts exact matches: after "sales request" and "sales", Count("sales") is 1, not 2.
    size_t Count(const std::string& line) const
    {
        return static_cast<size_t>(std::count(m_Lines.begin(), m_Lines.end(), line));
    }
    // The lines that are one of the names, in their order.
    std::vector<std::string> Only(const std::vector<std::string>& names) const
    {
        // The result follows the journal's order, not that of the names, and keeps repeats. With
        // lines "sales", "visit", "sales" and names {"visit", "sales"} it returns "sales",
        // "visit", "sales". An empty list of names gives an empty result.
        std::vector<std::string> out;
        for (const std::string& line : m_Lines)
            if (std::find(names.begin(), names.end(), line) != names.end())
                out.push_back(line);
        return out;
    }
    void Clear() { m_Lines.clear(); }
    // This refers to the live vector, so later notes and Clear show through it; copy it to compare
    // two moments.
    const std::vector<std::string>& Lines() const { return m_Lines; }

private:
    std::vector<std::string> m_Lines;
};

class CRecordingMapEventWindow final : public game::IMapEventWindow
{
public:
    explicit CRecordingMapEventWindow(CMapWindowJournal& journal) : m_Journal(journal) {}
    // Unlike the three queries after it, this one leaves a line, so a test can see when the window
    // asks for the state.
    int GetScheduleState() override
    {
        m_Journal.Note("event state");
        return m_State;
    }
    int64_t GetScheduleTimeLeftMs() override { return m_TimeLeftMs; }
    bool IsCurrentEventContentComplete() override { return m_Complete; }
    bool HasCurrentEventNotice() override { return m_Notice; }
    // Nothing closes by itself here: the callback is only stored, and the test runs m_Closed to
    // play the closing. A second opening replaces the stored callback without running the first.
    bool OpenEventWindow(game::CWindow&, std::function<void()> closed) override
    {
        m_Journal.Note("event window");
        m_Closed = std::move(closed);
        return true;
    }
    void OpenWaitWindow(game::CWindow&) override { m_Journal.Note("wait window"); }
    void CloseWaitWindow() override { m_Journal.Note("wait window closed"); }
    void ShowReminder(game::CWindow&) override { m_Journal.Note("reminder"); }
    // The callback takes an int, so the test picks the value passed on when it runs m_InfoClosed.
    void OpenEventInfo(game::CWindow&, std::function<void(int)> closed) override
    {
        m_Journal.Note("event info");
        m_InfoClosed = std::move(closed);
    }
    int m_State = 0;
    int64_t m_TimeLeftMs = 0;
    bool m_Complete = false;
    bool m_Notice = false;
    // What the last opened event window and info window run when they close.
    std::function<void()> m_Closed;
    // Both callbacks are empty until the matching window has been opened; calling an empty
    // std::function throws std::bad_function_call.
    std::function<void(int)> m_InfoClosed;

private:
    CMapWindowJournal& m_Journal;
};

class CRecordingServicesList final : public game::IMapServicesList
{
public:
    explicit CRecordingServicesList(CMapWindowJournal& journal) : m_Journal(journal) {}
    void Fill(ob::gui::CWindow&) override { m_Journal.Note("services fill"); }
    void Update() override { m_Journal.Note("services update"); }
    // The line carries name and order but not the pointer: name "shop" with order 3 gives
    // "services add shop 3". Removal writes no name, so the journal can't tell which button went.
    void AddServiceButton(const void*, const std::string& name, int order) override
    {
        m_Journal.Note("services add " + name + " " + std::to_string(order));
    }
    void RemoveServiceButton(const void*) override { m_Journal.Note("services remove"); }
    void Clear() override { m_Journal.Note("services clear"); }
    // This and OnEvent always answer false and leave no line, so the list never claims the pointer
    // or an event.
    bool IsPointOver(const ob::misc::IntVector&) override { return false; }
    bool OnEvent(const char*, ob::gui::CBaseWidget*) override { return false; }

private:
    CMapWindowJournal& m_Journal;
};

// Names each call by its seam, so the order of the frame's steps shows.
class CNamedFrameStep final : public game::IMapEventSchedule,
                              public game::IMapSales,
                              public game::IMapVisitTick,
                              public game::IMapFriendsTick
{
public:
    // The name becomes the journal line, which lets one class serve four interfaces: each instance
    // is registered under one of them and told apart by its name.
    CNamedFrameStep(CMapWindowJournal& journal, std::string name)
        : m_Journal(journal), m_Name(std::move(name))
    {
    }
    void Update() override { m_Journal.Note(m_Name); }
    // The suffix separates a request from the per-frame update: "sales request" against "sales".
    void RequestSales() override { m_Journal.Note(m_Name + " request"); }
    void Tick() override { m_Journal.Note(m_Name); }

private:
    CMapWindowJournal& m_Journal;
    std::string m_Name;
};

class CRecordingCrossPromotion final : public game::IMapCrossPromotion
{
public:
    explicit CRecordingCrossPromotion(CMapWindowJournal& journal) : m_Journal(journal) {}
    bool IsCheckRequested() override { return m_CheckRequested; }
    // The check doesn't reset m_CheckRequested, so IsCheckRequested keeps answering true until the
    // test clears the flag.
    void CheckQuests() override { m_Journal.Note("cross check"); }
    void MarkStartedOnMap() override { m_Journal.Note("cross started"); }
    bool m_CheckRequested = false;

private:
    CMapWindowJournal& m_Journal;
};

class CRecordingDecorations final : public game::IMapDecorations
{
public:
    explicit CRecordingDecorations(CMapWindowJournal& journal) : m_Journal(journal) {}
    void InitChest() override { m_Journal.Note("chest init"); }
    void CreateStore(ob::gui::CWindow&, game::CMapState*) override { m_Journal.Note("decor store"); }
    // Returns whatever the test stored in m_Panel, the same widget on each call; no panel is built
    // here.
    ob::gui::WidgetPtr CreatePanel() override
    {
        m_Journal.Note("decor panel");
        return m_Panel;
    }
    void InitPanel() override { m_Journal.Note("decor panel init"); }
    void UpdateQuest() override { m_Journal.Note("decor quest"); }
    void SetDecorMode(bool on) override { m_Journal.Note(on ? "decor mode on" : "decor mode off"); }
    // The quotes keep an empty name visible, as "decor select ''".
    void SelectDecor(const std::string& name) override { m_Journal.Note("decor select '" + name + "'"); }
    void Destroy() override { m_Journal.Note("decor destroy"); }
    ob::gui::WidgetPtr m_Panel;

private:
    CMapWindowJournal& m_Journal;
};

class CRecordingMapWindowTutorial final : public game::IMapWindowTutorial
{
public:
    explicit CRecordingMapWindowTutorial(CMapWindowJournal& journal) : m_Journal(journal) {}
    void UpdateLevel() override { m_Journal.Note("tutorial level"); }
    void SendEnableTutorial() override { m_Journal.Note("enable_tutorial"); }
    int GetVersion() override { return m_Version; }
    // The version is stored as well as noted, so a later GetVersion returns it. A test that
    // assigns m_Version directly sets the starting value without adding a line.
    void SetVersion(int version) override
    {
        m_Journal.Note("tutorial version " + std::to_string(version));
        m_Version = version;
    }
    bool IsIntroQuestComplete() override { return m_IntroComplete; }
    bool IsRunning() override { return m_Running; }
    int m_Version = 0;
    bool m_IntroComplete = true;
    bool m_Running = false;

private:
    CMapWindowJournal& m_Journal;
};

// Every stand-in above, installed for the object's lifetime.
class CMapWindowServices
{
public:
    template <class T> using Ptr = std::shared_ptr<T>;

    // Must stay the first data member: the recorders below take a reference to it when they are
    // built, and members are destroyed in reverse order, so the journal outlives the bundle's own
    // hold on them.
    CMapWindowJournal m_Journal;
    // Held by concrete type, so a test can reach the fields and stored callbacks that the service
    // interfaces don't show.
    Ptr<CRecordingMapEventWindow> m_Events = std::make_shared<CRecordingMapEventWindow>(m_Journal);
    Ptr<CRecordingServicesList> m_Services = std::make_shared<CRecordingServicesList>(m_Journal);
    Ptr<CNamedFrameStep> m_Schedule = std::make_shared<CNamedFrameStep>(m_Journal, "event schedule");
    Ptr<CNamedFrameStep> m_Sales = std::make_shared<CNamedFrameStep>(m_Journal, "sales");
    Ptr<CNamedFrameStep> m_Visit = std::make_shared<CNamedFrameStep>(m_Journal, "visit");
    Ptr<CNamedFrameStep> m_Friends = std::make_shared<CNamedFrameStep>(m_Journal, "friends");
    Ptr<CRecordingCrossPromotion> m_Cross = std::make_shared<CRecordingCrossPromotion>(m_Journal);
    Ptr<CRecordingDecorations> m_Decorations = std::make_shared<CRecordingDecorations>(m_Journal);
    Ptr<CRecordingMapWindowTutorial> m_Tutorial = std::make_shared<CRecordingMapWindowTutorial>(m_Journal);

private:
    // These registrations come after the recorders because each is initialized from one of the
    // pointers above. Reverse destruction ends them before the bundle releases its recorders and
    // journal.
    game::CScopedService<game::IMapEventWindow> m_EventsService{m_Events};
    game::CScopedService<game::IMapServicesList> m_ServicesService{m_Services};
    game::CScopedService<game::IMapEventSchedule> m_ScheduleService{m_Schedule};
    game::CScopedService<game::IMapSales> m_SalesService{m_Sales};
    game::CScopedService<game::IMapVisitTick> m_VisitService{m_Visit};
    game::CScopedService<game::IMapFriendsTick> m_FriendsService{m_Friends};
    game::CScopedService<game::IMapCrossPromotion> m_CrossService{m_Cross};
    game::CScopedService<game::IMapDecorations> m_DecorationsService{m_Decorations};
    game::CScopedService<game::IMapWindowTutorial> m_TutorialService{m_Tutorial};
};

} // namespace game_test
