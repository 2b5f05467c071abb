/*
 * Fills a registry with two callbacks and hands it to the pack manager, so that pack buffers reach
 * the resource manager without the file layer calling it directly.
 */
#include "engine/res/GamePackConnection.h"

#include "engine/fs/GamePackManager.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/ResultCodes.h"

namespace ob::res
{

void ConnectGamePacks()
{
    ob::fs::PackageRegistry registry;
    registry.registerBuffer = [](const ob::fs::FileBuffer& buffer, ob::ShortString& name) -> uint32_t
    {
        // Looked up on each call and not captured, so no stale pointer is kept; without a manager
        // the callback answers kResWrongState.
        CResourceManager* manager = CResourceManager::Instance();
        return manager ? manager->RegisterPackageBuffer(buffer, name) : kResWrongState;
    };
    registry.unregister = [](const ob::ShortString& name, bool force) -> uint32_t
    {
        CResourceManager* manager = CResourceManager::Instance();
        return manager ? manager->UnregisterPackage(name, force) : kResWrongState;
    };
    ob::fs::GamePackManager::SetPackageRegistry(std::move(registry));
}

} // namespace ob::res
