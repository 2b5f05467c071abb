#pragma once
// game::CTutorial: the tutorial controller. It owns the tutorial level (its scenes are the overlays of
// the game's windows, its scripts react to game events) and keeps the tutorial's state: the running
// step, the completed steps, which kinds of input its scripts let through, and the one-off combo
// lesson. While a step runs it holds back the everyday save; its scripts save at their own
// checkpoints ("save_tutorial"). What it needs of the game around it comes through an environment so
// that tests can drive it; Instance() uses the game's. Main thread only.

#include "Game/Services/TriggerTutorialSink.h"

#include "engine/ObString.h"
#include "engine/fs/CPath.h"
#include "engine/graphics/Vectors.h"
#include "qe/CSavableState.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ob::gui
{
class CBaseWidget;
}

namespace qe
{
class CLevel;
class CLevelLoader;
class CScene;
} // namespace qe

namespace game
{

class CTutorialClipWidget;
class CTutorialState;

struct TutorialEnvironment
{
    // The saved "tutorial_state"; null while there is no game state.
    std::function<CTutorialState*()> state;
    // Saves the game state at once, past the save gate.
    std::function<void()> saveGame;
    // Credits every dropped reward still in transit.
    std::function<void()> finishDrops;
    // To the current map level's scripts (skipped without a map).
    std::function<void(const TriggerTutorialMessage&)> postToMap;
    // "tutorial_step_complete" to the triggers, and the "tutorial" statistics event.
    std::function<void(const std::string&)> stepComplete;
    std::function<void(const std::string&)> sendStatistics;
    std::function<bool(std::string_view questId)> isQuestComplete;
    std::function<bool()> isPhoneProfile;
    // The setting "debug" is on (the cancel gesture works only then).
    std::function<bool()> isDebug;
};

// The game's own: the game state, the drop managers, the map level seam, the trigger manager, the
// statistics, the quest manager and the settings.
TutorialEnvironment MakeGameTutorialEnvironment();

class CTutorial final : public qe::CSavableState
{
public:
    static constexpr const char* kLevelName = "tutorial_level";
    static constexpr const char* kIntroQuest = "q00_orange";

    // The game's tutorial, made on first use over the game's environment and the data root's levels.
    static CTutorial& Instance();

    CTutorial(TutorialEnvironment environment, ob::fs::CPath levelsFolder);
    ~CTutorial();
    CTutorial(const CTutorial&) = delete;
    CTutorial& operator=(const CTutorial&) = delete;

    // Loads the tutorial level (none when it is missing) and takes over the saved state.
    void LoadLevel();
    // The overlay scene of a window; null when cancelled or without a level.
    qe::CScene* FindScene(const ob::ShortString& windowName) const;
    qe::CLevel* GetLevel() const { return m_Level.get(); }

    // Messages to the tutorial level's scripts and then the current map level's; names and texts are
    // cut at 88 characters.
    void SendEnableTutorial();
    void SendEvent(std::string_view event, std::string_view id);
    void SendEventWithValue(std::string_view event, std::string_view id, std::string_view key, int value);
    void SendEventWithFields(std::string_view event,
                             const std::vector<std::pair<std::string, std::string>>& fields);
    void PostMessage(const TriggerTutorialMessage& message);
    // The tutorial level's scripts or the current map would hear a posted message.
    bool HasMessageListeners() const;

    // The script commands.
    void StartStep(const ob::ShortString& name);
    void EndStep(const ob::ShortString& name);
    void SetEnableKey(bool on) { m_EnableKey = on; }
    void SetEnableTap(bool on) { m_EnableTap = on; }
    void SetEnableClick(bool on) { m_EnableClick = on; }
    void SetProxyTap(bool on) { m_ProxyTap = on; }
    void MarkDirty() { m_Dirty = true; }

    // Run after each script block of the tutorial level: writes and saves only when marked dirty.
    void SaveState() override;

    bool IsActive() const { return !m_Step.Empty() && !m_Cancelled; }
    bool IsIntroQuestComplete() const;
    bool IsInWitchHouseStep() const;
    // The everyday save may run: no step holds it back and the intro quest is complete.
    bool IsSaveAllowed() const { return (m_Step.Empty() || m_Cancelled) && IsIntroQuestComplete(); }
    // For this run only: the saved flag is set too, but never read back.
    void Cancel();

    const ob::ShortString& GetCurrentStep() const { return m_Step; }
    const std::vector<ob::ShortString>& GetCompletedSteps() const { return m_CompletedSteps; }
    bool IsKeyEnabled() const { return m_EnableKey; }
    bool IsTapEnabled() const { return m_EnableTap; }
    bool IsClickEnabled() const { return m_EnableClick; }
    bool IsProxyTap() const { return m_ProxyTap; }
    bool IsCancelled() const { return m_Cancelled; }
    bool IsDirty() const { return m_Dirty; }
    bool IsDebug() const { return m_Env.isDebug && m_Env.isDebug(); }

    // The combo lesson of the hidden-object round.
    bool IsComboPending() const { return m_ComboPending; }
    void SetComboPending(bool pending) { m_ComboPending = pending; }
    bool IsComboPassed() const { return m_ComboPassed; }
    // Plays the lesson's three clips over the round's window: "tutorial_combo01" on its "combo_clip"
    // widget, the second clip on the point, "tutorial_combo03" on the window's centre. pauseRound(true)
    // runs first and pauseRound(false) after the last clip (the window skips both while it is being
    // destroyed); then the lesson is passed. The window holds the clip widget.
    CTutorialClipWidget* ShowComboTutorial(ob::gui::CBaseWidget& window, std::string_view itemName,
                                           const ob::misc::FloatVector& point,
                                           std::function<void(bool paused)> pauseRound);
    // Its second clip for the item the player combined.
    static const char* ComboSecondClip(std::string_view itemName);
    // The lesson ended: marks it passed once (the game state is not saved here).
    void OnComboLessonDone();

private:
    TutorialEnvironment m_Env;
    ob::fs::CPath m_LevelsFolder;
    std::unique_ptr<qe::CLevelLoader> m_Loader;
    std::unique_ptr<qe::CLevel> m_Level;
    ob::ShortString m_Step;
    std::vector<ob::ShortString> m_CompletedSteps;
    bool m_EnableKey = false;
    bool m_EnableTap = false;
    bool m_EnableClick = false;
    bool m_ProxyTap = false;
    bool m_Cancelled = false;
    bool m_Dirty = false;
    bool m_ComboPassed = false;
    bool m_ComboPending = false;
};

} // namespace game
