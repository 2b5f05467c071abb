// Saved-game texts: marshal::FromData answers an object or an array, whose styled text parses
// again; a root envelope that loads into a state saves a text that loads again and
// saves the same.

#include "Game/State/Classes/CQuestsListState.h"
#include "Game/State/Classes/CSalesManagerState.h"
#include "Game/State/Classes/CTriggersState.h"
#include "Game/State/Classes/CTutorialState.h"
#include "Game/State/Marshal.h"
#include "Game/State/RootText.h"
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
        Json::Value again;
        FUZZ_CHECK(Parse(again, Json::StyledWriter().write(value)));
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
