// The stand-in server's request readers: a query's pairs and a percent-decoded value read as a
// byte loop reads them ("+" a space, a "%" without two hex digits refused), and a gzip body that
// unpacks packs and unpacks again to the same bytes.

#include "fuzz/FuzzCheck.h"
#include "kesh/common/GZipUtils.h"
#include "outside/server/Common.h"

#include <optional>
#include <string>

namespace
{

int Digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::string> Reference(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '+')
            out += ' ';
        else if (text[i] != '%')
            out += text[i];
        else if (i + 2 < text.size() && Digit(text[i + 1]) >= 0 && Digit(text[i + 2]) >= 0)
        {
            out += static_cast<char>(Digit(text[i + 1]) * 16 + Digit(text[i + 2]));
            i += 2;
        }
        else
            return std::nullopt;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    FUZZ_CHECK(outside::PercentDecode(input) == Reference(input));

    if (const auto pairs = outside::ParseQuery(input))
    {
        size_t separators = 0;
        for (const char c : input)
            separators += c == '&' ? 1 : 0;
        FUZZ_CHECK(pairs->size() <= separators + 1);
        for (const auto& [key, value] : *pairs)
            FUZZ_CHECK(key.size() + value.size() <= input.size());
    }

    constexpr size_t kLimit = 1u << 20;
    if (const auto plain = outside::Gunzip(input, kLimit))
    {
        FUZZ_CHECK(plain->size() <= kLimit);
        const kesh::common::gzip::Result packed =
            kesh::common::gzip::Compress(plain->data(), static_cast<unsigned>(plain->size()), 6);
        FUZZ_CHECK(packed.success);
        const auto again = outside::Gunzip(std::string(packed.data.get(), packed.size), kLimit);
        FUZZ_CHECK(again && *again == *plain);
    }
    return 0;
}
