/*
 * Builds two certificate authorities and three server identities in memory and hands them out as
 * PEM text. Make lays out the set: MakeCert signs each CA with its own key, and MakeServer then
 * issues server certificates with a CA's key. The OpenSSL objects last just for that call, while
 * the resulting strings are kept for the process by Get. A failure caught by Check becomes an
 * exception.
 */
#include "testing/httpserver/TestCertificates.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace testing_support
{
namespace
{

// Deleters for the unique_ptr aliases below, so that keys and certificates are freed too when
// Check throws halfway.
struct KeyFree
{
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct CertFree
{
    void operator()(X509* p) const { X509_free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void Check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("test certificates: ") + what);
}

Key MakeKey()
{
    Key key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "EVP_EC_gen");
    return key;
}

// `value` uses the syntax of OpenSSL's configuration files. The context names the subject and
// issuer certificates, from which "hash" and "keyid:always" derive their values, so the subject's
// public key must be set before. X509_add_ext stores a copy, which is why the extension is freed
// here.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Check(ext != nullptr, "X509V3_EXT_conf_nid");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// issuer == nullptr makes a self-signed CA.
Cert MakeCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey,
              const char* subjectAltName, long serial)
{
    Cert cert(X509_new());
    Check(cert != nullptr, "X509_new");
    // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from an hour ago, so a slightly slow clock still accepts it, until 30 days ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 60L * 60 * 24 * 30);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Fernhollow tests"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    // A CA is its own signer, so its issuer name is the subject name filled in just above.
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    if (!issuer)
    {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    else
    {
        // Copies the subject key identifier of the issuer, which is there because MakeCert gives
        // one to each certificate.
        AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        AddExtension(cert.get(), signer, NID_subject_alt_name, subjectAltName);
    }
    // Signing comes last because the signature covers all fields set before. X509_sign returns the
    // signature's length, so success is a value above 0.
    Check(X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "X509_sign");
    return cert;
}

// The memory belongs to the BIO, so the text is copied out before BIO_free.
std::string ToPem(X509* cert)
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<size_t>(size));
    BIO_free(bio);
    return pem;
}

// Without a cipher the key is written unencrypted, so loading it needs no passphrase.
std::string ToPem(EVP_PKEY* key)
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<size_t>(size));
    BIO_free(bio);
    return pem;
}

// The server certificate must come before the CA in the text: MakeServerContext takes the first
// one as the server's own and the rest as its chain.
TestIdentity MakeServer(X509* ca, EVP_PKEY* caKey, const std::string& caPem, const char* san, long serial)
{
    Key key = MakeKey();
    Cert cert = MakeCert(key.get(), "test server", ca, caKey, san, serial);
    return TestIdentity{ToPem(cert.get()) + caPem, ToPem(key.get())};
}

TestCertificates Make()
{
    TestCertificates out;
    Key caKey = MakeKey();
    Cert ca = MakeCert(caKey.get(), "Fernhollow test CA", nullptr, nullptr, nullptr, 1);
    out.caPem = ToPem(ca.get());
    Key otherKey = MakeKey();
    Cert other = MakeCert(otherKey.get(), "Untrusted test CA", nullptr, nullptr, nullptr, 1);
    out.untrustedCaPem = ToPem(other.get());

    // A serial must be unique per issuer, so 2 and 3 differ here while the other CA can use 2
    // again.
    out.trusted = MakeServer(ca.get(), caKey.get(), out.caPem, "IP:127.0.0.1,DNS:localhost", 2);
    out.wrongHost = MakeServer(ca.get(), caKey.get(), out.caPem, "DNS:wrong-host.invalid", 3);
    out.untrusted =
        MakeServer(other.get(), otherKey.get(), out.untrustedCaPem, "IP:127.0.0.1,DNS:localhost", 2);
    return out;
}

} // namespace

// If Make throws, call_once leaves the flag unset and the next call tries again.
const TestCertificates& TestCertificates::Get()
{
    static std::once_flag once;
    static std::unique_ptr<TestCertificates> certificates;
    std::call_once(once, [] { certificates = std::make_unique<TestCertificates>(Make()); });
    return *certificates;
}

} // namespace testing_support
