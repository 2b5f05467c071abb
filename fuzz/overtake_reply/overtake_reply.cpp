// An event score reply's "data" as the overtake notice reads it: any JSON reads without throwing; a
// notice has the friend's social id and name.

#include "BoundedJson/BoundedJson.h"
#include "Game/Social/Windows/COvertakeWindow.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Json::Value reply;
    if (!bounded_json::ReadJson(text, reply))
        return 0;
    const std::optional<game::OvertakeNotice> notice = game::ReadOvertakeNotice(reply);
    if (!notice)
        return 0;
    FUZZ_CHECK(reply.isObject() && reply["overtaken"].isObject());
    FUZZ_CHECK(!notice->friendFbid.empty() && !notice->friendName.empty());
    return 0;
}
