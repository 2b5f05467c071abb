#include "Upkeeper/UpkeeperCommonFunk.h"

#include "Upkeeper/UpkeeperTransfer.h"
#include "Upkeeper/ZMQClient.h"

#include "F2PLogSource/F2PLogManager.h"
#include "os/text.h"

#include <curl/curl.h>

#include <cstdlib>
#include <cstring>
#include <new>

std::u16string ToWide(const std::string& text)
{
    std::u16string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size())
    {
        const size_t before = pos;
        const char32_t cp = os::DecodeUtf8(text, pos);
        // A real U+FFFD takes three bytes; one byte means the sequence was malformed.
        if (cp == os::kReplacementChar && pos - before == 1)
            return {};
        os::AppendUtf16(out, cp);
    }
    return out;
}

std::string ToNarrow(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size())
    {
        const char16_t unit = text[pos];
        const char32_t cp = os::DecodeUtf16(text, pos);
        if (cp == os::kReplacementChar && unit >= 0xD800 && unit <= 0xDFFF)
            return {};
        os::AppendUtf8(out, cp);
    }
    return out;
}

std::string DoubleToText(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    std::string text = buffer;
    const size_t e = text.find('e');
    if (e == std::string::npos || e + 2 > text.size())
        return text;
    // glibc writes at least two exponent digits; the shell's side always reads three.
    std::string digits = text.substr(e + 2);
    while (digits.size() < 3)
        digits.insert(digits.begin(), '0');
    return text.substr(0, e + 2) + digits;
}

int progress_cb_func(void* data, double downloadTotal, double downloadNow, double, double)
{
    if (downloadTotal == 0 || downloadNow == 0)
        return 0;
    const std::string notice = "progress " + DoubleToText(downloadNow) + " " + DoubleToText(downloadTotal);
    F2P_LOG(F2PLogManager::Instance(), kF2PLogInfo, 1, "progress_cb_func", notice);
    // The shell's answer does not matter: the download goes on either way.
    if (ZMQClient* client = static_cast<ZMQClient*>(data))
        client->SendNotice(notice);
    return 0;
}

size_t WriteToFileCallback(void* data, size_t itemSize, size_t itemCount, void* file)
{
    return std::fwrite(data, itemSize, itemCount, static_cast<std::FILE*>(file));
}

[[noreturn]] static void OutOfMemory()
{
    std::fputs("malloc() failed\n", stderr);
    std::exit(1);
}

size_t WriteToStringCallback(void* data, size_t itemSize, size_t itemCount, void* text)
{
    if (itemSize != 0 && itemCount > (SIZE_MAX - 1) / itemSize)
        OutOfMemory();
    const size_t length = itemSize * itemCount;
    char* buffer = static_cast<char*>(std::malloc(length + 1));
    if (!buffer)
        OutOfMemory();
    std::memcpy(buffer, data, length);
    buffer[length] = '\0';
    try
    {
        // Text up to the first NUL: the service's replies are text.
        static_cast<std::string*>(text)->append(buffer);
    }
    catch (const std::bad_alloc&)
    {
        std::free(buffer);
        OutOfMemory();
    }
    std::free(buffer);
    return length;
}

namespace
{

struct LimitedText
{
    std::string* text;
    uint64_t maxBytes; // 0: none
    uint64_t received = 0;
    bool tooLarge = false;
};

size_t WriteToLimitedString(void* data, size_t itemSize, size_t itemCount, void* target)
{
    LimitedText* limited = static_cast<LimitedText*>(target);
    const uint64_t length = static_cast<uint64_t>(itemSize) * itemCount;
    if (limited->maxBytes != 0 && length > limited->maxBytes - limited->received)
    {
        limited->tooLarge = true;
        return 0; // ends the transfer
    }
    limited->received += length;
    return WriteToStringCallback(data, itemSize, itemCount, limited->text);
}

} // namespace

std::string GetUrlContent(const std::string& url)
{
    return GetUrlContent(url, 0, 0, nullptr);
}

std::string GetUrlContent(const std::string& url, uint64_t maxBytes, long stallSeconds, std::string* error)
{
    if (error)
        error->clear();
    EnsureTransferLibrary();
    CURL* curl = curl_easy_init();
    if (!curl)
        return {};
    ApplyTransferDefaults(curl);
    std::string body;
    LimitedText limited{&body, maxBytes};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteToLimitedString);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &limited);
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    if (stallSeconds > 0)
    {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    }
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK)
    {
        if (error && limited.tooLarge)
            *error = "the reply is larger than the limit of " + std::to_string(maxBytes) + " bytes";
        else if (error && result == CURLE_OPERATION_TIMEDOUT)
            *error = "nothing arrived for " + std::to_string(stallSeconds) + " seconds";
        return {};
    }
    if (body.find("<head><title>404 Not Found</title></head>") != std::string::npos)
        return {};
    return body;
}
