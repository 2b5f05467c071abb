#pragma once
// Whole-buffer gzip (RFC 1952) compression and decompression with zlib. Decompression accepts gzip
// only (not zlib-wrapped or raw deflate), reads the first member, and gives the bytes inflated so
// far with success false when the input ends early.

#include <cstdint>
#include <memory>

namespace kesh::common::gzip
{

struct Result
{
    // Exactly `size` bytes, no terminator; shared by copies of the result.
    std::shared_ptr<char> data;
    uint32_t size = 0;
    bool success = false;
};

// The output limit of replies: a few kilobytes of a hostile reply may inflate to gigabytes.
constexpr uint32_t kDefaultMaxOutput = 256u << 20;

// level is zlib's: 0 to 9, or -1 for the default.
Result Compress(const void* input, unsigned int size, int level);
// Fails (logged, no data) once the output would pass maxOutput bytes.
Result Decompress(const void* input, unsigned int size, uint32_t maxOutput = kDefaultMaxOutput);

} // namespace kesh::common::gzip
