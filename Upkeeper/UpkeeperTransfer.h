#pragma once
// The updater's package transfers over libcurl's easy interface: the download into a file with its
// progress notices, the header-only size request, and a small binary fetch for the signature.
// Like GetUrlContent: http and https only, no redirects, no time-out, loopback never via a proxy.

#include <cstdint>
#include <string>

class ZMQClient;

// Settings every transfer of the updater shares (protocols, proxy exemption, no signals); curl is
// a CURL*.
void ApplyTransferDefaults(void* curl);
// curl_global_init once per process.
void EnsureTransferLibrary();

struct TransferResult
{
    bool ok = false;
    long status = 0;   // the HTTP status, 0 when none arrived
    std::string error; // why it failed, for the log
};

// Downloads url with the transfer handle curl (a CURL*, kept by the caller) into the open file
// (FILE*) through WriteToFileCallback, with progress_cb_func sending its notices to busClient (may be
// null). Failed on a transfer error, a status of 400 or above, a body longer than maxBytes (0: no
// limit), or stallSeconds (0: no limit) without a received byte.
TransferResult DownloadToFile(void* curl, const std::string& url, void* file, ZMQClient* busClient,
                              uint64_t maxBytes = 0, long stallSeconds = 0);

// The body of url, binary-safe, at most maxBytes long. Failed on a transfer error, a status of 400
// or above, a longer body, or stallSeconds (0: no limit) without a received byte.
TransferResult FetchBytes(const std::string& url, std::string& body, size_t maxBytes, long stallSeconds = 0);

// The package size from a header-only request, or -1 when the server gives none or the request
// fails. The response headers go to standard output.
double GetDownloadSize(const std::string& url);
