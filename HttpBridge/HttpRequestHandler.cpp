#include "HttpBridge/HttpRequestHandler.h"

#include "F2PLogSource/F2PLogManager.h"
#include "HttpBridge/ZMQPublisher.h"
#include "StyledJson/StyledJsonWriter.h"
#include "os/file.h"

#include <json/value.h>

namespace
{

const char kBadPath[] = "Path should be. OperationClass/Function?arg1=v1&&...";

std::string ReadTextMode(const std::string& path, bool& found)
{
    std::string raw;
    found = os::ReadWholeFile(path, raw);
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n'))
            text += raw[i];
    return text;
}

} // namespace

HttpRequestHandler& HttpRequestHandler::Instance()
{
    static HttpRequestHandler handler;
    return handler;
}

void HttpRequestHandler::OnRequest(WebRequest& request)
{
    HttpRequestHandler& handler = Instance();
    handler.HandleRequest(request);
    request.m_Answer = handler.m_Response;
}

HttpRequestHandler::HttpRequestHandler(const std::string& responsePath, Publish publish)
    : m_Publish(std::move(publish))
{
    F2PLogSource::AddLogger(F2PLogManager::Instance(), *this);
    if (!m_Publish)
        m_Publish = [](const char* data, size_t length)
        { return ZMQPublisher::Instance().PublishMessage(data, length); };
    bool found = false;
    m_Response = ReadTextMode(responsePath, found);
    if (!found)
        m_Response = kDefaultResponse;
}

void HttpRequestHandler::HandleRequest(const WebRequest& request)
{
    const char* const kFunction = "HttpRequestHandler::HandleRequest";
    F2P_LOG(*this, kF2PLogInfo, 1, kFunction, "Recive request " + request.m_Path);
    if (request.m_Path.size() < 4)
    {
        F2P_LOG(*this, kF2PLogErr, 0, kFunction, "Request len should be at least 4 symbols");
        return;
    }
    const std::string rest = request.m_Path.substr(1);
    const size_t slash = rest.find('/');
    if (slash == std::string::npos)
    {
        F2P_LOG(*this, kF2PLogErr, 0, kFunction, kBadPath);
        return;
    }
    const std::string operationClass = rest.substr(0, slash);
    const std::string function = rest.substr(slash + 1);
    if (function.find('/') != std::string::npos)
    {
        F2P_LOG(*this, kF2PLogErr, 0, kFunction, kBadPath);
        return;
    }
    if (operationClass == "wcall")
        PublishOperation(function, request);
    else
        F2P_LOG(*this, kF2PLogErr, 0, kFunction, "Unknown operation class: " + operationClass);
}

void HttpRequestHandler::PublishOperation(const std::string& function, const WebRequest& request)
{
    // One lock for the whole operation: each gets its own "opId", copies of two operations never
    // interleave, and the PUB socket is never used by two threads at once.
    std::lock_guard<std::mutex> lock(m_PublicationLock);
    const std::string text = BuildOperationMessage(function, m_OperationCounter++, request.m_Params);
    for (int copy = 0; copy < kCopies; ++copy)
        m_Publish(text.c_str(), text.size() + 1);
}

std::string BuildOperationMessage(const std::string& operation, int32_t opId,
                                  const std::map<std::string, std::string>& args)
{
    Json::Value message(Json::objectValue);
    message["operation"] = operation;
    message["opId"] = opId;
    if (args.empty())
        message["args"] = Json::Value(Json::nullValue);
    else
    {
        Json::Value& members = message["args"];
        for (const auto& [key, value] : args)
            members[key] = value;
    }
    return WriteStyledJson(message);
}
