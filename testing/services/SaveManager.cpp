#include "Game/Services/SaveManager.h"

namespace game
{
namespace
{

class CInertSaveManager final : public ISaveManager
{
public:
    void StoreSessionSaveId() override {}
};

} // namespace

std::shared_ptr<ISaveManager> ISaveManager::CreateInert()
{
    return std::make_shared<CInertSaveManager>();
}

} // namespace game
