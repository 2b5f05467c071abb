/*
 * Opens the building windows over a parent, passes their result to the caller's callback where one
 * is taken, and binds statistics and community links to the game's own state. An opener first
 * checks the building's kind if its window needs a certain one, then opens the window and last
 * connects the callback to the closed signal. The services are installed under their interfaces,
 * and an implementation that is already present stays in place.
 */
#include "Game/Map/Windows/Buildings/BuildingWindowsServices.h"

#include "Game/Map/CGoalHouse.h"
#include "Game/Map/CHouse.h"
#include "Game/Map/Windows/Buildings/BlockerWindows.h"
#include "Game/Map/Windows/Buildings/CBoostWindow.h"
#include "Game/Map/Windows/Buildings/CStoreArtefactsWindow.h"
#include "Game/Map/Windows/Buildings/UpgradeHouseWindows.h"
#include "Game/Online/CStatistics.h"
#include "Game/Online/ServerSettings.h"
#include "Game/Services/BuildingStatistics.h"
#include "Game/Services/CommunityLinks.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Root/CGameState.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Collections/CRequirementsWidget.h"
#include "Game/Windows/Common/GameCreators.h"
#include "engine/TextConv.h"
#include "engine/diag/CLog.h"

namespace game
{
namespace
{

// Hooks the callback onto a window that has just been opened. A null window is skipped, and so is
// an empty callback, because calling an empty std::function when the window closes would throw.
template <typename T> void Connect(T* window, BuildingWindowClosed closed)
{
    if (window != nullptr && closed)
        window->closed.Connect(std::move(closed));
}

// Forwards to the static senders, so that windows depend only on the interface and another
// implementation can take its place.
class CBuildingStatistics final : public IBuildingStatistics
{
public:
    void SendLightsChangeEvent(int count, std::string_view cluster, std::string_view building) override
    {
        CStatistics::SendLightsChangeEvent(count, cluster, building);
    }
    void SendLightsBuyEvent(int count, std::string_view cluster, std::string_view building) override
    {
        CStatistics::SendLightsBuyEvent(count, cluster, building);
    }
    void SendLightsGemsSpent(std::string_view quest, std::string_view item, int promo, int real) override
    {
        CStatistics::SendLightsGemsSpent(quest, item, promo, real);
    }
};

// The saved game's flag; without a game state (tools) the flag lives for the run.
class CGameCommunityLinks final : public ICommunityLinks
{
public:
    // Turns one of three known setting names into its address as UTF-8. Any other name gives an
    // empty string, so a further link needs its own branch here.
    std::string GetUrl(std::string_view setting) override
    {
        if (setting == "facebook_url")
            return ob::WideToUtf8(GetFacebookUrl());
        if (setting == "odnoklassniki_url")
            return ob::WideToUtf8(GetOdnoklassnikiUrl());
        if (setting == "vk_url")
            return ob::WideToUtf8(GetVkUrl());
        return {};
    }
    bool IsRewardTaken() override
    {
        const CGameState* state = CGameState::Get();
        // Once a game state exists only its flag counts; the member answers only while there is
        // none.
        return state != nullptr ? state->m_CommunityReward.Get() : m_Taken;
    }
    void SetRewardTaken() override
    {
        // The member is set in both cases, so the reward stays taken for this run even when there
        // is no state to store it in.
        m_Taken = true;
        if (CGameState* state = CGameState::Get())
            state->m_CommunityReward.Set(true);
    }

private:
    bool m_Taken = false;
};

// The check goes by interface type. The caller has already built the object, so one that is not
// needed is simply released.
template <class I> void InstallUnlessPresent(std::shared_ptr<I> impl)
{
    if (!CServiceRegistry::Instance().IsInstalled<I>())
        InstallService<I>(std::move(impl));
}

} // namespace

void OpenBoostWindow(ob::gui::CWindow& parent, Building& building, BuildingWindowClosed closed)
{
    Connect(OpenCenteredWindow<CBoostWindow>(parent, building), std::move(closed));
}

// The window needs the concrete house type. For any other building the callback is dropped without
// being run, so a caller must not rely on hearing back.
void OpenUpgradeHouseWindow(ob::gui::CWindow& parent, Building& house, BuildingWindowClosed closed)
{
    auto* kind = dynamic_cast<CHouse*>(&house);
    if (kind == nullptr)
    {
        ob::diag::ShowMessage(1, "game", "'%s' is no house: no upgrade window", house.GetName().c_str());
        return;
    }
    Connect(OpenCenteredWindow<CUpgradeHouseWindow>(parent, *kind), std::move(closed));
}

// Follows the same rule as the house window: on a wrong kind the callback is never run.
void OpenUpgradeGoalHouseWindow(ob::gui::CWindow& parent, Building& goalHouse, BuildingWindowClosed closed)
{
    auto* kind = dynamic_cast<CGoalHouse*>(&goalHouse);
    if (kind == nullptr)
    {
        ob::diag::ShowMessage(1, "game", "'%s' is no goal house: no upgrade window",
                              goalHouse.GetName().c_str());
        return;
    }
    Connect(OpenCenteredWindow<CUpgradeGoalHouseWindow>(parent, *kind), std::move(closed));
}

void OpenBlockerDialog(ob::gui::CWindow& parent, const ob::WString& title, const ob::WString& message,
                       const CFundRates& price, bool defaultOkCaption, Building* blocker,
                       BuildingWindowClosed closed)
{
    // ShowBlockerDialog already opens the dialog, so only the callback is left to connect.
    Connect(ShowBlockerDialog(parent, title, message, price, defaultOkCaption, blocker), std::move(closed));
}

void OpenBlockerWindow(ob::gui::CWindow& parent, Building& blocker)
{
    OpenCenteredWindow<CBlockerWindow>(parent, blocker);
}

void OpenAfterBlockerWindow(ob::gui::CWindow& parent, Building& building)
{
    OpenCenteredWindow<CAfterBlockerWindow>(parent, building);
}

void OpenStoreArtefacts(ob::gui::CWindow& parent, Building& building, const std::string& selectedArtefact)
{
    CStoreArtefactsWindow* window = OpenCenteredWindow<CStoreArtefactsWindow>(parent, building);
    // The carousel gets its items in the window's Show, so the choice has to come after opening;
    // before that the search would find no item to scroll to.
    if (window != nullptr && !selectedArtefact.empty())
        window->SelectArtefact(selectedArtefact);
}

void OpenCommunityWindow(ob::gui::CWindow& parent)
{
    OpenCenteredWindow<CCommunityWindow>(parent);
}

void InstallBuildingWindowsServices()
{
    InstallUnlessPresent<IBuildingStatistics>(std::make_shared<CBuildingStatistics>());
    InstallUnlessPresent<ICommunityLinks>(std::make_shared<CGameCommunityLinks>());
}

void ProvideBuildingWindowsCreators()
{
    // Templates refer to the widget by this name, so the creator has to be provided before a
    // template that uses it is loaded.
    CGameCreators::Instance().ProvideWidget("requirements_widget", [] { return new CRequirementsWidget(); });
}

} // namespace game
