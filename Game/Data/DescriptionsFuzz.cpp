/*
 * Reads a description image through walks and look-ups and folds what it finds into a number. Raw
 * bytes, or XML first converted to an image, are loaded into a master parser, and
 * ExerciseDescriptions then does the reading; it can also be called directly on a master that
 * already holds an image. It walks the root collections down through their nested ones, then tries
 * a few fixed names on the look-ups.
 */
#include "Game/Data/DescriptionsFuzz.h"

#include "Game/Data/CMasterParser.h"
#include "engine/core/CSettingsGroup.h"

#include <algorithm>
#include <vector>

namespace game
{
namespace
{

// Bounds the quadratic restart-from-first walks on huge counts.
constexpr uint32_t kMaxElementsWalked = 64;

// Counts the records reached, nested ones included. Depth starts at 0 and nested collections are
// entered while it is below 4, so records at depths 0 to 4 are visited; the limit also ends the
// recursion if nested data should lead back to itself.
size_t Walk(const CCollectionHandle& collection, int depth)
{
    size_t reached = 0;
    const uint32_t count = std::min(collection.GetSize(), kMaxElementsWalked);
    CCollectionElementIter iter(collection);
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!iter.Advance(i))
            break;
        const DescrRecord& record = iter.Current();
        ++reached;
        (void)record.Name();
        (void)record.Bytes();
        (void)collection.FindElement(record.Name());
        if (depth < 4)
            for (uint32_t j = 0; j < Kind(record.Kind()).m_NestedCount; ++j)
                reached += Walk(record.Nested(j), depth + 1);
    }
    return reached;
}

} // namespace

size_t ExerciseDescriptionImage(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's size, so a read past the end is a read past the buffer.
    CMasterParser master;
    master.SetImage(DescriptionImage::FromBytes(std::vector<uint8_t>(data, data + size)));
    return ExerciseDescriptions(master);
}

size_t ExerciseDescriptionConverter(const uint8_t* data, size_t size)
{
    ob::core::CSettingsGroup document;
    if (!document.ReadXml(reinterpret_cast<const char*>(data), size))
        return 0;
    CMasterParser master;
    try
    {
        // Top-level elements go straight to ParseTag, without the unwrapping of lists that
        // ConvertDescriptionsToBytes does.
        for (const ob::core::SettingsGroupPtr& element : document.GetChildren())
            master.ParseTag(*element);
    }
    catch (const StaticDataError&)
    {
        return 0;
    }
    const std::vector<uint8_t> image = master.BuildImageBytes();
    ExerciseDescriptionImage(image.data(), image.size());
    return image.size();
}

size_t ExerciseDescriptions(const CMasterParser& master)
{
    if (!master.GetRootHandle())
        return 0;
    const CCollectionHandle& root = *master.GetRootHandle();
    size_t reached = 0;
    for (uint32_t r = 0; r < kRootCount; ++r)
        reached += Walk(root.RootCollection(r), 0);

    const ob::ShortString names[] = {ob::ShortString(""), ob::ShortString("gold"), ob::ShortString("amulet"),
                                     ob::ShortString("hog_library")};
    for (const ob::ShortString& name : names)
    {
        // The records are not tested for null before their accessors run, so a name that is not
        // found exercises the accessors too.
        const ArtefactsCollectionsHolderDescr holder = master.GetArtefactsCollectionsHolder(name);
        reached += holder.FindCollection(name) ? 1 : 0;
        reached += holder.FindArtefact(name) ? 1 : 0;
        reached += master.GetResource(name) ? 1 : 0;
        // Adds the length of the text, so "shape" counts 5: the total mixes records, hits and
        // characters.
        reached += master.GetHintAdditionalInfo(name).GetHogMode().Length();
        const HogDescription hog = master.GetHog(name);
        for (uint32_t level = 0; level < 10; ++level)
            reached += hog.GetObjDifficulties(level) ? 1 : 0;
        for (int32_t mode = 0; mode < 4; ++mode)
            reached +=
                (hog.GetHiddenObjectsCounts(mode) ? 1 : 0) + (hog.GetVisibleObjectsCounts(mode) ? 1 : 0);
        reached += hog.GetAvailableSearchModes().GetSize() > 0 ? 1 : 0;
        reached += master.GetHogTaskGroup(name).FindPassingList(name) ? 1 : 0;
    }
    return reached;
}

} // namespace game
