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

// level is zlib's: 0 to 9, or -1 for the default.
Result Compress(const void* input, unsigned int size, int level);
Result Decompress(const void* input, unsigned int size);

} // namespace kesh::common::gzip
