// The game servers' replies: the unwrap hands out only the "Response" object of a reply with HTTP
// status 200 whose "status" is the integer 0, and never throws on any body.

#include "Game/Online/CHttpRequest.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // First byte: which status the reply came with.
    const int32_t status = data[0] < 128 ? 200 : (data[0] < 192 ? 0 : 500);
    const size_t length = size - 1;
    const std::unique_ptr<char[]> body(new char[length > 0 ? length : 1]);
    std::copy(data + 1, data + size, body.get());

    game::CHttpResponse response;
    response.Assign(status, body.get(), static_cast<uint32_t>(length));
    FUZZ_CHECK(response.GetPayloadLength() == length);
    const Json::Value unwrapped = response.GetResponseJson();
    if (unwrapped.isNull())
        return 0;
    FUZZ_CHECK(status == 200);
    FUZZ_CHECK(unwrapped.isObject());
    const Json::Value& code = unwrapped["status"];
    FUZZ_CHECK((code.type() == Json::intValue || code.type() == Json::uintValue) && code.asLargestInt() == 0);
    // The same bytes unwrap the same way through the free form.
    FUZZ_CHECK(game::UnwrapResponseJson(status, std::string_view(body.get(), length)) == unwrapped);
    return 0;
}
