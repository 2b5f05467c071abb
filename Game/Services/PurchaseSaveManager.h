#pragma once
// What the purchase handler needs of the save manager: the session's save id stored into the game
// state, which saves it. Inert: nothing saved.

#include <memory>

namespace game
{

class IPurchaseSaveManager
{
public:
    virtual ~IPurchaseSaveManager() = default;
    static std::shared_ptr<IPurchaseSaveManager> CreateInert();

    virtual void StoreSessionSaveId() = 0;
};

} // namespace game
