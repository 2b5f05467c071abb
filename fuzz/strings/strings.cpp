// Strings, as XML (first input byte even) or as a packaged chunk (odd): every text of an XML file
// packs into a chunk whose container finds it unchanged, and a chunk's texts lie inside it.

#include "engine/res/StringsContainer.h"
#include "fuzz/FuzzCheck.h"

#include <cstring>
#include <vector>

using namespace ob::res;

namespace
{

size_t TextLength(const ob::WChar* text)
{
    size_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool chunk = data[0] & 1;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    if (chunk)
    {
        StringsContainer container;
        ob::fs::FileBuffer lent{bytes.data(), static_cast<uint32_t>(bytes.size()), ob::fs::kFileBufferLent};
        if (BuildStringsContainer(lent, container) != 0)
            return 0;
        for (const auto& [number, offset] : container.m_Offsets)
        {
            const ob::WChar* text = container.Find(number);
            FUZZ_CHECK(text != nullptr);
            TextLength(text);
        }
        return 0;
    }
    StringsTable table;
    if (!ReadStringsXml(bytes.data(), bytes.size(), table) || table.empty())
        return 0;
    const std::vector<uint8_t> packed = PackStringsChunk(table, 2);
    auto* copy = new uint8_t[packed.size()];
    std::memcpy(copy, packed.data(), packed.size());
    StringsContainer container;
    FUZZ_CHECK(
        BuildStringsContainer({copy, static_cast<uint32_t>(packed.size()), ob::fs::kFileBufferHeapArray},
                              container) == 0);
    for (const auto& [number, text] : table)
    {
        const ob::WChar* found = container.Find(number);
        FUZZ_CHECK(found != nullptr);
        const ob::WString expected = text.substr(0, text.find(ob::WChar(0)));
        FUZZ_CHECK(ob::WString(found) == expected);
    }
    return 0;
}
