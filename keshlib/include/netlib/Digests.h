#pragma once
// MD5 and SHA-1 over OpenSSL. An incremental digest keeps its state in a caller-owned NetworkData of
// ContextSize() bytes (Allocate it; copies share it). Operations on a context that is too small do
// nothing and report failure.

#include "netlib/NetworkData.h"

namespace netlib
{

struct Md5
{
    static constexpr unsigned int kContextSize = 92;
    static constexpr unsigned int kDigestSize = 16;

    static unsigned int ContextSize() { return kContextSize; }
    static bool Init(const NetworkData& context);
    static bool Update(const NetworkData& context, const void* data, unsigned int size);
    static bool Update(const NetworkData& context, const NetworkData& data)
    {
        return Update(context, data.GetData(), data.GetSize());
    }
    // Writes kDigestSize bytes to `digest`.
    static bool Final(unsigned char* digest, const NetworkData& context);
    // The digest as a kDigestSize buffer; empty on failure.
    static NetworkData Finish(const NetworkData& context);
    static NetworkData Calculate(const void* data, unsigned int size);
    static NetworkData Calculate(const NetworkData& data)
    {
        return Calculate(data.GetData(), data.GetSize());
    }
};

struct Sha1
{
    static constexpr unsigned int kContextSize = 96;
    static constexpr unsigned int kDigestSize = 20;

    static unsigned int ContextSize() { return kContextSize; }
    static bool Init(const NetworkData& context);
    static bool Update(const NetworkData& context, const void* data, unsigned int size);
    static bool Update(const NetworkData& context, const NetworkData& data)
    {
        return Update(context, data.GetData(), data.GetSize());
    }
    static bool Final(unsigned char* digest, const NetworkData& context);
    static NetworkData Finish(const NetworkData& context);
    static NetworkData Calculate(const void* data, unsigned int size);
    static NetworkData Calculate(const NetworkData& data)
    {
        return Calculate(data.GetData(), data.GetSize());
    }
};

} // namespace netlib
