#include "Game/State/RootText.h"

#include "Game/State/Marshal.h"

#include <json/writer.h>

namespace gamestate
{

std::string WriteRootText(const ISavable& root)
{
    Json::Value envelope(Json::objectValue);
    envelope["version"] = Json::Value(Json::UInt(1));
    root.Save(envelope[std::string(root.GetName().View())]);
    return Json::StyledWriter().write(envelope);
}

bool ReadRootText(ISavable& root, const char* begin, const char* end)
{
    Json::Value envelope;
    if (!marshal::FromData(envelope, begin, end) || !envelope.isObject())
        return false;
    const std::string key(root.GetName().View());
    if (!envelope.isMember(key) || !envelope.isMember("version"))
        return false;
    const Json::Value& version = envelope["version"];
    // Exactly the number 1: 1, or a real that is 1.0; never a boolean or a text.
    if (!version.isNumeric() || version.asDouble() != 1.0)
        return false;
    return root.Load(envelope[key]);
}

} // namespace gamestate
