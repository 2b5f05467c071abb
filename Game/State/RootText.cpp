#include "Game/State/RootText.h"

#include "Game/State/CSavable.h"
#include "Game/State/Marshal.h"
#include "Game/State/StyledText.h"

namespace gamestate
{

std::string WriteRootText(const ISavable& root)
{
    // Written after "version", the root wins a clash of names, as a second assignment would.
    const CSavable<int> version(nullptr, "version", 1);
    const ISavable* const members[] = {&version, &root};
    StyledText out;
    out.Members(members);
    return out.Take();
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
