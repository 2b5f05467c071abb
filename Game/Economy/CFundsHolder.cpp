/*
 * Keeps what the player owns in one shared instance: resources in a list, artefacts in
 * collections, gems directly in the bound save state. Create builds the instance, Load binds the
 * state and fills the lists, and Save copies them back. Adding resources or artefacts updates the
 * lists, tells the trigger manager, then emits the change signal. Purchases run through PayGems,
 * which checks the balance, takes the gems and calls a grant. The free functions near the end
 * build on this for missing amounts, purchase reports and the window shown after buying an
 * artefact.
 */
#include "Game/Economy/CFundsHolder.h"

#include "Game/Data/DataMessages.h"
#include "Game/Economy/CHogHint.h"
#include "Game/Economy/EconomyData.h"
#include "Game/Services/EconomyHints.h"
#include "Game/Services/EconomyMap.h"
#include "Game/Services/EconomyWindows.h"
#include "Game/Services/QuestManager.h"
#include "Game/Services/SaveManager.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/Statistics.h"
#include "Game/Services/TriggerManager.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/State/Root/GameStateLinks.h"
#include "engine/WideFormat.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/gui/CWindow.h"

#include <algorithm>
#include <cassert>
#include <climits>

namespace game
{
namespace
{

std::unique_ptr<CFundsHolder> g_Holder;

constexpr int32_t kInfoWindowTitle = 3569;
constexpr int32_t kBoughtMessage = 3571;
constexpr size_t kBoughtMessageLimit = 256;
constexpr int32_t kHeartsGift = 10;

const ob::ShortString kFire("fire");
const ob::ShortString kHeart("heart");
const ob::ShortString kToken("token");

// Callers widen to 64 bits before they add or multiply, so the true result arrives here and is cut
// to the 32-bit range: 2147483647 + 1 stays 2147483647 instead of wrapping to a negative balance.
int32_t Clamp32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The "game" element of the configuration document; null when there is none.
const ob::core::CSettingsGroup* GameElement(const boost::shared_ptr<ob::core::CSettingsGroup>& config)
{
    return config ? config->FindGroup(ob::ShortString("game")) : nullptr;
}

int32_t GameAttribute(const boost::shared_ptr<ob::core::CSettingsGroup>& config, const char* key)
{
    const ob::core::CSettingsGroup* game = GameElement(config);
    return game != nullptr ? game->GetAttributeInt(ob::ShortString(key)) : 0;
}

class CFundsStateWriter final : public IFundsStateWriter
{
public:
    void WriteState(CFundsState& state) override
    {
        // The holder is looked up at the time of writing, so a writer may be made before the
        // holder or outlive it; without a holder the state stays as it is.
        if (const CFundsHolder* holder = CFundsHolder::Instance())
            holder->Save(state);
    }
};

} // namespace

// ---- life cycle

CFundsHolder& CFundsHolder::Create()
{
    // The configuration is read on the first call; later calls return the existing holder without
    // touching the file.
    if (!g_Holder)
    {
        auto config = ob::core::CSettingsGroup::MakeEmpty();
        if (!config->LoadXml(ob::fs::CPath::FromUtf8(kGameConfigPath)))
            DataMessage("CFundsHolder::Create()", "Couldn't read '%s': no starting funds", kGameConfigPath);
        g_Holder = std::make_unique<CFundsHolder>(std::move(config));
        // Tells Load to read the booster list from its file, which has to wait until the funds
        // state is known.
        g_Holder->m_BoostersFromFile = true;
    }
    return *g_Holder;
}

CFundsHolder& CFundsHolder::Create(boost::shared_ptr<ob::core::CSettingsGroup> gameConfig)
{
    // With a holder already in place the given configuration is ignored, so a different one takes
    // effect only after Destroy.
    if (!g_Holder)
        g_Holder = std::make_unique<CFundsHolder>(std::move(gameConfig));
    return *g_Holder;
}

CFundsHolder* CFundsHolder::Instance()
{
    return g_Holder.get();
}

void CFundsHolder::Destroy()
{
    // Moved out first, so that what the destructor reaches never sees a half-destroyed instance.
    std::unique_ptr<CFundsHolder> holder = std::move(g_Holder);
}

CFundsHolder::CFundsHolder(boost::shared_ptr<ob::core::CSettingsGroup> gameConfig)
    : m_GameConfig(std::move(gameConfig)), m_MainThread(std::this_thread::get_id())
{
    // g_Holder is assigned after this constructor returns, so Instance() still answers null to
    // code reached from here.
    if (const ArtefactsCollectionsHolderDescr holder = economy::FindAdventureHolder())
        m_Collections = CArtefactCollections(holder);
    m_PostReward = GameAttribute(m_GameConfig, "fb_post_reward");
    m_CommunityVisitCrystals = GameAttribute(m_GameConfig, "community_visit_crystals");
    // The map service is called right here, so it must be available before the holder is created.
    m_MapBoosters = Service<IEconomyMap>()->CreateMapBoosterManager();
}

CFundsHolder::~CFundsHolder() = default;

void CFundsHolder::CheckThread() const
{
    // The main thread is whichever thread constructed the holder. Being an assert, the check
    // disappears in builds with NDEBUG, and nothing here locks.
    assert(std::this_thread::get_id() == m_MainThread &&
           "the funds holder is used from the main thread only");
}

void CFundsHolder::Load(CFundsState& state)
{
    CheckThread();
    // The holder keeps this pointer and works on the gems through it, so the state must outlive
    // the holder's use of it. Until then GetGems answers 0 and PayGems refuses.
    m_FundsState = &state;
    if (m_MapBoosters)
        m_MapBoosters->BindFundsState(state);
    for (const auto& saved : state.m_ResourceStates)
    {
        const ob::ShortString& name = saved->m_TypeName.Get();
        if (name == kToken)
            continue;
        // Quantities merge into the list, so Load counts on starting with an empty one: loading a
        // saved 50 twice would give 100.
        game::AddResource(m_Resources, CGameResource(name, saved->m_Quantity.Get()));
    }
    // A state without hearts starts from the number the quest manager says was rewarded. This
    // comes before the starting funds, so any hearts among those are added on top.
    if (FindResource(m_Resources, kHeart) == nullptr)
        m_Resources.emplace_back(kHeart, Service<IQuestManager>()->GetRewardedHearts());
    m_Collections.LoadFromState(state.m_ArtefactsCollections);
    // The boosters' unlock triggers keep their progress in the funds state, so the list is read
    // once that state is known.
    if (m_BoostersFromFile)
    {
        // Cleared so that a later Load doesn't read the file again; the saved booster states below
        // are applied to the list each time.
        m_BoostersFromFile = false;
        m_HogBoosters.LoadFile(&state.m_Boosters);
    }
    m_HogBoosters.LoadStates(state.m_Boosters, GameElement(m_GameConfig));
    // Save sets m_Saved, so the starting funds go to a player whose state has never been written,
    // and not again after that.
    if (!state.m_Saved.Get())
        AddStartingFunds(state);
}

void CFundsHolder::AddStartingFunds(CFundsState& state)
{
    const ob::core::CSettingsGroup* game = GameElement(m_GameConfig);
    if (game == nullptr)
    {
        DataMessage("CFundsHolder::Load()", "'%s' has no \"game\" element: no starting funds",
                    kGameConfigPath);
        return;
    }
    if (const ob::core::CSettingsGroup* initial = game->FindGroup(ob::ShortString("initial_resources")))
    {
        CFund fund;
        fund.Load(*initial);
        // Uses the list function and GiveArtefact rather than the public Add methods, so starting
        // funds fire no triggers, emit no change signal and store no save id.
        game::AddResources(m_Resources, fund.m_Resources);
        for (const CGameArtefact& artefact : fund.m_Artefacts)
            GiveArtefact(artefact);
    }
    else
        DataMessage("CFundsHolder::Load()", "'%s' has no \"initial_resources\" element", kGameConfigPath);
    // Added to the gems already in the state, not put in their place: 20 there and 100 configured
    // give 120.
    state.m_Gems.Set(
        Clamp32(int64_t(state.m_Gems.Get()) + game->GetAttributeInt(ob::ShortString("initial_gems"))));
}

void CFundsHolder::Save(CFundsState& state) const
{
    CheckThread();
    // From here on the state counts as an existing player's, which keeps Load from adding the
    // starting funds again. Gems aren't copied below, since they are changed in the state itself.
    state.m_Saved.Set(true);
    for (const CGameResource& resource : m_Resources)
        state.GetResourceState(resource.GetName()).m_Quantity.Set(resource.GetCount());
    // Regular and hint collections are stored in the same way: the member counts by name, plus the
    // count of the head item.
    for (const CollectionList* list : {&m_Collections.GetRegular(), &m_Collections.GetHints()})
        for (const CArtefactsCollection& collection : *list)
        {
            std::vector<ArtefactAmount> members;
            members.reserve(collection.GetMembers().size());
            for (const CGameArtefact& member : collection.GetMembers())
                members.push_back({member.GetName(), member.GetCount()});
            state.m_ArtefactsCollections.GetCollectionState(collection.GetName())
                .Store(members, collection.GetHeadItem().GetCount());
        }
    m_HogBoosters.SaveStates(state.m_Boosters);
}

void CFundsHolder::Announce()
{
    m_FundsChanged.Emit();
}

// ---- resources

const CGameResource& CFundsHolder::GetResource(const ob::ShortString& name) const
{
    // This reference points into a vector, so adding a new resource may invalidate it; callers
    // that keep a value across changes should copy it.
    if (const CGameResource* own = FindResource(m_Resources, name))
        return *own;
    // A resource the player lacks gets a cached entry with quantity 0 and its usual texts, so
    // callers can show it without a null check. The player's resource list is not changed by
    // asking.
    auto it = m_ZeroResources.find(name.View());
    if (it == m_ZeroResources.end())
        it = m_ZeroResources.emplace(std::string(name.View()), CGameResource(name, 0)).first;
    return it->second;
}

void CFundsHolder::AddResource(const CGameResource& resource)
{
    CheckThread();
    game::AddResource(m_Resources, resource);
    Service<ITriggerManager>()->OnGetResource(resource.GetName().View(), resource.GetCount());
    Announce();
}

void CFundsHolder::AddResources(const ResourceList& resources)
{
    CheckThread();
    const ResourceList added = resources; // the list may be the caller's view of ours
    game::AddResources(m_Resources, added);
    // Triggers fire after the whole list is merged, so a handler that looks at the funds sees the
    // complete reward. Each one gets the added amount, not the new total, and a single signal
    // follows.
    const std::shared_ptr<ITriggerManager> triggers = Service<ITriggerManager>();
    for (const CGameResource& resource : added)
        triggers->OnGetResource(resource.GetName().View(), resource.GetCount());
    Announce();
}

int32_t CFundsHolder::AddFire(int32_t amount)
{
    AddResource(CGameResource(kFire, amount));
    // Read back after triggers and listeners have run, so the answer is the player's total,
    // including whatever they changed, rather than the amount added.
    return GetResource(kFire).GetCount();
}

void CFundsHolder::AddHearts()
{
    AddResource(CGameResource(kHeart, kHeartsGift));
}

// ---- gems

int32_t CFundsHolder::GetGems() const
{
    if (m_FundsState == nullptr)
        return 0;
    return Clamp32(int64_t(m_FundsState->m_Gems.Get()) + m_FundsState->m_RealGems.Get());
}

void CFundsHolder::AddGems(int32_t amount)
{
    // Without a bound state no gems are added, but the signal and the save call still go out.
    CheckThread();
    if (m_FundsState != nullptr)
        m_FundsState->m_Gems.Set(Clamp32(int64_t(m_FundsState->m_Gems.Get()) + amount));
    Announce();
    Service<ISaveManager>()->StoreSessionSaveId();
}

void CFundsHolder::AddRealGems(int32_t amount)
{
    CheckThread();
    if (m_FundsState != nullptr)
        m_FundsState->m_RealGems.Set(Clamp32(int64_t(m_FundsState->m_RealGems.Get()) + amount));
    Announce();
    Service<ISaveManager>()->StoreSessionSaveId();
}

// Needs a bound state, which both callers check. Earned gems go first: with 5 earned and 10
// bought, taking 8 removes 5 and 3 and returns {5, 3}. A negative amount takes nothing.
std::pair<int32_t, int32_t> CFundsHolder::Take(int32_t amount)
{
    // A counter below 0 (a damaged save) gives nothing.
    const int32_t gems = m_FundsState->m_Gems.Get();
    const int32_t earned = std::clamp(amount, 0, std::max(gems, 0));
    m_FundsState->m_Gems.Set(gems - earned);
    const int32_t realGems = m_FundsState->m_RealGems.Get();
    const int32_t bought = std::clamp(amount - earned, 0, std::max(realGems, 0));
    m_FundsState->m_RealGems.Set(realGems - bought);
    return {earned, bought};
}

// Takes what is there rather than refusing: with 5 earned and 10 bought, an amount of 20 returns
// {5, 10}. Use PayGems where a price must be met in full. No save id is stored here.
std::pair<int32_t, int32_t> CFundsHolder::SpendGems(int32_t amount)
{
    CheckThread();
    std::pair<int32_t, int32_t> parts{0, 0};
    if (m_FundsState != nullptr)
        parts = Take(amount);
    Announce();
    return parts;
}

CGemPayment CFundsHolder::PayGems(int32_t price, const std::function<void()>& grant)
{
    CheckThread();
    // Nothing has changed when this refuses, and the grant isn't called. A price of 0 passes, so
    // the grant runs and the payment counts as paid with {0, 0}.
    if (m_FundsState == nullptr || price < 0 || GetGems() < price)
        return {};
    // The gems leave before the grant runs, so triggers and listeners woken by the grant already
    // see the reduced balance.
    const auto [earned, bought] = Take(price);
    if (grant)
        grant();
    // Stored after both the payment and the grant, so that the two belong to the same save.
    Service<ISaveManager>()->StoreSessionSaveId();
    Announce();
    return {true, earned, bought};
}

CGemPayment CFundsHolder::BuyResource(const CGameResource& resource, int32_t price)
{
    const CGameResource bought = resource; // the caller's may live in a list the grant changes
    return PayGems(price,
                   [&]
                   {
                       AddResource(bought);
                       // m_FundsState can't be null here, because PayGems runs the grant only
                       // after checking it. The purchased total is kept apart from the quantity,
                       // so spending the resource later doesn't lower it.
                       CResourceState& state = m_FundsState->GetResourceState(bought.GetName());
                       state.m_Purchased.Set(Clamp32(int64_t(state.m_Purchased.Get()) + bought.GetCount()));
                   });
}

// ---- artefacts

const CGameArtefact* CFundsHolder::FindArtefact(const ob::ShortString& name) const
{
    // Regular collections come before hints, and a head item before its members, so the first
    // match in that order wins for a repeated name. The pointer leads into the holder's
    // collections; null means the name is in none.
    for (const CollectionList* list : {&m_Collections.GetRegular(), &m_Collections.GetHints()})
        for (const CArtefactsCollection& collection : *list)
        {
            if (collection.GetHeadItem().GetName() == name)
                return &collection.GetHeadItem();
            for (const CGameArtefact& member : collection.GetMembers())
                if (member.GetName() == name)
                    return &member;
        }
    return nullptr;
}

ArtefactList CFundsHolder::GetArtefacts() const
{
    return m_Collections.GetArtefacts();
}

void CFundsHolder::GiveArtefact(const CGameArtefact& artefact)
{
    // The hint collections are tried only when no regular one took the artefact, so it is never
    // given twice.
    if (!AddArtefactToCollections(m_Collections.GetRegular(), artefact) &&
        !AddArtefactToCollections(m_Collections.GetHints(), artefact))
        DataMessage("CFundsHolder::GiveArtefact()",
                    "artefact '%s' x %d is in none of the player's collections: not given",
                    artefact.GetName().c_str(), static_cast<int>(artefact.GetCount()));
}

void CFundsHolder::AddArtefact(const CGameArtefact& artefact)
{
    CheckThread();
    // Copied first, because the artefact may be the player's own, whose count changes when it is
    // given; the trigger must report the amount added.
    const ob::ShortString name = artefact.GetName();
    const int32_t count = artefact.GetCount();
    GiveArtefact(artefact);
    Service<ITriggerManager>()->OnGetArtifact(name.View(), count);
    Announce();
    Service<ISaveManager>()->StoreSessionSaveId();
}

void CFundsHolder::AddArtefacts(const ArtefactList& artefacts)
{
    CheckThread();
    const ArtefactList added = artefacts;
    for (const CGameArtefact& artefact : added)
        GiveArtefact(artefact);
    // As with resources, triggers wait until everything is given. Unlike AddArtefact, this stores
    // no save id.
    const std::shared_ptr<ITriggerManager> triggers = Service<ITriggerManager>();
    for (const CGameArtefact& artefact : added)
        triggers->OnGetArtifact(artefact.GetName().View(), artefact.GetCount());
    Announce();
}

void CFundsHolder::RemoveArtefacts(const ArtefactList& artefacts)
{
    CheckThread();
    // Copied because the caller's list may share artefacts with the collections being changed.
    // Removal fires no triggers, just the change signal.
    const ArtefactList removed = artefacts;
    for (const CGameArtefact& artefact : removed)
        m_Collections.RemoveArtefact(artefact);
    Announce();
}

int32_t CFundsHolder::GetArtefactsPrice(const ob::ShortString& name, int32_t count) const
{
    const CArtefactsCollection* collection = nullptr;
    bool isCollection = false;
    for (const CollectionList* list : {&m_Collections.GetRegular(), &m_Collections.GetHints()})
        for (const CArtefactsCollection& c : *list)
            if (c.GetHeadItem().GetName() == name)
                isCollection = true;
    // A plain artefact costs count times its unit price, whatever the player already holds;
    // callers pass the missing count. An unknown name costs 0.
    if (!isCollection)
    {
        const CGameArtefact* own = FindArtefact(name);
        return own != nullptr ? Clamp32(int64_t(count) * own->GetPrice()) : 0;
    }
    collection = CArtefactCollections::FindByArtefact(m_Collections.GetRegular(), name);
    if (collection == nullptr)
        collection = CArtefactCollections::FindByArtefact(m_Collections.GetHints(), name);
    if (collection == nullptr)
        return 0;
    // A head item is priced by the members needed to make it count times. For count 3, with
    // members held 1, 3 and 0 at prices 2, 5 and 4, that is 2*2 + 0*5 + 3*4 = 16.
    int64_t price = 0;
    for (const CGameArtefact& member : collection->GetMembers())
        price += int64_t(std::max(count - member.GetCount(), 0)) * member.GetPrice();
    return Clamp32(price);
}

// ---- requirements

int32_t GetMissingArtefactCount(const CGameArtefact& required)
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    const CGameArtefact* own = holder != nullptr ? holder->FindArtefact(required.GetName()) : nullptr;
    // Needing 5 and holding 2 gives 3, and holding more than needed gives 0. An artefact found in
    // none of the player's collections also gives 0, so 0 alone doesn't prove that the requirement
    // is met.
    return own != nullptr ? std::max(required.GetCount() - own->GetCount(), 0) : 0;
}

int32_t GetMissingArtefactPrice(const CGameArtefact& required)
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    return holder != nullptr
               ? holder->GetArtefactsPrice(required.GetName(), GetMissingArtefactCount(required))
               : 0;
}

// ---- buying an artefact

namespace
{

// Sends the report of the first case that fits, in the order hint, upgrade, current chest,
// anything else. The order matters, since one collection may fit several cases. The extraReport
// flag has an effect for hint items only.
void ReportArtefactBought(const CFundsHolder& holder, const CGameArtefact& artefact, bool extraReport,
                          const CGemPayment& payment)
{
    const std::shared_ptr<IStatistics> statistics = Service<IStatistics>();
    const std::string_view name = artefact.GetName().View();
    const CArtefactCollections& collections = holder.GetCollections();
    const CArtefactsCollection* collection =
        CArtefactCollections::FindByArtefact(collections.GetRegular(), artefact.GetName());
    if (collection == nullptr)
        collection = CArtefactCollections::FindByArtefact(collections.GetHints(), artefact.GetName());
    const std::string storyQuest = Service<IQuestManager>()->GetCurrentStoryQuestId();

    if (artefact.IsHintCollectionItem())
    {
        if (extraReport)
            statistics->SendDecorGemsSpent(name, "artefacts", payment.earned, payment.bought);
        // Stays false when the collection has no hint item; otherwise any upgrade level above 0
        // counts.
        bool upgraded = false;
        if (collection != nullptr)
        {
            if (const auto hint = collections.GetHintItem(collection->GetName().View()))
                upgraded = hint->GetUpgradeLevel() > 0;
        }
        statistics->SendHintArtifactsGemsSpent(storyQuest, upgraded, name, payment.earned, payment.bought);
        return;
    }
    if (collection != nullptr && collection->IsUpgrade())
    {
        statistics->SendArtefactUpgradeGemsSpent(storyQuest, name, payment.earned, payment.bought);
        return;
    }
    // The chest case is matched by collection name, not by artefact, and sends two reports: one
    // for the item and one for the chests total.
    if (collection != nullptr)
        if (const auto chest = Service<IEconomyMap>()->GetCurrentChest();
            chest && chest->collections.count(std::string(collection->GetName().View())) != 0)
        {
            statistics->SendItemGemsSpent(name, payment.earned, payment.bought);
            statistics->SendGemsSpent("all", "chests", name, payment.earned, payment.bought);
            return;
        }
    statistics->SendArtifactsGemsSpent(storyQuest, name, payment.earned, payment.bought);
}

} // namespace

InfoWindowOpener BuyArtefact(const CGameArtefact& artefact, ob::gui::CWindow* parent, bool extraReport)
{
    CFundsHolder* holder = CFundsHolder::Instance();
    if (holder == nullptr)
        return {};
    // Copies: the grant changes the player's collections, where the caller's artefact may live.
    const ob::ShortString name = artefact.GetName();
    const ob::WString title = artefact.GetTitle();
    const std::string image(artefact.GetImage().View());
    // The price is that of one unit and exactly one is given, whatever count the artefact carries.
    // AddArtefact fires the triggers and PayGems settles the gems.
    const CGemPayment payment =
        holder->PayGems(artefact.GetPrice(), [&] { holder->AddArtefact(CGameArtefact(name, 1)); });
    if (!payment.paid)
        return {};
    ReportArtefactBought(*holder, artefact, extraReport, payment);

    // The localised text is content, never a format of the program's own: one placeholder, the title.
    const ob::WString format = LocalizedText(kBoughtMessage);
    const ob::WString message = ob::FormatPlaceholders(kBoughtMessageLimit, format.c_str(), title);
    ob::misc::CRefPtr<ob::gui::CWindow> owner(parent);
    // The window isn't opened here: the caller runs the returned function when it suits.
    // Everything it needs is captured by value, so it doesn't depend on the artefact still
    // existing. An empty function means nothing was bought.
    return [owner, image, message]() -> ob::misc::CRefPtr<ob::gui::CWindow>
    {
        return ob::misc::CRefPtr<ob::gui::CWindow>(
            Service<IEconomyWindows>()->ShowInfoWindow(owner.get(), kInfoWindowTitle, image, message));
    };
}

// ---- hints

std::shared_ptr<CHogHint> GetHogHint(std::string_view)
{
    // The name passed in is ignored and every caller shares one hint, created on first use. If
    // creation gives null, the next call tries again. Destroying the holder doesn't reset it.
    static std::shared_ptr<CHogHint> fenrik;
    if (!fenrik)
        fenrik = Service<IEconomyHints>()->CreateFenrikHint();
    return fenrik;
}

std::shared_ptr<IFundsStateWriter> MakeFundsStateWriter()
{
    return std::make_shared<CFundsStateWriter>();
}

bool PayGemsFor(int32_t price, const std::function<void()>& grant,
                const std::function<void(int32_t earned, int32_t bought)>& spent)
{
    CFundsHolder* holder = CFundsHolder::Instance();
    if (holder == nullptr)
        return false;
    const CGemPayment payment = holder->PayGems(price, grant);
    if (!payment.paid)
        return false;
    // Called after the payment has been saved and announced, with the split between earned and
    // bought gems; a refused payment never gets here.
    if (spent)
        spent(payment.earned, payment.bought);
    return true;
}

} // namespace game
