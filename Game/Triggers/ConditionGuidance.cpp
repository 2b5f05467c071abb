// Where each condition type is fulfilled, and the icon and text of its row in the quest windows. The
// map is read as copies through IConditionGuidance, searched in map order with exact comparisons.

#include "Game/Services/ConditionGuidance.h"
#include "Game/Economy/CArtefactsCollection.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/CHogHint.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Triggers/Conditions.h"

#include "engine/WideFormat.h"
#include "engine/res/CStringsFactory.h"

#include <string>
#include <vector>

namespace game
{
namespace
{

using Kind = IConditionGuidance::Kind;
using Over = IConditionGuidance::MessageOver;

// Formats take texts of the strings data: their results are cut to this many characters.
constexpr size_t kTextLimit = 2047;
// The "no usable entry for this hint" message keeps its own, shorter limit.
constexpr size_t kNoEntryLimit = 1024;
// Compared by text before any lookup: the use_hint condition handles this id without needing a
// CHogHint for it.
constexpr char kFenrikHint[] = "hint_fenrik";

std::shared_ptr<IConditionGuidance> Guidance()
{
    return Service<IConditionGuidance>();
}

ob::WString Localize(const ob::WString& text)
{
    ob::res::CStringsFactory* strings = ob::res::CStringsFactory::Instance();
    // Without strings data the text comes back unchanged, so "$44" would be shown as "$44".
    // StringNumber differs: it gives an empty text then.
    return strings != nullptr ? strings->Localize(text) : text;
}

ob::WString LocalizeId(const char* id)
{
    // Widens the id one char at a time with no decoding, so it suits plain ASCII ids such as "$44"
    // only.
    return Localize(ob::WString(id, id + std::char_traits<char>::length(id)));
}

// The text of the string number; empty when the strings data has none.
ob::WString StringNumber(int32_t number)
{
    ob::res::CStringsFactory* strings = ob::res::CStringsFactory::Instance();
    const ob::WChar* text = strings != nullptr ? strings->FindString(number) : nullptr;
    return text != nullptr ? ob::WString(text) : ob::WString();
}

std::string Text(const ob::ShortString& text)
{
    return std::string(text.View());
}

ob::ShortString Short(const std::string& text)
{
    return ob::ShortString(text.c_str());
}

const CGameArtefact* FindOwnArtefact(const ob::ShortString& name)
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    // The artefact still belongs to its holder; callers only read it, and must test for null,
    // which is what they get when there is no holder.
    return holder != nullptr ? holder->FindArtefact(name) : nullptr;
}

const CHogHint* FindHint(const ob::ShortString& name)
{
    // Casting null gives null, so callers need a single test for both a missing artefact and one
    // that is not a hint.
    return dynamic_cast<const CHogHint*>(FindOwnArtefact(name));
}

// Search modes 0, 1 and 2 are kinds of their own; every other mode is one more kind.
int HintKindOf(int mode)
{
    // Both sides of a comparison have to pass through here: 0, 1 and 2 stay as they are, while 5
    // and -1 both become 3 and so count as the same kind.
    return mode >= 0 && mode <= 2 ? mode : 3;
}

std::optional<GuidanceBuilding> FirstNamed(Kind kind, const ob::ShortString& name)
{
    // The list is a copy made for this call, so moving the found building out of it takes nothing
    // from the map.
    for (GuidanceBuilding& building : Guidance()->GetBuildings(kind))
        if (building.name == name.View())
            return std::move(building);
    return std::nullopt;
}

bool TypeOrName(const GuidanceBuilding& house, const ob::ShortString& type, const ob::ShortString& name)
{
    // Either match is enough, so in a search the first house of the right type wins even if the
    // house with the right name comes later.
    return house.type == type.View() || house.name == name.View();
}

void Message(const ob::WString& text, Over over = Over::MapWindow, std::function<void()> closed = {})
{
    Guidance()->ShowMessage(text, over, std::move(closed));
}

void FocusThenArrow(const std::string& house, const char* arrow)
{
    const std::shared_ptr<IConditionGuidance> guidance = Guidance();
    // The widget and arrow wait until the focus has finished, possibly after this function has
    // returned. The lambda therefore owns copies of both texts and asks for the service again when
    // it runs.
    guidance->FocusObjectThen(house,
                              [house, arrow = std::string(arrow)]
                              {
                                  const std::shared_ptr<IConditionGuidance> now = Guidance();
                                  now->ShowHouseWidget(house);
                                  now->ShowArrowHint(arrow);
                              });
}

// The hint collections window on the hint's tab.
void OpenHintTab(const CHogHint& hint, const ob::ShortString& name)
{
    Guidance()->ShowHintCollections(HintKindOf(hint.GetSearchMode()), Text(name));
}

} // namespace

// ---- boost_house

void CBoostHouseCondition::GoTo()
{
    for (const GuidanceBuilding& house : Guidance()->GetBuildings(Kind::House))
        if (TypeOrName(house, m_HouseType, m_BaseId))
        {
            Guidance()->FocusObject(house.name);
            return;
        }
}

ob::ShortString CBoostHouseCondition::GetIconName() const
{
    // The same search as in GoTo, so the row shows the icon of the house that GoTo would focus.
    // With no match the icon is empty.
    for (const GuidanceBuilding& house : Guidance()->GetBuildings(Kind::House))
        if (TypeOrName(house, m_HouseType, m_BaseId))
            return Short(house.boostIcon);
    return {};
}

// ---- get_artifact, spend_artifact

void CGetArtifactCondition::GoTo()
{
    Guidance()->GoToArtefactSource(Text(m_Id));
}

ob::ShortString CGetArtifactCondition::GetIconName() const
{
    const CGameArtefact* artefact = FindOwnArtefact(m_Id);
    return artefact != nullptr ? artefact->GetImage() : ob::ShortString();
}

ob::WString CGetArtifactCondition::GetDescription() const
{
    const CGameArtefact* artefact = FindOwnArtefact(m_Id);
    if (artefact == nullptr)
        return {};
    // A hint collection item is tested first, so the collection test applies only to other
    // artefacts; "$44" remains for those that are neither. An artefact that was not found has
    // already returned an empty text and never reaches the formats.
    const CFundsHolder* holder = CFundsHolder::Instance();
    const char* format = "$44";
    if (artefact->IsHintCollectionItem())
        format = "$1694";
    else if (holder != nullptr && holder->GetCollections().IsCollection(*artefact))
        format = "$43";
    return ob::FormatPlaceholders(kTextLimit, LocalizeId(format).c_str(), artefact->GetTitle());
}

// Only the head item of a collection leads to the collections window. Any other artefact, or a
// missing holder, falls through to the artefact's source, as for get_artifact.
void CSpendArtifactCondition::GoTo()
{
    CFundsHolder* holder = CFundsHolder::Instance();
    if (holder != nullptr)
    {
        CArtefactCollections& collections = holder->GetCollections();
        const CArtefactsCollection* collection =
            CArtefactCollections::FindByArtefact(collections.GetRegular(), m_Id);
        if (collection == nullptr)
            collection = CArtefactCollections::FindByArtefact(collections.GetHints(), m_Id);
        // Finding a collection is not enough, since the lookup may hit it through another of its
        // items; the name has to be that of the head.
        if (collection != nullptr && collection->GetHeadItem().GetName() == m_Id)
        {
            Guidance()->ShowArtefactCollections(Text(m_Id));
            return;
        }
    }
    Guidance()->GoToArtefactSource(Text(m_Id));
}

ob::WString CSpendArtifactCondition::GetDescription() const
{
    const CGameArtefact* artefact = FindOwnArtefact(m_Id);
    // Unlike the get_artifact text, this one is still built when the artefact is unknown, with an
    // empty title in its place.
    return ob::FormatPlaceholders(kTextLimit, LocalizeId("$1849").c_str(),
                                  artefact != nullptr ? artefact->GetTitle() : ob::WString());
}

// ---- get_resource

void CGetResourceCondition::GoTo()
{
    Guidance()->GoToResourceSource(Text(m_Id));
}

ob::ShortString CGetResourceCondition::GetIconName() const
{
    // A resource of amount 0 is made just to ask for its image; no holder is needed.
    return CGameResource(m_Id, 0).GetImage();
}

// ---- hog_search, hog_level

std::optional<GuidanceBuilding> CHogSearchCondition::FindEntry() const
{
    // The entry stored by GoTo is preferred. A fresh search is not stored here, so the icon and
    // the text search the map again until GoTo has found one.
    return m_Entry ? m_Entry : FirstNamed(Kind::HogEntry, m_Id);
}

void CHogSearchCondition::GoTo()
{
    // Stored on the first success and then kept as a copy, so later changes of the map are not
    // seen through it. A failed search stores nothing, and the next call tries again.
    if (!m_Entry)
        m_Entry = FirstNamed(Kind::HogEntry, m_Id);
    if (m_Entry)
        Guidance()->FocusObject(m_Entry->name);
}

ob::ShortString CHogSearchCondition::GetIconName() const
{
    const std::optional<GuidanceBuilding> entry = FindEntry();
    return entry ? Short(entry->icon) : ob::ShortString();
}

ob::WString CHogSearchCondition::GetDescription() const
{
    const std::optional<GuidanceBuilding> entry = FindEntry();
    ob::WString title;
    if (entry)
    {
        // The title's number becomes a string id: a titleId of 120 gives "$120", which is then
        // localized. Without an entry the title stays empty, but the description is still
        // formatted.
        const std::string id = "$" + std::to_string(entry->titleId);
        title = LocalizeId(id.c_str());
    }
    return ob::FormatPlaceholders(kTextLimit, Localize(m_RawDescription).c_str(), title);
}

// ---- pass_blocker

void CPassBlockerCondition::GoTo()
{
    if (const std::optional<GuidanceBuilding> blocker = FirstNamed(Kind::Blocker, m_Id))
        Guidance()->FocusObject(blocker->name);
}

ob::ShortString CPassBlockerCondition::GetIconName() const
{
    const std::optional<GuidanceBuilding> blocker = FirstNamed(Kind::Blocker, m_Id);
    return blocker ? Short(blocker->icon) : ob::ShortString();
}

// ---- unlock_house

void CUnlockHouseCondition::GoTo()
{
    // Searched by name through FindBuilding, not within one kind of building. Here a missing
    // building is answered with a message, while most conditions in this case simply do nothing.
    const std::optional<GuidanceBuilding> building = Guidance()->FindBuilding(Text(m_BaseId));
    if (!building)
    {
        Message(LocalizeId("$1707"));
        return;
    }
    FocusThenArrow(building->name, "occupier_button_arrow");
}

ob::ShortString CUnlockHouseCondition::GetIconName() const
{
    const std::optional<GuidanceBuilding> building = Guidance()->FindBuilding(Text(m_BaseId));
    if (!building)
        return {};
    // While the house is occupied the row shows the occupier's icon; afterwards it shows the
    // house's own.
    return Short(building->occupied ? building->occupierIcon : building->icon);
}

// ---- upgrade_house

void CUpgradeHouseCondition::GoTo()
{
    // Looks for a house to show in falling order of use: one still below the wanted level, then
    // one exactly at it, then a goal house below it. Houses above the level are never chosen, nor
    // are those whose cluster is closed.
    const std::shared_ptr<IConditionGuidance> guidance = Guidance();
    const int32_t level = m_Level.value_or(0);
    // Kept in a local because target points into it; iterating over a temporary list would leave
    // that pointer dangling after the loop.
    const std::vector<GuidanceBuilding> houses = guidance->GetBuildings(Kind::House);
    const GuidanceBuilding* target = nullptr;
    for (const GuidanceBuilding& house : houses)
        if (house.clusterOpen && house.level < level && TypeOrName(house, m_HouseType, m_BaseId))
        {
            target = &house;
            break;
        }
    // A second pass, so that a house below the level wins wherever it stands in the list. For
    // level 3 and houses at 3 and 2, the first pass picks the second house; only if both were at 3
    // would this pass take the first.
    if (target == nullptr)
        for (const GuidanceBuilding& house : houses)
            if (house.clusterOpen && house.level == level && TypeOrName(house, m_HouseType, m_BaseId))
            {
                target = &house;
                break;
            }
    if (target != nullptr)
    {
        // Copied because the message's callback may run after the list of houses is gone.
        const std::string name = target->name;
        // Tested before the level and state, so an occupied house gets its message and the
        // occupier arrow whatever its level.
        if (target->occupied)
            // The camera moves only once the player has read why the house cannot be upgraded.
            Message(LocalizeId("$2727"), Over::MapWindow,
                    [name] { FocusThenArrow(name, "occupier_button_arrow"); });
        else if (target->level != 0 && target->state != 2)
            FocusThenArrow(name, "upgrade_button_arrow");
        else
            guidance->FocusObject(name);
        return;
    }
    // Goal houses are matched by the condition's whole id against their type, not by the separate
    // house type and name used above. One already at the level is not focused.
    for (const GuidanceBuilding& goal : guidance->GetBuildings(Kind::GoalHouse))
        if (goal.clusterOpen && goal.type == m_Id.View() && goal.level < level)
        {
            guidance->FocusObject(goal.name);
            return;
        }
}

ob::ShortString CUpgradeHouseCondition::GetIconName() const
{
    const std::shared_ptr<IConditionGuidance> guidance = Guidance();
    const int32_t level = m_Level.value_or(0);
    // Takes the first matching house without regard to its level or cluster, so it may differ from
    // the one GoTo picks. The icon is for the level the condition asks for, not the one the house
    // has: level 3 asks for icon 3 even if the house is at 1.
    for (const GuidanceBuilding& house : guidance->GetBuildings(Kind::House))
        if (TypeOrName(house, m_HouseType, m_BaseId))
            return Short(guidance->GetLevelIcon(house.name, level));
    for (const GuidanceBuilding& goal : guidance->GetBuildings(Kind::GoalHouse))
        if (goal.type == m_Id.View())
            return Short(guidance->GetLevelIcon(goal.name, level));
    return {};
}

// ---- use_goal

void CUseGoalCondition::GoTo()
{
    std::optional<GuidanceBuilding> object = FirstNamed(Kind::Blocker, m_BaseId);
    if (!object)
        object = FirstNamed(Kind::GoalHouse, m_BaseId);
    if (!object)
        return;
    const std::shared_ptr<IConditionGuidance> guidance = Guidance();
    // Set before the focus, so the object already knows which artefact to point out when the
    // camera is sent to it.
    guidance->SetPointedArtefact(object->name, Text(m_Artefact));
    guidance->FocusObject(object->name);
}

ob::ShortString CUseGoalCondition::GetIconName() const
{
    const CGameArtefact* artefact = GetArtefact();
    return artefact != nullptr ? artefact->GetImage() : ob::ShortString();
}

ob::WString CUseGoalCondition::GetDescription() const
{
    // Goal houses come first here and blockers first in GoTo, which matters only for a name
    // present in both. The text comes from the object and the title from the artefact, so the
    // result is empty if either is missing.
    std::optional<GuidanceBuilding> object = FirstNamed(Kind::GoalHouse, m_BaseId);
    if (!object)
        object = FirstNamed(Kind::Blocker, m_BaseId);
    const CGameArtefact* artefact = GetArtefact();
    if (!object || artefact == nullptr)
        return {};
    return ob::FormatPlaceholders(kTextLimit, Localize(object->questDescription).c_str(),
                                  artefact->GetTitle());
}

// ---- use_hint

void CUseHintCondition::GoTo()
{
    const std::shared_ptr<IConditionGuidance> guidance = Guidance();
    const bool fenrik = m_Id.View() == kFenrikHint;
    // Stays null for the special id, which later steps must respect; any other id without a hint
    // ends the method at once.
    const CHogHint* hint = fenrik ? nullptr : FindHint(m_Id);
    if (!fenrik && hint == nullptr)
        return;
    // The 0 for the special id is never used: the filter below accepts every usable entry for it,
    // and it returns before the message.
    const int kind = hint != nullptr ? HintKindOf(hint->GetSearchMode()) : 0;
    std::vector<std::string> entries;
    // Collects all usable entries of the hint's kind, not just the first, and points at them
    // together. A hint of mode 5 matches an entry of hintKind 7, as both become kind 3.
    for (const GuidanceBuilding& entry : guidance->GetBuildings(Kind::HogEntry))
        if (entry.usable && (fenrik || HintKindOf(entry.hintKind) == kind))
            entries.push_back(entry.name);
    if (!entries.empty())
    {
        guidance->PointAtBuildings(entries);
        return;
    }
    // Has to come before the message, which reads the title through hint, null for this id.
    if (fenrik)
        return;
    Message(ob::FormatPlaceholders(kNoEntryLimit, StringNumber(1706).c_str(), hint->GetTitle(),
                                   GetSearchModeTitle(kind)));
}

ob::ShortString CUseHintCondition::GetIconName() const
{
    // For this id the text serves as the icon name too.
    if (m_Id.View() == kFenrikHint)
        return ob::ShortString(kFenrikHint);
    const CHogHint* hint = FindHint(m_Id);
    return hint != nullptr ? hint->GetImageName() : ob::ShortString();
}

ob::WString CUseHintCondition::GetDescription() const
{
    ob::WString name;
    if (m_Id.View() == kFenrikHint)
        name = StringNumber(1725);
    else if (const CHogHint* hint = FindHint(m_Id))
        name = hint->GetTitle();
    // An unknown hint leaves the name empty, and the text is formatted all the same.
    return ob::FormatPlaceholders(kTextLimit, StringNumber(497).c_str(), name);
}

// ---- upgrade_hint

void CUpgradeHintCondition::GoTo()
{
    // With an id the condition concerns that hint: its tab opens if it is not upgraded, otherwise
    // a message says so. Without an id any hint will do, and the search below picks one.
    if (!m_Id.Empty())
    {
        const CHogHint* hint = FindHint(m_Id);
        if (hint == nullptr)
            return;
        if (hint->GetUpgradeLevel() != 0)
            Message(StringNumber(4030), Over::TopWindow);
        else
            OpenHintTab(*hint, m_Id);
        return;
    }
    if (CFundsHolder* holder = CFundsHolder::Instance())
        for (const CArtefactsCollection& collection : holder->GetCollections().GetHints())
        {
            // A head item that is not a CHogHint gives null and is passed over. The first
            // available collection whose hint is still at upgrade level 0 is opened.
            const auto* hint = dynamic_cast<const CHogHint*>(&collection.GetHeadItem());
            if (hint != nullptr && collection.IsAvailable() && hint->GetUpgradeLevel() == 0)
            {
                OpenHintTab(*hint, collection.GetHeadItem().GetName());
                return;
            }
        }
    // Reached with no holder, or when no available hint is left at level 0.
    Message(StringNumber(3938), Over::TopWindow);
}

ob::ShortString CUpgradeHintCondition::GetIconName() const
{
    if (m_Id.Empty())
        return ob::ShortString("icon_upgrade_hint");
    const CHogHint* hint = FindHint(m_Id);
    return hint != nullptr ? hint->GetImageName() : ob::ShortString();
}

ob::WString CUpgradeHintCondition::GetDescription() const
{
    if (m_Id.Empty())
        return StringNumber(3940);
    const CHogHint* hint = FindHint(m_Id);
    return ob::FormatPlaceholders(kTextLimit, StringNumber(3941).c_str(),
                                  hint != nullptr ? hint->GetTitle() : ob::WString());
}

// ---- use_hint_upgr

void CUseHintUpgradedCondition::GoTo()
{
    // The same message for every id: no building or hint is looked up.
    Message(StringNumber(3944), Over::TopWindow);
}

ob::ShortString CUseHintUpgradedCondition::GetIconName() const
{
    if (m_Id.Empty())
        return ob::ShortString("icon_use_hint_upgr");
    // Cast to a different type than in the other hint conditions, because the images are read from
    // CHintSuperArtefact. An artefact that is not one gives an empty icon.
    const auto* hint = dynamic_cast<const CHintSuperArtefact*>(FindOwnArtefact(m_Id));
    if (hint == nullptr)
        return {};
    // The first image wins; a hint without images gets a name made from its own name and upgrade
    // number 0.
    return hint->GetImages().empty() ? MakeHintUpgradeName(hint->GetName(), 0) : hint->GetImages().front();
}

ob::WString CUseHintUpgradedCondition::GetDescription() const
{
    if (m_Id.Empty())
        return StringNumber(3942);
    const CHogHint* hint = FindHint(m_Id);
    return ob::FormatPlaceholders(kTextLimit, StringNumber(3943).c_str(),
                                  hint != nullptr ? hint->GetTitle() : ob::WString());
}

// ---- zoom_double_click, zoom_scroll

void CZoomDoubleClickCondition::GoTo()
{
    // A gesture has no place on the map to focus, so the player gets a text in the screen centre
    // instead; the scroll condition does the same with its own text.
    Message(LocalizeId("$6189"), Over::ScreenCentre);
}

ob::ShortString CZoomDoubleClickCondition::GetIconName() const
{
    return ob::ShortString("pc_icon_map_view_01");
}

ob::WString CZoomDoubleClickCondition::GetDescription() const
{
    return LocalizeId("$6141");
}

void CZoomScrollCondition::GoTo()
{
    Message(LocalizeId("$6190"), Over::ScreenCentre);
}

ob::ShortString CZoomScrollCondition::GetIconName() const
{
    return ob::ShortString("pc_icon_map_view_02");
}

ob::WString CZoomScrollCondition::GetDescription() const
{
    return LocalizeId("$6142");
}

} // namespace game
