/*
 * Does nothing on StoreSessionSaveId, so the id held by ISaveLocalState stays as it was.
 */
#include "Game/Services/SaveManager.h"

namespace game
{
namespace
{

class CSaveManagerDouble final : public ISaveManager
{
public:
    void StoreSessionSaveId() override {}
};

} // namespace

std::shared_ptr<ISaveManager> ISaveManager::CreateDouble()
{
    return std::make_shared<CSaveManagerDouble>();
}

} // namespace game
