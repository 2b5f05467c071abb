#include "netlib/src/HttpSession.h"

#include "kesh/log/Log.h"
#include "netlib/src/CurlPool.h"

namespace netlib
{

HttpSession::HttpSession(std::string name, std::shared_ptr<CurlPool> pool)
    : m_Name(std::move(name)), m_Pool(std::move(pool))
{
}

HttpSession::~HttpSession()
{
    m_Pool->RemoveSession(this);
}

std::shared_ptr<IHttpOperation> HttpSession::SendRequest(HttpRequest request, HttpStateCallback callback)
{
    KESH_CHECK(!request.url.empty(), "Request url is empty");
    if (request.query.GetSize() > 0)
        request.url += "?" + ToString(request.query);
    auto op = std::make_shared<HttpOperation>(std::move(request), std::move(callback),
                                              std::weak_ptr<IHttpOperationCancelHandler>(m_Pool));
    m_Pool->AddOperation(weak_from_this(), op);
    return op;
}

} // namespace netlib
