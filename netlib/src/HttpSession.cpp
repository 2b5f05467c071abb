#include "netlib/src/HttpSession.h"

#include "kesh/log/Log.h"
#include "netlib/src/CurlPool.h"

namespace netlib
{

HttpSession::HttpSession(std::string name, std::shared_ptr<CurlPool> pool, std::shared_ptr<std::atomic<bool>> gone)
    : m_Name(std::move(name)), m_Pool(std::move(pool)), m_Gone(std::move(gone))
{
}

HttpSession::~HttpSession()
{
    m_Pool->RemoveSession(this);
    if (m_Gone)
        *m_Gone = true;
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
