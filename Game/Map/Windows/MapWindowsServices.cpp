#include "Game/Map/Windows/MapWindowsServices.h"

#include "Game/Map/Windows/CServicesList.h"

#include "Game/Map/Windows/CHouseWidget.h"
#include "Game/Map/Windows/CMapWindow.h"
#include "Game/Map/Windows/GameScriptCommands.h"
#include "Game/Services/GameCreators.h"
#include "Game/Services/MapWindowTutorial.h"
#include "Game/Services/MapWindowsStartup.h"
#include "Game/Services/QuestsStartup.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CTutorialState.h"
#include "Game/State/Root/CGameState.h"
#include "Game/Tutorial/CTutorial.h"

#include "qe/CScene.h"

#include <utility>

namespace game
{

namespace
{

class CMapWindowsStartup final : public IMapWindowsStartup
{
public:
    ob::misc::CRefPtr<ob::gui::CBaseWidget> CreateMapWindow() override
    {
        ob::misc::CRefPtr<CMapWindow> window(new CMapWindow());
        return ob::misc::CRefPtr<ob::gui::CBaseWidget>(window.get());
    }
};

class CMapWindowTutorial final : public IMapWindowTutorial
{
public:
    void UpdateLevel() override
    {
        if (qe::CLevel* level = CTutorial::Instance().GetLevel())
            level->Update();
    }
    void SendEnableTutorial() override { CTutorial::Instance().SendEnableTutorial(); }
    int GetVersion() override
    {
        const CGameState* state = CGameState::Get();
        return state != nullptr ? state->m_TutorialState.m_Version.Get() : 0;
    }
    void SetVersion(int version) override
    {
        if (CGameState* state = CGameState::Get())
            state->m_TutorialState.m_Version.Set(version);
    }
    bool IsIntroQuestComplete() override { return CTutorial::Instance().IsIntroQuestComplete(); }
    bool IsRunning() override { return CTutorial::Instance().IsActive(); }
};

class CScriptCommandsStartup final : public IQuestsStartup
{
public:
    explicit CScriptCommandsStartup(std::shared_ptr<IQuestsStartup> rest)
        : m_Rest(rest ? std::move(rest) : IQuestsStartup::CreateInert())
    {
    }
    void RegisterScriptCommands() override
    {
        game::RegisterScriptCommands();
        m_Rest->RegisterScriptCommands();
    }
    void LoadTutorialLevel() override { m_Rest->LoadTutorialLevel(); }
    void LoadTriggers() override { m_Rest->LoadTriggers(); }
    void LoadQuests() override { m_Rest->LoadQuests(); }
    void StartQuests() override { m_Rest->StartQuests(); }
    void CheckAllTriggers() override { m_Rest->CheckAllTriggers(); }
    bool IsTutorialActive() override { return m_Rest->IsTutorialActive(); }
    bool IsIntroQuestComplete() override { return m_Rest->IsIntroQuestComplete(); }

private:
    std::shared_ptr<IQuestsStartup> m_Rest;
};

template <class I> void InstallUnlessPresent(std::shared_ptr<I> impl)
{
    if (!CServiceRegistry::Instance().IsInstalled<I>())
        InstallService<I>(std::move(impl));
}

} // namespace

void ProvideMapWindowsCreators()
{
    CGameCreators::Instance().ProvideWidget(CHouseWidget::kTemplate, []
                                            { return static_cast<ob::gui::CWidget*>(new CHouseWidget()); });
}

std::shared_ptr<IQuestsStartup> MakeScriptCommandsStartup(std::shared_ptr<IQuestsStartup> rest)
{
    return std::make_shared<CScriptCommandsStartup>(std::move(rest));
}

void InstallMapWindowsServices()
{
    InstallUnlessPresent<IMapWindowsStartup>(std::make_shared<CMapWindowsStartup>());
    InstallUnlessPresent<IMapWindowTutorial>(std::make_shared<CMapWindowTutorial>());
    InstallUnlessPresent<IMapServicesList>(std::make_shared<CMapServicesList>());
}

} // namespace game
