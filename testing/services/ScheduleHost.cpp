/*
 * Gives an empty properties folder and drops activation listeners, so a connected callback never
 * runs and a disconnect needs no earlier connect.
 */
#include "Game/Services/ScheduleHost.h"

namespace game
{

namespace
{
class CNoScheduleHost : public IScheduleHost
{
public:
    std::string GetPropertiesFolder() override { return {}; }
    void ConnectActivation(const void*, std::function<void(bool)>) override {}
    void DisconnectActivation(const void*) override {}
};
} // namespace

std::shared_ptr<IScheduleHost> IScheduleHost::CreateDouble()
{
    return std::make_shared<CNoScheduleHost>();
}

} // namespace game
