/*
 * Models a session that has not started and saves nothing. Proof purchase reads true even after
 * SetProofPurchase(false), because the setter discards its argument.
 */
#include "Game/Services/IGameSession.h"

namespace game
{

namespace
{

class CGameSessionDouble : public IGameSession
{
public:
    bool HasGameStarted() override { return false; }
    bool GetProofPurchase() override { return true; }
    void SetProofPurchase(bool) override {}
    void SaveLocalState() override {}
};

} // namespace

std::shared_ptr<IGameSession> IGameSession::CreateDouble()
{
    return std::make_shared<CGameSessionDouble>();
}

} // namespace game
