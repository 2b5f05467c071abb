#pragma once
// Process-wide settings of netlib's HTTP transfers.

#include <chrono>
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

// How long a pool keeps its other transfers' replies waiting while the requests a transfer's callback
// queued (a downloader's ranges) connect and go out, so that they are not sent behind what the others
// read first. It pays on fast links only, where a connect takes far less; a far server's connect is
// not waited for beyond it.
std::chrono::microseconds GetRequestHoldLimit();
void SetRequestHoldLimit(std::chrono::microseconds limit);
inline constexpr std::chrono::microseconds kDefaultRequestHoldLimit{5000};

} // namespace netlib
