#pragma once
// game::CHogEntry ("HogEntry"): the map building through which the player enters the hidden-object
// scene of the same name. A tap opens the adventure start window; once the player starts the search
// and the start window has closed, the entry opens the round's window full screen over the map window
// with itself as the round's observer. A won round adds its score to the scene's saved state (which
// raises the scene's level at its thresholds), collects the awards (experience, a "fire" per level
// gained, artefacts from the scene's reward collections, the quests' and the chest's loot), opens the
// finish window and drops the awards on the map, throwing them when the finish window closes.
//
// A level indicator and search-mode icons over the building (clones of the map scene's prototypes
// "hog_level_indicator" and "hog_icons") show the scene's level, its progress and the next mode. On
// a friend's map the entry reads no configuration, shows no indicator and swallows taps; in decor
// mode taps are swallowed and the indicator and icons hide. Main thread only.

#include "Game/Data/HogDescription.h"
#include "Game/Economy/CFund.h"
#include "Game/Hog/CHogDifficultySettings.h"
#include "Game/Hog/HogHistory.h"
#include "Game/Hog/Windows/HogRound.h"
#include "Game/Map/Building.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace game
{

class CHogEntryState;
class CHogHint;
class CHogLevelIndicator;
class CHogState;

class CHogEntry : public Building, public IHogObserver
{
public:
    static constexpr char kWitchHouseStep[] = "step_02_witch_house";
    static constexpr char kQuestStep[] = "step_04_quest";

    // The price of a round at a level and the rewards the start window lists for it.
    struct LevelRecord
    {
        CFundRates requirements;
        CFundRates rewards;
    };

    explicit CHogEntry(qe::CScene* scene);
    // A copy of the group and the configuration; no state, indicator, icons or round.
    CHogEntry(const CHogEntry& other);
    ~CHogEntry() override;
    qe::CSceneObject* Clone() const override { return new CHogEntry(*this); }

    void LoadConfig(const ob::ShortString& name, CBuildingState* state,
                    const ob::core::CSettingsGroup& config) override;
    const char* GetKindElement() const override { return "HogEntry"; }
    // The common configuration, then the "Rewards" and "Level" children in document order.
    void LoadCommonConfig(const ob::core::CSettingsGroup& element) override;
    void Update() override;
    bool OnClick(const ob::misc::IntVector& point) override;
    void ShowWorking(bool working) override;
    void ShowEnabled(bool disabled) override;
    // The scene description's icon.
    const ob::ShortString& GetIcon() const override;
    // String 2714 with the entry's title and the blocking building's; empty when nothing blocks.
    ob::WString GetDescriptionText() const override;
    bool CanDropArtefact(const std::string& name) const override;

    void SetupLevelIndicator();
    void OnTap();
    void OpenStartWindow();
    void StartRound(CHogHint* friendHint);
    // The record of the current level; a missing one is made empty and stays.
    const LevelRecord& GetLevelRecord();
    // The current level's requirements after the active map boosters; valid until the next call.
    const CFundRates& GetLevelRequirements();
    // The artefacts of a won round (the tutorial's, else the scene's drops and the quests' and the
    // chest's loot, else an "on_empty" collection's fallback), for the difficulty before the round.
    ArtefactList CollectRoundArtefacts(int32_t difficulty);
    void RefreshLevelIndicator();
    void RefreshModeIcons();
    void RefreshHogIcon();

    // ---- IHogObserver
    void OnHogCompleted(int32_t score, int32_t timeBonus, int32_t mapBonus) override;
    void OnHogWindowClosed(bool won) override;

    CHogState* GetHogState() const;
    int32_t GetCurrentLevel() const;
    bool IsInRound() const { return m_InRound; }
    CHogLevelIndicator* GetLevelIndicator() const { return m_LevelIndicator; }
    qe::CGroupObject* GetModeIcons() const { return m_ModeIcons; }
    const CFundRates& GetBaseRewards() const { return m_BaseRewards; }
    const std::map<int32_t, LevelRecord>& GetLevelRecords() const { return m_Levels; }
    const HogDescription& GetHogDescription() const { return m_Description; }

private:
    bool IsTutorialStep(const char* step) const;
    float GetLevelProgress() const;
    bool IsDecorMode() const;
    void ReadLevel(const ob::core::CSettingsGroup& element);

    HogDescription m_Description;
    ob::ShortString m_HogIcon;
    std::map<int32_t, LevelRecord> m_Levels;
    CHogLevelIndicator* m_LevelIndicator = nullptr; // the scene's once inserted
    qe::CGroupObject* m_ModeIcons = nullptr;        // the scene's once inserted
    CFundRates m_BaseRewards;
    std::unique_ptr<CRelaxingHiddenObjects> m_RelaxingObjects;
    std::unique_ptr<CHogAwards> m_Awards;
    CHogEntryState* m_EntryState = nullptr; // not owned: an element of the map state
    CHogDifficultySettings m_Settings;      // the round's; outlives the round's window
    CFundRates m_BoostedRequirements;
    bool m_InRound = false;
    bool m_IndicatorHiddenByDecor = false;
    bool m_DecorMode = false;
};

// Registers "HogEntry" with the quest engine's object types (tests).
void RegisterHogEntryType();
// The same, given to the game's registrations (Game/Windows/Common/GameCreators.h); it replaces
// the map model's plain building.
void ProvideHogEntryCreators();

} // namespace game
