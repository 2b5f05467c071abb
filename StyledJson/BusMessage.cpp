/*
 * Cuts and parses one request into a BusRequest, stopping at the first check that fails, and adds
 * the two closing bytes to a reply.
 */
#include "StyledJson/BusMessage.h"

#include "BoundedJson/BoundedJson.h"

bool ReadBusRequest(const std::string& bytes, BusRequest& request, std::string& error)
{
    request = {};
    const std::string text = bytes.substr(0, bytes.find('\0'));
    Json::Value root;
    if (!bounded_json::ReadJson(text, root))
    {
        error = "not JSON";
        return false;
    }
    if (!root.isObject())
    {
        error = "not a JSON object";
        return false;
    }
    if (!root["class"].isString() || !root["method"].isString())
    {
        error = !root["class"].isString() ? "no \"class\"" : "no \"method\"";
        return false;
    }
    request.className = root["class"].asString();
    request.method = root["method"].asString();
    // A request without "params" passes with a null value here, because jsoncpp's operator[] adds
    // a missing member as null.
    request.params = root["params"];
    return true;
}

std::string FrameBusReply(const std::string& json)
{
    std::string reply = json;
    reply += '\n';
    reply += '\0';
    return reply;
}
