/*
 * Holds the session save id in memory: each double starts with an empty id, returns the last one
 * set and loses it when destroyed; Save() writes nothing.
 */
#include "Game/Services/SaveLocalState.h"

namespace game
{
namespace
{

class CMemoryLocalState final : public ISaveLocalState
{
public:
    std::string GetSessionSaveId() const override { return m_Id; }
    void SetSessionSaveId(const std::string& id) override { m_Id = id; }
    void Save() override {}

private:
    std::string m_Id;
};

} // namespace

std::shared_ptr<ISaveLocalState> ISaveLocalState::CreateDouble()
{
    return std::make_shared<CMemoryLocalState>();
}

} // namespace game
