#pragma once
// Ed25519 key pairs made at test time, to sign update manifests as their publisher would (header-only;
// the test program links OpenSSL's libcrypto):
//   openssl genpkey -algorithm ed25519 -out key.pem
//   openssl pkey -in key.pem -pubout -out publisher.pem
//   digest=$(openssl dgst -sha256 -r CK.zip | cut -d' ' -f1)
//   printf 'version=%s\nsha256=%s\n' 1.0 "$digest" > CK.zip.manifest
//   openssl pkeyutl -sign -rawin -inkey key.pem -in CK.zip.manifest -out CK.zip.manifest.sig

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace testing_support
{

inline std::string Sha256Hex(const std::string& data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("digest failed");
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i)
    {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

// The manifest a publisher signs for a package of that version.
inline std::string ManifestFor(const std::string& package, const std::string& version)
{
    return "version=" + version + "\nsha256=" + Sha256Hex(package) + "\n";
}

class TestSigner
{
public:
    enum Type
    {
        kEd25519,
        kEc, // P-256, a key of the wrong kind for packages
    };

    explicit TestSigner(Type type = kEd25519)
        : m_Key(type == kEc ? EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256")
                            : EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"),
                &EVP_PKEY_free)
    {
        if (!m_Key)
            throw std::runtime_error("key generation failed");
    }

    std::string PublicPem() const { return Pem(true); }
    std::string PrivatePem() const { return Pem(false); }

    std::string Sign(const std::string& data) const
    {
        std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        size_t size = 0;
        if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, m_Key.get()) != 1 ||
            EVP_DigestSign(ctx.get(), nullptr, &size, reinterpret_cast<const unsigned char*>(data.data()),
                           data.size()) != 1)
            throw std::runtime_error("signing failed");
        std::string signature(size, '\0');
        if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                           reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1)
            throw std::runtime_error("signing failed");
        signature.resize(size);
        return signature;
    }

private:
    std::string Pem(bool publicOnly) const
    {
        std::unique_ptr<BIO, int (*)(BIO*)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        const int ok = publicOnly ? PEM_write_bio_PUBKEY(bio.get(), m_Key.get())
                                  : PEM_write_bio_PrivateKey(bio.get(), m_Key.get(), nullptr, nullptr, 0,
                                                             nullptr, nullptr);
        if (ok != 1)
            throw std::runtime_error("PEM writing failed");
        char* data = nullptr;
        const long length = BIO_get_mem_data(bio.get(), &data);
        return std::string(data, static_cast<size_t>(length));
    }

    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> m_Key;
};

} // namespace testing_support
