/*
 * Writes a record's key by position, not by name: the key has to be the first entry of Members().
 */
#include "Game/State/StateKey.h"

namespace game
{

bool SetStateKey(gamestate::CSavableGameState& record, const ob::ShortString& key)
{
    if (record.Members().empty())
        return false;
    auto* first = dynamic_cast<gamestate::CSavable<ob::ShortString>*>(record.Members().front());
    if (!first)
        return false;
    first->Set(key);
    return true;
}

} // namespace game
