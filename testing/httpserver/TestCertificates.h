#pragma once
// Certificates for TLS tests, made once per process with OpenSSL (EC P-256, SHA-256): a trusted test
// CA and a second CA that no client trusts, each with server certificates for 127.0.0.1.

#include <string>

namespace testing_support
{

struct TestIdentity
{
    std::string certPem; // the server certificate followed by its issuing CA
    std::string keyPem;
};

struct TestCertificates
{
    std::string caPem;          // the test CA: clients that trust it accept `trusted` and `wrongHost`
    std::string untrustedCaPem; // a CA no test trusts; it issued `untrusted`
    TestIdentity trusted;       // SAN IP:127.0.0.1, DNS:localhost, issued by the test CA
    TestIdentity wrongHost;     // SAN DNS:wrong-host.invalid only, issued by the test CA
    TestIdentity untrusted;     // SAN IP:127.0.0.1, DNS:localhost, issued by the untrusted CA

    // Made on first use; throws std::runtime_error when OpenSSL refuses.
    static const TestCertificates& Get();
};

} // namespace testing_support
