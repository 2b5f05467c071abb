#pragma once
// Artefact collections: members and one head item. Assembling takes one of each member, adds one head
// item and pays the rewards. The player owns one set, built from the holder description
// "adventure_artefacts_collections" (regular and hint collections); funds name collections as drop
// sources.

#include "Game/Economy/CFundElement.h"
#include "Game/Economy/CHogHint.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace game
{

class ArtefactsCollectionDescr;
class ArtefactsCollectionsHolderDescr;
class CArtefactsCollectionState;
class CArtefactsCollectionsContainerState;
class CFundRates;

inline constexpr char kAdventureArtefactsCollections[] = "adventure_artefacts_collections";

// The member chance every member gets when a collection's chances add up to 0.
inline constexpr int32_t kDefaultMemberChance = 25;

class CArtefactsCollection
{
public:
    CArtefactsCollection();
    CArtefactsCollection(const ArtefactsCollectionDescr& description, bool hint, bool ownImage);
    CArtefactsCollection(const CArtefactsCollection& other);
    CArtefactsCollection& operator=(const CArtefactsCollection& other);
    CArtefactsCollection(CArtefactsCollection&&) noexcept = default;
    CArtefactsCollection& operator=(CArtefactsCollection&&) noexcept = default;
    ~CArtefactsCollection();

    // "type" names a collection of "adventure_artefacts_collections" (built as a regular collection
    // without own images); then "passings", "lvl" and "on_empty" when present.
    void Load(const ob::core::CSettingsGroup& node);
    void LoadFromState(const CArtefactsCollectionState& state);

    bool HasMember(const CGameArtefact& artefact) const;
    void AddToMember(const CGameArtefact& artefact);
    // Never below 0.
    void RemoveFromMember(const CGameArtefact& artefact);
    // The prices of the members the player holds none of.
    int32_t GetMissingPrice() const;
    // The members whose chance is above 0.
    std::set<std::string> GetDropCandidates() const;
    bool IsAvailable() const;
    // Takes one of each member (a missing one is first given and reported collected), adds one head
    // item and pays the rewards. Callers decide beforehand whether the members are there.
    void Assemble();

    const ob::ShortString& GetName() const { return m_Name; }
    const ob::WString& GetTitle() const { return m_Title; }
    const ob::WString& GetDescription() const { return m_Description; }
    // Never null: an empty artefact when the description had no head item.
    CGameArtefact& GetHeadItem() { return *m_Head; }
    const CGameArtefact& GetHeadItem() const { return *m_Head; }
    std::vector<CGameArtefact>& GetMembers() { return m_Members; }
    const std::vector<CGameArtefact>& GetMembers() const { return m_Members; }
    const std::vector<CGameResource>& GetRewards() const { return m_Rewards; }
    int32_t GetPassings() const { return m_Passings; }
    int32_t GetRequiredLevel() const { return m_RequiredLevel; }
    const ob::ShortString& GetQuest() const { return m_Quest; }
    bool IsUpgrade() const { return m_Upgrade; }
    bool IsOnEmpty() const { return m_OnEmpty; }
    // Whether the head item or a member bears the name.
    bool Holds(const ob::ShortString& name) const;

private:
    ob::ShortString m_Name;
    ob::WString m_Title;
    ob::WString m_Description;
    std::unique_ptr<CGameArtefact> m_Head;
    std::vector<CGameArtefact> m_Members;
    std::vector<CGameResource> m_Rewards;
    int32_t m_Passings = 0;
    int32_t m_RequiredLevel = 0;
    ob::ShortString m_Quest;
    bool m_Upgrade = false;
    bool m_OnEmpty = false;
};

using CollectionList = std::vector<CArtefactsCollection>;
using CollectionRefs = std::vector<std::reference_wrapper<CArtefactsCollection>>;

// The collection of that own name; null when none.
CArtefactsCollection* FindCollection(CollectionList& list, const ob::ShortString& name);
const CArtefactsCollection* FindCollection(const CollectionList& list, const ob::ShortString& name);
// The first collection whose head item bears the artefact's name gets its count there; else the first
// with a member of that name. Whether one took it.
bool AddArtefactToCollections(CollectionList& list, const CGameArtefact& artefact);

class CArtefactCollections
{
public:
    CArtefactCollections() = default;
    explicit CArtefactCollections(const ArtefactsCollectionsHolderDescr& holder);

    // The first collection whose head item or a member bears the name; null when none.
    static CArtefactsCollection* FindByArtefact(CollectionList& list, const ob::ShortString& name);
    static const CArtefactsCollection* FindByArtefact(const CollectionList& list,
                                                      const ob::ShortString& name);

    // The collection of that own name among the regular collections, else among the hint
    // collections; null when none.
    CArtefactsCollection* FindByName(const ob::ShortString& name);
    const CArtefactsCollection* FindByName(const ob::ShortString& name) const;

    // Collections without a saved state keep their counts.
    void LoadFromState(const CArtefactsCollectionsContainerState& state);
    // Each to the regular collections, else to the hint collections; one no collection knows is dropped.
    void AddArtefacts(const std::vector<CGameArtefact>& artefacts);
    // Regular collections only, never below 0: the head item of the collection of that name, else the
    // first member of that name.
    void RemoveArtefact(const CGameArtefact& artefact);
    // Each regular collection's head item and members, merged by name.
    std::vector<CGameArtefact> GetArtefacts() const;
    // The name is the head item of a regular or a hint collection.
    bool IsCollection(const CGameArtefact& artefact) const;
    // The smallest member count of each collection, summed; a collection without members adds 0.
    int32_t GetAssemblableCount() const;
    int32_t GetAssemblableHintCount() const;
    CollectionRefs GetCollections();
    // The hint collections whose head item's search mode is the mode; any mode but 0, 1 and 2 counts as 3.
    CollectionRefs GetHintCollectionsForSearchMode(int mode);

    CollectionList& GetRegular() { return m_Regular; }
    const CollectionList& GetRegular() const { return m_Regular; }
    CollectionList& GetHints() { return m_Hints; }
    const CollectionList& GetHints() const { return m_Hints; }
    // The shared hint item of a hint collection; null when none.
    std::shared_ptr<CHintSuperArtefact> GetHintItem(std::string_view collection) const;

private:
    CollectionList m_Regular;
    CollectionList m_Hints;
    std::map<std::string, std::shared_ptr<CHintSuperArtefact>, std::less<>> m_HintItems;
};

// The artefact names a hidden-object scene may drop: the available collections of rate indices 0 to
// 2 (while below the number of rates; a missing rate reads rate 0), the quests' balance drops and the
// chest's drops.
std::set<std::string> CollectDropArtefacts(const CFundRates& rates, int32_t playerLevel,
                                           std::string_view sceneId);

} // namespace game
