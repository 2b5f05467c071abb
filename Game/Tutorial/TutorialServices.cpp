/*
 * Answers several service interfaces with one CTutorialServices object, which passes each question
 * on to a single CTutorial and keeps no state of its own. A second class layers the tutorial over
 * the start-up chain: it loads the tutorial level and answers two questions itself, and hands the
 * other steps to the chain it wraps. InstallTutorialServices ties the services to the game's
 * tutorial and leaves alone whatever is already installed or linked.
 */
#include "Game/Tutorial/TutorialServices.h"

#include "Game/Services/QuestsStartup.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Tutorial/CTutorial.h"
#include "Game/Tutorial/CTutorialWidget.h"
#include "Game/Tutorial/HogWindowTutorial.h"

#include <cassert>
#include <utility>

namespace game
{

bool CTutorialServices::IsActive()
{
    return m_Tutorial.IsActive();
}

// The const twin exists because the interfaces declare IsActive both with and without const; a
// call through a const reference lands here.
bool CTutorialServices::IsActive() const
{
    return m_Tutorial.IsActive();
}

ob::misc::CRefPtr<ITutorialWidget> CTutorialServices::CreateTutorialWidget(const ob::ShortString& windowName,
                                                                           ob::gui::CWindow& window)
{
    // No overlay scene: no widget, so the window behaves as without one.
    if (CTutorialWidget::FindSceneFor(windowName, m_Tutorial) == nullptr)
        return {};
    return ob::misc::CRefPtr<ITutorialWidget>(new CTutorialWidget(windowName, window, m_Tutorial));
}

bool CTutorialServices::IsKeyInputEnabled()
{
    return m_Tutorial.IsKeyEnabled();
}

void CTutorialServices::PostMessage(const TriggerTutorialMessage& message)
{
    m_Tutorial.PostMessage(message);
}

bool CTutorialServices::HasListeners()
{
    return m_Tutorial.HasMessageListeners();
}

bool CTutorialServices::IsRunning() const
{
    return m_Tutorial.IsActive();
}

// Copies the name into a std::string, so the caller's text does not depend on the tutorial's next
// step change. It is empty while no step runs.
std::string CTutorialServices::GetCurrentStep() const
{
    return std::string(m_Tutorial.GetCurrentStep().View());
}

bool CTutorialServices::IsIntroQuestComplete() const
{
    return m_Tutorial.IsIntroQuestComplete();
}

void CTutorialServices::SendEvent(const std::string& event, const std::string& id)
{
    m_Tutorial.SendEvent(event, id);
}

// The answer is the cancel flag: true once the tutorial has been cancelled.
bool CTutorialServices::IsStepPaused()
{
    return m_Tutorial.IsCancelled();
}

// Reads the combo's pending flag, which goes back to false as soon as ShowComboTutorial starts the
// lesson.
bool CTutorialServices::IsFirstRoundMarked()
{
    return m_Tutorial.IsComboPending();
}

namespace
{

class CTutorialQuestsStartup final : public IQuestsStartup
{
public:
    CTutorialQuestsStartup(CTutorial& tutorial, std::shared_ptr<IQuestsStartup> rest)
        : m_Tutorial(tutorial), m_Rest(std::move(rest))
    {
        // The check reads the member because rest has been moved from by now. The forwarding
        // methods use m_Rest without a test, so a chain is required.
        assert(m_Rest && "the tutorial's start-up layer sits on the quests' and triggers' chain");
    }
    void RegisterScriptCommands() override { m_Rest->RegisterScriptCommands(); }
    void LoadTutorialLevel() override { m_Tutorial.LoadLevel(); }
    void LoadTriggers() override { m_Rest->LoadTriggers(); }
    void LoadQuests() override { m_Rest->LoadQuests(); }
    void StartQuests() override { m_Rest->StartQuests(); }
    void CheckAllTriggers() override { m_Rest->CheckAllTriggers(); }
    bool IsTutorialActive() override { return m_Tutorial.IsActive(); }
    bool IsIntroQuestComplete() override { return m_Tutorial.IsIntroQuestComplete(); }

private:
    CTutorial& m_Tutorial;
    std::shared_ptr<IQuestsStartup> m_Rest;
};

template <class I> void InstallUnlessPresent(const std::shared_ptr<I>& impl)
{
    if (!CServiceRegistry::Instance().IsInstalled<I>())
        InstallService<I>(impl);
}

} // namespace

std::shared_ptr<IQuestsStartup> MakeTutorialQuestsStartup(CTutorial& tutorial,
                                                          std::shared_ptr<IQuestsStartup> rest)
{
    return std::make_shared<CTutorialQuestsStartup>(tutorial, std::move(rest));
}

void InstallTutorialServices()
{
    CTutorial& tutorial = CTutorial::Instance();
    // The registry entries and the game state's link share this one object, which lives as long as
    // any of them holds it.
    const auto services = std::make_shared<CTutorialServices>(tutorial);
    InstallUnlessPresent<ITutorial>(services);
    InstallUnlessPresent<ITriggerTutorialSink>(services);
    InstallUnlessPresent<IMapTutorial>(services);
    InstallUnlessPresent<IHogTutorial>(services);
    InstallUnlessPresent<IHogWindowTutorial>(MakeHogWindowTutorial(tutorial));
    if (!GetGameStateLinks().tutorial)
    {
        // SetGameStateLinks takes the whole set, so the present links are copied and one field is
        // changed; starting from an empty set would drop the others.
        GameStateLinks links = GetGameStateLinks();
        links.tutorial = services;
        SetGameStateLinks(std::move(links));
    }
}

} // namespace game
