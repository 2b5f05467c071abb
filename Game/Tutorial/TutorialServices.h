#pragma once
// The tutorial behind the game's seams: the windows' overlay and step test (ITutorial), the trigger
// manager's message sink, the map objects' and the hidden-object round's questions, the save gate of
// the game state, and the start-up chain's tutorial level. One object answers them all over one
// tutorial. Main thread only.

#include "Game/Services/HogTutorial.h"
#include "Game/Services/ITutorial.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/TriggerTutorialSink.h"
#include "Game/State/Root/GameStateLinks.h"

#include <memory>

namespace game
{

class CTutorial;
class IQuestsStartup;

class CTutorialServices final : public ITutorial,
                                public ITriggerTutorialSink,
                                public IMapTutorial,
                                public IHogTutorial,
                                public ITutorialGate
{
public:
    // The tutorial outlives the services (the game's is never destroyed).
    explicit CTutorialServices(CTutorial& tutorial) : m_Tutorial(tutorial) {}

    // ITutorial
    bool IsActive() override;
    ob::misc::CRefPtr<ITutorialWidget> CreateTutorialWidget(const ob::ShortString& windowName,
                                                            ob::gui::CWindow& window) override;
    bool IsKeyInputEnabled() override;
    // ITriggerTutorialSink
    void PostMessage(const TriggerTutorialMessage& message) override;
    bool HasListeners() override;
    // IMapTutorial (IsActive is shared with ITutorial)
    bool IsActive() const override;
    bool IsRunning() const override;
    std::string GetCurrentStep() const override;
    bool IsIntroQuestComplete() const override;
    void SendEvent(const std::string& event, const std::string& id) override;
    // IHogTutorial
    std::string CurrentStepName() override { return GetCurrentStep(); }
    bool IsStepPaused() override;
    bool IsFirstRoundMarked() override;

private:
    CTutorial& m_Tutorial;
};

// Wraps the start-up chain's quests: the tutorial level is loaded into the tutorial, and the save
// gate's two questions are the tutorial's; everything else goes to the given chain.
std::shared_ptr<IQuestsStartup> MakeTutorialQuestsStartup(CTutorial& tutorial,
                                                          std::shared_ptr<IQuestsStartup> rest);

// Installs the game's tutorial behind each seam a test has not filled, and as the game state's save
// gate unless one is linked.
void InstallTutorialServices();

} // namespace game
