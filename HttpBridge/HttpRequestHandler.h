#pragma once
// The web server's request callback: a request for "/wcall/<Function>" is published on the bus as
// {"args", "opId", "operation"}, three times with one "opId"; every request is answered with the same
// response text ("response.txt", or a script that closes the browser window).

#include "F2PLogSource/F2PLogSource.h"
#include "HttpBridge/WebServer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

class HttpRequestHandler : public F2PLogSource
{
public:
    static constexpr const char* kDefaultResponse =
        "<script type=\"text/javascript\"> window.close(); </script>";
    static constexpr int kCopies = 3;

    // Sends one message on the bus; the bridge's is ZMQPublisher::Instance().PublishMessage.
    using Publish = std::function<bool(const char* data, size_t length)>;

    // The process's handler, created by the first call (concurrent first calls share it).
    static HttpRequestHandler& Instance();
    // The web server's callback: handles the request and sets its answer.
    static void OnRequest(WebRequest& request);

    // Reads the response text once from responsePath, in text mode (CR LF becomes LF).
    explicit HttpRequestHandler(const std::string& responsePath = "response.txt",
                                Publish publish = Publish());

    void HandleRequest(const WebRequest& request);
    void PublishOperation(const std::string& function, const WebRequest& request);

    const std::string& ResponseText() const { return m_Response; }

private:
    Publish m_Publish;
    std::mutex m_PublicationLock;
    int32_t m_OperationCounter = 1;
    std::string m_Response;
};

// The bus message of one operation, NUL not included.
std::string BuildOperationMessage(const std::string& operation, int32_t opId,
                                  const std::map<std::string, std::string>& args);
