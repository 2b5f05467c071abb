#pragma once
// Carries one operation through libcurl: prepares the easy handle from the request, receives headers
// and body, feeds the POST body, notices a cancel at the next callback and maps the results; the pool
// ends a cancelled transfer that makes no callback.

#include "netlib/HttpOperation.h"
#include "netlib/src/CurlRequest.h"

#include <atomic>
#include <memory>
#include <vector>

namespace netlib
{

class HttpOperationContext : public std::enable_shared_from_this<HttpOperationContext>
{
public:
    explicit HttpOperationContext(std::shared_ptr<HttpOperation> op);
    ~HttpOperationContext();

    // A finished context lets go of its operation and buffers, and can then carry another operation
    // over the same easy handle (the pool keeps a few; nothing else may still hold it).
    void Release();
    void Reuse(std::shared_ptr<HttpOperation> op);

    // False when the transfer cannot be set up (the easy handle cannot be made); the caller then fails
    // the operation.
    bool PrepareOperation();
    // False when cancelled meanwhile: the operation is then finished as cancelled.
    bool SetConnectingState();
    void Cancel();
    bool IsCancelled();
    void FinishOperation(CURLMcode multiResult, CURLcode transferResult);
    CURL* GetHandle() const { return m_Request.GetHandle(); }
    const std::shared_ptr<HttpOperation>& GetOperation() const { return m_Op; }
    const CurlRequest& GetCurlRequest() const { return m_Request; }

    // The libcurl callbacks (public for tests of the header parsing).
    bool OnHeader(std::string_view line);
    unsigned OnWrite(const void* data, unsigned size);
    unsigned OnRead(void* buffer, unsigned size);

private:
    long SetPostData();
    // Hands the header lines received since the last hand-over to the response, under one lock: at
    // the end of a header block, before the body's first bytes and at the end of the transfer.
    void PublishHeaders();
    bool CallHeadersAndSetExecutingState();
    // {body bytes so far, announced length, speed} as the body arrives.
    void ReportProgress(unsigned written);

    CurlRequest m_Request;
    std::vector<char> m_Received;
    unsigned m_ReadOffset = 0;
    uint64_t m_Written = 0, m_Expected = 0; // body bytes handed on, announced length
    NetworkData m_PostData;
    // Set from any thread by Cancel; everything else runs on the pool's worker, so the context needs no
    // lock, and a receiver of its callbacks may cancel (or be cancelled from a thread holding its locks).
    std::atomic<bool> m_Cancelled{false};
    bool m_Executing = false; // the headers have been handed on (the body's first bytes skip that step)
    // Header lines not yet in the response, each with its line end, and what else is due with them.
    std::string m_PendingHeaders;
    bool m_HeadersPending = false;
    bool m_NewResponse = false; // a status line: the response's headers start again
    bool m_CodePending = false; // a status line or a block end: the response code is read
    // Of the response's headers as handed on: any at all, and whether the body is gzipped.
    bool m_ResponseHasHeaders = false;
    bool m_Gzipped = false;
    bool m_LinesHandedOver = false; // to this operation, which may thus hold some not yet in its map
    int m_Code = 0;                 // read at the end of the last header block
    std::shared_ptr<HttpOperation> m_Op;
};

} // namespace netlib
