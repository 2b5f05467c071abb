#pragma once
// The authenticity check of update packages: an Ed25519 signature over the package file's bytes,
// checked with the publisher's public key (a PEM "PUBLIC KEY" file; no secret is ever needed here).

#include <string>

// Size of an Ed25519 signature, the whole content of a package's ".sig" file.
constexpr size_t kPackageSignatureSize = 64;

// True when signature is a valid Ed25519 signature of the file's bytes under the key in
// publicKeyFile. Otherwise false, with the reason in error: the key file is missing or holds no
// Ed25519 public key, the package cannot be read, the signature has the wrong size or does not match.
bool VerifyPackageSignature(const std::string& packagePath, const std::string& signature,
                            const std::string& publicKeyFile, std::string& error);
