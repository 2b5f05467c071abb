/*
 * Models a game with no running event. Responses are dropped unread, so ApplyPending has nothing
 * to apply and answers false even right after OnResponse.
 */
#include "Game/Services/EventsRunningEvent.h"

namespace game
{

namespace
{
class CNoRunningEvent : public IEventRunningReplies
{
public:
    bool HasRunningEvent() override { return false; }
    void OnResponse(const Json::Value&) override {}
    bool ApplyPending() override { return false; }
};
} // namespace

std::shared_ptr<IEventRunningReplies> IEventRunningReplies::CreateDouble()
{
    return std::make_shared<CNoRunningEvent>();
}

} // namespace game
