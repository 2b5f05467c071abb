#pragma once
// A named HTTP session: its requests run one after another on its transfer pool.

#include "netlib/HttpOperation.h"

#include <memory>
#include <string>

namespace netlib
{

class IHttpSession
{
public:
    virtual ~IHttpSession() = default;
    virtual const std::string& GetName() const = 0;
    // Queues the request (its query appended to the url) and returns its operation in state 0.
    // The callback runs on the pool's worker at every state change but the cancel.
    virtual std::shared_ptr<IHttpOperation> SendRequest(HttpRequest request, HttpStateCallback callback) = 0;
};

} // namespace netlib
