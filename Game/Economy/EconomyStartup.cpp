/*
 * Implements the start-up steps of the game data by owning the description master and forwarding
 * the funds steps to the CFundsHolder singleton. The master is built first and published as the
 * current one; saved funds can be loaded only once both the holder and the game state exist.
 * Shutdown first withdraws the published pointer and then frees the master.
 */
#include "Game/Economy/EconomyStartup.h"

#include "Game/Data/CMasterParser.h"
#include "Game/Data/ResourcesChecksum.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/State/Root/CGameState.h"
#include "Game/State/Root/GameStateLinks.h"

namespace game
{

namespace
{

class CEconomyStartup : public IGameDataStartup
{
public:
    bool CheckResourcesChecksum(std::string& textHolder) override
    {
        // The qualification is needed: this method hides the free function of the same name, and
        // an unqualified call would find the method itself.
        return game::CheckResourcesChecksum(textHolder);
    }

    bool BuildStaticData() override
    {
        // A repeated call keeps the master already built and only runs the check and the
        // publishing again.
        if (!m_Master)
            m_Master = BuildStaticDataParsers();
        const bool loaded = CheckDescriptionsBindump(*m_Master);
        // The master becomes current whatever the check returned; a failed check reaches the
        // caller only as the false result.
        CMasterParser::SetCurrent(m_Master.get());
        return loaded;
    }

    void CreateFundsHolder() override
    {
        // An existing holder is kept, so a second call does not replace funds already loaded.
        if (CFundsHolder::Instance() == nullptr)
            CFundsHolder::Create();
    }

    void ApplySavedFunds() override
    {
        CFundsHolder* holder = CFundsHolder::Instance();
        CGameState* state = CGameState::Get();
        if (holder != nullptr && state != nullptr)
            holder->Load(state->m_FundsState);
    }

    void WriteFundsState(CFundsState& state) override
    {
        if (CFundsHolder::Instance() != nullptr)
            m_Writer->WriteState(state);
    }

    void DestroyFundsHolder() override { CFundsHolder::Destroy(); }

    void FreeDescriptions() override
    {
        // Clears the pointer only while it still names this object's master, so a master set by
        // other code stays current.
        if (CMasterParser::Current() == m_Master.get())
            CMasterParser::SetCurrent(nullptr);
    }

    void DestroyStaticData() override
    {
        // The current pointer is withdrawn before the master is deleted, otherwise Current() would
        // return a dangling pointer.
        FreeDescriptions();
        m_Master.reset();
    }

private:
    std::unique_ptr<CMasterParser> m_Master;
    std::shared_ptr<IFundsStateWriter> m_Writer = MakeFundsStateWriter();
};

} // namespace

std::shared_ptr<IGameDataStartup> MakeEconomyStartup()
{
    return std::make_shared<CEconomyStartup>();
}

} // namespace game
