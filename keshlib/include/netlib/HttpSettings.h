#pragma once
// Process-wide settings of netlib's HTTP transfers.

#include <string>

namespace netlib
{

// The PEM bundle of trusted root certificates: every TLS peer is verified against it (and its host name
// against the certificate). Defaults to the system bundle; an unreadable file fails TLS connections.
std::string GetTrustStorePath();
void SetTrustStorePath(const std::string& path);
// Changes with every SetTrustStorePath: a transfer handle kept from an earlier request sets the path
// again only when it changed.
unsigned long TrustStoreGeneration();
inline constexpr const char* kSystemTrustStorePath = "/etc/ssl/certs/ca-certificates.crt";

} // namespace netlib
