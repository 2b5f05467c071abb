// The "messages" of a push-message fetch: any JSON reads without throwing; offered messages have ids
// above the skip mark, and the maximum is never below an offered id.

#include "BoundedJson/BoundedJson.h"
#include "Game/Online/CPushStreamClient.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // First byte: the skip mark, "" below 32, else the number above 32.
    const std::string skipMark = data[0] < 32 ? std::string() : std::to_string(data[0] - 32);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    Json::Value messages;
    if (!bounded_json::ReadJson(text, messages))
        return 0;
    const game::PushStreamBatch batch = game::ReadPushStreamBatch(messages, skipMark);
    FUZZ_CHECK(batch.any == (messages.isArray() && !messages.empty()));
    for (const game::PushStreamMessage& message : batch.offered)
    {
        FUZZ_CHECK(skipMark.empty() || game::ComparePushMessageIds(message.id, skipMark) > 0);
        FUZZ_CHECK(game::ComparePushMessageIds(message.id, batch.maximum) <= 0);
    }
    return 0;
}
