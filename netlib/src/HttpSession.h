#pragma once

#include "netlib/IHttpSession.h"

#include <atomic>
#include <memory>
#include <string>

namespace netlib
{

class CurlPool;

class HttpSession : public IHttpSession, public std::enable_shared_from_this<HttpSession>
{
public:
    // `gone` (when given) is set when the session goes.
    HttpSession(std::string name, std::shared_ptr<CurlPool> pool,
                std::shared_ptr<std::atomic<bool>> gone = nullptr);
    // Cancels the running transfer; the waiting ones end cancelled at the pool's next pass.
    ~HttpSession() override;

    const std::string& GetName() const override { return m_Name; }
    std::shared_ptr<IHttpOperation> SendRequest(HttpRequest request, HttpStateCallback callback) override;

private:
    std::string m_Name;
    // Shared with the manager, which stops the pool when it goes; a stopped pool fails new requests.
    std::shared_ptr<CurlPool> m_Pool;
    std::shared_ptr<std::atomic<bool>> m_Gone;
};

} // namespace netlib
