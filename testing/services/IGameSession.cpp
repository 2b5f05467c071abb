#include "Game/Services/IGameSession.h"

namespace game
{

namespace
{

class CInertGameSession : public IGameSession
{
public:
    bool HasGameStarted() override { return false; }
    bool GetProofPurchase() override { return true; }
    void SetProofPurchase(bool) override {}
    void SaveLocalState() override {}
};

} // namespace

std::shared_ptr<IGameSession> IGameSession::CreateInert()
{
    return std::make_shared<CInertGameSession>();
}

} // namespace game
