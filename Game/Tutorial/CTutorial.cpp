/*
 * Stands between the game's events, the tutorial scripts and the saved state. LoadLevel has to run
 * first: it builds the level and copies the saved fields into members, which the other methods
 * then work on. Events sent from the game meet in PostMessage, which trims them and passes them to
 * the level's scripts and then to the map. SaveState copies the members back, but only after
 * MarkDirty. Cancel and the end of the combo lesson write their flags straight into the game
 * state. A callback of the environment may be unset, so it is tested before it is called.
 */
#include "Game/Tutorial/CTutorial.h"

#include "Game/Misc/Misc.h"
#include "Game/Online/CStatistics.h"
#include "Game/Services/QuestManager.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/TutorialMapLevel.h"
#include "Game/State/Classes/CTutorialState.h"
#include "Game/State/Root/CGameState.h"
#include "Game/Triggers/CTriggerManager.h"
#include "Game/Tutorial/CTutorialClipWidget.h"
#include "Game/Windows/Rewards/CDropManager.h"

#include "engine/diag/CLog.h"
#include "engine/gui/CBaseWidget.h"
#include "qe/CLevelLoader.h"
#include "qe/CScene.h"
#include "qe/CSceneScript.h"

namespace game
{

namespace
{

constexpr const char* kChannel = "tutorial";

// Keeps at most kCapacity characters, so the text fits an ob::ShortString. A shorter text comes
// back whole, because substr stops at its end, and an empty one stays empty.
std::string Cut(std::string_view text)
{
    return std::string(text.substr(0, ob::ShortString::kCapacity));
}

} // namespace

// Each callback looks up its target when it is called, not when the environment is built. The
// environment can therefore be made before a game state exists, and it holds no pointer that could
// go stale when the state is replaced.
TutorialEnvironment MakeGameTutorialEnvironment()
{
    TutorialEnvironment env;
    env.state = []() -> CTutorialState*
    {
        CGameState* state = CGameState::Get();
        return state != nullptr ? &state->m_TutorialState : nullptr;
    };
    env.saveGame = []
    {
        if (CGameState* state = CGameState::Get())
            state->Save(false);
    };
    env.finishDrops = [] { CDropManager::FinishAllManagers(); };
    env.postToMap = [](const TriggerTutorialMessage& message)
    { Service<ITutorialMapLevel>()->PostExternalEvent(message); };
    env.stepComplete = [](const std::string& step)
    { CTriggerManager::Instance().OnTutorialStepComplete(step); };
    env.sendStatistics = [](const std::string& step) { CStatistics::SendTutorialStepEnd(step); };
    env.isQuestComplete = [](std::string_view quest)
    { return Service<IQuestManager>()->IsQuestComplete(quest); };
    env.isPhoneProfile = [] { return !IsNotPhoneProfile(); };
    env.isDebug = [] { return !IsDebugDisabled(); };
    return env;
}

CTutorial& CTutorial::Instance()
{
    // A function-local static: the first call builds the tutorial, and later calls return the same
    // object. Building it loads nothing; that waits for LoadLevel.
    static CTutorial tutorial(MakeGameTutorialEnvironment(), ob::fs::CPath(u"levels"));
    return tutorial;
}

CTutorial::CTutorial(TutorialEnvironment environment, ob::fs::CPath levelsFolder)
    : m_Env(std::move(environment)), m_LevelsFolder(std::move(levelsFolder))
{
}

// The level before its loader: its scenes read the loader's block in place.
CTutorial::~CTutorial()
{
    m_Level.reset();
    m_Loader.reset();
}

// The loader marks the call as done, even when the level was missing or there was no game state. A
// later call does not try again, so the saved fields are taken over only if the game state exists
// at the first call.
void CTutorial::LoadLevel()
{
    // Once per run: the windows' overlays point into the level.
    if (m_Loader)
        return;
    m_Loader = std::make_unique<qe::CLevelLoader>(m_LevelsFolder);
    if (m_Loader->LoadLevel(ob::ShortString(kLevelName)))
        m_Level = m_Loader->CreateLevel(this, this);
    if (!m_Level)
        ob::diag::CLog::Instance().Write(kChannel, 2, "no tutorial level: the windows get no overlays");

    CTutorialState* state = m_Env.state ? m_Env.state() : nullptr;
    if (state == nullptr)
        return;
    m_EnableTap = state->m_EnableTap.Get();
    m_EnableKey = state->m_EnableKey.Get();
    m_EnableClick = state->m_EnableClick.Get();
    m_Step = state->m_Step.Get();
    m_ComboPassed = state->m_ComboPassed.Get();
    // Appends to the list without clearing it, which relies on this part running only once.
    for (size_t i = 0; i < state->m_CompleteSteps.Size(); ++i)
        m_CompletedSteps.push_back(state->m_CompleteSteps.At(i));
    // Older saves' script states do not fit the level.
    if (m_Level && state->m_Version.Get() == 3)
        m_Level->LoadState(state->m_LevelState);
}

// On a phone profile the scene with the phone suffix wins, and the plain name is the fallback when
// no such scene exists. Cancelling affects only later lookups: a pointer handed out earlier stays
// with its holder.
qe::CScene* CTutorial::FindScene(const ob::ShortString& windowName) const
{
    if (m_Cancelled || !m_Level)
        return nullptr;
    if (m_Env.isPhoneProfile && m_Env.isPhoneProfile())
        if (qe::CScene* phone = m_Level->FindScene(AddPhoneSuffix(windowName, true)))
            return phone;
    return m_Level->FindScene(windowName);
}

void CTutorial::SendEnableTutorial()
{
    PostMessage({{"type", "enable_tutorial"}});
}

void CTutorial::SendEvent(std::string_view event, std::string_view id)
{
    PostMessage({{"type", std::string(event)}, {"id", std::string(id)}});
}

void CTutorial::SendEventWithValue(std::string_view event, std::string_view id, std::string_view key,
                                   int value)
{
    PostMessage(
        {{"type", std::string(event)}, {"id", std::string(id)}, {std::string(key), std::to_string(value)}});
}

// The type goes in first and the fields follow in the order given. Names are not checked for
// duplicates, so a field called "type" would be a second entry beside the first.
void CTutorial::SendEventWithFields(std::string_view event,
                                    const std::vector<std::pair<std::string, std::string>>& fields)
{
    TriggerTutorialMessage message{{"type", std::string(event)}};
    message.insert(message.end(), fields.begin(), fields.end());
    PostMessage(message);
}

// Both listeners get the same trimmed text, in the same order: the pairs are built from the cut
// copy, not from the message. The scripts run first, so whatever they change is already in place
// when the map hears the event.
void CTutorial::PostMessage(const TriggerTutorialMessage& message)
{
    TriggerTutorialMessage cut;
    std::vector<std::pair<ob::ShortString, ob::ShortString>> pairs;
    for (const auto& [name, text] : message)
    {
        cut.emplace_back(Cut(name), Cut(text));
        pairs.emplace_back(ob::ShortString(std::string_view(cut.back().first)),
                           ob::ShortString(std::string_view(cut.back().second)));
    }
    if (m_Level && m_Level->Scripts() != nullptr)
        m_Level->Scripts()->OnExternalEvent(pairs);
    if (m_Env.postToMap)
        m_Env.postToMap(cut);
}

// A set postToMap counts as a listener by itself, whether or not the tutorial level was loaded.
bool CTutorial::HasMessageListeners() const
{
    return (m_Level && m_Level->Scripts() != nullptr) || static_cast<bool>(m_Env.postToMap);
}

void CTutorial::StartStep(const ob::ShortString& name)
{
    m_Step = name;
}

// The completed list receives the step that was running, while the triggers and the statistics
// receive the name passed in. With no running step nothing is added to the list, yet both
// callbacks are still called. The step is cleared before them, so a callback that asks IsActive
// gets false.
void CTutorial::EndStep(const ob::ShortString& name)
{
    if (!m_Step.Empty())
        m_CompletedSteps.push_back(m_Step);
    m_Step = ob::ShortString();
    const std::string step(name.View());
    if (m_Env.stepComplete)
        m_Env.stepComplete(step);
    if (m_Env.sendStatistics)
        m_Env.sendStatistics(step);
}

void CTutorial::SaveState()
{
    if (!m_Dirty)
        return;
    // Rewards still in transit are credited before anything is written, so the save below includes
    // them.
    if (m_Env.finishDrops)
        m_Env.finishDrops();
    CTutorialState* state = m_Env.state ? m_Env.state() : nullptr;
    if (state == nullptr)
        return; // stays dirty: written at the next checkpoint with a game state
    state->m_EnableTap.Set(m_EnableTap);
    state->m_EnableKey.Set(m_EnableKey);
    state->m_EnableClick.Set(m_EnableClick);
    state->m_Step.Set(m_Step);
    state->m_Cancelled.Set(m_Cancelled);
    if (m_Level)
        m_Level->SaveState(state->m_LevelState);
    // Cleared before the save is requested, so a nested SaveState call would return at once.
    m_Dirty = false;
    // The saved list is rebuilt from the member each time; without the clear, every save would
    // append all the steps again.
    state->m_CompleteSteps.Clear();
    for (const ob::ShortString& step : m_CompletedSteps)
        state->m_CompleteSteps.Append() = step;
    if (m_Env.saveGame)
        m_Env.saveGame();
}

// Answers false when the callback is unset, and IsSaveAllowed is then false too.
bool CTutorial::IsIntroQuestComplete() const
{
    return m_Env.isQuestComplete && m_Env.isQuestComplete(kIntroQuest);
}

bool CTutorial::IsInWitchHouseStep() const
{
    return !m_Cancelled && m_Step == ob::ShortString("step_02_witch_house");
}

// The running step is kept. IsActive, IsSaveAllowed and IsInWitchHouseStep test the flag
// themselves, so the step stops counting at once. The game state is changed but not saved here.
void CTutorial::Cancel()
{
    m_Cancelled = true;
    if (CTutorialState* state = m_Env.state ? m_Env.state() : nullptr)
        state->m_Cancelled.Set(true);
}

// Only two items have a clip of their own; any other name, the empty one included, gets
// "tutorial_combo02". The results are string literals, so the pointer stays valid.
const char* CTutorial::ComboSecondClip(std::string_view itemName)
{
    if (itemName == "0_pepper")
        return "tutorial_combo02_2";
    if (itemName == "1_wreath")
        return "tutorial_combo02_3";
    return "tutorial_combo02";
}

CTutorialClipWidget* CTutorial::ShowComboTutorial(ob::gui::CBaseWidget& window, std::string_view itemName,
                                                  const ob::misc::FloatVector& point,
                                                  std::function<void(bool paused)> pauseRound)
{
    // The round's first find asked for it: the finds after it must not start it again.
    m_ComboPending = false;
    if (pauseRound)
        pauseRound(true);
    ob::misc::FloatVector comboCentre{};
    if (const ob::gui::WidgetPtr combo = window.FindChildRecursive(ob::ShortString("combo_clip")))
    {
        const ob::misc::FloatVector at = combo->GetAbsolutePosition(true);
        const ob::misc::FloatVector windowAt = window.GetAbsolutePosition(true);
        const ob::misc::FloatVector size = combo->GetSize();
        // Turns the absolute position into window coordinates and takes the middle. A widget at
        // (300, 80) sized 40 by 20, in a window at (100, 50), gives (220, 40).
        comboCentre = {at.x - windowAt.x + size.x / 2.0f, at.y - windowAt.y + size.y / 2.0f};
    }
    const ob::misc::FloatVector windowSize = window.GetSize();
    ob::misc::CRefPtr<CTutorialClipWidget> clips(new CTutorialClipWidget(window));
    clips->AddClip("tutorial_combo01", comboCentre);
    clips->AddClip(ComboSecondClip(itemName), point);
    clips->AddClip("tutorial_combo03", {windowSize.x / 2.0f, windowSize.y / 2.0f});
    ob::diag::CLog::Instance().Write(
        kChannel, 1, "combo lesson before '%.*s': tutorial_combo01, %s, tutorial_combo03",
        static_cast<int>(itemName.size()), itemName.data(), ComboSecondClip(itemName));
    // The round resumes before the lesson is marked as passed. Start also adds the widget to the
    // window, and that reference keeps it alive once the local one is gone. The returned pointer
    // is therefore good only while the window holds the widget.
    clips->Start(
        [this, pauseRound = std::move(pauseRound)]
        {
            if (pauseRound)
                pauseRound(false);
            OnComboLessonDone();
        });
    return clips.get();
}

// SaveState does not write this flag, so this is where it reaches the game state. The early return
// keeps a second call from logging and writing again.
void CTutorial::OnComboLessonDone()
{
    if (m_ComboPassed)
        return;
    m_ComboPassed = true;
    ob::diag::CLog::Instance().Write(kChannel, 1, "combo lesson passed");
    if (CTutorialState* state = m_Env.state ? m_Env.state() : nullptr)
        state->m_ComboPassed.Set(true);
}

} // namespace game
