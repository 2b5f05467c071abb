/*
 * Puts a hidden-object game on the map as a building: a tap opens its start window, the start
 * window's callback opens the round, and the round's window reports back through the observer
 * calls. LoadConfig binds the saved state and must come first, because the level, the progress,
 * the mode icons and the rewards are all read from it; without a state of the right type the entry
 * shows level 0 and starts no round. A finished round is counted, scored and stored before its
 * awards are dropped on the map. Windows can outlive the entry, so callbacks check a life token
 * before they touch it.
 */
#include "Game/Hog/Entry/CHogEntry.h"

#include "Game/Data/CMasterParser.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Hog/Finish/CHogFinishWindow.h"
#include "Game/Hog/Windows/CHogWindow.h"
#include "Game/Map/CMap.h"
#include "Game/Map/CMapBoosters.h"
#include "Game/Map/CProgressBar.h"
#include "Game/Map/MapMinigames.h"
#include "Game/Services/HogChestLoot.h"
#include "Game/Services/HogMapWindow.h"
#include "Game/Services/HogStartWindows.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/QuestManager.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/Windows/Base/CWindow.h"
#include "Game/Windows/Common/GameCreators.h"

#include "engine/WideFormat.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"
#include "qe/CScene.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace game
{

namespace
{

constexpr int32_t kDescriptionString = 2714;
// Keeps the level bar short of full: a score that has reached the next level's threshold still
// shows 0.99.
constexpr float kMaxProgress = 0.99f;
constexpr char kStartLayout[] = "hog_start_window_02";
constexpr char kStartWindowEvent[] = "open_start_window";

float Fraction(int32_t part, int32_t whole)
{
    // A whole of zero or less gives 0 instead of a division by zero; 30 of 120 gives 0.25.
    return whole > 0 ? static_cast<float>(part) / static_cast<float>(whole) : 0.0f;
}

// "id" of a "Level": a whole number; absent or empty is 0, anything else is logged and reads 0.
int32_t ReadLevelId(const ob::core::CSettingsGroup& element, const ob::ShortString& entry)
{
    const std::string& text = element.GetAttributeValue(ob::ShortString("id"));
    if (text.empty())
        return 0;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text: "12a" parses as 12 but stops before the "a", so it is
    // logged and reads 0. A number too large for 32 bits fails through the error code.
    if (error != std::errc() || end != text.data() + text.size())
    {
        ob::diag::CLog::Instance().Write("CHogEntry", 1, "entry '%s': \"Level\" \"id\" is no number: '%s'",
                                         entry.c_str(), text.c_str());
        return 0;
    }
    return value;
}

void AddArtefactCount(ArtefactList& list, const std::string& name, int32_t count)
{
    AddArtefact(list, CGameArtefact(ob::ShortString(name.c_str()), count));
}

template <class Name> bool Is(const Name& name, const char* text)
{
    // Compares the characters, case included; the template takes whatever name type offers
    // c_str().
    return std::strcmp(name.c_str(), text) == 0;
}

// The resources and artefacts of a level's "Rewards" (its base fund; collections are drawn only
// from the entry's own rewards).
CFund LevelRewardFund(const CFundRates& rewards)
{
    CFund fund;
    fund.m_Resources = rewards.GetBaseResources();
    fund.m_Artefacts = rewards.GetBaseArtefacts();
    return fund;
}

} // namespace

CHogEntry::CHogEntry(qe::CScene* scene) : Building(scene) {}

// Copies what the configuration gave and nothing of a running round: the entry state, the cloned
// indicator objects and the award helpers are made by the copy's own LoadConfig.
CHogEntry::CHogEntry(const CHogEntry& other)
    : Building(other), m_Description(other.m_Description), m_HogIcon(other.m_HogIcon),
      m_Levels(other.m_Levels), m_BaseRewards(other.m_BaseRewards)
{
}

CHogEntry::~CHogEntry() = default;

CHogState* CHogEntry::GetHogState() const
{
    // Points into the entry state, which this class does not own here; callers must test for null,
    // since a state of another type leaves none.
    return m_EntryState != nullptr ? &m_EntryState->m_HogState : nullptr;
}

int32_t CHogEntry::GetCurrentLevel() const
{
    const CHogState* state = GetHogState();
    if (state == nullptr)
        return 0;
    // A stored level of -1 means that none is set, and the difficulty stands in: level -1 with
    // difficulty 3 gives 3, while level 5 gives 5 whatever the difficulty.
    return state->m_Level.Get() != -1 ? state->m_Level.Get() : state->m_Difficulty.Get();
}

float CHogEntry::GetLevelProgress() const
{
    const CHogState* state = GetHogState();
    if (state == nullptr)
        return 0.0f;
    // With 150 points of 200 the result is 0.75; with 200 of 200 the cap turns 1.0 into 0.99. A
    // next-level score of 0 gives 0.
    return std::min(kMaxProgress, Fraction(state->m_Score.Get(), state->GetNextLevelScore()));
}

bool CHogEntry::IsDecorMode() const
{
    return Service<IMapScreen>()->IsDecorMode();
}

bool CHogEntry::IsTutorialStep(const char* step) const
{
    const auto tutorial = Service<IMapTutorial>();
    return tutorial->IsActive() && tutorial->GetCurrentStep() == step;
}

// ---- configuration

void CHogEntry::LoadConfig(const ob::ShortString& name, CBuildingState* state,
                           const ob::core::CSettingsGroup& config)
{
    // Runs before the friends' map test, so an entry there is bound to its state but gets no round
    // helpers, indicator or level records.
    BindState(name, state);
    if (m_OnFriendsMap)
        return;

    m_InRound = false;
    // The cast gives null for any other kind of state, and GetHogState then reports no state to
    // the rest of the class.
    m_EntryState = dynamic_cast<CHogEntryState*>(state);
    if (CHogState* hog = GetHogState())
    {
        hog->m_HogId.Set(name);
        if (const CMasterParser* master = CMasterParser::Current())
            m_Description = master->GetHog(name);
        if (m_Description)
            m_HogIcon = m_Description.GetIcon();
        m_RelaxingObjects = std::make_unique<CRelaxingHiddenObjects>(*hog, m_Description);
        m_Awards = std::make_unique<CHogAwards>(*hog);
    }

    // The indicator and the icons must exist before the refreshes below, which skip whichever of
    // them is null.
    SetupLevelIndicator();
    // Only modes 0 to 2 are accepted; a stored -1 or 3, for example, is replaced by a fresh pick
    // before the icons are matched against the mode's name.
    if (CHogState* hog = GetHogState(); hog != nullptr && (hog->m_Mode.Get() < 0 || hog->m_Mode.Get() > 2))
    {
        hog->m_Mode.Set(hog->PickNextMode());
        RefreshLevelIndicator();
    }
    LoadCommonConfig(config);
    RefreshLevelIndicator();
}

void CHogEntry::LoadCommonConfig(const ob::core::CSettingsGroup& element)
{
    Building::LoadCommonConfig(element);
    for (const auto& child : element.GetChildren())
    {
        // These are the entry's own rewards, used at each level; a "Rewards" nested in a "Level"
        // is read by ReadLevel and belongs to that level alone.
        if (Is(child->GetName(), "Rewards"))
            m_BaseRewards.Load(*child);
        else if (Is(child->GetName(), "Level"))
            ReadLevel(*child);
    }
}

void CHogEntry::ReadLevel(const ob::core::CSettingsGroup& element)
{
    // Starts from defaults, so a level without "Requirements" or "Rewards" keeps that part as
    // constructed.
    LevelRecord record;
    if (const ob::core::CSettingsGroup* requirements = element.FindGroup(ob::ShortString("Requirements")))
        record.requirements.Load(*requirements);
    if (const ob::core::CSettingsGroup* rewards = element.FindGroup(ob::ShortString("Rewards")))
        record.rewards.Load(*rewards);
    // A later "Level" of the same id replaces the earlier one.
    m_Levels[ReadLevelId(element, GetName())] = std::move(record);
}

void CHogEntry::SetupLevelIndicator()
{
    // Without a scene both pointers stay unset here, and the code that uses them tests for null.
    if (m_Scene == nullptr)
        return;
    const ob::ShortString indicatorName("hog_level_indicator");
    const ob::ShortString iconsName("hog_icons");
    m_LevelIndicator = dynamic_cast<CHogLevelIndicator*>(m_Scene->CloneObject(indicatorName));
    m_ModeIcons = dynamic_cast<qe::CGroupObject*>(m_Scene->CloneObject(iconsName));
    // A data error, but the entry plays on without them.
    if (m_LevelIndicator == nullptr)
        ob::diag::ShowMessage(1, "Error", "Can't find prototype '%s' in scene '%s' for '%s'",
                              indicatorName.c_str(), m_Scene->GetName().c_str(), GetName().c_str());
    if (m_ModeIcons == nullptr)
        ob::diag::ShowMessage(1, "Error", "Can't find prototype '%s' in scene '%s' for '%s'",
                              iconsName.c_str(), m_Scene->GetName().c_str(), GetName().c_str());

    if (m_LevelIndicator != nullptr)
    {
        // Clears just the hidden bit and keeps the clone's other flags; RefreshLevelIndicator
        // decides afterwards whether it is shown.
        m_LevelIndicator->m_Flags &= static_cast<uint16_t>(~qe::kFlagsHidden);
        // Three places in rising priority: the entry's centre, the centre moved by half the height
        // of "area", and the position of "progress", which overrides both. A centre at y 200 with
        // an area 80 high gives 240.
        ob::misc::FloatVector at = GetObjectCenter(*this);
        if (const qe::CSceneObject* area = FindChild(ob::ShortString("area")))
            at.y += area->GetSize().y / 2.0f;
        if (const qe::CSceneObject* progress = FindChild(ob::ShortString("progress")))
            at = progress->GetPosition();
        m_LevelIndicator->Attach(at);
        m_Scene->InsertObject(m_LevelIndicator, this, true);
    }
    if (m_ModeIcons != nullptr)
    {
        m_ModeIcons->m_Flags &= static_cast<uint16_t>(~qe::kFlagsHidden);
        if (const qe::CSceneObject* icon = FindChild(ob::ShortString("icon")))
        {
            const ob::misc::FloatVector at = icon->GetPosition();
            m_ModeIcons->SetPosition(at.x, at.y);
            m_Scene->InsertObject(m_ModeIcons, this, true);
        }
        else
        {
            // Without a place it is never shown; the scene would not own it.
            delete m_ModeIcons;
            // Null tells RefreshModeIcons that there is nothing to show and keeps it away from the
            // deleted group.
            m_ModeIcons = nullptr;
        }
    }
}

const CHogEntry::LevelRecord& CHogEntry::GetLevelRecord()
{
    // Looking up a level that has no "Level" element adds a default record for it, so the
    // reference is valid for every level. This is also why the method cannot be const.
    return m_Levels[GetCurrentLevel()];
}

const CFundRates& CHogEntry::GetLevelRequirements()
{
    const CFundRates& requirements = GetLevelRecord().requirements;
    const CFundsHolder* holder = CFundsHolder::Instance();
    const auto* boosters =
        holder != nullptr ? dynamic_cast<const CMapBoosterManager*>(holder->GetMapBoosters().get()) : nullptr;
    // The result is kept in a member because it is returned by reference. The next call overwrites
    // it, so a caller that holds the reference or its address sees the newer prices.
    m_BoostedRequirements =
        boosters != nullptr ? boosters->ApplyHogPriceBoosters(requirements) : requirements;
    return m_BoostedRequirements;
}

const ob::ShortString& CHogEntry::GetIcon() const
{
    return m_HogIcon;
}

ob::WString CHogEntry::GetDescriptionText() const
{
    const Building* blocking = FindBlockingBuilding();
    // The text names the building that stands in the way; with none there is nothing to explain
    // and it stays empty.
    if (blocking == nullptr)
        return {};
    const ob::WString format = MapString(kDescriptionString);
    return ob::FormatPlaceholders(1024, format.c_str(), GetTitle(), blocking->GetTitle());
}

bool CHogEntry::CanDropArtefact(const std::string& name) const
{
    const CHogState* state = GetHogState();
    if (!IsAvailable() || state == nullptr)
        return false;
    // Asks about the entry's own rewards at the stored difficulty, not at the value of
    // GetCurrentLevel, and leaves out the rewards of single levels.
    return CollectDropArtefacts(m_BaseRewards, state->m_Difficulty.Get(), state->m_HogId.Get().c_str())
               .count(name) != 0;
}

// ---- the visuals

void CHogEntry::ShowWorking(bool working)
{
    Building::ShowWorking(working);
    RefreshLevelIndicator();
}

void CHogEntry::ShowEnabled(bool disabled)
{
    // The icons follow the enabled value in m_State and not this argument, so the state has to be
    // up to date before the call. RefreshHogIcon goes on to refresh the level indicator and the
    // mode icons.
    Building::ShowEnabled(disabled);
    RefreshHogIcon();
}

void CHogEntry::RefreshLevelIndicator()
{
    if (m_OnFriendsMap)
        return;
    if (m_LevelIndicator != nullptr)
    {
        m_LevelIndicator->SetValue(GetLevelProgress());
        m_LevelIndicator->SetLevel(GetCurrentLevel());
        if (m_State != nullptr && m_State->m_Enabled.Get())
            ShowSceneObject(m_LevelIndicator);
        else
            HideSceneObject(m_LevelIndicator);
    }
    RefreshModeIcons();
}

void CHogEntry::RefreshModeIcons()
{
    if (m_ModeIcons == nullptr)
        return;
    const CHogState* state = GetHogState();
    const ob::ShortString mode = state != nullptr ? state->GetModeName() : ob::ShortString();
    // The children of the group are named after modes, and at most the one matching the current
    // mode is shown. When the entry is disabled, has no mode name or decor mode is on, all of them
    // are hidden.
    const bool shown = m_State != nullptr && m_State->m_Enabled.Get() && !IsDecorMode();
    for (qe::CSceneObject* child : m_ModeIcons->Children())
    {
        if (shown && !mode.Empty() && child->GetName().Equals(mode))
            ShowSceneObject(child);
        else
            HideSceneObject(child);
    }
}

void CHogEntry::RefreshHogIcon()
{
    if (qe::CSceneObject* icon = FindChild(ob::ShortString("icon_hog")))
    {
        if (m_State != nullptr && m_State->m_Enabled.Get())
            ShowSceneObject(icon);
        else
            HideSceneObject(icon);
    }
    RefreshLevelIndicator();
}

void CHogEntry::Update()
{
    Building::Update();
    const bool decor = IsDecorMode();
    // Nothing more is done until decor mode switches on or off, so the objects are not shown or
    // hidden again on each update.
    if (decor == m_DecorMode)
        return;
    m_DecorMode = decor;
    if (decor)
    {
        if (m_LevelIndicator != nullptr && !m_LevelIndicator->IsHidden())
        {
            HideSceneObject(m_LevelIndicator);
            // Remembers that decor mode did the hiding. Without it, leaving decor mode would also
            // reveal an indicator that was hidden because the entry is disabled.
            m_IndicatorHiddenByDecor = true;
        }
    }
    else if (m_IndicatorHiddenByDecor)
    {
        ShowSceneObject(m_LevelIndicator);
        m_IndicatorHiddenByDecor = false;
    }
    RefreshModeIcons();
}

// ---- taps and rounds

bool CHogEntry::OnClick(const ob::misc::IntVector& point)
{
    // The tap counts as handled here and does not reach the base class.
    if (m_OnFriendsMap || IsDecorMode())
        return true;
    // The round needs an open cluster, an enabled entry and a minigame not yet done. Whatever the
    // outcome, the base class gets the tap too and gives the return value.
    if (IsClusterOpen() && m_State != nullptr && m_State->m_Enabled.Get() && m_HogMinigame != nullptr &&
        !m_HogMinigame->IsDone())
        OnTap();
    return Building::OnClick(point);
}

void CHogEntry::OnTap()
{
    // While the trigger is incomplete the tap explains the entry in an info window instead of
    // starting anything.
    if (IsTriggerComplete())
        OpenStartWindow();
    else
        Service<IMapScreen>()->ShowInfoWindow(m_NameId, m_Icon.c_str(), GetDescription(), {}, {});
}

void CHogEntry::OpenStartWindow()
{
    // A round under way blocks a second start; both OnHogCompleted and OnHogWindowClosed lift the
    // block.
    if (m_InRound || GetHogState() == nullptr)
        return;
    // This tutorial step goes straight into the round, with no start window and no friend's hint.
    if (IsTutorialStep(kWitchHouseStep))
    {
        StartRound(nullptr);
        return;
    }
    // The request carries pointers into this entry, not copies. Its price has the map boosters
    // applied, while shownPrice points at the configured requirements.
    HogAdventureStart request;
    request.description = &m_Description;
    request.state = GetHogState();
    request.price = &GetLevelRequirements();
    request.shownPrice = &GetLevelRecord().requirements;
    request.rewards = &m_BaseRewards;
    request.layout = kStartLayout;
    // The window may call back after the entry is gone. The lambda tests this token before it uses
    // the captured pointer.
    const std::weak_ptr<char> alive = m_Alive;
    const bool opened =
        Service<IHogStartWindows>()->OpenAdventureStartWindow(request,
                                                              [this, alive](CHogHint* friendHint)
                                                              {
                                                                  if (!alive.expired())
                                                                      StartRound(friendHint);
                                                              });
    // Every round's start window has the same name, so its lesson learns from this which round the
    // window is for; the window's overlay opens some frames later.
    if (opened)
        Service<IMapTutorial>()->SendEvent(kStartWindowEvent, GetName().c_str());
}

void CHogEntry::StartRound(CHogHint* friendHint)
{
    CHogState* state = GetHogState();
    CWindow* map = AsGameWindow(Service<IHogMapWindow>()->GetMapWindow().get());
    // Tested before m_InRound is set, so a start that fails here does not block the next tap.
    if (state == nullptr || map == nullptr)
    {
        ob::diag::CLog::Instance().Write("CHogEntry", 1, "entry '%s': no map window to play the round over",
                                         GetName().c_str());
        return;
    }
    // Kept in a member because the window receives its address; a local would be gone while the
    // round is still being played.
    m_Settings = CHogDifficultySettings(m_Description);
    m_InRound = true;
    state->SetPlayMode(kHogPlayAdventure);
    HogWindowArgs args;
    args.hogId = state->m_HogId.Get();
    args.state = state;
    args.settings = &m_Settings;
    args.observer = this;
    // The map and its entries may go before the round's window closes.
    args.observerAlive = GetAliveToken();
    args.placeName = GetName();
    args.friendHint = friendHint;
    args.restCounters = m_RelaxingObjects.get();
    map->ShowModalFullscreen(ob::misc::MakeRef<CHogWindow>(args));
}

// Gathers the artefacts of one round: a fixed list for two tutorial steps, otherwise the draws
// from the collections, the balance mode loot and the chest drops together. A fallback draw
// follows only if all of those came out empty.
ArtefactList CHogEntry::CollectRoundArtefacts(int32_t difficulty)
{
    ArtefactList artefacts;
    if (IsTutorialStep(kWitchHouseStep))
    {
        AddArtefactCount(artefacts, "workbench_axe", 0);
        AddArtefactCount(artefacts, "workbench_drill", 0);
        return artefacts;
    }
    if (IsTutorialStep(kQuestStep))
    {
        AddArtefactCount(artefacts, "workbench_plane", 0);
        return artefacts;
    }
    const CHogState* state = GetHogState();
    const std::string hogId = state != nullptr ? state->m_HogId.Get().c_str() : GetName().c_str();
    // Artefacts that balance mode manages for this round are left out of the collection draws; its
    // loot is added separately further down.
    const std::set<std::string> managed = Service<IQuestManager>()->GetBalanceModeArtefacts(hogId);

    std::vector<ob::ShortString> fallbacks;
    for (const CArtefactsCollection& collection : m_BaseRewards.GetCollectionsForLevel(difficulty, 0))
    {
        if (!collection.IsAvailable())
            continue;
        // Noted even if the collection yields an award just below, because the list is used only
        // when the whole round gives nothing.
        if (collection.IsOnEmpty())
            fallbacks.push_back(collection.GetName());
        if (!m_Awards)
            continue;
        // A negative count is raised to 0 before the conversion; -1 would otherwise turn into
        // 4294967295 passings.
        const auto passings = static_cast<uint32_t>(std::max(collection.GetPassings(), 0));
        if (std::unique_ptr<CGameArtefact> picked = m_Awards->TakeAward(collection.GetName(), passings))
            if (managed.count(picked->GetName().c_str()) == 0)
                AddArtefactCount(artefacts, picked->GetName().c_str(), 1);
    }
    for (const auto& [name, count] : Service<IQuestManager>()->CollectBalanceModeLoot(hogId))
        AddArtefactCount(artefacts, name, count);
    for (const auto& [name, count] : Service<IHogChestLoot>()->GetArtefactDrops(hogId))
        AddArtefactCount(artefacts, name, count);

    // At most one artefact comes from here, chosen among the collections marked for an empty
    // result.
    if (artefacts.empty() && m_Awards && !fallbacks.empty())
        if (std::unique_ptr<CGameArtefact> picked = m_Awards->TakeBestAward(fallbacks))
            AddArtefactCount(artefacts, picked->GetName().c_str(), 1);
    return artefacts;
}

// Settles a round in a fixed order: count it, remember the old level and score, add the points,
// work out the awards, fire the triggers, store the save, then show the finish window and drop the
// awards. The draws depend on the counting, and the level comparison on the values taken before
// AddScore.
void CHogEntry::OnHogCompleted(int32_t score, int32_t timeBonus, int32_t mapBonus)
{
    m_InRound = false;
    CHogState* state = GetHogState();
    // The round is over in any case, so the flag is cleared first; without a state or an
    // unfinished minigame nothing is counted or paid.
    if (m_HogMinigame == nullptr || m_HogMinigame->IsDone() || state == nullptr)
        return;
    const std::string hogId = state->m_HogId.Get().c_str();

    // The round counts everywhere before its rewards are drawn.
    if (m_Awards)
    {
        std::vector<ob::ShortString> names;
        for (const auto& pair : state->m_HogAwards)
            names.push_back(pair->m_First.Get());
        m_Awards->Increment(names);
    }
    Service<IQuestManager>()->CountBalanceModeRound(hogId);
    Service<IHogChestLoot>()->CountDropPassing(hogId);
    if (m_RelaxingObjects)
        m_RelaxingObjects->DecrementAll();

    // AddScore can change the level and the progress, so the old values are read now, for the
    // awards and for the finish window.
    const int32_t oldDifficulty = state->m_Difficulty.Get();
    const int32_t oldLevel = GetCurrentLevel();
    const int32_t oldScore = state->m_Score.Get();
    const float oldProgress = GetLevelProgress();
    // The reward of the level the round was played at, taken before the score moves the level on.
    const CFund levelReward = LevelRewardFund(GetLevelRecord().rewards);

    // Both bonuses count toward the level like the score itself: 500 with bonuses of 120 and 30
    // adds 650.
    state->AddScore(score + timeBonus + mapBonus);
    const int32_t newLevel = GetCurrentLevel();

    // Asked once, ahead of the triggers and the save, and used again at the drop, so the whole
    // settlement treats the round the same way.
    const bool tutorialRound = IsTutorialStep(kWitchHouseStep);
    const int32_t experience = tutorialRound ? 0 : m_BaseRewards.GetBaseExp().GetCount();

    CFund awards;
    // Drawn with the difficulty from before AddScore, so points earned in this round do not change
    // its own collections.
    awards.m_Artefacts = CollectRoundArtefacts(oldDifficulty);
    if (experience > 0)
        AddResource(awards.m_Resources, CGameResource("exp", experience));
    // One "fire" for each level gained: going from level 4 to level 6 pays 2, and a round without
    // a new level pays none.
    if (newLevel > oldLevel)
        AddResource(awards.m_Resources, CGameResource("fire", newLevel - oldLevel));
    // A level's own reward is paid beside the round's experience; the tutorial round pays none.
    if (!tutorialRound)
    {
        AddResources(awards.m_Resources, levelReward.m_Resources);
        AddArtefacts(awards.m_Artefacts, levelReward.m_Artefacts);
    }

    const auto triggers = Service<IMapTriggers>();
    triggers->OnHogSearch(GetName().c_str());
    if (newLevel > oldLevel)
        triggers->FeedValueEvent("hog_level", GetName().c_str(), newLevel);
    // The round's result is stored now, not at the next purchase or quit; its awards follow as
    // their drops land.
    Service<IMapSaveManager>()->StoreSessionSaveId();

    CHogFinishWindow* finish = nullptr;
    if (CWindow* map = AsGameWindow(Service<IHogMapWindow>()->GetMapWindow().get()))
    {
        HogFinishRound round;
        round.oldScore = oldScore;
        round.roundScore = score;
        round.timeBonus = timeBonus;
        round.boosterBonus = mapBonus;
        round.oldLevel = oldLevel;
        round.newLevel = newLevel;
        // Copied, because the same fund is dropped on the map after the window has taken the
        // round.
        round.awards = awards;
        round.state = state;
        round.oldProgress = oldProgress;
        finish = OpenHogFinishWindow(*map, std::move(round));
    }

    CMap* current = CMap::Current();
    CDropManager* drops = current != nullptr ? current->GetActiveDropManager() : nullptr;
    // The tutorial round's awards reach the finish window but are not dropped on the map.
    if (!tutorialRound && drops != nullptr)
        drops->DropFund(GetPosition(), awards);
    if (finish == nullptr)
    {
        // Nothing to wait for: the awards go on their way at once.
        if (drops != nullptr)
            drops->ThrowAll();
        return;
    }
    // The finish window may close after the entry has gone. The callback holds just this token and
    // no pointer to the entry, and does nothing once the token has expired.
    const std::weak_ptr<char> alive = m_Alive;
    finish->closed.Connect(
        [alive](int)
        {
            if (alive.expired())
                return;
            // The active screen's manager, looked up again: the one dropped into may have gone.
            if (CMap* map = CMap::Current())
                if (CDropManager* manager = map->GetActiveDropManager(); CDropManager::IsLive(manager))
                    manager->ThrowAll();
        });
}

void CHogEntry::OnHogWindowClosed(bool won)
{
    // Cleared here too, so that a round left without a win can be started again.
    m_InRound = false;
    if (!won)
        return;
    // The mode moves on only after a win; an abandoned round offers the same mode again. The
    // refresh below then shows the new mode's icon and the new level.
    if (CHogState* state = GetHogState())
        state->m_Mode.Set(state->PickNextMode());
    RefreshLevelIndicator();
}

// ---- registration

namespace
{
qe::CSceneObject* MakeHogEntry(qe::CScene* scene)
{
    // Hands out a bare pointer, so whoever calls the factory has to take ownership of the entry.
    return new CHogEntry(scene);
}
} // namespace

void RegisterHogEntryType()
{
    // Lets scenes create the entry by its type name; a later registration under the same name
    // would take the slot over.
    qe::CObjectTypeRegistry::GetFactorySlot("HogEntry") = &MakeHogEntry;
}

void ProvideHogEntryCreators()
{
    // Offers the same factory to the game's map object creators, so both ways of creating an entry
    // give the same class.
    CGameCreators::Instance().ProvideMapObject("HogEntry", &MakeHogEntry);
}

} // namespace game
