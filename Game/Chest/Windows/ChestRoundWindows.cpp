/*
 * Runs a chest's hidden-object round over the map window and connects the chest's windows to the
 * services they are shown through. The start window opens first; its start signal subscribes to
 * its own closing, and a close with result 1 leads on to the hidden-object window, which reads the
 * difficulty settings the host keeps. The finish window gets the round's numbers and reports its
 * closing through a callback. The map window is looked up at each use instead of being stored,
 * since a round spans several windows and the map may be gone by a later step.
 */
#include "Game/Chest/Windows/ChestRoundWindows.h"

#include "Game/Chest/Windows/ChestWindows.h"
#include "Game/Data/CMasterParser.h"
#include "Game/Data/HogDescription.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Hog/Finish/CHogFinishWindow.h"
#include "Game/Hog/Start/CHogStartChestWindow.h"
#include "Game/Hog/Windows/CHogWindow.h"
#include "Game/Map/CMapBoosters.h"
#include "Game/Services/EventScreen.h"
#include "Game/Services/HogMapWindow.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CHogState.h"
#include "Game/Windows/Collections/CRequirementsWidget.h"
#include "engine/diag/CLog.h"

namespace game
{

namespace
{

// The raw pointer gives no ownership and may be null, so callers look it up again in later
// callbacks instead of holding on to it.
CWindow* MapWindow()
{
    return AsGameWindow(Service<IHogMapWindow>()->GetMapWindow().get());
}

} // namespace

void CChestRoundWindowsHost::OpenChestRound(const ChestRoundArgs& args)
{
    CWindow* map = MapWindow();
    // The state and both prices are dereferenced below to build the start window, so a null in any
    // of them ends the call here, just as a missing map does.
    if (map == nullptr || args.m_State == nullptr || args.m_Price == nullptr || args.m_BasePrice == nullptr)
    {
        ob::diag::CLog::Instance().Write("CChest", 1, "no map window to play the chest's round over");
        return;
    }
    // The booster stays null when there is no funds holder or its boosters are not a
    // CMapBoosterManager; the window is then built with a null booster.
    std::shared_ptr<CMapBooster> booster;
    if (CFundsHolder* holder = CFundsHolder::Instance())
        if (const auto manager = std::dynamic_pointer_cast<CMapBoosterManager>(holder->GetMapBoosters()))
            booster = manager->Find(args.m_Booster);
    const HogDescription description = FindHogDescription(args.m_State->GetHogId());
    const CFundRates rewards;
    auto window =
        ob::misc::MakeRef<CHogStartChestWindow>(booster.get(), description, *args.m_State, *args.m_Price,
                                                *args.m_BasePrice, rewards, args.m_ScoreForChest);
    window->Open(*map);
    CHogStartChestWindow* start = window.get();
    // The handlers below run after this call has returned, so they capture a copy of the arguments
    // and not the caller's reference. The copy duplicates pointers such as m_State, not the
    // objects behind them.
    const ChestRoundArgs round = args;
    // The closing is subscribed to from inside the start signal, so a start window that closes
    // without having been started opens no round.
    window->startSignal.Connect(
        [this, start, round, description]
        {
            // The hint a friend lent; none when the window used no friend.
            std::shared_ptr<CHogHint> hint = start->GetChosenHint();
            start->closed.Connect(
                [this, round, description, hint](int result)
                {
                    CWindow* map = MapWindow();
                    // A result other than 1 means no round. The observer's token is tested before
                    // m_State is followed, and the map is fetched afresh because time has passed
                    // since the start window opened.
                    if (result != 1 || round.m_ObserverAlive.expired() || map == nullptr)
                        return;
                    // The window arguments take a bare pointer, so the host owns the settings.
                    // They have to be assigned before hog.settings is filled, and the assignment
                    // lets go of the previous round's settings.
                    m_Settings = std::make_shared<CHogDifficultySettings>(description);
                    HogWindowArgs hog;
                    hog.hogId = round.m_State->GetHogId();
                    hog.state = round.m_State;
                    hog.settings = m_Settings.get();
                    hog.observer = round.m_Observer;
                    hog.observerAlive = round.m_ObserverAlive;
                    hog.placeName = ob::ShortString(round.m_PlaceName.c_str());
                    hog.friendHint = hint.get();
                    hog.restCounters = round.m_RestCounters;
                    map->ShowModalFullscreen(ob::misc::MakeRef<CHogWindow>(hog));
                });
        });
}

// The callback runs when the finish window closes, or before this method returns when no window
// could be opened, so a caller must be ready for it to run inside the call.
void CChestRoundWindowsHost::OpenFinishWindow(const ChestFinishArgs& args, std::function<void()> closed)
{
    CWindow* map = MapWindow();
    CHogFinishWindow* finish = nullptr;
    if (map != nullptr && args.m_State != nullptr)
    {
        HogFinishRound round;
        round.oldScore = args.m_ScoreBefore;
        round.roundScore = args.m_Score;
        round.timeBonus = args.m_TimeBonus;
        round.boosterBonus = args.m_BoosterBonus;
        // Both levels take m_LevelBefore, so the window is told of no level change: with a level
        // of 3 before the round, old and new are both 3.
        round.oldLevel = args.m_LevelBefore;
        round.newLevel = args.m_LevelBefore;
        round.state = args.m_State;
        round.oldProgress = args.m_ProgressBefore;
        round.chestRequiredScore = args.m_RequiredScore;
        finish = OpenHogFinishWindow(*map, std::move(round));
    }
    // One branch serves a missing map, a missing state and a finish window that did not open. The
    // callback has not been moved from yet, so it can still be called here.
    if (finish == nullptr)
    {
        // Nothing to wait for: the chest moves on at once.
        if (closed)
            closed();
        return;
    }
    // The finish window's result is ignored, as the chest moves on whatever it was. An empty
    // callback is allowed, hence the test before the call.
    finish->closed.Connect(
        [closed = std::move(closed)](int)
        {
            if (closed)
                closed();
        });
}

CWindow* CChestScreenHost::GetEventWindow()
{
    return Service<IEventScreen>()->GetEventWindow();
}

CWindow* CChestScreenHost::GetMapWindow()
{
    return MapWindow();
}

void CChestScreenHost::FillRequirements(ob::gui::CBaseWidget& widget, const CFundRates& requirements,
                                        CWindow& window, int sourceKind, const std::string& ownerId)
{
    // A template whose child is some other widget type simply shows no requirements.
    auto* strip = dynamic_cast<CRequirementsWidget*>(&widget);
    if (strip == nullptr)
        return;
    // CChestWindow::Refresh removes the old rows just before this call; they are purged here so
    // that the new rows are built into an empty strip.
    strip->PurgeRemovedChildrenNow();
    strip->Build(requirements, requirements, &window, false);
    strip->SetOwnerKind(sourceKind);
    strip->SetOwnerObjectName(ownerId);
}

void InstallChestWindowServices()
{
    // Each service is tested separately, so one that was put in place earlier, for example by a
    // test, stays while the others are still installed.
    auto& registry = CServiceRegistry::Instance();
    if (!registry.IsInstalled<IChestWindows>())
        InstallService<IChestWindows>(std::make_shared<CChestWindowsHost>());
    if (!registry.IsInstalled<IChestRoundWindows>())
        InstallService<IChestRoundWindows>(std::make_shared<CChestRoundWindowsHost>());
    if (!registry.IsInstalled<IChestScreen>())
        InstallService<IChestScreen>(std::make_shared<CChestScreenHost>());
}

} // namespace game
