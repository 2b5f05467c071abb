/*
 * Fills the two upgrade windows once on construction, then redraws the part that depends on the
 * funds in Refresh, which runs again whenever the funds holder signals a change. Button presses
 * reach HandleEvent through the window's event signal, and it closes the window or calls Upgrade
 * according to the sender's name. Upgrade sets result 1, disables the button and starts the flight
 * of the requirement rows; it neither takes resources nor raises the level itself. NextLevel
 * guards the building pointer: it returns null once the building's alive token has expired, so
 * Refresh and Upgrade call it before they touch the building.
 */
#include "Game/Map/Windows/Buildings/UpgradeHouseWindows.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Map/CGoalHouse.h"
#include "Game/Map/CHouse.h"
#include "Game/Map/Windows/Buildings/BuildingWindowParts.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/BuildingStatistics.h"
#include "Game/Services/MapQuestsList.h"
#include "Game/Services/QuestManager.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Collections/CRequirementsWidget.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "Game/Windows/Widgets/CWidgetSlider.h"
#include "engine/TextConv.h"

namespace game
{
namespace
{

// A text id in the form StringId builds, used as the button caption while the building is still at
// level 0.
const ob::WString kFirstBuildCaption = u"$1829";

// Turns a numeric id into a text id: 20 becomes "$20".
ob::WString StringId(int number)
{
    return u"$" + ToWStringInt(number);
}

// Tells whether the funds held now cover the base part of the price. Resources and artefacts must
// both suffice, so enough wood does not make up for a missing artefact.
bool HoldsRateZero(const CFundRates& price)
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    // Without a funds holder nothing can be held, so only a price that asks for no resources and
    // no artefacts passes.
    if (holder == nullptr)
        return price.GetBaseResources().empty() && price.GetBaseArtefacts().empty();
    return HasEnoughResources(holder->GetResources(), price.GetBaseResources()) &&
           HasArtefacts(holder->GetArtefacts(), price.GetBaseArtefacts());
}

// Empties the strip and builds it again from the price.
CRequirementsWidget* RebuildRequirements(CWindow& window, const CFundRates& price, bool plain)
{
    // A window without the strip gets null back, and the callers then skip the strip's further
    // setup.
    CRequirementsWidget* strip = FindRequirementsWidget(window);
    if (strip == nullptr)
        return nullptr;
    // A copy of the list, so that removing children cannot disturb the loop that walks over them.
    const std::vector<ob::gui::WidgetPtr> children = strip->GetChildren();
    for (const ob::gui::WidgetPtr& child : children)
        strip->RemoveChild(child);
    // The old rows have to be gone before Build adds the new ones, or both sets could sit in the
    // strip together.
    strip->PurgeRemovedChildrenNow();
    strip->Build(price, price, &window, plain);
    return strip;
}

} // namespace

// ---- goal house

CUpgradeGoalHouseWindow::CUpgradeGoalHouseWindow(CGoalHouse& goalHouse)
    : m_GoalHouse(&goalHouse), m_GoalHouseAlive(goalHouse.GetAliveToken())
{
    // The template comes first, because the parts filled in below are looked up among the widgets
    // it creates.
    LoadWindowTemplate(kTemplate, kTemplate);
    // Done before the first Refresh, so whatever a finished drop adds to the funds already counts
    // when the button is judged.
    building_windows::FinishActiveDrops();
    FitLabelBoxToText(*this, "title_image");
    FitLabelBoxToText(*this, "requirements_header");
    SetPartText(*this, "title_label", StringId(goalHouse.GetNameId()));
    const int next = goalHouse.GetLevel() + 1;
    if (const CHouseLevel* level = NextLevel())
    {
        SetPartText(*this, "upgrade_name_label", level->m_TitleId);
        SetPartText(*this, "desc", level->m_Descr);
    }
    if (auto* markers = FindWindowPart<CListBoxWidget>(*this, "fenriks_list"))
    {
        // Starts at 1: level 0 is the house before its first build and gets no marker.
        for (int level = 1; level < goalHouse.GetLevelCount(); ++level)
        {
            if (goalHouse.GetLevelRecord(level) == nullptr)
                continue;
            const auto marker = ob::misc::MakeRef<CStateWidget>(ob::ShortString(kMarkerTemplate));
            // State 2 marks a level already reached, 1 the level on offer, 0 a later one. With the
            // house at level 1, next is 2, so marker 1 gets state 2, marker 2 state 1 and marker 3
            // state 0.
            const int state = level == next ? 1 : level > next ? 0 : 2;
            marker->SetState(state);
            // A reached level gets no number; its marker keeps what the template shows.
            if (state != 2)
                SetPartText(*marker, "num", ToWStringInt(level));
            markers->AddItem(marker);
        }
    }
    Refresh();
    event.Connect(this, [this](CWindow*, const char* name, ob::gui::CBaseWidget* sender)
                  { HandleEvent(name, sender); });
    // The window passes itself as the key of the connection, and the destructor disconnects by the
    // same key.
    if (CFundsHolder* holder = CFundsHolder::Instance())
        holder->GetFundsChanged().Connect(this, [this] { Refresh(); });
}

CUpgradeGoalHouseWindow::~CUpgradeGoalHouseWindow()
{
    // The handler captures a raw this, and the holder can outlive the window: left connected, the
    // next funds change would call Refresh on a destroyed window.
    if (CFundsHolder* holder = CFundsHolder::Instance())
        holder->GetFundsChanged().Disconnect(this);
}

// Looks the record up anew on each call, so it follows the house's current level. Null means that
// the house is gone or has no record for the level after the current one.
const CHouseLevel* CUpgradeGoalHouseWindow::NextLevel() const
{
    if (m_GoalHouseAlive.expired())
        return nullptr;
    return m_GoalHouse->GetLevelRecord(m_GoalHouse->GetLevel() + 1);
}

void CUpgradeGoalHouseWindow::Refresh()
{
    const CHouseLevel* level = NextLevel();
    if (level == nullptr)
        return;
    // The hearts part is shown only while hearts are short, and then gives the number required,
    // not the number missing.
    const bool hearts = building_windows::HasHearts(level->m_Hearts);
    if (ob::gui::CBaseWidget* heart = FindChildWidget(*this, "heart"))
    {
        if (hearts)
            heart->SetFlags(ob::gui::kWidgetHidden);
        else
        {
            SetPartText(*this, "label_hearts", ToWStringInt(level->m_Hearts));
            heart->ClearFlags(ob::gui::kWidgetHidden);
        }
    }
    // The strip is built plain while hearts are missing.
    if (CRequirementsWidget* strip = RebuildRequirements(*this, level->m_Requirements, !hearts))
    {
        strip->SetOwnerKind(CRequirementsWidget::kGoalHouseWindow);
        strip->SetOwnerObjectName(building_windows::BuildingName(m_GoalHouse));
    }
    // Once pressed the button stays disabled: a second press would report the fire twice.
    ob::gui::CBaseWidget* button = FindChildWidget(*this, "upgrade_button");
    // Hearts and price are both needed: with 5 wood held for a price of 5 wood, the button still
    // stays disabled if the level's hearts are short.
    SetWidgetDisabled(button, m_Upgrading || !(hearts && HoldsRateZero(level->m_Requirements)));
    if (m_GoalHouse->GetLevel() == 0)
        building_windows::SetButtonCaption(button, kFirstBuildCaption);
}

void CUpgradeGoalHouseWindow::HandleEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    const std::string_view pressed = sender->GetName().View();
    if (pressed == "close_button")
        PlayCloseEffect();
    else if (pressed == "upgrade_button")
        Upgrade();
    else if (pressed == "goto_button")
    {
        SetResult(0);
        // Connected before the close effect starts, so the signal cannot be missed. The handler
        // captures nothing and therefore does not depend on the window when it runs.
        closed.Connect([](int) { Service<IMapQuestsList>()->FlashPlainQuests(); });
        PlayCloseEffect();
    }
}

void CUpgradeGoalHouseWindow::Upgrade()
{
    const CHouseLevel* level = NextLevel();
    if (level == nullptr)
        return;
    SetResult(1);
    // Has to be set before the flight: Refresh still runs on funds changes and would otherwise
    // enable the button again while the funds cover the price.
    m_Upgrading = true;
    const int fire = level->m_Requirements.GetPayableFire();
    SetWidgetDisabled(FindChildWidget(*this, "upgrade_button"), true);
    // Read before the flight: a strip without satisfied rows closes the window at once.
    const std::string cluster = building_windows::ClusterName(m_GoalHouse);
    const std::string building = building_windows::BuildingName(m_GoalHouse);
    // Without a strip there is no flight to wait for, so the window closes right away.
    if (CRequirementsWidget* strip = FindRequirementsWidget(*this))
        strip->FlySatisfiedItems();
    else
        PlayCloseEffect();
    // A price without payable fire sends no event. The call uses local values only, so it also
    // works if the window has closed by now.
    if (fire > 0)
        Service<IBuildingStatistics>()->SendLightsChangeEvent(fire, cluster, building);
}

// ---- production house

CUpgradeHouseWindow::CUpgradeHouseWindow(CHouse& house) : m_House(&house), m_HouseAlive(house.GetAliveToken())
{
    LoadWindowTemplate(kTemplate, kTemplate);
    FitLabelBoxToText(*this, "upgrade_clock_image");
    SetPartText(*this, "title_label", StringId(house.GetNameId()));
    // One unit of the product, made just to get its picture. Both icons show it, since a level
    // changes the amount and not the product.
    const CGameResource product(ob::ShortString(house.GetProductName().c_str()), 1);
    SetPartImage(*this, "current_upgrade_icon", product.GetImage());
    SetPartImage(*this, "next_upgrade_icon", product.GetImage());
    if (const CHouseLevel* current = house.GetLevelRecord(house.GetLevel()))
        SetPartText(*this, "current_upgrade_amount", ToWStringInt(current->m_Value));
    if (const CHouseLevel* next = NextLevel())
    {
        SetPartText(*this, "next_upgrade_amount", ToWStringInt(next->m_Value));
        // Build times are in milliseconds and are divided down to seconds for the clock: 120000
        // becomes 120.
        SetPartText(*this, "upgrade_clock_time", FormatHms(next->m_BuildTime / 1000));
    }
    Refresh();
    event.Connect(this, [this](CWindow*, const char* name, ob::gui::CBaseWidget* sender)
                  { HandleEvent(name, sender); });
    if (CFundsHolder* holder = CFundsHolder::Instance())
        holder->GetFundsChanged().Connect(this, [this] { Refresh(); });
}

CUpgradeHouseWindow::~CUpgradeHouseWindow()
{
    // Ends the funds connection before the window goes, since its handler captures a raw this.
    if (CFundsHolder* holder = CFundsHolder::Instance())
        holder->GetFundsChanged().Disconnect(this);
}

const CHouseLevel* CUpgradeHouseWindow::NextLevel() const
{
    if (m_HouseAlive.expired())
        return nullptr;
    return m_House->GetLevelRecord(m_House->GetLevel() + 1);
}

void CUpgradeHouseWindow::Refresh()
{
    const CHouseLevel* level = NextLevel();
    // Returns before the strip is rebuilt, so the rows in flight after a press are not removed
    // either.
    if (m_Pressed || level == nullptr)
        return;
    if (CRequirementsWidget* strip = RebuildRequirements(*this, level->m_Requirements, false))
    {
        const std::shared_ptr<IQuestManager> quests = Service<IQuestManager>();
        constexpr std::string_view kWoodQuest = "q_update_wood_2_3";
        // The glow belongs to the sawmill alone, while its quest is available and not yet
        // complete. It is asked for again after each rebuild, because the rows are new.
        if (m_House->GetConfigId().View() == "sawmill" && quests->IsQuestAvailable(kWoodQuest) &&
            !quests->IsQuestComplete(kWoodQuest))
            strip->ShowUpgradeGlow();
        strip->SetOwnerKind(CRequirementsWidget::kHouseWindow);
        strip->SetOwnerObjectName(building_windows::BuildingName(m_House));
    }
    ob::gui::CBaseWidget* button = FindChildWidget(*this, "ok_button");
    SetWidgetDisabled(button, !HoldsRateZero(level->m_Requirements));
    if (m_House->GetLevel() == 0)
        building_windows::SetButtonCaption(button, kFirstBuildCaption);
}

void CUpgradeHouseWindow::HandleEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    // Set before the sender's name is looked at, and so before Upgrade can start the flight.
    m_Pressed = true;
    const std::string_view pressed = sender->GetName().View();
    if (pressed == "close_button")
        PlayCloseEffect();
    else if (pressed == "ok_button")
        Upgrade();
}

void CUpgradeHouseWindow::Upgrade()
{
    const CHouseLevel* level = NextLevel();
    if (level == nullptr)
        return;
    SetResult(1);
    const int fire = level->m_Requirements.GetPayableFire();
    SetWidgetDisabled(FindChildWidget(*this, "ok_button"), true);
    // Both names are copied before the flight, which may close the window, and are used for the
    // event after it.
    const std::string cluster = building_windows::ClusterName(m_House);
    const std::string building = building_windows::BuildingName(m_House);
    if (CRequirementsWidget* strip = FindRequirementsWidget(*this))
        strip->FlySatisfiedItems();
    else
        PlayCloseEffect();
    if (fire >= 1)
        Service<IBuildingStatistics>()->SendLightsChangeEvent(fire, cluster, building);
}

} // namespace game
