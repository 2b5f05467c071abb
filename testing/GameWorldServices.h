#pragma once
// Recording stand-ins for the services the map model reaches through the game's service registry:
// the map screen (flags, camera, moves, house panel, lists and the windows it opens, which a test
// closes with the result it wants), the funds, the trigger manager with scripted triggers, the
// statistics senders, the quest manager, the tutorial, a friend's visit, the save manager, the
// local settings, the bank and the message box. `CGameWorldServices` installs all of them for its lifetime.
// Header-only: tests that use it link game_services and ob_core.

#include "Game/Services/CurrentMap.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/MapVisit.h"
#include "Game/Services/ServiceRegistry.h"
#include "engine/core/CSettingsGroup.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace game_test
{

// A window that closes when the test says so.
class CRecordingWindow final : public game::IWindowHandle
{
public:
    // The owner is held by shared pointer, so a window keeps its whole chain of owners alive.
    explicit CRecordingWindow(std::string name, std::shared_ptr<game::IWindowHandle> owner = nullptr)
        : m_Name(std::move(name)), m_Owner(std::move(owner))
    {
    }
    std::shared_ptr<game::IWindowHandle> GetOwner() override { return m_Owner; }
    void PlayCloseEffect() override { ++m_CloseEffects; }
    void ConnectClosed(std::function<void(int)> handler) override { m_Closed.push_back(std::move(handler)); }
    ob::gui::CWindow* GetWindow() override { return m_GuiWindow; }

    // Ends the window: every closed handler once, with the result.
    void Close(int result)
    {
        // The list is emptied before any handler runs. A handler connected during the loop waits
        // for the next Close, and a second Close does not call the old ones again.
        auto handlers = std::exchange(m_Closed, {});
        for (auto& handler : handlers)
            handler(result);
    }

    std::string m_Name;
    std::shared_ptr<game::IWindowHandle> m_Owner;
    int m_CloseEffects = 0;
    std::vector<std::function<void(int)>> m_Closed;
    // A window of the tree that stands for this one, for what opens over it; none by default.
    ob::gui::CWindow* m_GuiWindow = nullptr;
};

// Camera moves are written to m_Calls and their callbacks wait for FinishMoves. Windows go to
// m_Open until CloseWindow removes them, while m_History keeps their kinds for good. The remaining
// calls only update a field that the test reads.
class CRecordingMapScreen final : public game::IMapScreen
{
public:
    // A window the screen opened, waiting for the test to close it.
    struct OpenWindow
    {
        // The constructor is not explicit and has defaults after the kind, which lets the Show
        // methods pass short brace lists such as {"crystals_bank"} to Open.
        OpenWindow(std::string kind, game::Building* building = nullptr, int value = 0, std::string text = {},
                   game::WindowClosed closed = {})
            : m_Kind(std::move(kind)), m_Building(building), m_Value(value), m_Text(std::move(text)),
              m_Closed(std::move(closed))
        {
        }

        std::string m_Kind; // "after_blocker", "crystals_bank", "purchase_confirm", "info", ...
        game::Building* m_Building = nullptr;
        // For "hint_collections" this holds the tab. Kinds that have no number leave it at 0.
        int m_Value = 0; // the price, the title string id
        std::string m_Text;
        game::WindowClosed m_Closed;
    };

    bool Exists() const override { return m_Exists; }
    // Without a map screen the window is null. The other methods do not look at m_Exists and go on
    // recording.
    std::shared_ptr<game::IWindowHandle> Window() override { return m_Exists ? m_Window : nullptr; }
    bool IsDecorMode() const override { return m_DecorMode; }
    bool IsInputOff() const override { return m_InputOff; }
    int GetHudSliderState() const override { return m_HudSlider; }
    Camera GetCamera() const override { return m_Camera; }

    // Moving to 120.7, 45.2 in 300 ms records "ScrollTo 120,45 300". An empty callback is queued
    // as well and skipped later by FinishMoves.
    void ScrollTo(float x, float y, int ms, std::function<void()> done) override
    {
        Record("ScrollTo " + Point(x, y) + " " + std::to_string(ms));
        m_Pending.push_back(std::move(done));
    }
    void ZoomTo(float zoom, float x, float y, std::function<void()> done) override
    {
        // std::to_string writes six decimals for the zoom, so 1.5 at 10, 20 becomes "ZoomTo
        // 1.500000 10,20".
        Record("ZoomTo " + std::to_string(zoom) + " " + Point(x, y));
        m_Pending.push_back(std::move(done));
    }
    // Every request is kept in order, including repeats and null, unlike the house panel, which
    // remembers just the latest state.
    void FocusObject(game::Building* building) override { m_Focused.push_back(building); }
    void ShowHouseWidget(game::Building* house) override { m_HousePanel = house; }
    void HideHouseWidget() override { m_HousePanel = nullptr; }
    void RefreshQuestLines() override { ++m_QuestLineRefreshes; }
    // Buttons are told apart by the key's address alone. A second call with the same key
    // overwrites the name and order instead of adding a button.
    void AddServiceButton(const void* key, const std::string& name, int order) override
    {
        m_ServiceButtons[key] = {name, order};
    }
    void RemoveServiceButton(const void* key) override { m_ServiceButtons.erase(key); }

    // No callback comes with this window, so closing it only takes it off the open list.
    void ShowAfterBlockerWindow(game::Building* building) override { Open({"after_blocker", building}); }
    void ShowCrystalsBank() override { Open({"crystals_bank"}); }
    void ShowPurchaseConfirm(int price, game::WindowClosed closed) override
    {
        Open({"purchase_confirm", nullptr, price, {}, std::move(closed)});
    }
    // Only the title id and the icon are kept; the two texts are dropped and cannot be checked by
    // a test.
    void ShowInfoWindow(int title, const std::string& icon, const std::u16string&, const std::u16string&,
                        game::WindowClosed closed) override
    {
        Open({"info", nullptr, title, icon, std::move(closed)});
    }
    // The first number is not recorded, only the tab and the artefact.
    void ShowHintCollections(int, int tab, const std::string& artefact) override
    {
        Open({"hint_collections", nullptr, tab, artefact});
    }
    void ShowArtefactCollections(const std::string& artefact, std::shared_ptr<game::IWindowHandle>) override
    {
        Open({"artefact_collections", nullptr, 0, artefact});
    }
    void ShowBoostWindow(game::Building* building, game::WindowClosed closed) override
    {
        Open({"boost", building, 0, {}, std::move(closed)});
    }
    void ShowUpgradeHouseWindow(game::Building* house, game::WindowClosed closed) override
    {
        Open({"upgrade_house", house, 0, {}, std::move(closed)});
    }
    void ShowUpgradeGoalHouseWindow(game::Building* goalHouse, game::WindowClosed closed) override
    {
        Open({"upgrade_goal_house", goalHouse, 0, {}, std::move(closed)});
    }
    // The text is the title as UTF-8 (ASCII titles in the tests).
    void ShowOccupationWindow(const std::u16string& title, const std::u16string&, const game::CFundRates&,
                              game::WindowClosed closed) override
    {
        Open({"occupation", nullptr, 0, Narrow(title), std::move(closed)});
    }
    // The value is the not-covered flag.
    void ShowBlockerDialog(const std::u16string& title, const std::u16string&, const game::CFundRates&,
                           bool notCovered, game::Building* blocker, game::WindowClosed closed) override
    {
        Open({"blocker_dialog", blocker, notCovered ? 1 : 0, Narrow(title), std::move(closed)});
    }
    void ShowBlockerWindow(game::Building* blocker) override { Open({"blocker_locked", blocker}); }
    void ShowStoreArtefacts(game::Building* building, const std::string& selected) override
    {
        Open({"store_artefacts", building, 0, selected});
    }

    // The kinds of the windows opened so far, in order, closed or not.
    const std::vector<std::string>& Opened() const { return m_History; }
    // Whether a window of the kind is open now.
    bool IsOpen(const std::string& kind) const
    {
        return std::any_of(m_Open.begin(), m_Open.end(),
                           [&](const OpenWindow& w) { return w.m_Kind == kind; });
    }
    // Closes the latest open window of the kind with the result; false when none is open.
    bool CloseWindow(const std::string& kind, int result)
    {
        // The search runs from the newest window back. With "info", "boost" and "info" open,
        // closing "info" ends the third and leaves the first open.
        for (auto it = m_Open.rbegin(); it != m_Open.rend(); ++it)
            if (it->m_Kind == kind)
            {
                // The window is moved out and erased before its handler runs, because the handler
                // may open another window and so reallocate m_Open under the iterator.
                OpenWindow window = std::move(*it);
                // A reverse iterator's base lies one element past what it points to, so it is
                // advanced once first. For the last of three windows this gives begin() + 2, the
                // element itself.
                m_Open.erase(std::next(it).base());
                if (window.m_Closed)
                    window.m_Closed(result);
                return true;
            }
        return false;
    }
    // Runs the callbacks of the camera moves asked for so far.
    void FinishMoves()
    {
        // The queue is swapped out first, so a move started by one of these callbacks waits for
        // the next FinishMoves.
        auto pending = std::exchange(m_Pending, {});
        for (auto& done : pending)
            if (done)
                done();
    }

    bool m_Exists = true;
    bool m_DecorMode = false;
    bool m_InputOff = false;
    int m_HudSlider = kHudShown;
    Camera m_Camera;
    // Created once with the screen, so code that asks for the window repeatedly gets the same
    // object and its handlers gather in one place.
    std::shared_ptr<CRecordingWindow> m_Window = std::make_shared<CRecordingWindow>("map_window");
    std::vector<std::string> m_Calls;
    std::vector<game::Building*> m_Focused;
    game::Building* m_HousePanel = nullptr;
    int m_QuestLineRefreshes = 0;
    std::map<const void*, std::pair<std::string, int>> m_ServiceButtons;
    std::vector<OpenWindow> m_Open;
    std::vector<std::string> m_History;

private:
    // One char is made from each UTF-16 unit, which leaves ASCII text as it is.
    static std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }
    static std::string Point(float x, float y)
    {
        // The cast cuts towards zero rather than rounding: 12.9 and -0.5 give "12,0".
        return std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
    }
    void Record(std::string call) { m_Calls.push_back(std::move(call)); }
    void Open(OpenWindow window)
    {
        // The kind is copied into the history before the window is moved into the open list; after
        // the move its text could no longer be relied on.
        m_History.push_back(window.m_Kind);
        m_Open.push_back(std::move(window));
    }
    std::vector<std::function<void()>> m_Pending;
};

// Crystals split in "gems" and "real_gems", paid all or nothing.
class CRecordingFunds final : public game::IMapFunds
{
public:
    // The two balances count as one sum for the caller; only PayGems tells them apart.
    int GetGems() const override { return m_Gems + m_RealGems; }
    GemPayment PayGems(int price) override
    {
        // A price above the sum changes neither balance, so a refused payment leaves nothing to
        // undo.
        if (price > GetGems())
            return {};
        // The "gems" balance is used up first and "real_gems" covers the rest. With 3 and 10, a
        // price of 5 takes 3 and 2, leaves 0 and 8, and returns {true, 3, 2}.
        const int gems = std::min(price, m_Gems);
        m_Gems -= gems;
        m_RealGems -= price - gems;
        return {true, gems, price - gems};
    }
    bool IsHintItem(const std::string& artefact) const override { return m_HintItems.count(artefact) != 0; }
    // A resource that was never entered gives no value, which differs from one entered with
    // capacity 0.
    std::optional<int> GetBaseCapacity(const std::string& resource) const override
    {
        const auto it = m_Capacities.find(resource);
        return it == m_Capacities.end() ? std::nullopt : std::optional<int>(it->second);
    }
    // Counts add up per artefact: removing 2 and then 1 leaves 3 here. The set of hint items is
    // not affected.
    void RemoveArtefact(const std::string& artefact, int count) override { m_Removed[artefact] += count; }
    void EmitFundsChanged() override { ++m_FundsChanged; }

    int m_Gems = 0;
    int m_RealGems = 0;
    int m_FundsChanged = 0;
    std::set<std::string> m_HintItems;
    std::map<std::string, int> m_Capacities;
    std::map<std::string, int> m_Removed;
};

// A trigger whose completion the test scripts.
class CScriptedTrigger final : public game::IMapTrigger
{
public:
    bool IsComplete() const override { return m_Complete; }
    // A check is only counted and never completes the trigger.
    void CheckConditions() override { ++m_Checks; }
    // A handler connected after completion is not called on the spot; it hears only of a later
    // Complete.
    void ConnectCompleted(std::function<void()> handler) override
    {
        m_Completed.push_back(std::move(handler));
    }
    // Completes the trigger and tells its listeners.
    void Complete()
    {
        // The flag is set before the handlers run, so they see IsComplete as true. Setting
        // m_Complete directly instead makes a trigger complete without telling anyone.
        m_Complete = true;
        for (auto& handler : m_Completed)
            handler();
    }
    bool m_Complete = false;
    int m_Checks = 0;
    std::vector<std::function<void()>> m_Completed;
};

// Each notice becomes one line in m_Fed, in call order, starting with a fixed word or, for value
// events, with the event's own name.
class CRecordingTriggers final : public game::IMapTriggers
{
public:
    void OnOpenCluster(const std::string& cluster) override { m_Fed.push_back("open_cluster " + cluster); }
    void OnUnlockHouse(const std::string& building, const std::string& occupier) override
    {
        // The two names are joined without a space, so building "mill" and occupier "miller" give
        // "unlock_house millmiller".
        m_Fed.push_back("unlock_house " + building + occupier);
    }
    void OnStartUpgradeHouse(const std::string& id, int level) override
    {
        m_Fed.push_back("start_upgrade_house " + id + " " + std::to_string(level));
    }
    void OnUpgradeHouse(const std::string& id, int level) override
    {
        m_Fed.push_back("upgrade_house " + id + " " + std::to_string(level));
    }
    // One call feeds two lines. Object "north_", type "mill" and level 2 give "upgrade_house
    // north_mill 2" and then "upgrade_house mill 2", so a count of upgrades has to allow for both.
    void OnUpgradeHouseNamed(const std::string& object, const std::string& type, int level) override
    {
        m_Fed.push_back("upgrade_house " + object + type + " " + std::to_string(level));
        OnUpgradeHouse(type, level);
    }
    void OnBoostHouse(const std::string& type, const std::string& object) override
    {
        // The object is written before the type, the reverse of the parameter order.
        m_Fed.push_back("boost_house " + object + type);
    }
    void OnPassBlocker(const std::string& object) override { m_Fed.push_back("pass_blocker " + object); }
    void OnHogSearch(const std::string& scene) override { m_Fed.push_back("hog_search " + scene); }
    void FeedValueEvent(const std::string& name, const std::string& id, int value) override
    {
        m_Fed.push_back(name + " " + id + " " + std::to_string(value));
    }
    // The settings and the saved state are ignored. The test finds the trigger in m_Created, in
    // order of creation, and completes it from there.
    std::shared_ptr<game::IMapTrigger> CreateTrigger(const ob::core::CSettingsGroup&,
                                                     game::CTriggerState&) override
    {
        auto trigger = std::make_shared<CScriptedTrigger>();
        // Read at creation, so changing m_NewTriggersComplete later affects only triggers made
        // after that.
        trigger->m_Complete = m_NewTriggersComplete;
        m_Created.push_back(trigger);
        return trigger;
    }
    void AddTrigger(std::shared_ptr<game::IMapTrigger> trigger) override
    {
        // Kept apart from m_Created: a trigger that is created and then added stands in both lists
        // as the same shared object.
        m_Added.push_back(std::move(trigger));
    }

    bool m_NewTriggersComplete = false;
    std::vector<std::string> m_Fed;
    std::vector<std::shared_ptr<CScriptedTrigger>> m_Created;
    std::vector<std::shared_ptr<game::IMapTrigger>> m_Added;
};

class CRecordingStatistics final : public game::IMapStatistics
{
public:
    void SendOpenCluster(const std::string& cluster) override { m_Sent.push_back("open_cluster " + cluster); }
    // Quest "q1", item "mill" and product "boost_a" with amounts 3 and 2 give "boost q1 mill
    // boost_a 3 2", the promo part before the real one.
    void SendBoostGemsSpent(const std::string& quest, const std::string& item, const std::string& product,
                            int promo, int real) override
    {
        m_Sent.push_back("boost " + quest + " " + item + " " + product + " " + std::to_string(promo) + " " +
                         std::to_string(real));
    }
    std::vector<std::string> m_Sent;
};

class CRecordingQuests final : public game::IMapQuests
{
public:
    std::string GetCurrentStoryQuestId() const override { return m_StoryQuest; }
    std::string m_StoryQuest = "no_quest";
};

class CScriptedTutorial final : public game::IMapTutorial
{
public:
    bool IsActive() const override { return !m_Step.empty(); }
    // A suspended tutorial is still active but not running. With no step set it is neither,
    // whatever m_Suspended says.
    bool IsRunning() const override { return !m_Step.empty() && !m_Suspended; }
    std::string GetCurrentStep() const override { return m_Step; }
    bool IsIntroQuestComplete() const override { return m_IntroQuestComplete; }
    void SendEvent(const std::string& event, const std::string& id) override
    {
        m_Events.push_back(event + " " + id);
    }
    std::string m_Step;
    std::vector<std::string> m_Events;
    bool m_Suspended = false;
    bool m_IntroQuestComplete = true;
};

// A friend's visit whose data and replies the test scripts; help requests wait for Reply.
class CScriptedVisit final : public game::IMapVisit
{
public:
    bool IsVisitInProgress() const override { return m_InProgress; }
    // No entry means no help end at all, which a caller can tell from an end time of 0.
    std::optional<int64_t> FindHelpEnd(const std::string& house) const override
    {
        const auto it = m_HelpEnds.find(house);
        return it == m_HelpEnds.end() ? std::nullopt : std::optional<int64_t>(it->second);
    }
    bool IsHelpedByVisitor(const std::string& house) const override
    {
        return m_HelpedByVisitor.count(house) != 0;
    }
    int GetProductionSeconds() const override { return m_ProductionSeconds; }
    int GetHelpsDone() const override { return m_HelpsDone; }
    int GetHelpsAllowed() const override { return m_HelpsAllowed; }
    const void* GetCurrentVisitWindow() const override { return m_Window; }
    // The house and its reply are stored together, but Reply removes only the reply. m_Requests
    // therefore stays a full history while m_Replies holds what is unanswered.
    void ClickLocation(const std::string& house, HelpReply reply) override
    {
        m_Requests.push_back(house);
        m_Replies.push_back(std::move(reply));
    }
    bool IsErrorShown() const override { return m_ErrorShown; }
    // Answers the oldest help request.
    void Reply(bool success, const std::vector<Reward>& rewards)
    {
        // At least one request must be waiting, since front() needs a non-empty vector. The reply
        // leaves the queue before it is called, so it may click another location at once.
        HelpReply reply = std::move(m_Replies.front());
        m_Replies.erase(m_Replies.begin());
        reply(success, rewards);
    }

    bool m_InProgress = true;
    std::map<std::string, int64_t> m_HelpEnds;
    std::set<std::string> m_HelpedByVisitor;
    int m_ProductionSeconds = 0;
    int m_HelpsDone = 0;
    int m_HelpsAllowed = 3;
    // The address serves only as a non-null mark that identifies the window; nothing here reads
    // through it. A test can set another pointer, or null for no window.
    const void* m_Window = &m_InProgress;
    bool m_ErrorShown = false;
    std::vector<std::string> m_Requests;
    std::vector<HelpReply> m_Replies;
};

class CRecordingSaveManager final : public game::IMapSaveManager
{
public:
    void StoreSessionSaveId() override { ++m_Stores; }
    int m_Stores = 0;
};

class CRecordingLocalSettings final : public game::IMapLocalSettings
{
public:
    bool IsProofPurchase() const override { return m_ProofPurchase; }
    bool m_ProofPurchase = true;
};

// A bank whose options are the group's "BankOption" children: key "<group>_<id>", the purchase id
// from "purchase_id".
class CRecordingBank final : public game::IMapBank
{
public:
    // Children with other names are skipped. If two options share an id they share a key, and the
    // later child's purchase id replaces the earlier one.
    std::vector<std::string> LoadBankOptions(const ob::core::CSettingsGroup& group) override
    {
        std::map<std::string, std::string> byKey;
        for (const auto& option : group.GetChildren())
            if (std::string(option->GetName().c_str()) == "BankOption")
                byKey[std::string(group.GetName().c_str()) + "_" +
                      option->GetAttributeValue(ob::ShortString("id"))] =
                    option->GetAttributeValue(ob::ShortString("purchase_id"));
        std::vector<std::string> ids;
        // The ids come out in the text order of their keys, not in the order of the settings:
        // "gems_10" comes before "gems_2".
        for (const auto& [key, id] : byKey)
            ids.push_back(id);
        ++m_Loads;
        return ids;
    }
    void CreatePurchaseItem(const std::string& productId) override { m_Items.push_back(productId); }

    int m_Loads = 0;
    std::vector<std::string> m_Items;
};

class CRecordingMessageBox final : public game::IMapMessageBox
{
public:
    struct Box
    {
        // A plain pointer to compare with; the record does not keep the parent window alive.
        game::IWindowHandle* m_Parent;
        std::u16string m_Title;
        std::u16string m_Message;
        int m_Template;
        bool m_Green;
    };
    void ShowMessageBox(game::IWindowHandle* parent, const std::u16string& title,
                        const std::u16string& message, int templateIndex, bool green) override
    {
        m_Boxes.push_back({parent, title, message, templateIndex, green});
    }
    std::vector<Box> m_Boxes;
};

// Every stand-in above, installed for the object's lifetime.
class CGameWorldServices
{
public:
    template <class T> using Ptr = std::shared_ptr<T>;

    Ptr<CRecordingMapScreen> m_Screen = std::make_shared<CRecordingMapScreen>();
    Ptr<CRecordingFunds> m_Funds = std::make_shared<CRecordingFunds>();
    Ptr<CRecordingTriggers> m_Triggers = std::make_shared<CRecordingTriggers>();
    Ptr<CRecordingStatistics> m_Statistics = std::make_shared<CRecordingStatistics>();
    Ptr<CRecordingQuests> m_Quests = std::make_shared<CRecordingQuests>();
    Ptr<CRecordingSaveManager> m_SaveManager = std::make_shared<CRecordingSaveManager>();
    Ptr<CRecordingLocalSettings> m_LocalSettings = std::make_shared<CRecordingLocalSettings>();
    Ptr<CRecordingMessageBox> m_MessageBox = std::make_shared<CRecordingMessageBox>();
    Ptr<CRecordingBank> m_Bank = std::make_shared<CRecordingBank>();
    Ptr<CScriptedTutorial> m_Tutorial = std::make_shared<CScriptedTutorial>();
    Ptr<CScriptedVisit> m_Visit = std::make_shared<CScriptedVisit>();

private:
    game::CScopedService<game::IMapScreen> m_ScreenService{m_Screen};
    game::CScopedService<game::IMapFunds> m_FundsService{m_Funds};
    game::CScopedService<game::IMapTriggers> m_TriggersService{m_Triggers};
    game::CScopedService<game::IMapStatistics> m_StatisticsService{m_Statistics};
    game::CScopedService<game::IMapQuests> m_QuestsService{m_Quests};
    game::CScopedService<game::IMapSaveManager> m_SaveService{m_SaveManager};
    game::CScopedService<game::IMapLocalSettings> m_LocalService{m_LocalSettings};
    game::CScopedService<game::IMapMessageBox> m_MessageService{m_MessageBox};
    game::CScopedService<game::IMapBank> m_BankService{m_Bank};
    game::CScopedService<game::IMapTutorial> m_TutorialService{m_Tutorial};
    game::CScopedService<game::IMapVisit> m_VisitService{m_Visit};
};

} // namespace game_test
