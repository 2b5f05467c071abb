#include "kesh/common/GZipUtils.h"

#include "kesh/log/Log.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace kesh::common::gzip
{

namespace
{

// Gzip wrapping: a 32 KiB window (15) plus 16.
constexpr int kWindowBits = 31;
constexpr int kMemLevel = 8;
constexpr size_t kInflateStep = 16384;

std::shared_ptr<char> CopyToBlock(const void* bytes, size_t size)
{
    char* block = static_cast<char*>(std::malloc(size == 0 ? 1 : size));
    if (block == nullptr)
        return nullptr;
    if (size != 0)
        std::memcpy(block, bytes, size);
    return std::shared_ptr<char>(block, [](char* p) { std::free(p); });
}

} // namespace

Result Compress(const void* input, unsigned int size, int level)
{
    Result result;
    z_stream stream{};
    int ret = deflateInit2(&stream, level, Z_DEFLATED, kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY);
    if (ret != Z_OK)
    {
        KESH_LOG(log::kError) << "deflateInit failed" << log::Attribute("ret", ret);
        return result;
    }
    static const unsigned char kNothing = 0;
    const uLong bound = deflateBound(&stream, size);
    unsigned char* out = bound <= UINT_MAX ? static_cast<unsigned char*>(std::malloc(bound)) : nullptr;
    if (out == nullptr)
    {
        // Out of memory (or an input too large for a 32-bit result).
        KESH_LOG(log::kError) << "deflate failed" << log::Attribute("bound", bound);
        deflateEnd(&stream);
        return result;
    }
    stream.next_in = const_cast<Bytef*>(input != nullptr ? static_cast<const Bytef*>(input) : &kNothing);
    stream.avail_in = input != nullptr ? size : 0;
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(bound);
    ret = deflate(&stream, Z_FINISH);
    if (ret == Z_STREAM_END)
    {
        const size_t produced = bound - stream.avail_out;
        result.data = CopyToBlock(out, produced);
        if (result.data)
        {
            result.size = static_cast<uint32_t>(produced);
            result.success = true;
        }
    }
    else
    {
        KESH_LOG(log::kError) << "deflate failed" << log::Attribute("ret", ret);
    }
    ret = deflateEnd(&stream);
    if (ret != Z_OK)
        KESH_LOG(log::kError) << "deflateEnd failed" << log::Attribute("ret", ret);
    std::free(out);
    return result;
}

Result Decompress(const void* input, unsigned int size, uint32_t maxOutput)
{
    Result result;
    z_stream stream{};
    int ret = inflateInit2(&stream, kWindowBits);
    if (ret != Z_OK)
    {
        KESH_LOG(log::kError) << "inflateInit2 failed" << log::Attribute("ret", ret);
        return result;
    }
    static const unsigned char kNothing = 0;
    stream.next_in = const_cast<Bytef*>(input != nullptr ? static_cast<const Bytef*>(input) : &kNothing);
    stream.avail_in = input != nullptr ? size : 0;

    std::vector<char> out;
    try
    {
        do
        {
            // Past the limit the output is refused rather than cut. One byte of room beyond it tells
            // an output of exactly maxOutput bytes from a longer one.
            const size_t old = out.size();
            if (old > maxOutput)
            {
                KESH_LOG(log::kError)
                    << "inflate failed: output larger than the limit" << log::Attribute("limit", maxOutput);
                inflateEnd(&stream);
                return result;
            }
            const size_t step = std::min<size_t>(kInflateStep, static_cast<size_t>(maxOutput) + 1 - old);
            out.resize(old + step);
            stream.next_out = reinterpret_cast<Bytef*>(out.data() + old);
            stream.avail_out = static_cast<uInt>(step);
            ret = inflate(&stream, Z_NO_FLUSH);
            KESH_CHECK(ret != (-2), "inflate returned Z_STREAM_ERROR");
            if (ret == Z_NEED_DICT)
                ret = Z_DATA_ERROR;
            if (ret == Z_DATA_ERROR || ret == Z_MEM_ERROR)
            {
                KESH_LOG(log::kError) << "inflate failed" << log::Attribute("ret", ret);
                inflateEnd(&stream);
                return result;
            }
        } while (stream.avail_out == 0);
    }
    catch (const std::bad_alloc&)
    {
        KESH_LOG(log::kError) << "inflate failed: out of memory";
        inflateEnd(&stream);
        return result;
    }

    out.resize(out.size() - stream.avail_out);
    const bool success = ret == Z_STREAM_END;
    ret = inflateEnd(&stream);
    if (ret != Z_OK)
        KESH_LOG(log::kError) << "inflateEnd failed" << log::Attribute("ret", ret);
    result.data = CopyToBlock(out.data(), out.size());
    if (!result.data)
        return Result{};
    result.size = static_cast<uint32_t>(out.size());
    result.success = success;
    return result;
}

} // namespace kesh::common::gzip
