/*
 * Builds a complete level in one ByteBuilder from front to back: Container, LevelHeader, then for
 * each scene its SceneHeader, objects and EndScene, and finally EndLevel. Counts and sizes that
 * aren't known yet are left as placeholder words, whose offsets the opening functions return and
 * the closing functions patch. Nothing checks the order or the counts, so the caller has to pass
 * numbers that match what was written.
 */
#pragma once
// Writes level bindumps byte by byte, independently of the engine's writers, for the tests' expected
// blocks and hand-made fixtures.

#include "engine/ObString.h"
#include "testing/ByteBuilder.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qe_test
{

using testing_support::ByteBuilder;
using Properties = std::vector<std::pair<std::string, std::string>>;

// Takes 96 bytes whatever the text: length, capacity, hash and a zero as 16-bit words, then 88
// bytes of text. With hashed false the hash word is 0.
inline void Str(ByteBuilder& b, const std::string& text, bool hashed = true)
{
    const uint16_t hash = hashed ? ob::ShortString::Hash(text.data(), text.size()) : 0;
    b.U16(static_cast<uint16_t>(text.size())).U16(88).U16(hash).U16(0).FixedText(text, 88);
}

// The same layout as Str with room for 248 bytes, 256 in all, but the hash word is always 0.
inline void Packages(ByteBuilder& b, const std::string& text)
{
    b.U16(static_cast<uint16_t>(text.size())).U16(248).U16(0).U16(0).FixedText(text, 248);
}

inline void Color(ByteBuilder& b, uint16_t r, uint16_t g, uint16_t bl, uint16_t a)
{
    b.U16(r).U16(g).U16(bl).U16(a);
}

// Container header; returns the offset of the script offset word.
inline size_t Container(ByteBuilder& b)
{
    b.U32(0x02545351);
    return b.Placeholder32();
}

// Offsets and not pointers, since the builder's buffer may move as it grows. The size patched in
// later is the distance from start to the end of the block.
struct Counted
{
    size_t countAt;
    size_t sizeAt;
    size_t start;
};

inline Counted LevelHeader(ByteBuilder& b, const std::string& id, const std::string& packages)
{
    Str(b, id);
    Packages(b, packages);
    const size_t count = b.Placeholder32();
    const size_t size = b.Placeholder32();
    // The level's size counts from here, after its own header, whereas a scene's start lies before
    // its id.
    return {count, size, b.Size()};
}

inline Counted SceneHeader(ByteBuilder& b, const std::string& id, const std::string& packages, uint64_t guid,
                           uint32_t flags, int32_t w, int32_t h, std::vector<int32_t> work = {0, 0, 0, 0})
{
    // Taken before the id is written, so the scene's size includes its header.
    const size_t start = b.Size();
    Str(b, id);
    Packages(b, packages);
    b.U64(guid).U32(flags).I32(w).I32(h);
    // No count is written for these values, so a caller that doesn't pass exactly four shifts
    // everything after them.
    for (int32_t v : work)
        b.I32(v);
    const size_t count = b.Placeholder32();
    const size_t size = b.Placeholder32();
    return {count, size, start};
}

// Every object starts with this header, and its kind tells how to read what follows: 1 is a group,
// 2 an area, 3 an image, 4 a clip and 5 a video.
inline void ObjectHeader(ByteBuilder& b, uint32_t kind, const std::string& id, uint64_t guid,
                         const Properties& props = {}, const std::string& label = "", uint32_t flags = 0,
                         const std::string& ctype = "")
{
    Str(b, id);
    Str(b, ctype);
    b.U32(flags).U64(guid);
    // Rounds up to a multiple of 4 that leaves at least one byte spare: 3 characters take 4 bytes,
    // 4 take 8 and 5 take 8. An empty label takes none.
    const uint32_t labelSize = label.empty() ? 0 : static_cast<uint32_t>((label.size() & ~size_t(3)) + 4);
    b.U32(labelSize).U32(kind).U32(static_cast<uint32_t>(props.size()));
    for (const auto& [k, v] : props)
    {
        Str(b, k);
        Str(b, v);
    }
    // The label's size stands in the header, but its text comes only after the properties.
    if (labelSize != 0)
        b.FixedText(label, labelSize);
}

inline void Image(ByteBuilder& b, const std::string& id, uint64_t guid, const std::string& image, float x,
                  float y, float w, float h, float angle = 0, bool flipH = false, bool flipV = false,
                  const Properties& props = {}, const std::string& label = "", uint32_t flags = 0,
                  const std::string& ctype = "", std::vector<uint16_t> color = {255, 255, 255, 255})
{
    ObjectHeader(b, 3, id, guid, props, label, flags, ctype);
    Str(b, image);
    // The colour has to hold four entries, as they are read without a check.
    Color(b, color[0], color[1], color[2], color[3]);
    // The flips are widened to whole words of 0 or 1.
    b.F32(x).F32(y).F32(w).F32(h).F32(angle).U32(flipH).U32(flipV);
}

inline void Clip(ByteBuilder& b, const std::string& id, uint64_t guid, const std::string& clip, float x,
                 float y, float w, float h, bool useAlpha, bool play, float angle = 0,
                 std::vector<uint16_t> color = {255, 255, 255, 255})
{
    ObjectHeader(b, 4, id, guid);
    Str(b, clip);
    Color(b, color[0], color[1], color[2], color[3]);
    b.F32(x).F32(y).F32(w).F32(h).F32(angle).U32(useAlpha).U32(play).U32(0).U32(0);
}

inline void Video(ByteBuilder& b, const std::string& id, uint64_t guid, const std::string& video, float x,
                  float y, float w, float h, bool play, bool loop,
                  std::vector<uint16_t> color = {255, 255, 255, 255})
{
    ObjectHeader(b, 5, id, guid);
    Str(b, video);
    Color(b, color[0], color[1], color[2], color[3]);
    // Play comes before loop here, and the words after them are written as zero.
    b.F32(x).F32(y).F32(w).F32(h).U32(play).U32(loop).F32(0).U32(0).U32(0);
}

inline void Area(ByteBuilder& b, const std::string& id, uint64_t guid,
                 const std::vector<std::pair<float, float>>& pts, uint32_t flags = 0)
{
    ObjectHeader(b, 2, id, guid, {}, "", flags);
    // The point count comes right before the points, each of which is an x and y pair.
    b.F32(0).F32(0).F32(0).F32(0).F32(0).U32(static_cast<uint32_t>(pts.size()));
    for (const auto& [x, y] : pts)
        b.F32(x).F32(y);
}

// A group's section header; close it with EndGroup after its children.
inline size_t BeginGroup(ByteBuilder& b, const std::string& id, uint64_t guid, uint32_t children,
                         const Properties& props = {}, const std::string& label = "",
                         const std::string& ctype = "")
{
    ObjectHeader(b, 1, id, guid, props, label, 0, ctype);
    const size_t at = b.Placeholder32();
    // Unlike a scene's object count, this one is written at once, so exactly that many children
    // have to follow before EndGroup. A nested group counts as one child.
    b.U32(children);
    return at;
}

inline void EndGroup(ByteBuilder& b, size_t at)
{
    // The size includes its own word: a group without children gets 4 + 4 = 8, for the size and
    // the child count. An inner group has to be closed before the one around it.
    b.Patch32(at, static_cast<uint32_t>(b.Size() - at));
}

inline void EndScene(ByteBuilder& b, const Counted& scene, uint32_t objects)
{
    b.Patch32(scene.countAt, objects);
    // Has to run before anything else is appended, since the size is measured to the current end.
    b.Patch32(scene.sizeAt, static_cast<uint32_t>(b.Size() - scene.start));
}

// Closes the level: scene count and size, the script offset and a script part of its magic alone.
inline std::vector<uint8_t> EndLevel(ByteBuilder& b, size_t scriptAt, const Counted& level, uint32_t scenes)
{
    b.Patch32(level.countAt, scenes);
    // Measured before the script's magic is added, so the script part isn't counted in the level's
    // size and its offset points exactly at that magic.
    b.Patch32(level.sizeAt, static_cast<uint32_t>(b.Size() - level.start));
    b.Patch32(scriptAt, static_cast<uint32_t>(b.Size()));
    b.U32(0x02435351);
    return b.Take();
}

} // namespace qe_test
