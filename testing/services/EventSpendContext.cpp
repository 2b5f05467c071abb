/*
 * Reports that no event stage applies. The two output strings stay as the caller passed them, so
 * false means they hold no answer.
 */
#include "Game/Services/EventSpendContext.h"

namespace game
{
namespace
{

class CNoEventSpendContext final : public IEventSpendContext
{
public:
    bool GetEventStage(std::string&, std::string&) override { return false; }
};

} // namespace

std::shared_ptr<IEventSpendContext> IEventSpendContext::CreateDouble()
{
    return std::make_shared<CNoEventSpendContext>();
}

} // namespace game
