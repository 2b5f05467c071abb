// JSON replies: an object that parses writes to a text that parses to an equal object.

#include "fuzz/FuzzCheck.h"
#include "netlib/converters/JsonObject.h"

using namespace netlib;

namespace
{

// Well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsUtf8(const std::string& s)
{
    size_t i = 0;
    while (i < s.size())
    {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 9;
        if (n == 9)
            return false;
        uint32_t cp = n == 0 ? c : c & (0x3F >> n);
        for (size_t k = 1; k <= n; ++k)
        {
            if (i + k >= s.size())
                return false;
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d >> 6) != 2)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // jsoncpp reads strings as bytes but writes invalid UTF-8 differently: the round trip is
    // checked for valid text only.
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!IsUtf8(text))
        return 0;
    const converters::JsonObject object(NetworkData(data, static_cast<unsigned>(size)));
    if (!object.ParseSucceeded() || !object.GetJsonValue().isObject())
        return 0;
    for (const std::string& name : object.GetMemberNames())
        FUZZ_CHECK(object.HasValue(name));
    const converters::JsonObject again(converters::ToNetworkData(object));
    FUZZ_CHECK(again.ParseSucceeded());
    FUZZ_CHECK(again == object);
    return 0;
}
