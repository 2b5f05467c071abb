// The digests keep OpenSSL's MD5/SHA-1 state in caller-owned bytes, so they use the low-level calls
// that OpenSSL 3 marks deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED 1

#include "netlib/Digests.h"

#include <openssl/md5.h>
#include <openssl/sha.h>

namespace netlib
{

// Callers size their context blocks by kContextSize without seeing OpenSSL's types, so the build
// must stop if the two ever disagree.
static_assert(sizeof(MD5_CTX) == Md5::kContextSize);
static_assert(sizeof(SHA_CTX) == Sha1::kContextSize);
static_assert(MD5_DIGEST_LENGTH == Md5::kDigestSize);
static_assert(SHA_DIGEST_LENGTH == Sha1::kDigestSize);

namespace
{

// Views the caller's block as the OpenSSL state. An empty or too short block gives null, which the
// templates below turn into false; a larger block is accepted. The state is changed through the
// pointer although the NetworkData is const.
template <class Ctx> Ctx* ContextOf(const NetworkData& context)
{
    if (context.GetData() == nullptr || context.GetSize() < sizeof(Ctx))
        return nullptr;
    // The bytes come from malloc/calloc, which are aligned for any object.
    return reinterpret_cast<Ctx*>(context.GetData());
}

// Md5Calls and Sha1Calls give both algorithms the same shape, so that the templates below hold the
// argument checks once. A further digest needs just such a struct and its size assertions.
struct Md5Calls
{
    using Ctx = MD5_CTX;
    static constexpr unsigned int kDigest = Md5::kDigestSize;
    static int Init(Ctx* c) { return MD5_Init(c); }
    static int Update(Ctx* c, const void* d, size_t n) { return MD5_Update(c, d, n); }
    static int Final(unsigned char* out, Ctx* c) { return MD5_Final(out, c); }
    static void OneShot(const void* d, size_t n, unsigned char* out)
    {
        MD5(static_cast<const unsigned char*>(d), n, out);
    }
};

struct Sha1Calls
{
    using Ctx = SHA_CTX;
    static constexpr unsigned int kDigest = Sha1::kDigestSize;
    static int Init(Ctx* c) { return SHA1_Init(c); }
    static int Update(Ctx* c, const void* d, size_t n) { return SHA1_Update(c, d, n); }
    static int Final(unsigned char* out, Ctx* c) { return SHA1_Final(out, c); }
    static void OneShot(const void* d, size_t n, unsigned char* out)
    {
        SHA1(static_cast<const unsigned char*>(d), n, out);
    }
};

// OpenSSL's calls return 1 for success.
template <class Calls> bool InitImpl(const NetworkData& context)
{
    auto* ctx = ContextOf<typename Calls::Ctx>(context);
    return ctx != nullptr && Calls::Init(ctx) == 1;
}

template <class Calls> bool UpdateImpl(const NetworkData& context, const void* data, unsigned int size)
{
    auto* ctx = ContextOf<typename Calls::Ctx>(context);
    if (ctx == nullptr)
        return false;
    // An empty piece changes nothing and succeeds even with null data, but the context is checked
    // first, so a bad block is still reported.
    if (size == 0)
        return true;
    return data != nullptr && Calls::Update(ctx, data, size) == 1;
}

// The digest buffer must have room for kDigest bytes; its size cannot be checked here. Afterwards
// the state is spent and needs Init before it can take another message.
template <class Calls> bool FinalImpl(unsigned char* digest, const NetworkData& context)
{
    auto* ctx = ContextOf<typename Calls::Ctx>(context);
    return ctx != nullptr && digest != nullptr && Calls::Final(digest, ctx) == 1;
}

// The result is allocated before the state is finalized, so a failed allocation leaves the context
// as it was. An empty block means failure.
template <class Calls> NetworkData FinishImpl(const NetworkData& context)
{
    NetworkData digest;
    digest.Allocate(Calls::kDigest);
    if (digest.IsEmpty() || !FinalImpl<Calls>(reinterpret_cast<unsigned char*>(digest.GetData()), context))
        return {};
    return digest;
}

template <class Calls> NetworkData CalculateImpl(const void* data, unsigned int size)
{
    NetworkData digest;
    digest.Allocate(Calls::kDigest);
    if (digest.IsEmpty())
        return {};
    // Gives OpenSSL a valid address when data is null. The size is then forced to 0, so this byte
    // is never read and the result is the digest of an empty message, whatever size the caller
    // passed.
    static const unsigned char kNothing = 0;
    Calls::OneShot(data != nullptr ? data : &kNothing, data != nullptr ? size : 0,
                   reinterpret_cast<unsigned char*>(digest.GetData()));
    return digest;
}

} // namespace

// Starts a message: Init, then Update for each piece in order, then either Final or Finish.
bool Md5::Init(const NetworkData& context)
{
    return InitImpl<Md5Calls>(context);
}
bool Md5::Update(const NetworkData& context, const void* data, unsigned int size)
{
    return UpdateImpl<Md5Calls>(context, data, size);
}
bool Md5::Final(unsigned char* digest, const NetworkData& context)
{
    return FinalImpl<Md5Calls>(digest, context);
}
NetworkData Md5::Finish(const NetworkData& context)
{
    return FinishImpl<Md5Calls>(context);
}
NetworkData Md5::Calculate(const void* data, unsigned int size)
{
    return CalculateImpl<Md5Calls>(data, size);
}

// A block started here must go to the Sha1 calls alone, since ContextOf checks its size and not
// which digest it belongs to.
bool Sha1::Init(const NetworkData& context)
{
    return InitImpl<Sha1Calls>(context);
}
bool Sha1::Update(const NetworkData& context, const void* data, unsigned int size)
{
    return UpdateImpl<Sha1Calls>(context, data, size);
}
bool Sha1::Final(unsigned char* digest, const NetworkData& context)
{
    return FinalImpl<Sha1Calls>(digest, context);
}
NetworkData Sha1::Finish(const NetworkData& context)
{
    return FinishImpl<Sha1Calls>(context);
}
// Needs no context; it suits data that is already in one piece.
NetworkData Sha1::Calculate(const void* data, unsigned int size)
{
    return CalculateImpl<Sha1Calls>(data, size);
}

} // namespace netlib
