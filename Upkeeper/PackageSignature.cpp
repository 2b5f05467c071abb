#include "Upkeeper/PackageSignature.h"

#include "os/file.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <vector>

namespace
{

struct PkeyDeleter
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxDeleter
{
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct BioDeleter
{
    void operator()(BIO* bio) const { BIO_free(bio); }
};

std::unique_ptr<EVP_PKEY, PkeyDeleter> ReadPublicKey(const std::string& file, std::string& error)
{
    std::string pem;
    if (!os::ReadWholeFile(file, pem))
    {
        error = "cannot read the public key file " + file;
        return nullptr;
    }
    std::unique_ptr<BIO, BioDeleter> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    std::unique_ptr<EVP_PKEY, PkeyDeleter> key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr)
                                                   : nullptr);
    if (!key)
    {
        error = "no public key in " + file;
        return nullptr;
    }
    if (EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
    {
        error = "the key in " + file + " is not an Ed25519 key";
        return nullptr;
    }
    return key;
}

} // namespace

bool VerifyPackageSignature(const std::string& packagePath, const std::string& signature,
                            const std::string& publicKeyFile, std::string& error)
{
    error.clear();
    // A refused key or signature leaves OpenSSL's error queue filled; nothing reads it.
    struct ClearErrors
    {
        ~ClearErrors() { ERR_clear_error(); }
    } clearErrors;
    std::unique_ptr<EVP_PKEY, PkeyDeleter> key = ReadPublicKey(publicKeyFile, error);
    if (!key)
        return false;
    if (signature.size() != kPackageSignatureSize)
    {
        error = "the signature has " + std::to_string(signature.size()) + " bytes, not " +
                std::to_string(kPackageSignatureSize);
        return false;
    }
    // Ed25519 signs the whole message in one pass, so the package is mapped rather than read.
    os::File file;
    os::MappedFile mapped;
    if (!file.Open(packagePath, os::OpenMode::Read))
    {
        error = "cannot read the package " + packagePath;
        return false;
    }
    const int64_t size = file.Size();
    if (size < 0 || (size > 0 && !mapped.Map(file)))
    {
        error = "cannot read the package " + packagePath;
        return false;
    }
    static const unsigned char kEmpty = 0;
    const unsigned char* data = size > 0 ? mapped.Data() : &kEmpty;

    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
    {
        error = "the signature check could not be set up";
        return false;
    }
    const int verified = EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                                          signature.size(), data, static_cast<size_t>(size));
    if (verified != 1)
    {
        error = "the signature does not match the package";
        return false;
    }
    return true;
}
