/*
 * Connects the decor quest to its windows: the message window, the start window with the round
 * after it, and the finish window. Each is shown over the map window, or over the event window
 * where the message finds one, and reports back through its closed signal. A round takes two
 * steps, as the start window must first signal the start and then close with result 1 before the
 * hog window opens. Those callbacks run long after the call that set them, so they hold copies and
 * check again what may have gone.
 */
#include "Game/Decor/Windows/DecorWindows.h"

#include "Game/Data/CMasterParser.h"
#include "Game/Data/HogDescription.h"
#include "Game/Decor/CDecorQuest.h"
#include "Game/Decor/CDecorStore.h"
#include "Game/Decor/DecorMapDecorations.h"
#include "Game/Decor/Windows/CDecorPanelWidget.h"
#include "Game/Decor/Windows/CDecorQuestWindow.h"
#include "Game/Economy/CFund.h"
#include "Game/Hog/Finish/CHogFinishDecorQuestWindow.h"
#include "Game/Hog/Start/CHogStartDecorQuestWindow.h"
#include "Game/Hog/Windows/CHogWindow.h"
#include "Game/Services/EventScreen.h"
#include "Game/Services/HogMapWindow.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CHogState.h"
#include "Game/Windows/Base/WindowParts.h"
#include "engine/diag/CLog.h"
#include "engine/fs/CPath.h"

namespace game
{

namespace
{

// Looked up afresh on each call and not stored, since the map window can go while a callback
// waits. The callers test the result for null.
CWindow* MapWindow()
{
    return AsGameWindow(Service<IHogMapWindow>()->GetMapWindow().get());
}

CFundRates Rates(const std::vector<std::pair<std::string, int>>& resources)
{
    CFundRates rates;
    for (const auto& [name, count] : resources)
        rates.AddResource(CGameResource(ob::ShortString(name.c_str()), count));
    return rates;
}

// What the start window reads of the quest, copied while it is built.
class CStartQuest final : public IHogStartDecorQuest
{
public:
    explicit CStartQuest(const CDecorQuest& quest) : m_Fires(quest.GetFiresForDecor())
    {
        // Without a decor the optional stays empty, which differs from a decor with a title of 0.
        if (const CDecorItem* decor = quest.GetDecor())
            m_Decor = Decor{decor->GetTitle(), decor->GetImage()};
    }
    std::optional<Decor> GetDecor() const override { return m_Decor; }
    int32_t GetFiresForDecor() const override { return m_Fires; }

private:
    std::optional<Decor> m_Decor;
    int32_t m_Fires;
};

} // namespace

void CDecorQuestWindowsHost::ShowQuestWindow(CDecorQuest& quest, int kind, std::function<void(int)> closed)
{
    CWindow* map = MapWindow();
    // An open event window takes the queue, otherwise the map does. The position still follows the
    // map when there is one, so the message appears in the same spot in both cases.
    CWindow* host = Service<IEventScreen>()->GetEventWindow();
    if (host == nullptr)
        host = map;
    if (host == nullptr)
    {
        ob::diag::CLog::Instance().Write("CDecorQuest", 1,
                                         "no map window to show the decor quest window %d over", kind);
        return;
    }
    auto window = ob::misc::MakeRef<CDecorQuestWindow>(quest, kind);
    // The layout comes before the centring, which depends on the window's size.
    LayOut(*window);
    CenterOver(*window, map != nullptr ? *map : *host);
    window->closed.Connect(
        [closed = std::move(closed)](int code)
        {
            // The caller may pass an empty function, and calling that would throw.
            if (closed)
                closed(code);
        });
    host->QueueWindow(window);
}

void CDecorQuestWindowsHost::OpenRound(const DecorRoundArgs& args)
{
    CWindow* map = MapWindow();
    // All three are needed below: the state is dereferenced for the hog id, the observer is cast
    // to the quest, and the map is the window to open over.
    if (map == nullptr || args.m_State == nullptr || args.m_Observer == nullptr)
    {
        ob::diag::CLog::Instance().Write("CDecorQuest", 1,
                                         "no map window to play the decor quest's round over");
        return;
    }
    const auto* quest = dynamic_cast<const CDecorQuest*>(args.m_Observer);
    if (quest == nullptr)
        return;
    const HogDescription description = FindHogDescription(args.m_State->GetHogId());
    const CStartQuest startQuest(*quest);
    const CFundRates price = Rates(args.m_Reward);
    const CFundRates shownPrice = Rates(args.m_BaseReward);
    // Deliberately left empty: this start window is given a price and a shown price, but no
    // rewards.
    const CFundRates rewards;
    auto window = ob::misc::MakeRef<CHogStartDecorQuestWindow>(startQuest, description, *args.m_State, price,
                                                               shownPrice, rewards);
    window->Open(*map);
    // The callback holds a plain pointer. A counted one, stored in the window's own signal, would
    // make the window keep itself alive.
    CHogStartDecorQuestWindow* start = window.get();
    // Copied because args is a reference to the caller's object, while the callbacks run after
    // this method has returned.
    const DecorRoundArgs round = args;
    window->startSignal.Connect(
        [this, start, round]
        {
            // The hint a friend lent; none when the window used no friend.
            std::shared_ptr<CHogHint> hint = start->GetChosenHint();
            // Connected only once the start has been signalled, so a start window closed without
            // it never leads to a round.
            start->closed.Connect(
                [this, round, hint](int result)
                {
                    CWindow* map = MapWindow();
                    // Time has passed since the start window opened, so the observer's token and
                    // the map are checked again. Any result but 1 ends the matter here.
                    if (result != 1 || round.m_ObserverAlive.expired() || map == nullptr)
                        return;
                    // The hog window gets a plain pointer to the settings, so the host keeps them
                    // in a member; a local would be gone when this callback returns. The next
                    // round replaces them.
                    m_Settings =
                        std::make_shared<CHogDifficultySettings>(ob::fs::CPath::FromUtf8(kDecorHogInfoPath));
                    HogWindowArgs hog;
                    hog.hogId = round.m_State->GetHogId();
                    hog.state = round.m_State;
                    hog.settings = m_Settings.get();
                    hog.observer = round.m_Observer;
                    hog.observerAlive = round.m_ObserverAlive;
                    hog.placeName = ob::ShortString(kDecorQuestObjectName);
                    hog.friendHint = hint.get();
                    hog.restCounters = round.m_RestCounters;
                    map->ShowModalFullscreen(ob::misc::MakeRef<CHogWindow>(hog));
                });
        });
}

void CDecorQuestWindowsHost::OpenFinishWindow(CDecorQuest& quest, int score, int timeBonus, int boosterBonus,
                                              std::function<void()> closed)
{
    CWindow* map = MapWindow();
    // Null if there is no map or the window could not be opened; both cases take the same way out
    // below.
    CHogFinishDecorQuestWindow* finish =
        map != nullptr
            ? OpenHogFinishDecorQuestWindow(*map, quest.GetGreenfires(), score, timeBonus, boosterBonus)
            : nullptr;
    if (finish == nullptr)
    {
        // Nothing to wait for: the greenfires drop at once.
        if (closed)
            closed();
        return;
    }
    finish->closed.Connect(
        [closed = std::move(closed)](int)
        {
            if (closed)
                closed();
        });
}

void InstallDecorWindowServices()
{
    InstallDecorPanel();
    // A service installed earlier stays in place, so another host can be set before this call. The
    // panel's factories are set on each call.
    if (!CServiceRegistry::Instance().IsInstalled<IDecorQuestWindows>())
        InstallService<IDecorQuestWindows>(std::make_shared<CDecorQuestWindowsHost>());
}

} // namespace game
