// Where the game credits gifts: the funds holder, its map boosters, the decor store of the map window
// that exists now, and the statistics client.

#include "Game/Decor/CDecorStore.h"
#include "Game/Decor/DecorMapDecorations.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/CHogBoostersList.h"
#include "Game/Map/CMapBoosters.h"
#include "Game/Online/CStatistics.h"
#include "Game/Social/CGifts.h"
#include "Game/State/Classes/CMapState.h"

#include <limits>

namespace game
{

namespace
{

// Null stands for every kind of miss: no funds holder, a booster object that is not a
// CMapBoosterManager, or an unknown name.
std::shared_ptr<CMapBooster> FindMapBooster(const std::string& name)
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    if (holder == nullptr)
        return nullptr;
    const auto manager = std::dynamic_pointer_cast<CMapBoosterManager>(holder->GetMapBoosters());
    return manager ? manager->Find(name) : nullptr;
}

// Keeps no state: each call looks up the funds holder or decor store anew, so the object may be
// made before they exist. A credit that finds no target is dropped without a report.
class CGameGiftCredits final : public IGiftCredits
{
public:
    bool IsHogBooster(const std::string& name) override
    {
        CFundsHolder* holder = CFundsHolder::Instance();
        return holder != nullptr && holder->GetHogBoosters().Find(ob::ShortString(name.c_str())) != nullptr;
    }
    bool IsMapBooster(const std::string& name) override { return FindMapBooster(name) != nullptr; }
    bool IsDecor(const std::string& name) override
    {
        // The answer depends on the moment: without a current decor store no name counts as decor,
        // even one that is found once a map window is open.
        const CDecorStore* store = CurrentDecorStore();
        return store != nullptr && store->FindDecor(name) != nullptr;
    }
    void AddResource(const std::string& name, int32_t count) override
    {
        if (CFundsHolder* holder = CFundsHolder::Instance())
            holder->AddResource(CGameResource(ob::ShortString(name.c_str()), count));
    }
    void AddArtefact(const std::string& name, int32_t count) override
    {
        if (CFundsHolder* holder = CFundsHolder::Instance())
            holder->AddArtefact(CGameArtefact(ob::ShortString(name.c_str()), count));
    }
    void AddGems(int32_t count) override
    {
        if (CFundsHolder* holder = CFundsHolder::Instance())
            holder->AddGems(count);
    }
    void AddMapBooster(const std::string& name, int32_t count) override
    {
        if (const std::shared_ptr<CMapBooster> booster = FindMapBooster(name))
        {
            // Added in 64 bits and then capped: 2147483640 plus 10 would overflow 32 bits, and is
            // stored as 2147483647.
            const int64_t sum = static_cast<int64_t>(booster->GetQuantity()) + count;
            booster->SetQuantity(
                static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max())));
        }
    }
    void AddDecor(const std::string& name) override
    {
        CDecorStore* store = CurrentDecorStore();
        CDecorItem* decor = store != nullptr ? store->FindDecor(name) : nullptr;
        if (decor == nullptr)
            return;
        // The flag is set before the refresh so that the panel redraws from the new state. Without
        // a panel the decor is still acquired, and crediting it again leaves the flag as it is.
        decor->GetState().m_Acquired.Set(true);
        if (IDecorPanel* panel = store->GetPanel())
            panel->Refresh();
    }
    void SendOfferGot(int32_t count) override { CStatistics::SendOfferGot(count); }
};

} // namespace

std::shared_ptr<IGiftCredits> IGiftCredits::CreateGameCredits()
{
    return std::make_shared<CGameGiftCredits>();
}

} // namespace game
