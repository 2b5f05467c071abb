// HttpBridge's requests: the request line (with its query string) and the header lines as the
// server cuts them, and the Basic credentials' Base64; the reply is built for whatever was read.

#include "HttpBridge/WebServer.h"
#include "fuzz/FuzzCheck.h"

#include <map>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    WebRequest request;
    size_t start = 0;
    bool first = true;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? end : end + 1 - start);
        if (first)
            ParseRequestLine(line, request);
        else
        {
            std::string cut = line;
            while (!cut.empty() && (cut.back() == '\n' || cut.back() == '\r'))
                cut.pop_back();
            ParseHeaderLine(cut, request);
        }
        first = false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::string path;
    std::map<std::string, std::string> params;
    SplitRequestTarget(text, path, params);
    const std::string decoded = DecodeBase64(text);
    FUZZ_CHECK(decoded.size() <= text.size());
    BuildReply(request, 1700000000);
    return 0;
}
