// The game's description image ("properties/descriptions.bindump") read in place: every walk and
// lookup the game makes; every element reached lies inside the image, and the search by its name
// answers null or an element of that name.

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DescriptionsFuzz.h"
#include "fuzz/FuzzCheck.h"

#include <algorithm>
#include <vector>

using namespace game;

namespace
{

void CheckInside(const CCollectionHandle& collection, int depth)
{
    const DescriptionImage& image = *collection.Image();
    const uint32_t count = std::min(collection.GetSize(), 32u);
    CCollectionElementIter iter(collection);
    for (uint32_t i = 0; i < count && iter.Advance(i); ++i)
    {
        const DescrRecord& record = iter.Current();
        const std::span<const uint8_t> bytes = record.Bytes();
        FUZZ_CHECK(record.Offset() <= image.Size());
        if (!bytes.empty())
        {
            FUZZ_CHECK(bytes.data() >= image.Data());
            FUZZ_CHECK(bytes.data() + bytes.size() <= image.Data() + image.Size());
        }
        const ob::ShortString name = record.Name();
        const DescrRecord found = collection.FindElement(name);
        FUZZ_CHECK(found.IsNull() || found.Name() == name);
        if (depth < 2)
            for (uint32_t j = 0; j < Kind(record.Kind()).m_NestedCount; ++j)
                CheckInside(record.Nested(j), depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ExerciseDescriptionImage(data, size);

    CMasterParser master;
    if (!master.SetImage(DescriptionImage::FromBytes(std::vector<uint8_t>(data, data + size))) ||
        !master.GetRootHandle())
        return 0;
    for (uint32_t r = 0; r < kRootCount; ++r)
        if (const CCollectionHandle root = master.GetRootHandle()->RootCollection(r))
            CheckInside(root, 0);
    return 0;
}
