#pragma once
// What the event client needs of the running event: every successful event-server reply is offered
// to it first (it keeps the reply's resources, score and artefacts as pending values), and when the
// client cancels its requests the pending values are applied. The inert default has no running
// event: nothing is offered and nothing applied.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace Json
{
class Value;
}

namespace game
{

class IEventRunningReplies
{
public:
    virtual ~IEventRunningReplies() = default;
    static std::shared_ptr<IEventRunningReplies> CreateDouble();
    inline static const CServiceDeclaration<IEventRunningReplies> kServiceDeclaration{};

    // False while no event runs; the two operations below are then not called.
    virtual bool HasRunningEvent() = 0;
    // The "Response" object of a successful reply.
    virtual void OnResponse(const Json::Value& response) = 0;
    // True when pending values were applied.
    virtual bool ApplyPending() = 0;
};

} // namespace game
