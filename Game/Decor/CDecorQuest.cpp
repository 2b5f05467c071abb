/*
 * Runs a timed quest at one map place, where hidden-object rounds earn greenfires and enough of
 * them earn a decor. The quest goes from locked to waiting, then between waiting and active; Tick
 * advances the schedule, checks the mode and pays out what is pending. CDecorQuestPlace is its
 * body in the scene, with its own appear and disappear states, which the quest waits for before it
 * changes mode. Progress is kept in m_State, so a period can resume after loading. Windows and
 * drop batches answer later through callbacks that first check m_Alive, and some results are only
 * noted for the next Tick.
 */
#include "Game/Decor/CDecorQuest.h"

#include "Game/Decor/CDecorStore.h"
#include "Game/Economy/CFund.h"
#include "Game/Data/HogDescription.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Hog/HogHistory.h"
#include "Game/Map/Building.h"
#include "Game/Map/CMap.h"
#include "Game/Map/CMapBoosters.h"
#include "Game/Map/CProgressBar.h"
#include "Game/Map/MapPlaceParts.h"
#include "Game/Misc/Misc.h"
#include "Game/Online/CStatistics.h"
#include "Game/Services/DecorQuestList.h"
#include "Game/Services/DecorQuestWindows.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/State/StateKey.h"
#include "Game/Windows/Rewards/CDropManager.h"
#include "engine/diag/CLog.h"
#include "engine/fs/CPath.h"
#include "engine/gui/CClipWidget.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/res/CClipsFactory.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"
#include "qe/CScene.h"
#include "qe/SceneObjects.h"
#include "qe/actions/Actions.h"

#include <algorithm>

namespace game
{

namespace
{

constexpr const char* kChannel = "CDecorQuest";
constexpr int kScrollMs = 500;
// The resources a round pays; StartRound takes the amount of each from the map's production value.
const char* const kRewardResources[] = {"wood", "food", "gold"};

// In seconds, as the period timer is. The last show time and the window cooldown are in
// milliseconds, so comparisons with them multiply this by 1000.
int64_t Now()
{
    return WallClockSeconds();
}

// A decimal number; absent or empty reads 0. Any other text is shown once and reads 0.
int32_t ReadInt(const ob::core::CSettingsGroup& element, const char* key)
{
    int32_t value = 0;
    if (!ReadWholeInt(element, key, value))
        ob::diag::ShowMessage(2, "bad cast", "%s: \"%s\" of \"%s\" is not a number: '%s'",
                              kDecorQuestConfigPath, key, element.GetName().c_str(),
                              element.GetAttributeString(ob::ShortString(key)).c_str());
    return value;
}

// Null without a current map or an active manager; the callers then skip the drop animation and
// credit directly.
CDropManager* CurrentDropManager()
{
    CMap* map = CMap::Current();
    return map != nullptr ? map->GetActiveDropManager() : nullptr;
}

// Reads 0 without a funds holder, so a positive fire target cannot be reached then.
int Greenfires()
{
    CFundsHolder* holder = CFundsHolder::Instance();
    return holder != nullptr ? holder->GetResource(ob::ShortString(kGreenfire)).GetCount() : 0;
}

uint32_t ClipMs(const qe::CClipObject* clip)
{
    return static_cast<uint32_t>(qe::ClipObjectLength(clip));
}

} // namespace

// ---- the quest place ----

CDecorQuestPlace::CDecorQuestPlace(qe::CScene* scene) : qe::CGroupObject(scene) {}

// The copy has no quest, clips, bar or icons until its own Bind, since the original's pointers
// name objects made for the original.
CDecorQuestPlace::CDecorQuestPlace(const CDecorQuestPlace& other) : qe::CGroupObject(other) {}

CDecorQuestPlace::~CDecorQuestPlace()
{
    // Queued actions hold a raw pointer to this place as their callback argument.
    m_Actions.AbortAll();
}

// May be called with null, as the quest's destructor does: taps then start nothing. The bar and
// icons are made only while their pointers are null, so binding again adds no second set.
void CDecorQuestPlace::Bind(CDecorQuest* quest)
{
    m_Quest = quest;
    auto clip = [this](const char* name) -> qe::CClipObject*
    {
        qe::CSceneObject* child = FindChild(ob::ShortString(name));
        return child != nullptr && child->GetType() == qe::kTypeClip ? static_cast<qe::CClipObject*>(child)
                                                                     : nullptr;
    };
    m_Appear = clip("hidden_appear");
    m_Loop = clip("hidden_loop");
    m_Disappear = clip("hidden_disappear");
    qe::CScene* scene = GetScene();
    if (quest == nullptr || scene == nullptr)
        return;
    if (m_ProgressBar == nullptr)
        m_ProgressBar = AddPlaceProgressBar(*scene, *this);
    // Unlike the chest's, the quest's icons stand where the copy does when the place has no "icon".
    if (m_HogIcons == nullptr && scene->FindObject(ob::ShortString("hog_icons")) != nullptr)
        if ((m_HogIcons = AddPlaceHogIcons(*scene, *this)) != nullptr)
            HideSceneObject(m_HogIcons);
}

void CDecorQuestPlace::ShowProgressBar(bool shown)
{
    if (m_ProgressBar == nullptr)
        return;
    if (shown)
        ShowSceneObject(m_ProgressBar);
    else
        HideSceneObject(m_ProgressBar);
}

void CDecorQuestPlace::ShowPeriod(int64_t endSeconds, int32_t periodSeconds)
{
    ShowPeriodProgress(dynamic_cast<CProgressBar*>(m_ProgressBar), endSeconds, periodSeconds);
}

void CDecorQuestPlace::SetHogClip(const ob::ShortString& clipId)
{
    // The same id is left alone, so a running clip is not loaded again.
    if (m_Loop == nullptr || clipId.Empty() || m_Loop->m_Clip.m_Id == clipId)
        return;
    // Loading clears the clip first: an unknown id keeps the one the level gave.
    ob::res::CClipsFactory* clips = ob::res::CClipsFactory::Instance();
    if (clips == nullptr || clips->FindBlock(clipId) == nullptr)
    {
        ob::diag::CLog::Instance().Write(kChannel, 1, "no clip \"%s\" for the scene's place", clipId.c_str());
        return;
    }
    // Saved before Load replaces the clip, then put back, so that the new scene's clip sits where
    // the level placed the old one.
    const ob::misc::FloatVector position = m_Loop->m_Clip.m_Position;
    const ob::misc::FloatVector size = m_Loop->m_Clip.m_Size;
    if (!m_Loop->m_Clip.Load(clipId))
        return;
    m_Loop->m_Clip.SetPosition(position);
    if (size.x > 0.0f && size.y > 0.0f)
        m_Loop->m_Clip.SetScale(size);
}

void CDecorQuestPlace::SetHogMode(const ob::ShortString& modeName)
{
    // Unlike the chest's, the place's icons go with no mode: only an active period names one.
    if (modeName.Empty())
        HideSceneObject(m_HogIcons);
    else
        ShowHogModeIcon(m_HogIcons, modeName);
}

void CDecorQuestPlace::Update()
{
    qe::CGroupObject::Update();
    m_Attention.Update();
    m_Actions.Update();
}

// The arrow is made on first use and reused afterwards. The map scrolls to the place even when no
// arrow could be made.
void CDecorQuestPlace::ShowArrow(bool on)
{
    qe::CScene* scene = GetScene();
    if (on && scene != nullptr)
    {
        if (m_Arrow == nullptr)
            m_Arrow = AddPlaceArrow(*scene, *this);
        if (m_Arrow != nullptr)
            m_Attention.Start(m_Arrow);
    }
    ScrollToArea();
}

// The tap is reported as handled in every state, but a round starts only when the place is fully
// shown, not while it appears or disappears.
bool CDecorQuestPlace::OnClick(const ob::misc::IntVector&)
{
    if (m_State == kShown && m_Quest != nullptr)
        m_Quest->StartRound();
    return true;
}

void CDecorQuestPlace::Appear()
{
    if (m_State == kAppearing)
        return;
    // Stops a disappearance in progress. Its aborted callback returns early and so does not hide
    // the loop clip shown below.
    m_Actions.AbortAll();
    m_Flags &= static_cast<uint16_t>(~qe::kFlagHidden);
    qe::ShowAndPlay(m_Appear);
    qe::ShowAndPlay(m_Loop);
    m_State = kAppearing;
    // With no clip there is no action to call OnAppeared. Left in kAppearing, the place would
    // count as moving and hold back the quest's mode changes.
    if (m_Appear == nullptr)
    {
        m_State = kShown;
        return;
    }
    m_Actions.Enqueue(new qe::actions::CPlayClipAction(m_Appear, -1), &OnAppeared, this, true);
    // The loop fades in over the length of the appear clip: if that lasts 800 ms, the loop is at
    // full alpha when it ends.
    if (m_Loop != nullptr)
        m_Actions.Enqueue(new qe::actions::CAlphaAction(m_Loop, 0.0f, 1.0f, ClipMs(m_Appear)), nullptr,
                          nullptr, true);
}

void CDecorQuestPlace::OnAppeared(void* self, qe::actions::CAction& action)
{
    if (action.m_Aborted)
        return;
    auto* place = static_cast<CDecorQuestPlace*>(self);
    qe::HideAndStop(place->m_Appear);
    place->m_State = kShown;
}

void CDecorQuestPlace::Disappear()
{
    if (m_State == kDisappearing || m_State == kHidden)
        return;
    m_Actions.AbortAll();
    // If the place was still appearing, OnAppeared was just aborted and will not hide this clip.
    qe::HideAndStop(m_Appear);
    qe::ShowAndPlay(m_Disappear);
    m_State = kDisappearing;
    // As in Appear, a missing clip means no callback, so the end state is set directly.
    if (m_Disappear == nullptr)
    {
        qe::HideAndStop(m_Loop);
        m_State = kHidden;
        return;
    }
    m_Actions.Enqueue(new qe::actions::CPlayClipAction(m_Disappear, -1), &OnDisappeared, this, true);
    if (m_Loop != nullptr)
        m_Actions.Enqueue(new qe::actions::CAlphaAction(m_Loop, 1.0f, 0.0f, ClipMs(m_Disappear)), nullptr,
                          nullptr, true);
}

void CDecorQuestPlace::OnDisappeared(void* self, qe::actions::CAction& action)
{
    if (action.m_Aborted)
        return;
    auto* place = static_cast<CDecorQuestPlace*>(self);
    qe::HideAndStop(place->m_Disappear);
    qe::HideAndStop(place->m_Loop);
    // From here the place no longer counts as moving, and a waiting quest may start its next
    // period.
    place->m_State = kHidden;
}

ob::misc::FloatVector CDecorQuestPlace::GetAreaPosition() const
{
    return PlaceAreaPosition(*this);
}

void CDecorQuestPlace::ScrollToArea()
{
    ScrollToPlaceArea(*this, kScrollMs);
}

qe::CSceneObject* CreateDecorQuestPlaceObject(qe::CScene* scene)
{
    return new CDecorQuestPlace(scene);
}

void RegisterDecorQuestPlaceType()
{
    qe::CObjectTypeRegistry::GetFactorySlot(kDecorQuestPlaceType) = &CreateDecorQuestPlaceObject;
}

// ---- the quest ----

CDecorQuest::CDecorQuest(CDecorStore& store, CDecorQuestState& state, qe::CScene* scene,
                         const ob::core::CSettingsGroup* document)
    : m_Store(store), m_State(&state)
{
    // Owns the parsed file while "document" points into it, so it is declared outside the branch
    // that loads it.
    ob::core::SettingsGroupPtr loaded;
    if (document == nullptr)
    {
        loaded = ob::core::CSettingsGroup::MakeEmpty();
        if (loaded->LoadXml(ob::fs::CPath::FromUtf8(kDecorQuestConfigPath)))
            document = loaded.get();
    }
    // Without this element the settings keep their defaults and there is no trigger; UpdateMode
    // treats a missing trigger as a completed one.
    if (const ob::core::CSettingsGroup* element =
            document != nullptr ? document->FindGroup(ob::ShortString("decor_quest")) : nullptr)
    {
        LoadConfig(*element);
        const auto triggers = Service<IMapTriggers>();
        m_Trigger = triggers->CreateTrigger(*element, m_State->m_Trigger);
        if (m_Trigger)
            triggers->AddTrigger(m_Trigger);
    }
    // An object with the right name but another type counts as missing. Without a place,
    // UpdateMode returns at once and the mode never changes.
    m_Place = scene != nullptr
                  ? dynamic_cast<CDecorQuestPlace*>(scene->FindObject(ob::ShortString(kDecorQuestObjectName)))
                  : nullptr;
    if (m_Place != nullptr)
        m_Place->Bind(this);
    else
        ob::diag::CLog::Instance().Write(kChannel, 2, "no \"%s\" object: the decor quest stays locked",
                                         kDecorQuestObjectName);
    m_Scheduler = std::make_unique<CDecorScheduler>(*this);
    m_Scheduler->Init();
    // The saved mode is taken over directly. Going through SetMode would call Activate for an
    // active quest, which would pick a decor again and restart the timer.
    m_Mode = m_State->m_Mode.Get();
    if (m_Mode == kActive && m_Place != nullptr)
    {
        // The clip chosen for the period is saved with it, so it is loaded again before the place
        // appears.
        m_Place->SetHogClip(m_State->m_HogClip.Get());
        m_Place->Appear();
    }
    if (m_Place != nullptr)
        m_Place->ShowProgressBar(m_Mode == kActive);
    BuildWidget();
    UpdateWidget();
    UpdateHogIcon();
}

CDecorQuest::~CDecorQuest()
{
    if (m_Widget)
        Service<IDecorQuestList>()->RemoveEntry(m_Widget);
    // The place belongs to the scene and can outlive the quest, so its pointer back is cleared.
    if (m_Place != nullptr)
        m_Place->Bind(nullptr);
    if (CDropManager* drops = CurrentDropManager())
        drops->batchFinished.Disconnect(this);
}

void CDecorQuest::LoadConfig(const ob::core::CSettingsGroup& element)
{
    m_PlayTime = ReadInt(element, "play_time");
    m_ContinueTime = ReadInt(element, "continue_time");
    m_ContinuePrice = ReadInt(element, "continue_price");
    m_FiresForDecor = ReadInt(element, "fires_for_decor");
    m_GamesPerSession = ReadInt(element, "games_per_session");
    m_Push = ReadInt(element, "push");
    const int32_t cooldown = ReadInt(element, "show_window_cooldown");
    // The file gives seconds, the member holds milliseconds: 60 becomes 60000. Widening before the
    // multiplication keeps large values from overflowing 32 bits, and 0 selects the default.
    m_ShowWindowCooldown =
        cooldown != 0 ? static_cast<int64_t>(cooldown) * 1000 : kDefaultShowWindowCooldownMs;
    // Each row maps a lowest score to a number of fires. If two rows share a "from", the later one
    // wins.
    m_Greenfires.clear();
    if (const ob::core::CSettingsGroup* table = element.FindGroup(ob::ShortString("greenfires")))
        for (const auto& row : table->GetChildren())
            m_Greenfires[ReadInt(*row, "from")] = ReadInt(*row, "value");
}

void CDecorQuest::Tick()
{
    // Advanced first, so that UpdateMode looks at the entry that is current now.
    m_Scheduler->Advance();
    UpdateMode();
    if (m_Place != nullptr)
        m_Place->ShowPeriod(m_State->m_Timer.Get(), m_PlayTime);
    if (m_Mode == kActive && m_Widget)
        if (auto* timer = dynamic_cast<ob::gui::CLabelWidget*>(
                m_Widget->FindChild(ob::ShortString("timer"), true).get()))
        {
            // An expired timer shows zero and the display never exceeds the play time. The inner
            // max keeps the upper bound from falling below the lower one, which std::clamp
            // requires.
            const int64_t left =
                std::clamp<int64_t>(m_State->m_Timer.Get() - Now(), 0, std::max(m_PlayTime, 0));
            timer->SetText(FormatHms(static_cast<int32_t>(left)));
        }
    // Set by the finish window's callback and paid out here, on the next tick, outside that
    // callback.
    if (m_PendingGreenfires > 0)
        DropGreenfires();
    if (!m_PendingDecor.Empty())
        DropDecor();
    // ShowWindow stamps the time for every kind of window, so any quest window delays the
    // reminder. With a last show at 1000000 ms and a cooldown of 60000, it is due from second
    // 1060.
    if (m_Mode == kActive && Now() * 1000 >= m_State->m_LastShowTime.Get() + m_ShowWindowCooldown)
        ShowWindow(kReminder, nullptr);
}

// Does nothing unless the map's HUD is fully shown, so a period neither starts nor times out under
// another state of the slider.
void CDecorQuest::UpdateMode()
{
    if (m_Place == nullptr || Service<IMapScreen>()->GetHudSliderState() != IMapScreen::kHudShown)
        return;
    const int64_t now = Now();
    // While the place's appear or disappear clip runs, no period starts or times out; a new one
    // would cut the old animation short.
    const bool moving = m_Place->GetState() == CDecorQuestPlace::kAppearing ||
                        m_Place->GetState() == CDecorQuestPlace::kDisappearing;
    switch (m_Mode)
    {
    case kLocked:
        if (m_Trigger && !m_Trigger->IsComplete())
            return;
        // Zero means the wait has not begun. The first pass after the trigger completes notes the
        // time, and the quest unlocks once more than kUnlockDelaySeconds have gone by.
        if (m_UnlockTime == 0)
            m_UnlockTime = now;
        else if (now - m_UnlockTime > kUnlockDelaySeconds)
            SetMode(kWaiting);
        return;
    case kWaiting:
    {
        const DecorScheduleEntry* entry = m_Scheduler->GetCurrentEntry();
        // The entry must start later than the last one used, so each period runs once: after a
        // period that started at 1000, an entry with start 1000 is refused.
        if (entry != nullptr && entry->m_Start > m_State->m_LastScheduleTime.Get() && !moving)
            SetMode(kActive);
        return;
    }
    case kActive:
        if (!moving && now >= m_State->m_Timer.Get() && !m_TimeoutShown)
        {
            // Stops the window from being opened again on each tick; OnTimeoutResult clears it.
            m_TimeoutShown = true;
            ShowWindow(kTimeOut, [this](int code) { OnTimeoutResult(code); });
        }
        return;
    default:
        return;
    }
}

// The one path for mode changes while running: it saves the mode and brings the bar, list entry
// and icon into line with it. A failed Activate turns the request into waiting.
void CDecorQuest::SetMode(int mode)
{
    if (mode == m_Mode)
        return;
    if (mode == kWaiting)
        m_State->m_Timer.Set(0);
    if (mode == kActive && !Activate())
        mode = kWaiting;
    m_Mode = mode;
    m_State->m_Mode.Set(mode);
    if (m_Place != nullptr)
        m_Place->ShowProgressBar(mode == kActive);
    UpdateWidget();
    UpdateHogIcon();
}

void CDecorQuest::UpdateHogIcon()
{
    if (m_Place == nullptr)
        return;
    const CHogState& hog = m_State->m_HogState;
    // Only an active period's place shows its scene's mode.
    m_Place->SetHogMode(m_Mode != kActive || hog.GetHogId().Empty() ? ob::ShortString() : hog.GetModeName());
}

// The old widget is dropped first, so any failure leaves m_Widget null, which the users of the
// widget check for.
void CDecorQuest::BuildWidget()
{
    m_Widget = nullptr;
    const ob::ShortString id(kDecorQuestWidgetTemplate);
    if (ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance())
        manager->LoadAsset(id);
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    if (factory == nullptr || factory->FindTemplate(id) == nullptr)
        return;
    auto widget = ob::misc::MakeRef<ob::gui::CWidget>(id, 0, 0u);
    if (factory->ApplyTemplate(id, widget.get()))
        m_Widget = widget;
}

void CDecorQuest::UpdateWidget()
{
    if (m_Mode != kActive)
    {
        if (m_Widget)
            Service<IDecorQuestList>()->RemoveEntry(m_Widget);
        // A fresh widget is prepared for the next period, since PlayWidgetClip may have left clips
        // visible in the old one.
        BuildWidget();
        return;
    }
    if (!m_Widget)
        BuildWidget();
    if (!m_Widget)
        return;
    m_Widget->ClearFlags(ob::gui::kWidgetHidden);
    // If the decor is not found, the icon from the template stays.
    if (const CDecorItem* decor = GetDecor())
        if (auto* icon = dynamic_cast<ob::gui::CImageWidget*>(
                m_Widget->FindChild(ob::ShortString("icon"), true).get()))
            icon->SetImage(decor->GetQuestIcon());
    Service<IDecorQuestList>()->ShowEntry(m_Widget);
}

// A missing widget, child or clip is passed over, as these clips are only decoration.
void CDecorQuest::PlayWidgetClip(const char* name)
{
    if (!m_Widget)
        return;
    if (auto* clip =
            dynamic_cast<ob::gui::CClipWidget*>(m_Widget->FindChild(ob::ShortString(name), true).get()))
    {
        clip->ClearFlags(ob::gui::kWidgetHidden);
        clip->Restart();
    }
}

// Starts a period from the current schedule entry. Returns false if there is no entry or none of
// its decors can still be won; SetMode then falls back to waiting.
bool CDecorQuest::Activate()
{
    const DecorScheduleEntry* entry = m_Scheduler->GetCurrentEntry();
    if (entry == nullptr)
        return false;
    // Recorded before a decor is looked for, so an entry with nothing left to win is not tried
    // again on every tick.
    m_State->m_LastScheduleTime.Set(entry->m_Start);
    m_State->m_QuestId.Set(entry->m_Id);
    ob::ShortString decorId;
    for (const ob::ShortString& id : entry->m_Decors)
    {
        const CDecorItem* decor = m_Store.FindDecor(id.c_str());
        // Takes the first listed decor that exists, is not acquired and stands at no place: if A
        // is acquired and B is placed, C is chosen.
        if (decor != nullptr && !decor->IsAcquired() && decor->GetPlaceId().Empty())
        {
            decorId = id;
            break;
        }
    }
    m_State->m_DecorId.Set(decorId);
    if (decorId.Empty())
    {
        Save();
        return false;
    }
    m_State->m_Timer.Set(Now() + m_PlayTime);
    // The scene is set before its mode is picked, and both are in place before SetMode refreshes
    // the icon.
    SetStateKey(m_State->m_HogState, entry->m_HogId);
    m_State->m_HogState.m_Mode.Set(m_State->m_HogState.PickNextMode());
    m_State->m_HogClip.Set(entry->m_HogClip);
    if (m_Place != nullptr)
        m_Place->SetHogClip(entry->m_HogClip);
    // The mode is active from here, so the announcement's result finds it so.
    m_Mode = kActive;
    m_State->m_Mode.Set(kActive);
    ShowWindow(kAnnouncement, [this](int code) { OnAnnouncementResult(code); });
    Save();
    return true;
}

// The place appears only when the announcement answers, whatever the code. Activate itself only
// loads the clip.
void CDecorQuest::OnAnnouncementResult(int code)
{
    if (m_Place == nullptr)
        return;
    m_Place->Appear();
    PlayWidgetClip("red_arrow_start");
    if (code == kExitGoTo)
        m_Place->ShowArrow(true);
}

void CDecorQuest::OnReminderResult(int code)
{
    if (code == kExitGoTo && m_Place != nullptr)
        m_Place->ShowArrow(true);
}

void CDecorQuest::OnTimeoutResult(int code)
{
    // Cleared first, so that a continued period can time out and ask again.
    m_TimeoutShown = false;
    if (code == kExitContinued)
    {
        // The payment already granted the time; a window that reports it without paying grants it here.
        if (m_State->m_Timer.Get() <= Now())
            m_State->m_Timer.Set(Now() + m_ContinueTime);
        return;
    }
    FocusPlace();
    if (m_Place != nullptr)
        m_Place->Disappear();
    SetMode(kWaiting);
    // Fires left from a failed period do not count toward the next one.
    RemoveAllGreenfires();
    Save();
}

void CDecorQuest::RemoveAllGreenfires()
{
    CFundsHolder* holder = CFundsHolder::Instance();
    if (holder == nullptr)
        return;
    const int amount = Greenfires();
    if (amount != 0)
        holder->AddResource(CGameResource(ob::ShortString(kGreenfire), -amount));
    // Listeners are told even when there was nothing to remove.
    holder->GetFundsChanged().Emit();
}

void CDecorQuest::FocusPlace()
{
    if (m_Place != nullptr)
        m_Place->ScrollToArea();
}

void CDecorQuest::Save()
{
    Service<IMapSaveManager>()->StoreSessionSaveId();
}

// The added time counts from the payment, not from the old end: with a continue time of 300,
// paying at second 1020 for a period that ended at 1000 sets the end to 1320.
bool CDecorQuest::PayContinuation()
{
    return PayGemsFor(
        m_ContinuePrice, [this] { m_State->m_Timer.Set(Now() + m_ContinueTime); },
        [](int32_t earned, int32_t bought) { CStatistics::SendContinueTimeGemsSpent(earned, bought); });
}

void CDecorQuest::OnDecorQuestButton()
{
    // The target must be above zero. With a target of 0 the comparison alone would hold at once
    // and give the decor away.
    if (m_FiresForDecor > 0 && Greenfires() >= m_FiresForDecor)
        DecorEarned();
    else
        ShowWindow(kReminder, [this](int code) { OnReminderResult(code); });
}

void CDecorQuest::StartRound()
{
    // Drops still in flight are finished before the fires are counted below.
    if (CDropManager* drops = CurrentDropManager())
        drops->FinishAll();
    // With enough fires already held the decor is claimed through the quest button, so no further
    // round is played for it.
    if ((m_FiresForDecor > 0 && Greenfires() >= m_FiresForDecor) || Service<IMapScreen>()->IsDecorMode())
        return;
    CHogState& hog = m_State->m_HogState;
    hog.SetPlayMode(3);
    int games = m_GamesPerSession;
    // Keeps the division of the reward below valid; the log line is written once per run, not per
    // round.
    if (games <= 0)
    {
        static bool logged = false;
        if (!logged)
            ob::diag::CLog::Instance().Write(kChannel, 2, "\"games_per_session\" is %d: counted as 1", games);
        logged = true;
        games = 1;
    }
    // The counters are kept while the scene stays the same, so the steps OnHogCompleted counts
    // down carry over to the next round. Another scene gets new ones.
    if (!m_Relaxing || !m_RelaxingHogId.Equals(hog.GetHogId()))
    {
        m_RelaxingHogId = hog.GetHogId();
        m_Relaxing = std::make_unique<CRelaxingHiddenObjects>(hog, FindHogDescription(m_RelaxingHogId));
    }
    DecorRoundArgs args;
    args.m_HogId = hog.GetHogId().c_str();
    args.m_State = &hog;
    args.m_RestCounters = m_Relaxing.get();
    CMap* map = CMap::Current();
    CFundRates base;
    for (const char* resource : kRewardResources)
    {
        // Whole division, so the remainder is lost: a production value of 100 over 3 games gives
        // 33 per round.
        const int amount = map != nullptr ? map->GetProductionValue(resource) / games : 0;
        args.m_BaseReward.emplace_back(resource, amount);
        base.AddResource(CGameResource(ob::ShortString(resource), amount));
    }
    // Through the running map boosters, as every other round's.
    const CMapBoosterManager* boosters = CMapBoosterManager::Current();
    const CFundRates boosted = boosters != nullptr ? boosters->ApplyHogPriceBoosters(base) : base;
    for (const CGameResource& resource : boosted.GetBaseResources())
        args.m_Reward.emplace_back(resource.GetName().c_str(), resource.GetCount());
    args.m_Observer = this;
    // Lets the round's side tell whether this observer still exists when the round ends.
    args.m_ObserverAlive = m_Alive;
    Service<IDecorQuestWindows>()->OpenRound(args);
}

void CDecorQuest::OnHogCompleted(int32_t score, int32_t timeBonus, int32_t mapBonus)
{
    const int total = score + timeBonus + mapBonus;
    if (m_Relaxing)
        m_Relaxing->DecrementAll();
    CHogState& hog = m_State->m_HogState;
    // The record keeps the best single round and the score adds up all of them: with record 500
    // and score 1200, a round of 300 leaves 500 and makes 1500.
    hog.m_ScoreRecord.Set(std::max(hog.m_ScoreRecord.Get(), total));
    hog.m_Score.Set(hog.m_Score.Get() + total);
    // The last threshold reached gives the level: with thresholds 0, 1000 and 2000, a score of
    // 1500 gives 1. A score below all of them gives -1, and with no thresholds the saved value
    // stays.
    int difficulty = -1;
    for (size_t i = 0; i < m_DifficultyScores.size(); ++i)
        if (m_DifficultyScores[i] <= hog.m_Score.Get())
            difficulty = static_cast<int>(i);
    if (!m_DifficultyScores.empty())
        hog.m_Difficulty.Set(difficulty);
    hog.m_Mode.Set(hog.PickNextMode());
    UpdateHogIcon();
    std::weak_ptr<int> alive = m_Alive;
    // Fires are granted when the finish window calls back, and for this round's total alone, not
    // the summed score.
    Service<IDecorQuestWindows>()->OpenFinishWindow(*this, score, timeBonus, mapBonus,
                                                    [this, alive, total]
                                                    {
                                                        if (alive.expired())
                                                            return;
                                                        m_PendingGreenfires = GetGreenfiresForScore(total);
                                                        CStatistics::SendFiresEvent(m_PendingGreenfires);
                                                    });
}

int CDecorQuest::GetGreenfiresForScore(int score) const
{
    // Finds the last row whose "from" is not above the score: with rows 0, 1000 and 2000, a score
    // of 1500 uses the row 1000 and 2000 uses its own. A score below the first row earns nothing.
    auto at = m_Greenfires.upper_bound(score);
    if (at == m_Greenfires.begin())
        return 0;
    return std::prev(at)->second;
}

void CDecorQuest::DropGreenfires()
{
    // Taken and zeroed in one step, so the next tick does not drop the same fires again.
    const int count = std::exchange(m_PendingGreenfires, 0);
    CDropManager* drops = CurrentDropManager();
    CFundsHolder* holder = CFundsHolder::Instance();
    if (drops == nullptr || m_Place == nullptr)
    {
        // Nowhere to drop them: credited at once, nothing lost.
        if (holder != nullptr)
            holder->AddResource(CGameResource(ob::ShortString(kGreenfire), count));
        if (Greenfires() >= m_FiresForDecor && m_FiresForDecor > 0)
            DecorEarned();
        Save();
        return;
    }
    // The quest's own address marks its batch, so the handler can ignore batches finished for
    // others.
    const uintptr_t tag = reinterpret_cast<uintptr_t>(this);
    drops->m_BatchTags.push_back(tag);
    const ob::misc::FloatVector at = m_Place->GetAreaPosition();
    // Each fire is a drop of its own: a count of 3 throws three pieces worth one each.
    for (int i = 0; i < count; ++i)
        drops->Drop(at, CDropEntry(CGameResource(ob::ShortString(kGreenfire), 1), drops));
    drops->ThrowAll();
    std::weak_ptr<int> alive = m_Alive;
    drops->batchFinished.Connect(this,
                                 [this, alive, drops, tag](uintptr_t finished)
                                 {
                                     if (alive.expired() || finished != tag)
                                         return;
                                     // The handler serves one batch. DropDecor uses the same tag,
                                     // and its batch must not run this check again.
                                     drops->batchFinished.Disconnect(this);
                                     if (m_FiresForDecor > 0 && Greenfires() >= m_FiresForDecor)
                                         DecorEarned();
                                     else
                                         PlayWidgetClip("red_arrow_progress");
                                     Save();
                                 });
}

// The fires are taken only in OnDecorEarnedResult. Until that window answers they still meet the
// target, so the quest button leads back here.
void CDecorQuest::DecorEarned()
{
    m_State->m_HogState.Reset();
    CStatistics::SendDecorQuestComplete(m_State->m_QuestId.Get().c_str());
    ShowWindow(kDecorEarned, [this](int code) { OnDecorEarnedResult(code); });
}

// The window's code does not matter: the decor is given in any case. Its id survives the change to
// waiting, so GetDecor still finds it below, and the next tick drops it.
void CDecorQuest::OnDecorEarnedResult(int)
{
    RemoveAllGreenfires();
    SetMode(kWaiting);
    if (m_Place != nullptr)
        m_Place->Disappear();
    FocusPlace();
    if (const CDecorItem* decor = GetDecor())
        m_PendingDecor = decor->GetId();
}

void CDecorQuest::DropDecor()
{
    const ob::ShortString id = std::exchange(m_PendingDecor, ob::ShortString());
    CDropManager* drops = CurrentDropManager();
    // With no drop manager or place the decor is collected directly, so the reward is not lost.
    if (drops == nullptr || m_Place == nullptr)
    {
        if (CDecorItem* decor = m_Store.FindDecor(id.c_str()))
            decor->OnCollected();
        return;
    }
    const uintptr_t tag = reinterpret_cast<uintptr_t>(this);
    drops->m_BatchTags.push_back(tag);
    drops->Drop(m_Place->GetAreaPosition(), CDropEntry(CGameResource(id, 1), drops));
    drops->ThrowAll();
    std::weak_ptr<int> alive = m_Alive;
    // Nothing is left to do when this batch lands, so the handler only disconnects itself.
    drops->batchFinished.Connect(this,
                                 [this, alive, drops, tag](uintptr_t finished)
                                 {
                                     if (!alive.expired() && finished == tag)
                                         drops->batchFinished.Disconnect(this);
                                 });
}

void CDecorQuest::ShowWindow(int kind, std::function<void(int)> callback)
{
    if (CDropManager* drops = CurrentDropManager())
        drops->FinishAll();
    // Stamped for every kind of window, in milliseconds, and used by the reminder check in Tick.
    m_State->m_LastShowTime.Set(Now() * 1000);
    std::weak_ptr<int> alive = m_Alive;
    Service<IDecorQuestWindows>()->ShowQuestWindow(*this, kind,
                                                   [alive, callback = std::move(callback)](int code)
                                                   {
                                                       // The window may answer after the quest is gone, and
                                                       // the timed reminder passes no callback at all.
                                                       if (!alive.expired() && callback)
                                                           callback(code);
                                                   });
}

// The decor of the current or last period; null if Activate found none to offer.
CDecorItem* CDecorQuest::GetDecor() const
{
    const ob::ShortString& id = m_State->m_DecorId.Get();
    return id.Empty() ? nullptr : m_Store.FindDecor(id.c_str());
}

} // namespace game
