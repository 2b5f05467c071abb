/*
 * Checks that a package is the publisher's and puts versions in order, with OpenSSL doing the
 * cryptography. The pieces are used in a row: PublisherKey::Load, Verify on the raw manifest text,
 * ParsePackageManifest on that same text, CompareVersions on the version it names, and FileSha256
 * on the downloaded file, whose result is compared with the manifest's digest. Functions that can
 * fail return false; those with an error parameter also give the reason in it.
 */
#include "Upkeeper/PackageSignature.h"

#include "os/file.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>
#include <vector>

namespace
{

struct MdCtxDeleter
{
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct BioDeleter
{
    void operator()(BIO* bio) const { BIO_free(bio); }
};

// A refused key or signature leaves OpenSSL's error queue filled; nothing reads it.
struct ClearErrors
{
    ~ClearErrors() { ERR_clear_error(); }
};

bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsDigits(const std::string& s)
{
    if (s.empty())
        return false;
    for (const char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Gives at least one part: "1.2" becomes "1" and "2", "1." becomes "1" and an empty part, and an
// empty text one empty part.
std::vector<std::string> SplitDots(const std::string& version)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t dot = version.find('.', start);
        parts.push_back(version.substr(start, dot == std::string::npos ? dot : dot - start));
        if (dot == std::string::npos)
            return parts;
        start = dot + 1;
    }
}

// Compares digits as text, so numbers of any length work without overflow: leading zeros go, then
// the longer number is larger, and equal lengths compare byte by byte. "010" against "9" becomes
// "10" against "9", and 2 digits beat 1.
int ComparePart(const std::string& a, const std::string& b)
{
    if (IsDigits(a) && IsDigits(b))
    {
        // For zeros only, the search gives npos; size() then strips everything, so "0" and "00"
        // are equal.
        const size_t za = std::min(a.find_first_not_of('0'), a.size());
        const size_t zb = std::min(b.find_first_not_of('0'), b.size());
        const std::string na = a.substr(za), nb = b.substr(zb);
        if (na.size() != nb.size())
            return na.size() < nb.size() ? -1 : 1;
        return na.compare(nb);
    }
    return a.compare(b);
}

} // namespace

bool PublisherKey::Load(const std::string& file, std::string& error)
{
    // Declared first, so it is destroyed last and also clears errors left while the other objects
    // are freed.
    ClearErrors clearErrors;
    // A failed load leaves no key, not the previous one.
    m_Key.reset();
    std::string pem;
    if (!os::ReadWholeFile(file, pem))
    {
        error = "cannot read the public key file " + file;
        return false;
    }
    std::unique_ptr<BIO, BioDeleter> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    // The header only forward-declares the key type, so the shared_ptr gets its deleter here.
    std::shared_ptr<EVP_PKEY> key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr,
                                  &EVP_PKEY_free);
    if (!key)
    {
        error = "no public key in " + file;
        return false;
    }
    if (EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
    {
        error = "the key in " + file + " is not an Ed25519 key";
        return false;
    }
    m_Key = std::move(key);
    return true;
}

bool PublisherKey::Verify(const std::string& data, const std::string& signature, std::string& error) const
{
    ClearErrors clearErrors;
    if (!m_Key)
    {
        error = "no public key";
        return false;
    }
    if (signature.size() != kPackageSignatureSize)
    {
        error = "the signature has " + std::to_string(signature.size()) + " bytes, not " +
                std::to_string(kPackageSignatureSize);
        return false;
    }
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    // Ed25519 does its own hashing, so no digest is named, and the data must be verified in a
    // single call.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, m_Key.get()) != 1)
    {
        error = "the signature check could not be set up";
        return false;
    }
    static const unsigned char kEmpty = 0;
    const unsigned char* bytes = data.empty() ? &kEmpty : reinterpret_cast<const unsigned char*>(data.data());
    // 0 means a mismatch and a negative number another failure; only 1 counts as a match.
    if (EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                         signature.size(), bytes, data.size()) != 1)
    {
        error = "the signature does not match";
        return false;
    }
    return true;
}

bool ParsePackageManifest(const std::string& text, PackageManifest& manifest, std::string& error)
{
    manifest = PackageManifest();
    bool haveVersion = false, haveDigest = false;
    size_t start = 0;
    size_t lineNumber = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // One carriage return is taken off; a second one fails the control character check below.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string where = "manifest line " + std::to_string(lineNumber);
        for (const char c : line)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            {
                error = where + " holds a control character";
                return false;
            }
        const size_t equals = line.find('=');
        const std::string key = equals == std::string::npos ? line : line.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : line.substr(equals + 1);
        // A repeated key, an empty version or a line without "=" fails both conditions and ends in
        // the error branch, as does a blank line.
        if (key == "version" && !haveVersion && !value.empty())
        {
            manifest.version = value;
            haveVersion = true;
        }
        else if (key == "sha256" && !haveDigest && value.size() == 64 &&
                 std::all_of(value.begin(), value.end(), IsHex))
        {
            // Lower case, because the digest is later compared as text with what FileSha256
            // writes.
            for (const char c : value)
                manifest.sha256 += static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
            haveDigest = true;
        }
        else
        {
            error = where + " is not a version=, sha256= line, or repeats one";
            return false;
        }
    }
    if (!haveVersion || !haveDigest)
    {
        error = std::string("the manifest names no ") + (haveVersion ? "sha256" : "version");
        return false;
    }
    return true;
}

bool FileSha256(const std::string& path, std::string& hex)
{
    // Filled only at the very end, so hex is empty after a failure.
    hex.clear();
    os::File file;
    if (!file.Open(path, os::OpenMode::Read))
        return false;
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        return false;
    std::vector<char> buffer(1 << 16);
    for (;;)
    {
        const int64_t n = file.Read(buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<size_t>(n)) != 1)
            return false;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &size) != 1)
        return false;
    static const char kHex[] = "0123456789abcdef";
    for (unsigned int i = 0; i < size; ++i)
    {
        // The high half of the byte comes first: 0x3C gives "3c".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return true;
}

int CompareVersions(const std::string& a, const std::string& b)
{
    const std::vector<std::string> pa = SplitDots(a), pb = SplitDots(b);
    for (size_t i = 0; i < std::max(pa.size(), pb.size()); ++i)
    {
        // Padding with "0" makes "1.2" equal to "1.2.0", and comparing numbers puts "1.10" after
        // "1.9".
        const std::string x = i < pa.size() ? pa[i] : "0";
        const std::string y = i < pb.size() ? pb[i] : "0";
        if (const int c = ComparePart(x, y))
            return c < 0 ? -1 : 1;
    }
    return 0;
}
