#pragma once
// qe::CBlockState: the saved flags of one script block, keyed by the block's guid.

#include "Game/State/CSavable.h"
#include "Game/State/CSavableGameState.h"

#include <cstdint>

namespace qe
{

class CBlockState : public gamestate::CSavableGameState
{
public:
    CBlockState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<int64_t> m_Id; // "id": the block's guid, low half in the low bits
    gamestate::CSavable<int> m_Flags;  // "flags"
};

} // namespace qe
