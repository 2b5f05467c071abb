#include "StyledJson/BusMessage.h"

#include <json/reader.h>

#include <memory>

bool ReadBusRequest(const std::string& bytes, BusRequest& request, std::string& error)
{
    request = {};
    const std::string text = bytes.substr(0, bytes.find('\0'));
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = 256;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors))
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
