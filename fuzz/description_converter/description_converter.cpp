// The description converter on one XML document: the image it builds is taken by a master and
// read through every walk, and converting the same document again builds the same bytes.

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DescriptionsFuzz.h"
#include "engine/core/CSettingsGroup.h"
#include "fuzz/FuzzCheck.h"

#include <vector>

using namespace game;

namespace
{

std::vector<uint8_t> Convert(const uint8_t* data, size_t size)
{
    ob::core::CSettingsGroup document;
    FUZZ_CHECK(document.ReadXml(reinterpret_cast<const char*>(data), size));
    CMasterParser master;
    try
    {
        for (const ob::core::SettingsGroupPtr& element : document.GetChildren())
            master.ParseTag(*element);
    }
    catch (const StaticDataError&)
    {
        FUZZ_CHECK(!"a document converted once throws the next time");
    }
    return master.BuildImageBytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const size_t imageSize = ExerciseDescriptionConverter(data, size);
    if (imageSize == 0)
        return 0;
    const std::vector<uint8_t> image = Convert(data, size);
    FUZZ_CHECK(image.size() == imageSize);
    FUZZ_CHECK(Convert(data, size) == image);

    CMasterParser master;
    FUZZ_CHECK(master.SetImage(DescriptionImage::FromBytes(image)));
    FUZZ_CHECK(master.GetRootHandle() != nullptr);
    for (uint32_t r = 0; r < kRootCount; ++r)
        FUZZ_CHECK(master.GetRootHandle()->RootCollection(r));
    return 0;
}
