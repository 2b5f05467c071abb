// Quest level bindumps: a block that validates has every scene and object record, section and label
// inside it, so the level can be built on it in place.

#include "fuzz/FuzzCheck.h"
#include "qe/LevelData.h"

#include <memory>

namespace
{

using namespace qe;

// Walks the objects of one list (a scene's or a group's); returns the offset past the last.
void WalkObjects(ObjectRecord object, uint32_t count, size_t end, size_t size, int depth)
{
    FUZZ_CHECK(depth <= level_layout::kMaxGroupDepth + 1);
    for (uint32_t i = 0; i < count; ++i)
    {
        FUZZ_CHECK(object.Offset() + level_layout::kObjectHeader <= end);
        (void)object.Name();
        (void)object.CustomType();
        for (uint32_t p = 0; p < object.PropertyCount(); ++p)
            (void)object.PropertyValue(p);
        (void)object.Label();
        FUZZ_CHECK(object.SectionOffset() <= end);
        switch (object.Kind())
        {
        case kRecordGroup:
            WalkObjects(object.FirstChild(), object.GroupChildCount(), end, size, depth + 1);
            break;
        case kRecordArea:
            for (uint32_t p = 0; p < object.Area().PointCount(); ++p)
                (void)object.Area().Point(p);
            break;
        case kRecordImage:
            (void)object.Image().ImageId();
            break;
        case kRecordClip:
            (void)object.Clip().ClipId();
            break;
        case kRecordVideo:
            (void)object.Video().VideoId();
            break;
        default:
            FUZZ_CHECK(false);
        }
        object = object.Next();
        FUZZ_CHECK(!object.IsNull() && object.Offset() <= end);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's size, so that a read past the end is seen.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size > 0 ? size : 1]);
    if (size > 0)
        std::memcpy(bytes.get(), data, size);
    if (!ValidateLevelBlock(bytes.get(), size))
        return 0;
    const LevelRecord level = LevelRecord::OfBlock(bytes.get());
    (void)level.Name();
    SceneRecord scene = level.FirstScene();
    for (uint32_t s = 0; s < level.SceneCount(); ++s)
    {
        const size_t end = scene.Offset() + scene.TotalSize();
        FUZZ_CHECK(end <= size);
        (void)scene.Name();
        WalkObjects(scene.FirstObject(), scene.ObjectCount(), end, size, 0);
        scene = scene.Next();
    }
    return 0;
}
