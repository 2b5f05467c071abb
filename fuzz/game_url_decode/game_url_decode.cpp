// The game's URL decoding (percent escapes of two hex digits): never longer than its input, and
// what the encoder wrote decodes to the same bytes.

#include "Game/State/TextHelpers.h"
#include "fuzz/FuzzCheck.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string decoded = game::UrlDecode(input);
    FUZZ_CHECK(decoded.size() <= input.size());
    if (input.find('%') == std::string::npos)
        FUZZ_CHECK(decoded == input);
    FUZZ_CHECK(game::UrlDecode(game::UrlEncode(input)) == input);
    FUZZ_CHECK(game::UrlDecode(game::UrlEncode(decoded)) == decoded);
    return 0;
}
