/*
 * Runs the map's chest through its cycle of modes: idle until its trigger and schedule allow a
 * start, rounds in a hidden-object scene until the score is reached, a wait in which collection
 * pieces drop in other scenes, then the opening with its booster prize and a cooldown. Init
 * restores the saved mode and has to come before the mode checks, which Update makes from then on
 * while the HUD is shown. SetMode does the work of entering a mode, then writes the mode to
 * CChestState, tells the listeners of the changed signal and asks for a save. Clips and windows
 * answer later through callbacks that first test m_Alive, so an answer that comes after the chest
 * is gone does nothing. The last part hands the chest's answers to other services, which look it
 * up on the current map at the time of the call.
 */
#include "Game/Chest/CChest.h"

#include "Game/Data/CMasterParser.h"
#include "Game/Data/HogDescription.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Hog/HogHistory.h"
#include "Game/Map/Building.h"
#include "Game/Map/CMap.h"
#include "Game/Map/CMapBoosters.h"
#include "Game/Map/CProgressBar.h"
#include "Game/Map/MapPlaceParts.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/ChestFeeds.h"
#include "Game/Services/ChestRoundWindows.h"
#include "Game/Services/ChestWindows.h"
#include "Game/Services/EventWindowClose.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/HogChestLoot.h"
#include "Game/Services/MapDecorations.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/RandomSource.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Root/CGameState.h"
#include "Game/Windows/Common/GameCreators.h"
#include "Game/Windows/Rewards/CDropManager.h"
#include "engine/core/CTimeSystem.h"
#include "engine/diag/CLog.h"
#include "qe/CScene.h"
#include "qe/SceneObjects.h"
#include "qe/actions/Actions.h"

#include <algorithm>
#include <cassert>

namespace game
{

namespace
{

constexpr const char* kChannel = "CChest";
constexpr int kFocusMs = 500;
constexpr int kServiceButtonOrder = 4;
constexpr char kChestButton[] = "chest_button_widget";

// Seconds of the wall clock, not of the session: the deadlines are kept in the saved state and go
// on running while the game is closed.
int64_t Now()
{
    return WallClockSeconds();
}

// A whole decimal number; absent or empty reads 0, anything else that is no number is logged and reads 0.
// The chest's file has no error of its own for a bad number (the decor quest's raises "bad cast"):
// it is logged and reads 0.
int32_t ReadInt(const ob::core::CSettingsGroup& element, const char* key)
{
    int32_t value = 0;
    if (!ReadWholeInt(element, key, value))
        ob::diag::CLog::Instance().Write(kChannel, 3, "%s: \"%s\" of \"%s\" is not a number: '%s'",
                                         kChestsConfigPath, key, element.GetName().c_str(),
                                         element.GetAttributeString(ob::ShortString(key)).c_str());
    return value;
}

// The set drops repeated ids and sorts them. NextId walks that sorted order, so the order of the
// elements in the file has no effect on the rotation.
std::set<ob::ShortString> ReadIds(const ob::core::CSettingsGroup* group)
{
    std::set<ob::ShortString> ids;
    if (group != nullptr)
        for (const auto& child : group->GetChildren())
            ids.insert(child->GetFixedString(ob::ShortString("id")));
    return ids;
}

// The id after `current` in the set's order; the first when `current` is absent or the last.
ob::ShortString NextId(const std::set<ob::ShortString>& ids, const ob::ShortString& current)
{
    if (ids.empty())
        return {};
    // With the ids a, b, c: after b comes c, after c comes a, and an empty or dropped id starts at
    // a. A set of one id gives that same id again.
    auto at = ids.find(current);
    if (at == ids.end() || std::next(at) == ids.end())
        return *ids.begin();
    return *std::next(at);
}

// Accepts null, so callers can pass clips their level doesn't have. A clip is stopped as well as
// hidden.
void Hide(qe::CSceneObject* object)
{
    if (object == nullptr)
        return;
    HideSceneObject(object);
    if (object->GetType() == qe::kTypeClip)
        static_cast<qe::CClipObject*>(object)->Stop();
}

// Shows the clip and plays it. The Update call applies the new play at once and doesn't leave it
// to the scene's next pass.
void Restart(qe::CClipObject* clip)
{
    if (clip == nullptr)
        return;
    clip->m_Flags &= static_cast<uint16_t>(~qe::kFlagHidden);
    clip->Play();
    clip->Update();
}

int32_t ClipMs(const qe::CClipObject* clip)
{
    return qe::ClipObjectLength(clip);
}

// The player's collection record named by the id or by its completed item: regular collections
// first, then hint collections.
CArtefactsCollection* FindCollection(CFundsHolder& holder, const ob::ShortString& name)
{
    // The result points into the player's own lists, so a count set through it changes what the
    // player holds.
    auto& collections = holder.GetCollections();
    for (CollectionList* list : {&collections.GetRegular(), &collections.GetHints()})
        for (CArtefactsCollection& collection : *list)
            if (collection.GetName() == name || collection.GetHeadItem().GetName() == name)
                return &collection;
    return nullptr;
}

// The collection holding the artefact (as head item or member): regular first, then hint.
const CArtefactsCollection* FindHolding(CFundsHolder& holder, const ob::ShortString& name)
{
    const auto& collections = holder.GetCollections();
    if (const auto* collection = CArtefactCollections::FindByArtefact(collections.GetRegular(), name))
        return collection;
    return CArtefactCollections::FindByArtefact(collections.GetHints(), name);
}

// Searches the completed items and the pieces alike and returns the player's live record, or null
// when no collection knows the name.
CFundElement* FindOwnedArtefact(CFundsHolder& holder, const ob::ShortString& name)
{
    auto& collections = holder.GetCollections();
    for (CollectionList* list : {&collections.GetRegular(), &collections.GetHints()})
        for (CArtefactsCollection& collection : *list)
        {
            if (collection.GetHeadItem().GetName() == name)
                return &collection.GetHeadItem();
            for (CGameArtefact& member : collection.GetMembers())
                if (member.GetName() == name)
                    return &member;
        }
    return nullptr;
}

// Null without a funds holder, or when its boosters are of another class; the callers here test
// for it and go on without boosters.
std::shared_ptr<CMapBoosterManager> BoosterManager()
{
    CFundsHolder* holder = CFundsHolder::Instance();
    return holder != nullptr ? std::dynamic_pointer_cast<CMapBoosterManager>(holder->GetMapBoosters())
                             : nullptr;
}

} // namespace

// ---- construction ----

CChest::CChest(qe::CScene* scene) : qe::CGroupObject(scene)
{
    // With a game running, the chest works directly on the saved game's record. Without one it
    // makes its own, so m_State can be used without a null test in the rest of the class.
    if (CGameState* game = CGameState::Get())
        m_State = &game->m_MapState.m_Chest;
    else
    {
        m_OwnState = std::make_unique<CChestState>(nullptr, ob::ShortString("chest"));
        m_State = m_OwnState.get();
    }
    m_Scheduler = std::make_unique<CChestScheduler>(*this);
}

// A copy of a chest that works on the game's record shares that record; a copy of a chest with its
// own state gets a new, blank one. The scheduler is made anew because it is tied to one chest.
// Members not named here start from their defaults, so the copy needs its own Init.
CChest::CChest(const CChest& other) : qe::CGroupObject(other), m_State(other.m_State)
{
    if (other.m_OwnState)
    {
        m_OwnState = std::make_unique<CChestState>(nullptr, ob::ShortString("chest"));
        m_State = m_OwnState.get();
    }
    m_Scheduler = std::make_unique<CChestScheduler>(*this);
}

// The map screen knows the button by this object's address, so the button has to go before the
// address becomes invalid.
CChest::~CChest()
{
    if (m_ButtonShown)
        Service<IMapScreen>()->RemoveServiceButton(this);
}

// The caller keeps ownership, and the state must outlive the chest. Bind before Init, which reads
// the mode from the state and passes its m_HogState on. The pointer moves first, so it doesn't
// point at the own state while that is being freed.
void CChest::BindState(CChestState& state)
{
    m_State = &state;
    m_OwnState.reset();
}

// Wraps a callback that uses this. The closure holds its own weak reference, so it can find out
// that the chest is gone without touching the chest.
std::function<void()> CChest::Guarded(std::function<void()> call) const
{
    std::weak_ptr<char> alive = m_Alive;
    return [alive, call = std::move(call)]
    {
        if (!alive.expired())
            call();
    };
}

// Null when this group has no such child. Hide, Restart, ShowClip and FadeClip accept that null,
// so a level may leave clips out.
qe::CClipObject* CChest::FindClip(const char* name) const
{
    const ob::ShortString id(name);
    qe::CClipObject* clip = GetClip(id);
    // The lookup shows its error and answers the level's fallback clip, which is no clip of ours.
    return clip != nullptr && clip == FindChild(id) ? clip : nullptr;
}

// ---- configuration ----

void CChest::LoadConfig(const ob::core::CSettingsGroup& document)
{
    // The element may be a child of the document or the document's own root.
    const ob::core::CSettingsGroup* chests = document.FindGroup(ob::ShortString("chests"));
    if (chests == nullptr)
        chests = document.GetName().View() == "chests" ? &document : nullptr;
    // The lists are emptied before the test below. A document without the element thus leaves no
    // scenes, boosters or collections, while the numbers and the trigger keep their earlier
    // values.
    m_HogIds.clear();
    m_BoosterIds.clear();
    m_CollectionIds.clear();
    m_RequiredResources.clear();
    if (chests == nullptr)
        return;
    m_PlayTime = ReadInt(*chests, "play_time");
    m_CooldownTime = ReadInt(*chests, "cooldown");
    m_ContinueTime = ReadInt(*chests, "continue_time");
    m_ContinuePrice = ReadInt(*chests, "continue_price");
    m_ScoreForChest = ReadInt(*chests, "score_for_chest");
    m_GamesForChest = ReadInt(*chests, "games_for_chest");
    m_Push = ReadInt(*chests, "push");
    const int32_t showCooldown = ReadInt(*chests, "show_window_cooldown");
    // An absent, zero or unreadable value takes the default, so the file can't ask for no cooldown
    // by writing 0.
    m_ShowWindowCooldown = showCooldown != 0 ? showCooldown : kDefaultShowWindowCooldown;

    m_HogIds = ReadIds(chests->FindGroup(ob::ShortString("hogs")));
    m_BoosterIds = ReadIds(chests->FindGroup(ob::ShortString("boosters")));
    if (const ob::core::CSettingsGroup* requirements = chests->FindGroup(ob::ShortString("Requirements")))
    {
        // Plain resources are collected here; the artefact part of the requirements depends on the
        // chosen collection and is added by UpdateRequirements.
        for (const auto& child : requirements->GetChildren())
            if (child->GetName().View() == "Resource")
            {
                CGameResource resource;
                resource.Load(*child);
                m_RequiredResources.push_back(resource);
            }
        if (const ob::core::CSettingsGroup* collections =
                requirements->FindGroup(ob::ShortString("collections")))
        {
            m_ScenesDropForArtefact = ReadInt(*collections, "scenes_drop_for_artefact");
            m_PassingsAll = ReadInt(*collections, "passings_all");
            m_CollectionIds = ReadIds(collections);
        }
    }

    m_UnlockTrigger = BuildTrigger(*chests);
}

// The trigger works on the chest's saved trigger state. A null result is allowed and means there
// is no condition: RunModeChecks then takes the chest as unlocked.
std::shared_ptr<IMapTrigger> CChest::BuildTrigger(const ob::core::CSettingsGroup& element)
{
    const auto triggers = Service<IMapTriggers>();
    std::shared_ptr<IMapTrigger> trigger = triggers->CreateTrigger(element, m_State->m_Trigger);
    if (trigger)
    {
        trigger->CheckConditions();
        triggers->AddTrigger(trigger);
    }
    return trigger;
}

// ---- initialisation ----

void CChest::Init()
{
    // A second call would connect the signal again and repeat the restoring steps below.
    if (m_Initialised)
        return;
    m_Scheduler->Init();
    // Brings back the drop plan of the saved game. It comes before BindHogClips, which may pick
    // another scene and then clears the plan.
    m_State->GetBalanceModes(m_DropRules);

    m_ChestShow = FindClip("chest_show");
    m_ChestOpen = FindClip("chest_open");
    m_ChestTimeout = FindClip("chest_timeout");
    m_BubbleLoop = FindClip("bubble_loop");
    m_BubbleAppear = FindClip("bubble_appear");
    m_BubbleDisappear = FindClip("bubble_disappear");
    // Taken over directly and not through SetMode, which would restart the deadline and pick a
    // booster again for a chest that is already running.
    m_Mode = m_State->m_Mode.Get();
    m_MainClip = nullptr;
    m_MainClipDone = nullptr;
    m_MainClipCountdown = 0;

    // The chest shows its scene's mode only where its place has an "icon" for it.
    if (m_Scene != nullptr && FindChild(ob::ShortString("icon")) != nullptr)
        m_HogIcons = AddPlaceHogIcons(*m_Scene, *this);

    UpdateHogIcons();
    if (m_ConfigDocument)
        LoadConfig(*m_ConfigDocument);
    else
    {
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        if (document->LoadXml(ob::fs::CPath::FromUtf8(kChestsConfigPath)))
            LoadConfig(*document);
        else
            LoadConfig(*ob::core::CSettingsGroup::MakeEmpty());
    }
    // Needs the configuration first: it replaces a saved scene that the list of scenes no longer
    // holds.
    BindHogClips();
    if (const auto manager = BoosterManager())
        m_PrizeBooster = manager->Find(m_State->m_Booster.Get().View());
    // PlanArtefactDrops below reads m_Requirements, so they have to be built before the saved mode
    // is handled.
    UpdateRequirements();
    CreateProgressBar();

    // Saved modes that can't simply go on are moved to one that can. A chest saved as kFound still
    // had its appear window open, and that window's answer is lost, so the step to kWaiting is
    // made here. A chest saved as kWaiting is not planned again, because planning sets the pieces'
    // counts to 0 and would take those already found.
    switch (m_Mode)
    {
    case 3:
    case 4:
        m_Mode = kSearching;
        break;
    case kFound:
        TakeCollectionArtefacts();
        m_Mode = kWaiting;
        PlanArtefactDrops();
        break;
    case 7:
        m_Mode = kWaiting;
        PlanArtefactDrops();
        break;
    default:
        break;
    }
    // The prize is paid on entering kOpening, before that mode is stored. A chest saved while
    // opening therefore goes on to the cooldown and doesn't pay a second time.
    if (m_Mode == kSearching)
        ShowClip(m_HogShow, nullptr);
    else if (m_Mode == kWaiting)
        ShowClip(m_ChestShow, nullptr);
    else if (m_Mode == kOpening || m_Mode == 9)
        SetMode(kCooldown);

    // Made after the step above, since entering kCooldown changes the scene whose description is
    // looked up here.
    m_Relaxing = std::make_unique<CRelaxingHiddenObjects>(m_State->m_HogState,
                                                          FindHogDescription(m_State->m_HogState.GetHogId()));
    ShowProgressBar(m_Mode == kSearching || m_Mode == kWaiting);
    m_Initialised = true;
    // Connected last, so a SetMode during Init doesn't reach the button through this signal; the
    // direct call then sets the button once for the final mode.
    changed.Connect(this, [this] { UpdateServiceButton(); });
    UpdateServiceButton();
}

// ---- per frame ----

void CChest::Update()
{
    qe::CGroupObject::Update();
    // Mode changes open windows and move the map, so they wait for the HUD. The deadlines are
    // wall-clock times, so nothing is lost by checking them later.
    if (m_Initialised && Service<IMapScreen>()->GetHudSliderState() == IMapScreen::kHudShown)
        RunModeChecks();
    // Counts down the main clip's time in milliseconds, also while the HUD is away. With 20 left
    // and a frame of 33 the result is held at 0, and the callback runs in that frame.
    if (m_MainClipCountdown > 0)
    {
        const int32_t step = static_cast<int32_t>(ob::core::CTimeSystem::Instance().FrameDelta());
        m_MainClipCountdown = std::max(m_MainClipCountdown - step, 0);
        // The callback is moved out of the member before it runs: it may call SetMode and
        // ShowClip, which put a new callback there, and clearing the member afterwards would lose
        // it.
        if (m_MainClipCountdown == 0 && m_MainClipDone)
            std::exchange(m_MainClipDone, nullptr)();
    }
    UpdateProgressBar();
    m_Attention.Update();
    m_Runner.Update();
    m_Scheduler->Advance();
}

// One step at most is taken per call. The timer has two meanings: the end of the play time in
// kSearching and kWaiting, and the end of the pause in kCooldown.
void CChest::RunModeChecks()
{
    const int64_t now = Now();
    if (m_Mode == kIdle)
    {
        const bool unlocked = !m_UnlockTrigger || m_UnlockTrigger->IsComplete();
        if (!unlocked || !HasNewScheduleEntry())
        {
            // The delay has to pass without a break: as soon as the trigger or the schedule says
            // no, the count starts again from nothing.
            m_FirstReadyTime = 0;
            return;
        }
        if (m_FirstReadyTime == 0)
            m_FirstReadyTime = now;
        if (now - m_FirstReadyTime > kReadyDelaySeconds)
            SetMode(kStarting);
    }
    else if (m_Mode == kStarting)
    {
        // SetMode turns kStarting into kSearching itself, so the chest is found in this mode only
        // when it was read from a save. The window opens with the saved booster before SetMode
        // settles a new one.
        OpenStartWindow();
        SetMode(kSearching);
    }
    else if (IsTimeUp())
        OpenTimeoutWindow();
    else if (m_Mode == kCooldown && now >= m_State->m_Timer.Get() && HasNewScheduleEntry())
        SetMode(kStarting);
}

bool CChest::IsTimeUp() const
{
    // The deadline itself already counts as late: a chest started at second 1000 with a play time
    // of 3600 is over at 4600.
    return (m_Mode == kSearching || m_Mode == kWaiting) && Now() >= m_State->m_Timer.Get();
}

// The id of the entry that last started the chest is kept in the state, so one schedule entry
// doesn't start it twice in a row, even after a restart of the game.
bool CChest::HasNewScheduleEntry() const
{
    const ChestScheduleEntry* entry = m_Scheduler->GetCurrentEntry();
    return entry != nullptr && entry->m_Id != m_State->m_Id.Get();
}

// ---- modes ----

void CChest::SetMode(int mode)
{
    // Asking for the current mode does nothing, so the deadline isn't renewed and the prize isn't
    // paid twice. While the switch runs, m_Mode still holds the old mode; code called from there
    // sees that one.
    if (mode == m_Mode)
        return;
    switch (mode)
    {
    case kStarting:
    case kSearching:
    {
        // A booster named by the schedule goes before the chest's own choice. Its id is stored so
        // that Init can find the same prize again.
        ob::ShortString booster = m_Scheduler->GetCurrentBooster();
        if (booster.Empty())
            booster = PickBooster();
        m_State->m_Booster.Set(booster);
        const auto manager = BoosterManager();
        m_PrizeBooster = manager ? manager->Find(booster.View()) : nullptr;
        const ChestScheduleEntry* entry = m_Scheduler->GetCurrentEntry();
        // Marks the schedule entry as used; HasNewScheduleEntry compares with this id.
        m_State->m_Id.Set(entry != nullptr ? entry->m_Id : ob::ShortString());
        m_State->m_Timer.Set(Now() + m_PlayTime);
        // The order matters: FadeClip fades whichever clip is the main one, and ShowClip has just
        // made that the scene's clip.
        ShowClip(m_HogShow, nullptr);
        FadeClip(m_HogAppear, nullptr, 0.0f, 1.0f);
        // Comes after the booster is settled, because OpenStartWindow does nothing without one.
        if (mode == kStarting)
            OpenStartWindow();
        mode = kSearching;
        break;
    }
    case kFound:
    {
        // The pieces of the configured collections are set to 0 first, so the search for them
        // starts from nothing.
        TakeCollectionArtefacts();
        FocusChest(false);
        FadeClip(m_HogDisappear, nullptr, 1.0f, 0.0f);
        // The wait begins when this window closes, whatever its result is.
        Service<IChestWindows>()->OpenAppearWindow(
            [alive = std::weak_ptr<char>(m_Alive), this](int)
            {
                if (!alive.expired())
                    SetMode(kWaiting);
            });
        break;
    }
    case kWaiting:
        ShowClip(m_ChestShow, nullptr);
        PlanArtefactDrops();
        break;
    case kOpening:
        // Paid before the clip plays, so closing the game during the clip doesn't cost the player
        // the prize.
        DropPrize();
        ShowClip(m_ChestOpen, Guarded([this] { SetMode(kCooldown); }));
        Service<IChestFeeds>()->SendOpenChest(m_PrizeBooster ? m_PrizeBooster->id : "");
        break;
    case kCooldown:
        m_State->m_Timer.Set(Now() + m_CooldownTime);
        // The old scene's clips are hidden while the members still point at them; BindHogClips
        // then replaces those pointers. PickHog has to come before it, since the clip names are
        // built from the scene's id.
        ShowClip(nullptr, nullptr);
        PickHog();
        BindHogClips();
        PickCollection();
        UpdateRequirements();
        break;
    default:
        break;
    }
    // From here on the new mode is visible. UpdateHogIcons and the listeners read it, and the save
    // is asked for last, when the state is complete.
    m_Mode = mode;
    m_State->m_Mode.Set(mode);
    ShowProgressBar(mode == kSearching || mode == kWaiting);
    UpdateHogIcons();
    changed.Emit();
    Service<IMapSaveManager>()->StoreSessionSaveId();
}

// ---- clips ----

void CChest::ShowClip(qe::CClipObject* clip, std::function<void()> callback)
{
    // Of these six clips one at most is shown at a time. The list is made on each call because the
    // first three change with the scene.
    qe::CClipObject* const mains[] = {m_HogAppear, m_HogShow,   m_HogDisappear,
                                      m_ChestShow, m_ChestOpen, m_ChestTimeout};
    if (clip == nullptr)
    {
        for (qe::CClipObject* other : mains)
            Hide(other);
        m_MainClip = nullptr;
        // A missing clip still moves its owner on, after the empty clip's time.
        m_MainClipDone = std::move(callback);
        m_MainClipCountdown = m_MainClipDone ? kEmptyClipMs : 0;
        return;
    }
    // Asking for the clip already shown changes nothing: the new callback is dropped, and the
    // earlier one keeps its countdown.
    if (clip == m_MainClip)
        return;
    qe::CClipObject* const previous = m_MainClip;
    // Replaces a callback that is still pending without calling it, so whoever waited for the
    // earlier clip hears nothing more.
    m_MainClipDone = std::move(callback);
    for (qe::CClipObject* other : mains)
        if (other != clip)
            Hide(other);
    Restart(clip);
    // A fade may have left the clip partly or wholly transparent, so its colour and alpha are put
    // back.
    clip->m_Clip.m_Color = {255, 255, 255, 255};
    clip->m_Alpha = -1.0f;
    const int32_t length = ClipMs(clip);
    // A length of 0 would leave the countdown at 0, and Update, which acts on counts above 0,
    // would not run the callback.
    m_MainClipCountdown = length > 0 ? length : kEmptyClipMs;
    m_MainClip = clip;

    if (clip == m_ChestShow)
    {
        // The bubble belongs to the waiting chest: it plays its appearing once, then its loop.
        // Without an appearing clip the loop starts at once.
        Hide(m_BubbleLoop);
        Hide(m_BubbleDisappear);
        if (m_BubbleAppear != nullptr)
        {
            Restart(m_BubbleAppear);
            // The callback is a plain function, so the chest travels as the self pointer. The
            // runner is the chest's own member and moves on in Update.
            m_Runner.Enqueue(
                new qe::actions::CPlayClipAction(m_BubbleAppear, -1),
                [](void* self, qe::actions::CAction&)
                {
                    auto* chest = static_cast<CChest*>(self);
                    Restart(chest->m_BubbleLoop);
                    Hide(chest->m_BubbleAppear);
                    Hide(chest->m_BubbleDisappear);
                },
                this, true);
        }
        else
            Restart(m_BubbleLoop);
    }
    else if (previous == m_ChestShow && m_ChestShow != nullptr)
    {
        // Reached when another clip takes over from the waiting chest; the bubble then plays its
        // leaving.
        Restart(m_BubbleDisappear);
        Hide(m_BubbleAppear);
        Hide(m_BubbleLoop);
    }
}

void CChest::FadeClip(qe::CClipObject* clip, std::function<void()> callback, float from, float to)
{
    // With nothing to fade or no transition clip the callback runs inside this call, otherwise in
    // a later frame. Callers have to be ready for both.
    if (m_MainClip == nullptr || clip == nullptr)
    {
        if (callback)
            callback();
        return;
    }
    // The fade under way is cut short. Its end sees the abort mark and returns, and its callback
    // is replaced just below, so that callback is not called.
    if (m_FadeAction)
        m_FadeAction->m_Aborted = true;
    m_TransitionClip = clip;
    m_TransitionDone = std::move(callback);
    Restart(clip);
    // The main clip's alpha goes from one value to the other in exactly the time the transition
    // clip takes to play.
    m_FadeAction = &m_Runner.Enqueue(
        new qe::actions::CAlphaAction(m_MainClip, from, to, static_cast<uint32_t>(ClipMs(clip))),
        [](void* self, qe::actions::CAction& action)
        {
            auto* chest = static_cast<CChest*>(self);
            // When a new fade has cut this one short, the member already points at the new action
            // and must be left alone.
            if (chest->m_FadeAction.get() == &action)
                chest->m_FadeAction = nullptr;
            if (action.m_Aborted)
                return;
            Hide(chest->m_TransitionClip);
            chest->m_TransitionClip = nullptr;
            // Taken out before the call, because the callback may start another fade that fills
            // the member again.
            if (auto done = std::exchange(chest->m_TransitionDone, nullptr))
                done();
        },
        this, true);
}

// ---- taps and rounds ----

CFundRates CChest::GetBaseRoundPrice() const
{
    int32_t games = m_GamesForChest;
    if (games <= 0)
    {
        // Logged once per chest and not on each price request. The cast is needed because this
        // method is const.
        if (!m_GamesForChestLogged)
        {
            ob::diag::CLog::Instance().Write(
                kChannel, 3, "\"games_for_chest\" is %d: a round costs the whole capacity", games);
            const_cast<CChest*>(this)->m_GamesForChestLogged = true;
        }
        games = 1;
    }
    CFundRates price;
    CMap* map = CMap::Current();
    for (const char* name : {"wood", "food", "gold"})
    {
        const int capacity = map != nullptr ? map->GetResourceCapacity(name) : 0;
        // Whole-number division rounds down: a capacity of 100 and 3 games give 33 per round. With
        // no current map the capacity, and so the price, is 0.
        price.AddResource(CGameResource(ob::ShortString(name), capacity / games));
    }
    return price;
}

bool CChest::OnClick(const ob::misc::IntVector& /*point*/)
{
    // Returns true in every case, so the tap goes no further. While the timeout window is open,
    // and until its closing clip has ended, the chest doesn't react.
    if (m_TimeoutWindowOpen || Service<IMapScreen>()->IsDecorMode())
        return true;
    if (m_Mode == kSearching)
    {
        m_State->m_HogState.SetPlayMode(4);
        const CFundRates basePrice = GetBaseRoundPrice();
        const auto manager = BoosterManager();
        const CFundRates price = manager ? manager->ApplyHogPriceBoosters(basePrice) : basePrice;
        ChestRoundArgs args;
        args.m_Booster = m_PrizeBooster ? m_PrizeBooster->id : std::string();
        args.m_State = &m_State->m_HogState;
        // Both prices are locals of this block passed by address: the pointers hold good only
        // until OpenChestRound returns.
        args.m_Price = &price;
        args.m_BasePrice = &basePrice;
        args.m_ScoreForChest = m_ScoreForChest;
        args.m_Observer = this;
        // Goes with the raw observer pointer, so the round's side can tell whether the chest still
        // exists before it reports.
        args.m_ObserverAlive = m_Alive;
        args.m_RestCounters = m_Relaxing.get();
        args.m_PlaceName = GetName().c_str();
        Service<IChestRoundWindows>()->OpenChestRound(args);
    }
    else if (m_Mode == kWaiting)
        Service<IChestWindows>()->OpenChestWindow(*this);
    return true;
}

// Adds a finished round to the chest's score and opens the finish window. The values from before
// the round are read first, because that window shows them next to the new ones, while
// args.m_State already holds the new ones.
void CChest::OnHogCompleted(int32_t score, int32_t timeBonus, int32_t boosterBonus)
{
    CHogState& s = m_State->m_HogState;
    const int32_t total = score + timeBonus + boosterBonus;
    if (m_Relaxing)
        m_Relaxing->DecrementAll();

    const int32_t scoreBefore = s.m_Score.Get();
    // The level after the current one, held at the top level 9. A difficulty of -1, no level yet,
    // gives level 0.
    const int nextLevelScore = s.GetLevelScore(std::min(s.m_Difficulty.Get() + 1, 9));
    // The share of the next level's score: 50 of 200 gives 0.25. It is held at 0.99, so the bar is
    // never full before the round's points are added; no level score gives 0.
    const float progressBefore =
        nextLevelScore > 0
            ? std::min(static_cast<float>(scoreBefore) / static_cast<float>(nextLevelScore), 0.99f)
            : 0.0f;
    const int levelBefore = s.m_Level.Get() == -1 ? s.m_Difficulty.Get() : s.m_Level.Get();

    // The score stops at the chest's goal: with a goal of 1000, 900 before and 250 earned, 100 is
    // added. The lower bound keeps the score from falling when it is already above the goal.
    const int32_t added = std::max(std::min(total, m_ScoreForChest - scoreBefore), 0);
    // The record keeps the points that were added, after the cap, and not the round's full total.
    s.m_ScoreRecord.Set(std::max(s.m_ScoreRecord.Get(), added));
    s.m_Score.Set(scoreBefore + added);
    Service<IChestFeeds>()->OnHogSearch(GetName().c_str());

    // A level score of 0 or less is no level reached (a scene without a description has none).
    int difficulty = -1;
    // Searches from the top, so the highest level reached wins. With level scores of 100, 300 and
    // 600 for levels 0 to 2, a score of 350 gives level 1.
    for (int i = 9; i >= 0; --i)
    {
        const int levelScore = s.GetLevelScore(i);
        if (levelScore > 0 && levelScore <= s.m_Score.Get())
        {
            difficulty = i;
            break;
        }
    }
    s.m_Difficulty.Set(difficulty);
    s.m_Mode.Set(s.PickNextMode());
    UpdateHogIcons();

    ChestFinishArgs args;
    args.m_ScoreBefore = scoreBefore;
    args.m_Score = score;
    args.m_TimeBonus = timeBonus;
    args.m_BoosterBonus = boosterBonus;
    args.m_LevelBefore = levelBefore;
    args.m_State = &s;
    args.m_ProgressBefore = progressBefore;
    args.m_RequiredScore = m_ScoreForChest;
    // Reaching the goal doesn't change the mode yet; OnFinishClosed does that once the player has
    // closed the window.
    Service<IChestRoundWindows>()->OpenFinishWindow(args, Guarded([this] { OnFinishClosed(); }));
}

void CChest::OnFinishClosed()
{
    // The mode is tested again because it may have changed while the window was open.
    if (m_Mode == kSearching && m_State->m_HogState.m_Score.Get() >= m_ScoreForChest)
        SetMode(kFound);
}

// ---- windows ----

void CChest::OpenTimeoutWindow()
{
    // RunModeChecks calls this again as long as the time is up, so the flag is what keeps it to
    // one window.
    if (m_TimeoutWindowOpen)
        return;
    m_TimeoutWindowOpen = true;
    // The mode is remembered for the closing clip, since the answer comes later.
    const int modeAtOpen = m_Mode;
    std::weak_ptr<char> alive = m_Alive;
    Service<IChestWindows>()->OpenTimeoutWindow(*this,
                                                [this, alive, modeAtOpen](int result)
                                                {
                                                    if (!alive.expired())
                                                        OnTimeoutClosed(result, modeAtOpen);
                                                });
    // The mode is unchanged, but the service button hides while this window is open and has to
    // hear of it.
    changed.Emit();
}

void CChest::OnTimeoutClosed(int result, int modeAtOpen)
{
    if (result != 0)
    {
        // The extra time counts from now, not from the missed deadline: 600 seconds granted 100
        // seconds late are still 600 seconds.
        m_State->m_Timer.Set(Now() + m_ContinueTime);
        m_TimeoutWindowOpen = false;
        changed.Emit();
        return;
    }
    ShowProgressBar(false);
    // The flag stays set until the closing clip is over, so no second window opens and taps have
    // no effect meanwhile. It is cleared before SetMode, whose listeners read it.
    auto expire = Guarded(
        [this]
        {
            m_TimeoutWindowOpen = false;
            SetMode(kCooldown);
        });
    if (modeAtOpen == kWaiting)
        ShowClip(m_ChestTimeout, std::move(expire));
    else
        FadeClip(m_HogDisappear, std::move(expire), 1.0f, 0.0f);
}

// The deadline moves in the payment's callback, so it stays as it was when nothing is paid. The
// second callback reports how the gems split into earned and bought ones.
bool CChest::PayExtension()
{
    return PayGemsFor(
        m_ContinuePrice, [this] { m_State->m_Timer.Set(Now() + m_ContinueTime); },
        [](int32_t earned, int32_t bought) { Service<IChestFeeds>()->SendExtendGemsSpent(earned, bought); });
}

// A chest without a prize booster has nothing to announce: no window opens, and the time of the
// last showing stays as it was.
void CChest::OpenStartWindow()
{
    if (!m_PrizeBooster)
        return;
    std::weak_ptr<char> alive = m_Alive;
    Service<IChestWindows>()->OpenStartWindow(*this,
                                              [this, alive](int result)
                                              {
                                                  if (!alive.expired() && result == 1)
                                                      FocusChest(true);
                                              });
    m_State->m_LastShownTime.Set(Now());
}

void CChest::ShowOfflineInfo()
{
    if (m_InfoWindowOpen)
        return;
    // Set before the window is opened, so an answer that comes inside the call still leaves it
    // cleared.
    m_InfoWindowOpen = true;
    std::weak_ptr<char> alive = m_Alive;
    Service<IChestWindows>()->OpenOfflineInfo(m_PrizeBooster ? std::string(m_PrizeBooster->m_Image.View())
                                                             : "",
                                              [this, alive](int)
                                              {
                                                  if (!alive.expired())
                                                      m_InfoWindowOpen = false;
                                              });
}

// Closes an open event window before scrolling the map to the chest.
void CChest::FocusChest(bool withArrow)
{
    Service<IEventWindowClose>()->CloseOpenEventWindow();
    if (withArrow && m_Scene != nullptr)
    {
        // The arrow is made at the first need and kept for later ones; a place without one is only
        // scrolled to.
        if (m_Arrow == nullptr)
            m_Arrow = AddPlaceArrow(*m_Scene, *this);
        if (m_Arrow != nullptr)
            m_Attention.Start(m_Arrow);
    }
    ScrollToPlaceArea(*this, kFocusMs);
}

void CChest::UpdateServiceButton()
{
    const bool shown =
        m_Mode != kIdle && m_Mode != kOpening && m_Mode != 9 && m_Mode != kCooldown && !m_TimeoutWindowOpen;
    // m_ButtonShown remembers what the map screen was last told. Adding and removing thus stay
    // paired however often the signal comes, and the destructor knows whether anything is left to
    // remove.
    if (shown == m_ButtonShown)
        return;
    m_ButtonShown = shown;
    if (shown)
        Service<IMapScreen>()->AddServiceButton(this, kChestButton, kServiceButtonOrder);
    else
        Service<IMapScreen>()->RemoveServiceButton(this);
}

// ---- prize ----

void CChest::DropPrize()
{
    // Without a booster nothing is paid, yet the chest still goes through its opening and
    // cooldown.
    if (!m_PrizeBooster)
        return;
    CMap* map = CMap::Current();
    CDropManager* drops = map != nullptr ? map->GetActiveDropManager() : nullptr;
    if (drops != nullptr)
    {
        // The chest's address marks this batch, so its landing can be told from that of other
        // drops.
        drops->m_BatchTags.push_back(reinterpret_cast<uintptr_t>(this));
        const CGameResource prize(ob::ShortString(m_PrizeBooster->id.c_str()), 1);
        drops->Drop(PlaceAreaPosition(*this), CDropEntry(prize, drops));
        drops->ThrowAll();
    }
    // The quantity rises at once and not at the landing. Without a map or a drop manager the
    // player still gets the prize, only without the flight.
    const int32_t quantity = m_PrizeBooster->GetQuantity() + 1;
    const bool first = quantity == 1;
    // The first one's button appears only when the prize has landed in its place; the flag goes first,
    // so the button the new quantity brings is never drawn before.
    if (first && drops != nullptr)
        m_PrizeBooster->SetButtonShown(false);
    m_PrizeBooster->SetQuantity(quantity);
    if (drops == nullptr)
        return;
    std::weak_ptr<char> alive = m_Alive;
    // Held by its own shared pointer, because m_PrizeBooster may already be another booster, or
    // the chest gone, when the prize lands.
    const std::shared_ptr<CMapBooster> booster = m_PrizeBooster;
    drops->batchFinished.Connect(this,
                                 [this, alive, drops, booster, first](uintptr_t tag)
                                 {
                                     // The signal fires for other batches as well; those are
                                     // passed over, and the chest keeps listening for its own.
                                     if (tag != reinterpret_cast<uintptr_t>(this))
                                         return;
                                     drops->batchFinished.Disconnect(this);
                                     // The button comes back even when the map and its chest go first.
                                     if (first)
                                         booster->SetButtonShown(true);
                                     if (!alive.expired() && !booster->active)
                                         booster->ShowInfoWindow();
                                 });
}

// Picks the configured booster the player has fewest of, leaving out the previous prize. With A 2,
// B 0 and C 1 in stock and B given last, C is chosen; at equal stock the earlier one in the
// manager's list wins. The previous one comes back when it is the sole choice, and the id is empty
// when none is configured.
ob::ShortString CChest::PickBooster() const
{
    const auto manager = BoosterManager();
    if (!manager)
        return {};
    const ob::ShortString previous = m_State->m_Booster.Get();
    std::shared_ptr<CMapBooster> first;
    std::shared_ptr<CMapBooster> best;
    for (const auto& booster : manager->GetBoosters())
    {
        const ob::ShortString id(booster->id.c_str());
        if (m_BoosterIds.count(id) == 0)
            continue;
        if (!first)
            first = booster;
        if (id != previous && (!best || booster->GetQuantity() < best->GetQuantity()))
            best = booster;
    }
    if (best)
        return ob::ShortString(best->id.c_str());
    return first ? ob::ShortString(first->id.c_str()) : ob::ShortString();
}

// Moves on to the next scene in the sorted ids. The drop plan and its marks of finished pieces
// belong to the chest run that has ended, so they are cleared with it.
void CChest::PickHog()
{
    CHogState& hog = m_State->m_HogState;
    const ob::ShortString next = NextId(m_HogIds, hog.GetHogId());
    hog.m_HogId.Set(next);
    hog.Reset();
    m_State->m_BalanceModeStates.Clear();
    m_State->m_BalanceModeActivity.Clear();
    m_DropRules.clear();
}

void CChest::BindHogClips()
{
    // True for an empty id, as no scene has been picked yet, and for one the configuration has
    // dropped. With no scenes configured the id stays empty, and the three pointers become null.
    if (m_HogIds.count(m_State->m_HogState.GetHogId()) == 0)
        PickHog();
    const std::string hog = m_State->m_HogState.GetHogId().c_str();
    if (hog.empty())
    {
        m_HogAppear = m_HogShow = m_HogDisappear = nullptr;
        return;
    }
    // A scene with the id park uses the clips park_appear, park_show and park_disappear.
    m_HogAppear = FindClip((hog + "_appear").c_str());
    m_HogShow = FindClip((hog + "_show").c_str());
    m_HogDisappear = FindClip((hog + "_disappear").c_str());
}

// ---- visuals ----

void CChest::UpdateHogIcons()
{
    if (m_HogIcons == nullptr)
        return;
    if (m_Mode != kSearching)
        HideSceneObject(m_HogIcons);
    else
        ShowHogModeIcon(m_HogIcons, m_State->m_HogState.GetModeName());
}

void CChest::CreateProgressBar()
{
    if (m_Scene == nullptr || m_ProgressBarObject != nullptr)
        return;
    // The object is kept in two forms: as a scene object to show and hide, and as a progress bar
    // to feed. The second is null if the place's object is of another class.
    m_ProgressBarObject = AddPlaceProgressBar(*m_Scene, *this);
    m_ProgressBar = dynamic_cast<CProgressBar*>(m_ProgressBarObject);
}

void CChest::ShowProgressBar(bool shown)
{
    if (m_ProgressBarObject == nullptr)
        return;
    if (shown)
        ShowSceneObject(m_ProgressBarObject);
    else
        HideSceneObject(m_ProgressBarObject);
}

void CChest::UpdateProgressBar()
{
    // The timer holds the end of the period, so the length is passed along to work out the part
    // that has gone by.
    ShowPeriodProgress(m_ProgressBar, m_State->m_Timer.Get(), m_PlayTime);
}

// ---- requirements and drops ----

void CChest::PickCollection()
{
    if (m_CollectionIds.empty())
    {
        // Without configured collections the chest asks for no artefact, and no drops are planned.
        m_State->m_Collection.Set(ob::ShortString());
        return;
    }
    // The first choice (a new game's chest, before any chest ran) takes nothing: the pieces the
    // player holds then came from elsewhere (the starting funds, other rounds) and are theirs.
    if (!m_State->m_Collection.Get().Empty())
        TakeCollectionArtefacts();
    m_State->m_Collection.Set(NextId(m_CollectionIds, m_State->m_Collection.Get()));
}

// Empties all configured collections, not just the chosen one: the completed item first, then its
// pieces. Ids that the player's funds don't know are skipped.
void CChest::TakeCollectionArtefacts()
{
    CFundsHolder* holder = CFundsHolder::Instance();
    if (holder == nullptr)
        return;
    for (const ob::ShortString& id : m_CollectionIds)
    {
        CFundElement* item = FindOwnedArtefact(*holder, id);
        if (item == nullptr)
            continue;
        item->SetCount(0);
        holder->GetFundsChanged().Emit();
        if (CArtefactsCollection* collection = FindCollection(*holder, id))
            for (CGameArtefact& member : collection->GetMembers())
            {
                member.SetCount(0);
                holder->GetFundsChanged().Emit();
            }
    }
}

void CChest::UpdateRequirements()
{
    CFundsHolder* holder = CFundsHolder::Instance();
    const ob::ShortString collection = m_State->m_Collection.Get();
    // Covers a new game with no choice yet as well as a saved choice the funds don't know.
    if (holder == nullptr || collection.Empty() || holder->FindArtefact(collection) == nullptr)
        PickCollection();
    // Built anew and not added to, so repeated calls don't pile up amounts.
    m_Requirements = CFundRates();
    for (const CGameResource& resource : m_RequiredResources)
        m_Requirements.AddResource(resource);
    // Read again, because PickCollection may just have changed it.
    const ob::ShortString chosen = m_State->m_Collection.Get();
    if (!chosen.Empty())
        m_Requirements.AddArtefact(CGameArtefact(chosen, 1));
}

// Spreads the pieces of the required collections over randomly chosen scenes on the map. With 2
// rounds, 5 pieces and 8 open scenes, the first round places 5 pieces and the second 3, then the
// scenes have run out; the plan has 8 rules.
void CChest::PlanArtefactDrops()
{
    m_DropRules.clear();
    CFundsHolder* holder = CFundsHolder::Instance();
    const ArtefactList& required = m_Requirements.GetBaseArtefacts();
    CMap* map = CMap::Current();
    if (holder != nullptr && !required.empty() && map != nullptr)
    {
        // Only scenes the player can play now are taken: enabled, in an open cluster and with
        // their trigger complete. A piece in a closed scene could not be found.
        std::vector<Building*> candidates;
        for (Building* entry : map->GetHogEntries())
            if (entry->GetState() != nullptr && entry->GetState()->m_Enabled.Get() &&
                entry->IsClusterOpen() && entry->IsTriggerComplete())
                candidates.push_back(entry);
        const auto random = Service<IRandomSource>();
        for (int32_t round = 0; round < m_ScenesDropForArtefact && !candidates.empty(); ++round)
            for (const CGameArtefact& artefact : required)
            {
                CArtefactsCollection* collection = FindCollection(*holder, artefact.GetName());
                if (collection == nullptr)
                    continue;
                for (CGameArtefact& piece : collection->GetMembers())
                {
                    if (candidates.empty())
                        break;
                    const size_t at = static_cast<size_t>(random->Below(static_cast<int>(candidates.size())));
                    Building* chosen = candidates[at];
                    // A scene is used once, so it carries one piece at most.
                    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
                    BalanceModeRule rule;
                    rule.m_HogId = chosen->GetName();
                    rule.m_ArtId = piece.GetName();
                    rule.m_ConditionNumber = 0;
                    // Whole-number division: 10 passings in all give 2 here, and fewer than 4 give
                    // 0.
                    rule.m_MinPassings = m_PassingsAll / 4;
                    rule.m_MaxInventory = 1;
                    m_DropRules.push_back(rule);
                    piece.SetCount(0);
                }
            }
    }
    // Stored even when it is empty, so a plan from an earlier run doesn't stay in the save.
    m_State->SetBalanceModes(m_DropRules);
}

// A piece is needed while the player has fewer than the rule's limit and doesn't hold the
// completed item. A piece the funds don't know counts as needed.
bool CChest::IsDropStillNeeded(const BalanceModeRule& rule)
{
    CFundsHolder* holder = CFundsHolder::Instance();
    const CFundElement* owned = holder != nullptr ? FindOwnedArtefact(*holder, rule.m_ArtId) : nullptr;
    if (owned == nullptr)
        return true;
    const int32_t held = owned->GetCount();
    const CArtefactsCollection* collection = FindHolding(*holder, rule.m_ArtId);
    const bool needed = collection == nullptr
                            ? held < rule.m_MaxInventory
                            : held < rule.m_MaxInventory && collection->GetHeadItem().GetCount() == 0;
    // This test also writes: a piece found unneeded is marked off in the saved state.
    // GetArtefactDropNames then skips it without asking again, until PickHog clears the marks.
    if (!needed)
        m_State->m_BalanceModeActivity.GetOrAdd(rule.m_ArtId).Set(false);
    return needed;
}

// Names the pieces the scene can still drop; empty unless the chest is waiting. It may mark pieces
// off through IsDropStillNeeded, so it isn't a pure query.
std::set<ob::ShortString> CChest::GetArtefactDropNames(const ob::ShortString& hogId)
{
    std::set<ob::ShortString> names;
    if (m_Mode != kWaiting)
        return names;
    for (const BalanceModeRule& rule : m_DropRules)
    {
        if (rule.m_HogId != hogId)
            continue;
        // A piece without a mark counts as active; only a stored false takes it out.
        const auto at = m_State->m_BalanceModeActivity.FindByKey(rule.m_ArtId);
        if (at != m_State->m_BalanceModeActivity.end() && !(*at)->m_Second.Get())
            continue;
        if (IsDropStillNeeded(rule))
            names.insert(rule.m_ArtId);
    }
    return names;
}

ArtefactList CChest::GetArtefactDrops(const ob::ShortString& hogId)
{
    ArtefactList drops;
    if (m_Mode != kWaiting)
        return drops;
    const std::set<ob::ShortString> names = GetArtefactDropNames(hogId);
    CHogAwards awards(m_State->m_HogState.m_HogAwards);
    for (const BalanceModeRule& rule : m_DropRules)
    {
        if (rule.m_HogId != hogId || names.count(rule.m_ArtId) == 0)
            continue;
        // The lower bound comes before the cast: a negative number would turn into a huge unsigned
        // one, and the piece would not become ready.
        if (!awards.TakeIfReady(rule.m_ArtId, static_cast<uint32_t>(std::max(rule.m_MinPassings, 0))))
            continue;
        // Rules that name the same piece are joined into one entry with a higher count.
        const auto same =
            std::find_if(drops.begin(), drops.end(),
                         [&](const CGameArtefact& drop) { return drop.GetName() == rule.m_ArtId; });
        if (same != drops.end())
            same->AddCount(1);
        else
            drops.emplace_back(rule.m_ArtId, 1);
    }
    return drops;
}

// Counts one passing for the pieces the scene can still drop; GetArtefactDrops checks these counts
// against the rule's minimum. Outside kWaiting there are no names, so nothing is counted.
void CChest::CountDropPassing(const ob::ShortString& hogId)
{
    const std::set<ob::ShortString> names = GetArtefactDropNames(hogId);
    if (names.empty())
        return;
    CHogAwards(m_State->m_HogState.m_HogAwards).Increment({names.begin(), names.end()});
}

// ---- look-ups and registration ----

CChest* FindChestObject()
{
    // Null with no map, no scene, or an object of that name that is no chest. Callers ask anew
    // each time and don't keep the pointer, which may end with its scene.
    CMap* map = CMap::Current();
    qe::CScene* scene = map != nullptr ? map->GetMapScene() : nullptr;
    return scene != nullptr ? dynamic_cast<CChest*>(scene->FindObject(ob::ShortString(kChestObjectName)))
                            : nullptr;
}

// The new object belongs to the caller.
qe::CSceneObject* CreateChestObject(qe::CScene* scene)
{
    return new CChest(scene);
}

void RegisterChestType()
{
    // Has to run before a scene holding an object of type Chest is loaded.
    qe::CObjectTypeRegistry::GetFactorySlot("Chest") = &CreateChestObject;
}

void ProvideChestCreators()
{
    CGameCreators::Instance().ProvideMapObject("Chest", &CreateChestObject);
}

namespace
{
// Looks the chest up on every call: with no current map or no chest it answers nothing.
class CHogChestLoot final : public IHogChestLoot
{
public:
    void CountDropPassing(std::string_view sceneId) override
    {
        if (CChest* chest = FindChestObject())
            chest->CountDropPassing(ob::ShortString(sceneId));
    }
    std::vector<std::pair<std::string, int32_t>> GetArtefactDrops(std::string_view sceneId) override
    {
        std::vector<std::pair<std::string, int32_t>> drops;
        if (CChest* chest = FindChestObject())
            for (const CGameArtefact& artefact : chest->GetArtefactDrops(ob::ShortString(sceneId)))
                drops.emplace_back(artefact.GetName().c_str(), artefact.GetCount());
        return drops;
    }
};
} // namespace

std::shared_ptr<IHogChestLoot> MakeHogChestLoot()
{
    return std::make_shared<CHogChestLoot>();
}

// No value means there is no chest at all, as distinct from a chest whose lists are empty. The
// strings are copies, so the view stays valid when the chest is gone.
std::optional<EconomyChestView> GetCurrentChestView()
{
    CChest* chest = FindChestObject();
    if (chest == nullptr)
        return std::nullopt;
    EconomyChestView view;
    view.mode = chest->GetMode();
    for (const ob::ShortString& id : chest->GetCollectionIds())
        view.collections.insert(id.c_str());
    for (const CGameArtefact& artefact : chest->GetRequirements().GetBaseArtefacts())
        view.prizeArtefacts.emplace_back(artefact.GetName().c_str());
    return view;
}

// Goes through GetArtefactDropNames, so the names are empty unless the chest is waiting.
std::set<std::string> GetCurrentChestDropArtefacts(std::string_view sceneId)
{
    std::set<std::string> names;
    if (CChest* chest = FindChestObject())
        for (const ob::ShortString& name : chest->GetArtefactDropNames(ob::ShortString(sceneId)))
            names.insert(name.c_str());
    return names;
}

namespace
{

// Answers InitChest itself and passes the other calls on to the wrapped object unchanged. A call
// added to the interface has to be passed on here too.
class CChestMapDecorations final : public IMapDecorations
{
public:
    explicit CChestMapDecorations(std::shared_ptr<IMapDecorations> rest)
        : m_Rest(std::move(rest))
    {
        // The forwarding methods use m_Rest without a test, so it must not be null.
        assert(m_Rest && "the chest answers only its own part of the map's decorations");
    }
    void InitChest() override
    {
        // A map without a chest is normal here and needs no set-up.
        if (CChest* chest = FindChestObject())
            chest->Init();
    }
    void CreateStore(ob::gui::CWindow& window, CMapState* state) override
    {
        m_Rest->CreateStore(window, state);
    }
    ob::gui::WidgetPtr CreatePanel() override { return m_Rest->CreatePanel(); }
    void InitPanel() override { m_Rest->InitPanel(); }
    void UpdateQuest() override { m_Rest->UpdateQuest(); }
    void SetDecorMode(bool on) override { m_Rest->SetDecorMode(on); }
    void SelectDecor(const std::string& name) override { m_Rest->SelectDecor(name); }
    void Destroy() override { m_Rest->Destroy(); }

private:
    std::shared_ptr<IMapDecorations> m_Rest;
};

} // namespace

std::shared_ptr<IMapDecorations> MakeChestMapDecorations(std::shared_ptr<IMapDecorations> rest)
{
    return std::make_shared<CChestMapDecorations>(std::move(rest));
}

} // namespace game
