#pragma once
// Writes script part records byte by byte, independently of the engine's writer, for the tests'
// expected parts and hand-made commands.

#include "qe/tests/LevelBytes.h"

#include <string>
#include <utility>
#include <vector>

namespace qe_test
{

using Args = std::vector<std::pair<std::string, std::string>>;

// A named command record: 300 bytes, 192 more for each argument after the first.
inline void Named(ByteBuilder& b, const std::string& name, const Args& args)
{
    const size_t n = args.size();
    b.U32(static_cast<uint32_t>(300 + 192 * (n > 0 ? n - 1 : 0))).U32(2);
    Str(b, name);
    b.U32(static_cast<uint32_t>(n));
    for (const auto& [key, value] : args)
    {
        Str(b, key);
        Str(b, value);
    }
    if (n == 0)
    {
        Str(b, "");
        Str(b, "");
    }
}

// A composite record (kind 0 parallel, 1 sequence) around children already written as bytes.
inline void Composite(ByteBuilder& b, uint32_t kind, const std::vector<std::vector<uint8_t>>& children)
{
    size_t size = 12;
    for (const auto& child : children)
        size += child.size();
    b.U32(static_cast<uint32_t>(size)).U32(kind).U32(static_cast<uint32_t>(children.size()));
    for (const auto& child : children)
        b.Bytes(child);
}

inline std::vector<uint8_t> NamedBytes(const std::string& name, const Args& args)
{
    ByteBuilder b;
    Named(b, name, args);
    return b.Take();
}

inline std::vector<uint8_t> CompositeBytes(uint32_t kind, const std::vector<std::vector<uint8_t>>& children)
{
    ByteBuilder b;
    Composite(b, kind, children);
    return b.Take();
}

// The common block head: size placeholder (its offset is returned), guid, id.
inline size_t BlockHead(ByteBuilder& b, uint64_t guid, const std::string& id)
{
    const size_t at = b.Placeholder32();
    b.U64(guid);
    Str(b, id);
    return at;
}

inline void EndBlock(ByteBuilder& b, size_t at)
{
    b.Patch32(at, static_cast<uint32_t>(b.Size() - at));
}

} // namespace qe_test
