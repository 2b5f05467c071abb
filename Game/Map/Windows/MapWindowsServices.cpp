/*
 * These adapters put the map window, the tutorial and the quests list behind service interfaces,
 * so callers need not know the window classes. Apart from the script layer, which keeps the chain
 * it wraps, they hold no state: the map window, tutorial and game state are looked up on every
 * call. Where the map window or game state is absent, a call does nothing or answers 0.
 * InstallMapWindowsServices registers the adapters in the service registry; the widget creator and
 * the script layer stay outside it and are fetched through functions of their own.
 */
#include "Game/Map/Windows/MapWindowsServices.h"

#include "Game/Map/Windows/CServicesList.h"

#include "Game/Map/Windows/CHouseWidget.h"
#include "Game/Map/Windows/CMapWindow.h"
#include "Game/Map/Windows/GameScriptCommands.h"
#include "Game/Quests/Windows/CQuestsListWidget.h"
#include "Game/Services/DecorQuestList.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/MapWindowTutorial.h"
#include "Game/Services/MapWindowsStartup.h"
#include "Game/Services/QuestsStartup.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CTutorialState.h"
#include "Game/State/Root/CGameState.h"
#include "Game/Tutorial/CTutorial.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Common/GameCreators.h"

#include "qe/CScene.h"

#include <cassert>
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
        // The new window gets its owner at once, and the returned pointer takes a second reference
        // from the raw one, so the window outlives this local.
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
        // Without a game state the answer is 0, the same as a stored version 0, and SetVersion
        // drops its value.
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
    // The chain must not be null, since each method calls straight through it.
    explicit CScriptCommandsStartup(std::shared_ptr<IQuestsStartup> rest)
        : m_Rest(std::move(rest))
    {
        assert(m_Rest && "the script commands' start-up layer sits on the tutorial's and quests' chain");
    }
    void RegisterScriptCommands() override
    {
        // The qualifier is needed: inside the class the plain name finds this method, which would
        // then call itself without end.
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

// The decor quest's entry at the top of the map window's quests list.
class CMapDecorQuestList final : public IDecorQuestList
{
public:
    void ShowEntry(const ob::gui::WidgetPtr& widget) override
    {
        CQuestsListWidget* quests = QuestsList();
        if (quests == nullptr || !widget)
            return;
        // An entry already in the list stays where it is, so showing it twice neither doubles nor
        // moves it.
        for (const ob::gui::WidgetPtr& item : quests->GetItems())
            if (item == widget)
                return;
        quests->InsertItem(0, widget);
        quests->SetPinnedWidget(widget);
    }
    void RemoveEntry(const ob::gui::WidgetPtr& widget) override
    {
        if (CMapWindow* map = CMapWindow::Current())
            map->RemoveQuestListItem(widget.get());
    }

private:
    // Null in two cases: no map window is open, or its quests widget is absent or of another type.
    static CQuestsListWidget* QuestsList()
    {
        CMapWindow* map = CMapWindow::Current();
        return map != nullptr ? dynamic_cast<CQuestsListWidget*>(map->GetQuestsWidget()) : nullptr;
    }
};

// The map model's message boxes: over the window it names, else over the map window; none without
// either.
class CMapMessageBox final : public IMapMessageBox
{
public:
    void ShowMessageBox(IWindowHandle* parent, const std::u16string& title, const std::u16string& message,
                        int templateIndex, bool green) override
    {
        // A handle can be given and still have no window; that case falls back to the map window
        // just like a null parent.
        ob::gui::CWindow* over = parent != nullptr ? parent->GetWindow() : nullptr;
        if (over == nullptr)
            over = CMapWindow::Current();
        if (over != nullptr)
            game::ShowMessageBox(*over, ob::WString(title), ob::WString(message), templateIndex, green);
    }
};

// The first one installed wins. The caller has already built impl, which is simply dropped if the
// interface is taken.
template <class I> void InstallUnlessPresent(std::shared_ptr<I> impl)
{
    if (!CServiceRegistry::Instance().IsInstalled<I>())
        InstallService<I>(std::move(impl));
}

} // namespace

void ProvideMapWindowsCreators()
{
    // The cast sets the lambda's return type to CWidget*, which would otherwise be deduced as
    // CHouseWidget*.
    CGameCreators::Instance().ProvideWidget(CHouseWidget::kTemplate, []
                                            { return static_cast<ob::gui::CWidget*>(new CHouseWidget()); });
}

std::shared_ptr<IDecorQuestList> MakeMapDecorQuestList()
{
    return std::make_shared<CMapDecorQuestList>();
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
    InstallUnlessPresent<IDecorQuestList>(MakeMapDecorQuestList());
    InstallUnlessPresent<IMapMessageBox>(std::make_shared<CMapMessageBox>());
    // These interfaces and the five above do not overlap, so neither group can keep the other out.
    InstallNoMapWindowServices();
}

} // namespace game
