// Packages: a package that parses has every description record and data block of every profile
// inside it, and every profile it names can be selected.

#include "engine/res/PackageFormat.h"
#include "fuzz/FuzzCheck.h"

#include <string>
#include <vector>

using namespace ob::res::pkg;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    PackageView view;
    if (view.Parse(bytes.data(), bytes.size()) != ParseStatus::Ok)
        return 0;
    volatile uint8_t sum = 0;
    for (size_t p = 0; p < view.ProfileCount(); ++p)
    {
        FUZZ_CHECK(view.SelectProfile(view.ProfileName(p)) < view.ProfileCount());
        for (size_t a = 0; a < view.AssetCount(); ++a)
        {
            const uint64_t at = view.DescriptionOffset(p, a);
            const size_t available = view.DescriptionAvailable(p, a);
            FUZZ_CHECK(at + available <= size);
            BlockRef blocks[2];
            const size_t count = view.Blocks(p, a, blocks);
            FUZZ_CHECK(count <= 2);
            for (size_t b = 0; b < count; ++b)
            {
                FUZZ_CHECK(blocks[b].offset + blocks[b].size <= size);
                for (uint32_t i = 0; i < blocks[b].size; ++i)
                    sum = sum + bytes[blocks[b].offset + i];
            }
        }
    }
    for (size_t i = 0; i < view.AliasCount(); ++i)
    {
        FUZZ_CHECK(view.SelectProfile(view.AliasName(i)) < view.ProfileCount());
        (void)view.AliasTarget(i);
    }
    return 0;
}
