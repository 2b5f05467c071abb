#pragma once
// The authenticity check of update packages. Next to every package the publisher serves a manifest
// that names the package's version and the SHA-256 digest of its bytes, and the manifest's Ed25519
// signature made with the publisher's secret key. The updater holds only the public key (a PEM
// "PUBLIC KEY" file): a package is placed only when the manifest is signed by it, names the version
// the service announced, is newer than the installed one, and its digest matches the bytes.

#include <memory>
#include <string>

// Size of an Ed25519 signature, the whole content of a manifest's ".sig" file.
constexpr size_t kPackageSignatureSize = 64;

struct evp_pkey_st;

// The publisher's Ed25519 public key.
class PublisherKey
{
public:
    // False with the reason in error: the file is missing, holds no public key, or not an Ed25519 one.
    bool Load(const std::string& publicKeyFile, std::string& error);
    bool IsLoaded() const { return m_Key != nullptr; }
    // True when signature is the key's Ed25519 signature of data; otherwise false with the reason.
    bool Verify(const std::string& data, const std::string& signature, std::string& error) const;

private:
    std::shared_ptr<evp_pkey_st> m_Key;
};

// The signed text, LF (or CR LF) ended lines, each key exactly once and nothing else:
//   version=1.2
//   sha256=<the package's SHA-256 digest, 64 hexadecimal digits>
struct PackageManifest
{
    std::string version;
    std::string sha256; // lower-case hexadecimal
};

// False with the reason in error for a text that is not exactly such a manifest.
bool ParsePackageManifest(const std::string& text, PackageManifest& manifest, std::string& error);

// The SHA-256 digest of a file's bytes in lower-case hexadecimal; false when it cannot be read.
bool FileSha256(const std::string& path, std::string& hex);

// Orders version texts: the parts between dots are compared in turn, as numbers when both are
// digits only, else byte by byte; a missing part counts as "0". Negative, 0 or positive.
int CompareVersions(const std::string& a, const std::string& b);
