/*
 * Answers questions about the map's buildings and carries out camera moves, pointers and messages
 * for the condition guidance, all through the map window it was given. Buildings go out as
 * GuidanceBuilding copies and come back as names, which Find resolves again on every call, so
 * callers never hold a pointer into the map. Once Uninstall has cleared the window, lookups return
 * empty results and the actions on the map do nothing. The two collection window calls do not use
 * that pointer and go through the map screen service.
 */
#include "Game/Map/Windows/CMapWindowGuidance.h"

#include "Game/Map/Building.h"
#include "Game/Map/CBlocker.h"
#include "Game/Map/CGoalHouse.h"
#include "Game/Map/CHouse.h"
#include "Game/Map/COccupier.h"
#include "Game/Map/Windows/CHouseWidget.h"
#include "Game/Map/Windows/CMapWindow.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowParts.h"

#include "engine/gui/CToolTipHelperWidget.h"

namespace game
{

namespace
{

using Kind = IConditionGuidance::Kind;

// The state's class decides: if the building has no state or one of another class, level and state
// keep the defaults of GuidanceBuilding.
template <class State> void ReadLevel(const Building& building, GuidanceBuilding& view)
{
    if (const auto* state = dynamic_cast<const State*>(building.GetState()))
    {
        view.level = state->m_Level.Get();
        view.state = static_cast<int>(state->m_State.Get());
    }
}

GuidanceBuilding ViewOf(const Building& building)
{
    GuidanceBuilding view;
    view.name = building.GetName().c_str();
    view.type = building.GetConfigId().c_str();
    view.clusterOpen = building.IsClusterOpen();
    view.usable = building.IsAvailable();
    view.occupied = building.GetOccupier() != nullptr;
    view.icon = std::string(building.GetIcon().View());
    if (building.GetOccupier() != nullptr)
        view.occupierIcon = std::string(building.GetOccupier()->GetIcon().View());
    view.titleId = building.GetNameId();
    view.questDescription = building.GetQuestDescription();
    // Houses and goal houses are told apart by their own class, a hog entry by the class of its
    // state. A building that matches none of them, as a blocker may, keeps only the common fields
    // filled above.
    if (const auto* house = dynamic_cast<const CHouse*>(&building))
    {
        view.boostIcon = std::string(house->GetBoostIcon().View());
        ReadLevel<CHouseState>(building, view);
    }
    else if (dynamic_cast<const CGoalHouse*>(&building) != nullptr)
        ReadLevel<CGoalHouseState>(building, view);
    else if (const auto* entry = dynamic_cast<const CHogEntryState*>(building.GetState()))
        view.hintKind = entry->m_HogState.m_Mode.Get();
    return view;
}

} // namespace

void CMapWindowGuidance::Install()
{
    // A second install would save this object as its own predecessor, and Uninstall would then put
    // it back instead of removing it.
    if (m_Installed)
        return;
    m_Previous = InstallService<IConditionGuidance>(shared_from_this());
    m_Installed = true;
}

void CMapWindowGuidance::Uninstall()
{
    m_Window = nullptr;
    // If other guidance was installed on top in the meantime, it stays and the saved one is not
    // put back. The flag is cleared either way.
    if (m_Installed && Service<IConditionGuidance>().get() == this)
        InstallService<IConditionGuidance>(std::move(m_Previous));
    m_Installed = false;
}

// Null when the window is forgotten, when it has no map or when the map knows no such building. A
// non-null result therefore also proves that m_Window is set, which the focus and house widget
// calls below rely on.
Building* CMapWindowGuidance::Find(const std::string& name) const
{
    const CMap* map = m_Window != nullptr ? m_Window->GetMap() : nullptr;
    return map != nullptr ? map->FindBuilding(ob::ShortString(name.c_str())) : nullptr;
}

std::vector<GuidanceBuilding> CMapWindowGuidance::GetBuildings(Kind kind)
{
    std::vector<GuidanceBuilding> views;
    const CMap* map = m_Window != nullptr ? m_Window->GetMap() : nullptr;
    if (map == nullptr)
        return views;
    // Houses are the default list: a kind that matches none of the three checks below gets them
    // too.
    const std::vector<Building*>* list = &map->GetHouses();
    if (kind == Kind::GoalHouse)
        list = &map->GetGoalHouses();
    else if (kind == Kind::Blocker)
        list = &map->GetBlockers();
    else if (kind == Kind::HogEntry)
        list = &map->GetHogEntries();
    views.reserve(list->size());
    for (const Building* building : *list)
        views.push_back(ViewOf(*building));
    return views;
}

std::optional<GuidanceBuilding> CMapWindowGuidance::FindBuilding(const std::string& name)
{
    if (const Building* building = Find(name))
        return ViewOf(*building);
    return std::nullopt;
}

std::string CMapWindowGuidance::GetLevelIcon(const std::string& name, int level)
{
    const Building* building = Find(name);
    // An unknown name makes both casts yield null, so it ends in the same empty string as a
    // building of another class or a level without a record.
    const CHouseLevel* record = nullptr;
    if (const auto* house = dynamic_cast<const CHouse*>(building))
        record = house->GetLevelRecord(level);
    else if (const auto* goal = dynamic_cast<const CGoalHouse*>(building))
        record = goal->GetLevelRecord(level);
    return record != nullptr ? std::string(record->m_Icon.View()) : std::string();
}

void CMapWindowGuidance::FocusObject(const std::string& name)
{
    if (Building* building = Find(name))
        m_Window->FocusObject(*building);
}

void CMapWindowGuidance::FocusObjectThen(const std::string& name, std::function<void()> arrived)
{
    // For an unknown name the callback is dropped and never runs, so a caller must not wait for it
    // without knowing that the building exists.
    if (Building* building = Find(name))
        m_Window->FocusObjectThen(*building, std::move(arrived));
}

void CMapWindowGuidance::ShowHouseWidget(const std::string& name)
{
    if (auto* house = dynamic_cast<CHouse*>(Find(name)))
        m_Window->ShowHouseWidget(house);
}

void CMapWindowGuidance::ShowArrowHint(const std::string& part)
{
    // The arrow is drawn by the house widget, so that widget has to exist first; without one the
    // call does nothing.
    if (m_Window != nullptr && m_Window->GetHouseWidget() != nullptr)
        m_Window->GetHouseWidget()->ShowArrowHint(part);
}

void CMapWindowGuidance::PointAtBuildings(const std::vector<std::string>& names)
{
    CMap* map = m_Window != nullptr ? m_Window->GetMap() : nullptr;
    if (map == nullptr)
        return;
    std::vector<Building*> buildings;
    // Unknown names are skipped, so three names of which one is not found pass two buildings on.
    // If none is found, the map still gets the call, with an empty list.
    for (const std::string& name : names)
        if (Building* building = Find(name))
            buildings.push_back(building);
    map->FocusBuildings(buildings);
}

void CMapWindowGuidance::GoToArtefactSource(const std::string& artefact)
{
    if (CMap* map = m_Window != nullptr ? m_Window->GetMap() : nullptr)
        map->GoToArtefactSource(artefact);
}

void CMapWindowGuidance::GoToResourceSource(const std::string& resource)
{
    if (CMap* map = m_Window != nullptr ? m_Window->GetMap() : nullptr)
        map->GoToResourceSource(resource);
}

void CMapWindowGuidance::SetPointedArtefact(const std::string& name, const std::string& artefact)
{
    const CMap* map = m_Window != nullptr ? m_Window->GetMap() : nullptr;
    if (map == nullptr)
        return;
    // Blockers are searched first, and a goal house is tried only when no blocker of that name
    // turns up.
    if (auto* blocker = dynamic_cast<CBlocker*>(map->FindBlocker(ob::ShortString(name.c_str()))))
        blocker->SetGoalArtefact(artefact);
    else if (auto* goal = dynamic_cast<CGoalHouse*>(map->FindGoalHouse(ob::ShortString(name.c_str()))))
        goal->SetGoalArtefact(artefact);
}

void CMapWindowGuidance::ShowMessage(const std::u16string& text, MessageOver over,
                                     std::function<void()> closed)
{
    // Without a window, or when no box could be made, the closed callback is not called.
    if (m_Window == nullptr)
        return;
    ob::gui::CWindow* parent = m_Window;
    // Every mode but MapWindow puts the box over the top window, and the map window remains the
    // parent if there is none.
    if (over != MessageOver::MapWindow)
        if (ob::gui::CWindow* top = ob::core::GetTopWindow())
            parent = top;
    CMessageBox* box = ShowMessageBox(*parent, text, 0, true);
    if (box == nullptr)
        return;
    if (over == MessageOver::ScreenCentre)
    {
        // The box sits in its owner's coordinates; the full-screen map window spans the screen.
        const ob::misc::FloatVector screen = m_Window->GetSize();
        const ob::misc::FloatVector size = box->GetSize();
        // The owner's position is taken off because the box is placed relative to it. With a
        // screen of 1024x768, a box of 400x200 and an owner at (100, 50), the centred corner (312,
        // 284) becomes (212, 234). For the map window itself nothing needs taking off.
        const ob::misc::FloatVector owner =
            parent == m_Window ? ob::misc::FloatVector() : parent->GetPosition(true);
        box->SetPosition((screen.x - size.x) / 2.0f - owner.x, (screen.y - size.y) / 2.0f - owner.y);
    }
    // The box reports a result code, which the wrapper discards because the guidance callback
    // takes none.
    if (closed)
        box->closed.Connect([closed = std::move(closed)](int) { closed(); });
}

void CMapWindowGuidance::ShowArtefactCollections(const std::string& artefact)
{
    Service<IMapScreen>()->ShowArtefactCollections(artefact, Service<IMapScreen>()->Window());
}

void CMapWindowGuidance::ShowHintCollections(int tab, const std::string& hint)
{
    Service<IMapScreen>()->ShowHintCollections(0, tab, hint);
}

} // namespace game
