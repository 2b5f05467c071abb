#pragma once
// game::CFundsHolder: the player's wealth while the game runs: resources, gems, artefact collections
// and boosters. Every reward and every purchase goes through it. Each change is announced on the
// funds-changed signal and reported to the trigger manager; the funds part of the game state is read
// at start and written at each save.
//
// Gems are not copied: "gems" (earned) and "real_gems" (bought) of the funds state are changed in
// place, and spending takes earned gems first. Every payment in gems goes through PayGems.
//
// Main thread only (asserted in debug builds): the purchase layer queues its grants to the main thread.

#include "Game/Economy/CArtefactsCollection.h"
#include "Game/Economy/CFund.h"
#include "Game/Economy/CHogBoostersList.h"
#include "Game/Windows/Common/CSignal.h"
#include "engine/gui/CWindow.h"
#include "engine/misc/CRefCountedObj.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

class CFundsState;
class CHogHint;
class IEconomyMapBoosters;
class IFundsStateWriter;

inline constexpr char kGameConfigPath[] = "properties/game.xml";

// The outcome of one payment in gems: whether it was made, and how much of the price came from the
// earned and from the bought gems. A payment not made took nothing and granted nothing.
struct CGemPayment
{
    bool paid = false;
    int32_t earned = 0;
    int32_t bought = 0;
};

class CFundsHolder
{
public:
    // Makes the one instance if there is none, reading "properties/game.xml" through the file access
    // points; with a document given, from that document (the element "game" among its children).
    static CFundsHolder& Create();
    static CFundsHolder& Create(boost::shared_ptr<ob::core::CSettingsGroup> gameConfig);
    // Null before Create and after Destroy.
    static CFundsHolder* Instance();
    static void Destroy();

    explicit CFundsHolder(boost::shared_ptr<ob::core::CSettingsGroup> gameConfig);
    ~CFundsHolder();
    CFundsHolder(const CFundsHolder&) = delete;
    CFundsHolder& operator=(const CFundsHolder&) = delete;

    // Links the funds state (kept, not owned) and builds the funds from it; a game never saved gets
    // the starting funds of the configuration. The instance made by Create() without a document
    // reads its boosters from "properties/HogBoosters.xml" at the first Load.
    void Load(CFundsState& state);
    // Writes resources, collection counts and booster flags into the state and sets "saved".
    void Save(CFundsState& state) const;

    // ---- resources

    // The player's resource; for a name the player lacks, a zero-quantity one kept per name.
    const CGameResource& GetResource(const ob::ShortString& name) const;
    // Merges, reports and announces. No save; nothing caps the quantity.
    void AddResource(const CGameResource& resource);
    void AddResources(const ResourceList& resources);
    int32_t AddFire(int32_t amount);
    void AddHearts();
    ResourceList& GetResources() { return m_Resources; }
    const ResourceList& GetResources() const { return m_Resources; }

    // ---- gems

    // Earned plus bought; 0 without a funds state.
    int32_t GetGems() const;
    // Add, announce and save (also without a funds state, which then changes nothing).
    void AddGems(int32_t amount);
    void AddRealGems(int32_t amount);
    // Takes up to amount, earned gems first, and announces; answers (earned part, bought part). Short
    // counters are emptied and the parts add up to less. Payments use PayGems instead.
    std::pair<int32_t, int32_t> SpendGems(int32_t amount);

    // The one payment for gems. Refused (nothing taken, granted, saved or announced) without a funds
    // state, for a negative price, or while GetGems is below the price. Otherwise takes exactly the
    // price, earned gems first; calls grant (when not empty); saves through the save manager;
    // announces; and answers the parts.
    CGemPayment PayGems(int32_t price, const std::function<void()>& grant);
    // Pays the price and grants the resource, adding its quantity to the resource state's "purchased".
    CGemPayment BuyResource(const CGameResource& resource, int32_t price);

    // ---- artefacts

    // Regular, then hint collections; head item first, then members; counts do not matter.
    const CGameArtefact* FindArtefact(const ob::ShortString& name) const;
    ArtefactList GetArtefacts() const;
    // Gives, reports, announces and saves.
    void AddArtefact(const CGameArtefact& artefact);
    // Gives, reports, announces once. No save.
    void AddArtefacts(const ArtefactList& artefacts);
    // Takes, announces once. No report, no save.
    void RemoveArtefacts(const ArtefactList& artefacts);
    // For an artefact: count times its unit price. For a collection's head item: what the members
    // missing for count assemblies cost.
    int32_t GetArtefactsPrice(const ob::ShortString& name, int32_t count) const;

    CArtefactCollections& GetCollections() { return m_Collections; }
    const CArtefactCollections& GetCollections() const { return m_Collections; }
    CHogBoostersList& GetHogBoosters() { return m_HogBoosters; }
    // The map model's booster manager; null when no map model gives one.
    const std::shared_ptr<IEconomyMapBoosters>& GetMapBoosters() const { return m_MapBoosters; }
    CSignal<>& GetFundsChanged() { return m_FundsChanged; }
    CFundsState* GetFundsState() const { return m_FundsState; }
    int32_t GetPostReward() const { return m_PostReward; }
    int32_t GetCommunityVisitCrystals() const { return m_CommunityVisitCrystals; }

private:
    void CheckThread() const;
    void AddStartingFunds(CFundsState& state);
    void GiveArtefact(const CGameArtefact& artefact);
    void Announce();
    // Takes exactly amount (known to be covered), earned first.
    std::pair<int32_t, int32_t> Take(int32_t amount);

    CSignal<> m_FundsChanged;
    ResourceList m_Resources;
    CArtefactCollections m_Collections;
    CHogBoostersList m_HogBoosters;
    std::shared_ptr<IEconomyMapBoosters> m_MapBoosters;
    CFundsState* m_FundsState = nullptr;
    boost::shared_ptr<ob::core::CSettingsGroup> m_GameConfig;
    bool m_BoostersFromFile = false; // Create() without a document: the list comes from its file
    int32_t m_PostReward = 0;
    int32_t m_CommunityVisitCrystals = 0;
    mutable std::map<std::string, CGameResource, std::less<>> m_ZeroResources;
    std::thread::id m_MainThread;
};

// What a requirement's artefact still lacks of the player's: 0 when the player's collections do not
// know it; else the required count minus the player's, at least 0.
int32_t GetMissingArtefactCount(const CGameArtefact& required);
int32_t GetMissingArtefactPrice(const CGameArtefact& required);

// Opens the info window of a purchase; answers it (null when none opened).
using InfoWindowOpener = std::function<ob::misc::CRefPtr<ob::gui::CWindow>()>;

// Buys one of the artefact for its price through PayGems. When paid: grants it, sends the statistics
// of its kind and answers a callable that opens the "bought" info window over parent (string 3569 as
// title, the artefact's image, string 3571 with the title as its one placeholder). Unpaid: nothing
// sent, and an empty callable.
InfoWindowOpener BuyArtefact(const CGameArtefact& artefact, ob::gui::CWindow* parent, bool extraReport);

// The one shared fenrik hint, whatever the name; made by the hint code on first use. Null while there
// is no hint code.
std::shared_ptr<CHogHint> GetHogHint(std::string_view hintName);

// The funds holder's part of a live save, for the game state's links.
std::shared_ptr<IFundsStateWriter> MakeFundsStateWriter();

// PayGems on the player's funds, its spent parts (earned, bought) handed to `spent` when it was
// paid; false without funds or when refused.
bool PayGemsFor(int32_t price, const std::function<void()>& grant,
                const std::function<void(int32_t earned, int32_t bought)>& spent);

} // namespace game
