// Alpha mask bindumps: a bindump that reads has every run block of every entry inside it.

#include "engine/graphics/CAlphamasksFactory.h"
#include "fuzz/FuzzCheck.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    std::vector<ob::res::AlphamaskEntry> entries;
    if (!ob::res::ReadAlphamaskBindump(bytes.data(), bytes.size(), entries))
        return 0;
    volatile uint8_t sum = 0;
    for (const ob::res::AlphamaskEntry& e : entries)
    {
        FUZZ_CHECK(e.m_Name.Length() < sizeof(ob::ShortString));
        if (e.m_Uniform == 1)
            continue;
        FUZZ_CHECK(uint64_t(e.m_Offset) + e.m_Size <= size && e.m_Size % 2 == 0);
        for (uint32_t i = 0; i < e.m_Size; ++i)
            sum = sum + bytes[e.m_Offset + i];
    }
    return 0;
}
