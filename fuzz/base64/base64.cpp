// Base64 and hex: decoded Base64 encodes to a text that decodes to the same bytes; hex is two
// digits per byte.

#include "fuzz/FuzzCheck.h"
#include "netlib/NetworkData.h"

using namespace netlib;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const NetworkData input(data, static_cast<unsigned>(size));
    const NetworkData decoded = Base64Decode(input);
    if (!decoded.IsEmpty())
    {
        const NetworkData encoded = Base64Encode(decoded);
        FUZZ_CHECK(encoded.GetSize() == (decoded.GetSize() + 2) / 3 * 4);
        FUZZ_CHECK(Base64Decode(encoded) == decoded);
    }
    if (!input.IsEmpty())
        FUZZ_CHECK(Base64Decode(Base64Encode(input)) == input);
    FUZZ_CHECK(ToHex(input).GetSize() == 2 * input.GetSize());
    FUZZ_CHECK(ToHexString(input).size() == 2 * input.GetSize());
    const NetworkData escaped = UrlEscape(input);
    FUZZ_CHECK(escaped.GetSize() >= input.GetSize());
    return 0;
}
