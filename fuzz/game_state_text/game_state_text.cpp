// Saved-game texts: marshal::FromData answers an object or an array, whose styled text parses
// again and is what the direct writer gives; a root envelope that loads into a state saves a text
// (the library's styled text of the saved value) that loads again and saves the same.

#include "Game/State/Classes/CQuestsListState.h"
#include "Game/State/Classes/CSalesManagerState.h"
#include "Game/State/Classes/CTriggersState.h"
#include "Game/State/Classes/CTutorialState.h"
#include "Game/State/Marshal.h"
#include "Game/State/RootText.h"
#include "Game/State/StyledText.h"
#include "fuzz/FuzzCheck.h"
#include "qe/CLevelState.h"

#include <json/writer.h>

#include <string>
#include <vector>

namespace
{

bool Parse(Json::Value& value, const std::string& text)
{
    return marshal::FromData(value, text.data(), text.data() + text.size());
}

template <class Root> void CheckRoot(const char* begin, const char* end)
{
    Root root(nullptr, "game_state");
    if (!gamestate::ReadRootText(root, begin, end))
        return;
    const std::string saved = gamestate::WriteRootText(root);
    Json::Value envelope(Json::objectValue);
    envelope["version"] = Json::Value(Json::UInt(1));
    root.Save(envelope["game_state"]);
    FUZZ_CHECK(saved == Json::StyledWriter().write(envelope));
    Root again(nullptr, "game_state");
    FUZZ_CHECK(gamestate::ReadRootText(again, saved.data(), saved.data() + saved.size()));
    FUZZ_CHECK(gamestate::WriteRootText(again) == saved);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Exactly the input's size, so a read past the end is a read past the buffer.
    const std::vector<char> input(data, data + size);
    const char* begin = input.data();
    const char* end = begin + input.size();

    Json::Value value(7);
    if (marshal::FromData(value, begin, end))
    {
        FUZZ_CHECK(value.isObject() || value.isArray());
        // Written again, it loads. (Not always to the same value: the styled writer cuts member
        // names at a NUL, and only the savables' own names are written as members.)
        const std::string styled = Json::StyledWriter().write(value);
        Json::Value again;
        FUZZ_CHECK(Parse(again, styled));
        gamestate::StyledText direct;
        direct.Value(value);
        FUZZ_CHECK(direct.Take() == styled);
    }
    else
        FUZZ_CHECK(value == Json::Value(7));

    CheckRoot<game::CTriggersState>(begin, end);
    CheckRoot<game::CQuestsListState>(begin, end);
    CheckRoot<game::CSalesManagerState>(begin, end);
    CheckRoot<game::CTutorialState>(begin, end);
    CheckRoot<qe::CLevelState>(begin, end);
    return 0;
}
