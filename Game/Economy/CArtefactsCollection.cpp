/*
 * Builds artefact collections from their descriptions, keeps the counts of their members and head
 * items, and turns sets of members into head items and rewards. The player's set splits the
 * collections into a regular and a hint list, and counts reach both from a saved state or from
 * artefacts that are matched by name. Load serves collections named in settings and rebuilds them
 * from the same descriptions. Assemble does not ask whether the members are there, so a check such
 * as GetAssemblableCount belongs before it. The drop code at the end joins member names with those
 * from quests and the current chest.
 */
#include "Game/Economy/CArtefactsCollection.h"

#include "Game/Economy/CFund.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/EconomyData.h"
#include "Game/Services/EconomyMap.h"
#include "Game/Services/QuestManager.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/TriggerManager.h"
#include "Game/State/Classes/CFundsState.h"
#include "engine/core/CSettingsGroup.h"

#include <algorithm>

namespace game
{

// Even a blank collection owns a head item, because GetHeadItem, Assemble and the copy constructor
// dereference m_Head without a check.
CArtefactsCollection::CArtefactsCollection() : m_Head(std::make_unique<CGameArtefact>()) {}

// The head item is made first but priced last, since its price is the sum of the members' prices:
// members at 10, 15 and 20 give a head price of 45.
CArtefactsCollection::CArtefactsCollection(const ArtefactsCollectionDescr& description, bool hint,
                                           bool ownImage)
{
    m_Name = description.Name();
    m_Title = LocalizedText(description.GetTitleSreId());
    m_Description = LocalizedText(description.GetDescriptionSreId());
    m_Quest = description.GetQuest();
    m_Upgrade = description.GetUpgradeRes();

    // An empty own-item list logs its out-of-bounds index; the head item is then empty.
    CCollectionElementIter own(description.GetOwnItems());
    // Only the own item at index 0 is used. The hint flag alone settles the type of the head item,
    // so a hint collection without own items still gets a CHintSuperArtefact.
    if (own.Advance(0))
    {
        const ArtefactDescr head(own.Current());
        if (hint)
            m_Head = std::make_unique<CHintSuperArtefact>(head, ownImage);
        else
            m_Head = std::make_unique<CGameArtefact>(head, ownImage);
    }
    else if (hint)
        m_Head = std::make_unique<CHintSuperArtefact>();
    else
        m_Head = std::make_unique<CGameArtefact>();

    int32_t price = 0;
    int32_t chances = 0;
    economy::ForEachElement(description.GetArtefacts(),
                            [&](const DescrRecord& record)
                            {
                                m_Members.emplace_back(ArtefactDescr(record), ownImage);
                                price += m_Members.back().GetPrice();
                                chances += m_Members.back().GetChance();
                            });
    m_Head->SetPrice(price);
    // The default applies only when the whole sum is 0. Chances of 0, 0 and 0 become 25 each,
    // while 10, 0 and 0 stay as they are, and the two zero members are then left out by
    // GetDropCandidates.
    if (!m_Members.empty() && chances == 0)
        for (CGameArtefact& member : m_Members)
            member.SetChance(kDefaultMemberChance);

    economy::ForEachElement(
        description.GetRewards(),
        [&](const DescrRecord& record)
        {
            const ArtefactCollectionRewardDescr reward(record);
            // Rewards that repeat a name are merged into one entry, so 100 and 50 of the same
            // resource are paid as 150.
            AddResource(m_Rewards, CGameResource(reward.Name(), static_cast<int32_t>(reward.GetValue())));
        });
}

// The head item is cloned through its pointer, since a plain CGameArtefact copy would cut off the
// hint part that GetHintCollectionsForSearchMode looks for. The source must still have its head
// item, which a moved-from collection has not. A new field has to be added to this list too, or
// copies lose its value.
CArtefactsCollection::CArtefactsCollection(const CArtefactsCollection& other)
    : m_Name(other.m_Name), m_Title(other.m_Title), m_Description(other.m_Description),
      m_Head(other.m_Head->Clone()), m_Members(other.m_Members), m_Rewards(other.m_Rewards),
      m_Passings(other.m_Passings), m_RequiredLevel(other.m_RequiredLevel), m_Quest(other.m_Quest),
      m_Upgrade(other.m_Upgrade), m_OnEmpty(other.m_OnEmpty)
{
}

CArtefactsCollection& CArtefactsCollection::operator=(const CArtefactsCollection& other)
{
    // The copy is finished before anything here changes, so an exception while copying leaves this
    // collection as it was. The inner assignment picks the move overload and does not recurse.
    if (this != &other)
    {
        CArtefactsCollection copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CArtefactsCollection::~CArtefactsCollection() = default;

// When the holder or the type is not found, the name, members and rewards stay as they were, and
// the attributes below are still read.
void CArtefactsCollection::Load(const ob::core::CSettingsGroup& node)
{
    const ob::ShortString type = node.GetFixedString(ob::ShortString("type"));
    if (const ArtefactsCollectionsHolderDescr holder = economy::FindAdventureHolder())
        if (const ArtefactsCollectionDescr description = holder.FindCollection(type))
        {
            // The assignment below replaces every field, and these three do not come from the
            // description. They are carried across so that a node without "lvl", for example,
            // keeps the earlier level instead of falling back to 0.
            const int32_t passings = m_Passings, level = m_RequiredLevel;
            const bool onEmpty = m_OnEmpty;
            *this = CArtefactsCollection(description, false, false);
            m_Passings = passings;
            m_RequiredLevel = level;
            m_OnEmpty = onEmpty;
        }
    economy::ReadInt(node, "passings", m_Passings);
    economy::ReadInt(node, "lvl", m_RequiredLevel);
    // An absent attribute leaves the flag alone. A present one sets it either way, and only the
    // exact text "true" switches it on.
    if (const auto* onEmpty = node.FindAttribute(ob::ShortString("on_empty")))
        m_OnEmpty = onEmpty->Value() == "true";
}

// Saved counts are matched by member name. A member without a saved entry keeps its count, whereas
// the head item is loaded every time. Saved artefacts that are not members here are ignored.
void CArtefactsCollection::LoadFromState(const CArtefactsCollectionState& state)
{
    for (CGameArtefact& member : m_Members)
        if (const CArtefactState* saved = state.FindArtefactState(member.GetName()))
            member.LoadCount(saved->m_Count.Get());
    m_Head->LoadCount(state.m_SuperArtefactState.m_Count.Get());
}

bool CArtefactsCollection::HasMember(const CGameArtefact& artefact) const
{
    return std::any_of(m_Members.begin(), m_Members.end(),
                       [&](const CGameArtefact& m) { return m.GetName() == artefact.GetName(); });
}

// Only the first member of that name is changed. An unknown name is dropped without a sign, which
// is why AddArtefactToCollections asks HasMember first.
void CArtefactsCollection::AddToMember(const CGameArtefact& artefact)
{
    for (CGameArtefact& member : m_Members)
        if (member.GetName() == artefact.GetName())
        {
            member.AddCount(artefact.GetCount());
            return;
        }
}

void CArtefactsCollection::RemoveFromMember(const CGameArtefact& artefact)
{
    for (CGameArtefact& member : m_Members)
        if (member.GetName() == artefact.GetName())
        {
            // Taking 5 from a member held twice leaves 0, not -3.
            member.SetCount(std::max(member.GetCount() - artefact.GetCount(), 0));
            return;
        }
}

// Each missing member counts once: with missing members priced 5 and 7 and a held one priced 9,
// the result is 12.
int32_t CArtefactsCollection::GetMissingPrice() const
{
    int32_t price = 0;
    for (const CGameArtefact& member : m_Members)
        if (member.GetCount() == 0)
            price += member.GetPrice();
    return price;
}

std::set<std::string> CArtefactsCollection::GetDropCandidates() const
{
    std::set<std::string> names;
    for (const CGameArtefact& member : m_Members)
        if (member.GetChance() > 0)
            names.emplace(member.GetName().View());
    return names;
}

bool CArtefactsCollection::IsAvailable() const
{
    const std::string name(m_Name.View());
    // A current chest that lists this collection decides alone, and the quest is not asked. The
    // collection is then available only while the chest is in open mode and has the collection's
    // name among its prizes.
    if (const std::optional<EconomyChestView> chest = Service<IEconomyMap>()->GetCurrentChest();
        chest && chest->collections.count(name) != 0)
        return chest->mode == kChestModeOpen &&
               std::find(chest->prizeArtefacts.begin(), chest->prizeArtefacts.end(), name) !=
                   chest->prizeArtefacts.end();
    // Without a quest there is no gate. Otherwise the quest must be available or already complete,
    // so completing it does not shut the collection.
    if (m_Quest.Empty())
        return true;
    const std::shared_ptr<IQuestManager> quests = Service<IQuestManager>();
    return quests->IsQuestAvailable(m_Quest.View()) || quests->IsQuestComplete(m_Quest.View());
}

void CArtefactsCollection::Assemble()
{
    const std::shared_ptr<ITriggerManager> triggers = Service<ITriggerManager>();
    for (CGameArtefact& member : m_Members)
    {
        // A missing member is given first so that it gets reported, and the step below takes it
        // away again: 0 becomes 1, then 0. A member held 3 times goes to 2 without a report.
        if (member.GetCount() < 1)
        {
            member.AddCount(1);
            triggers->OnArtefactCollected(member.GetName().View());
        }
        const int32_t count = member.GetCount();
        // A count still below 1 after the gift is stored as 0 and not driven further down.
        member.SetCount(count < 1 ? 0 : count - 1);
    }
    m_Head->AddCount(1);
    triggers->OnGetArtifact(m_Head->GetName().View(), 1);
    // Rewards are paid last. Without a funds holder they are skipped, while the member and head
    // counts have already changed.
    if (CFundsHolder* holder = CFundsHolder::Instance())
        holder->AddResources(m_Rewards);
}

bool CArtefactsCollection::Holds(const ob::ShortString& name) const
{
    if (m_Head->GetName() == name)
        return true;
    return std::any_of(m_Members.begin(), m_Members.end(),
                       [&](const CGameArtefact& m) { return m.GetName() == name; });
}

// ---- lists of collections

CArtefactsCollection* FindCollection(CollectionList& list, const ob::ShortString& name)
{
    // The result points into the vector, so it must not be kept across anything that adds or
    // removes collections.
    for (CArtefactsCollection& collection : list)
        if (collection.GetName() == name)
            return &collection;
    return nullptr;
}

const CArtefactsCollection* FindCollection(const CollectionList& list, const ob::ShortString& name)
{
    // Const is cast away only to share the loop above, which changes nothing; the return type puts
    // it back.
    return FindCollection(const_cast<CollectionList&>(list), name);
}

bool AddArtefactToCollections(CollectionList& list, const CGameArtefact& artefact)
{
    // All head items are tried before any member. An artefact that is a member of the first
    // collection and the head item of the third is counted at the third.
    for (CArtefactsCollection& collection : list)
        if (collection.GetHeadItem().GetName() == artefact.GetName())
        {
            collection.GetHeadItem().AddCount(artefact.GetCount());
            return true;
        }
    for (CArtefactsCollection& collection : list)
        if (collection.HasMember(artefact))
        {
            collection.AddToMember(artefact);
            return true;
        }
    return false;
}

// ---- the player's set

CArtefactCollections::CArtefactCollections(const ArtefactsCollectionsHolderDescr& holder)
{
    economy::ForEachElement(holder.GetCollections(),
                            [&](const DescrRecord& record)
                            {
                                const ArtefactsCollectionDescr description(record);
                                const bool hint = description.GetHint();
                                CArtefactsCollection collection(description, hint, true);
                                if (!hint)
                                {
                                    m_Regular.push_back(std::move(collection));
                                    return;
                                }
                                CCollectionElementIter own(description.GetOwnItems());
                                // This shared hint item is a second object beside the collection's
                                // own head item, so a count changed on one does not show on the
                                // other. The name must be read here, before the collection is
                                // moved into m_Hints. If a name repeats, the later item replaces
                                // the earlier one in the map, while the list keeps both
                                // collections.
                                m_HintItems[std::string(collection.GetName().View())] =
                                    own.Advance(0) ? std::make_shared<CHintSuperArtefact>(
                                                         ArtefactDescr(own.Current()), true)
                                                   : std::make_shared<CHintSuperArtefact>();
                                m_Hints.push_back(std::move(collection));
                            });
}

CArtefactsCollection* CArtefactCollections::FindByArtefact(CollectionList& list, const ob::ShortString& name)
{
    for (CArtefactsCollection& collection : list)
        if (collection.Holds(name))
            return &collection;
    return nullptr;
}

const CArtefactsCollection* CArtefactCollections::FindByArtefact(const CollectionList& list,
                                                                 const ob::ShortString& name)
{
    return FindByArtefact(const_cast<CollectionList&>(list), name);
}

CArtefactsCollection* CArtefactCollections::FindByName(const ob::ShortString& name)
{
    // A regular collection hides a hint collection of the same name.
    CArtefactsCollection* found = FindCollection(m_Regular, name);
    return found != nullptr ? found : FindCollection(m_Hints, name);
}

const CArtefactsCollection* CArtefactCollections::FindByName(const ob::ShortString& name) const
{
    return const_cast<CArtefactCollections*>(this)->FindByName(name);
}

void CArtefactCollections::LoadFromState(const CArtefactsCollectionsContainerState& state)
{
    // The lists are visited through pointers so that the counts land in the stored collections and
    // not in copies.
    for (CollectionList* list : {&m_Regular, &m_Hints})
        for (CArtefactsCollection& collection : *list)
            if (const CArtefactsCollectionState* saved = state.FindCollectionState(collection.GetName()))
                collection.LoadFromState(*saved);
}

void CArtefactCollections::AddArtefacts(const std::vector<CGameArtefact>& artefacts)
{
    // The regular list has first claim, even when the artefact is only a member there and a head
    // item among the hints. Each artefact goes to one collection at most.
    for (const CGameArtefact& artefact : artefacts)
        if (!AddArtefactToCollections(m_Regular, artefact))
            AddArtefactToCollections(m_Hints, artefact);
}

void CArtefactCollections::RemoveArtefact(const CGameArtefact& artefact)
{
    // The name is compared with that of the collection itself, not of its head item. A match ends
    // the search, so no member is touched even if one bears the same name.
    if (CArtefactsCollection* collection = FindCollection(m_Regular, artefact.GetName()))
    {
        CGameArtefact& head = collection->GetHeadItem();
        head.SetCount(std::max(head.GetCount() - artefact.GetCount(), 0));
        return;
    }
    for (CArtefactsCollection& collection : m_Regular)
        if (collection.HasMember(artefact))
        {
            collection.RemoveFromMember(artefact);
            return;
        }
}

std::vector<CGameArtefact> CArtefactCollections::GetArtefacts() const
{
    std::vector<CGameArtefact> artefacts;
    for (const CArtefactsCollection& collection : m_Regular)
    {
        // AddArtefact sums counts by name, so a member held 2 times in one collection and 3 in
        // another appears once with 5. Entries with a count of 0 stay in the result. A hint head
        // item would be stored here as a plain CGameArtefact.
        AddArtefact(artefacts, collection.GetHeadItem());
        for (const CGameArtefact& member : collection.GetMembers())
            AddArtefact(artefacts, member);
    }
    return artefacts;
}

bool CArtefactCollections::IsCollection(const CGameArtefact& artefact) const
{
    for (const CollectionList* list : {&m_Regular, &m_Hints})
        for (const CArtefactsCollection& collection : *list)
            if (collection.GetHeadItem().GetName() == artefact.GetName())
                return true;
    return false;
}

namespace
{

// The scarcest member limits each collection: counts of 3, 1 and 2 allow 1, and a second
// collection that allows 2 brings the total to 3.
int32_t AssemblableCount(const CollectionList& list)
{
    int32_t total = 0;
    for (const CArtefactsCollection& collection : list)
    {
        const auto& members = collection.GetMembers();
        // For an empty range min_element returns the end iterator, which must not be dereferenced.
        if (members.empty())
            continue;
        total += std::min_element(members.begin(), members.end(),
                                  [](const CGameArtefact& a, const CGameArtefact& b)
                                  { return a.GetCount() < b.GetCount(); })
                     ->GetCount();
    }
    return total;
}

} // namespace

int32_t CArtefactCollections::GetAssemblableCount() const
{
    return AssemblableCount(m_Regular);
}

int32_t CArtefactCollections::GetAssemblableHintCount() const
{
    return AssemblableCount(m_Hints);
}

CollectionRefs CArtefactCollections::GetCollections()
{
    // The wrappers refer to the stored collections, so changes made through them reach the
    // player's set. They dangle once m_Regular reallocates.
    return CollectionRefs(m_Regular.begin(), m_Regular.end());
}

CollectionRefs CArtefactCollections::GetHintCollectionsForSearchMode(int mode)
{
    CollectionRefs refs;
    for (CArtefactsCollection& collection : m_Hints)
    {
        const auto* hint = dynamic_cast<const CHogHint*>(&collection.GetHeadItem());
        int hintMode = hint != nullptr ? hint->GetSearchMode() : CHogHint::kNoSearchMode;
        // Only the hint's mode is folded, not the argument: a hint with mode 7 is found by asking
        // for 3, and asking for 7 finds nothing.
        if (hintMode < 0 || hintMode > 2)
            hintMode = 3;
        if (hintMode == mode)
            refs.push_back(collection);
    }
    return refs;
}

std::shared_ptr<CHintSuperArtefact> CArtefactCollections::GetHintItem(std::string_view collection) const
{
    // The map's std::less<> comparator lets a string_view be looked up without building a string.
    // The caller shares ownership of the item it gets.
    auto it = m_HintItems.find(collection);
    return it != m_HintItems.end() ? it->second : nullptr;
}

// ---- drops

std::set<std::string> CollectDropArtefacts(const CFundRates& rates, int32_t playerLevel,
                                           std::string_view sceneId)
{
    std::set<std::string> names;
    // Two rates mean that indices 0 and 1 are asked. A missing index falls back to rate 0 and may
    // yield the same names again, which the set absorbs.
    for (int32_t index = 0; index < 3 && static_cast<size_t>(index) < rates.GetRateCount(); ++index)
        for (const CArtefactsCollection& collection : rates.GetCollectionsForLevel(playerLevel, index))
            if (collection.IsAvailable())
                names.merge(collection.GetDropCandidates());
    names.merge(Service<IQuestManager>()->GetBalanceModeArtefacts(sceneId));
    const std::shared_ptr<IEconomyMap> map = Service<IEconomyMap>();
    // The chest's drops are asked for only while there is a current chest.
    if (map->GetCurrentChest())
        names.merge(map->GetChestDropArtefacts(sceneId));
    return names;
}

} // namespace game
