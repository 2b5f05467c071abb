// File names, the media-type table, header readers, the split plan and the split decision.

#include "filedownloader/src/FileDownloader.h"
#include "filedownloader/src/MediaTypes.h"

#include <gtest/gtest.h>

namespace
{

using namespace filedownloader;

TEST(FileDownloaderNames, FileNameFromUrlPathAndMediaType)
{
    const struct
    {
        const char* url;
        const char* type; // nullptr: no Content-Type
        const char* name;
    } cases[] = {
        {"http://h", nullptr, "index.html"},
        {"http://h/", nullptr, "index.html"},
        {"http://h/a/b/pic", "image/png", "a\\b\\pic.png"},
        {"http://h/a/b/pic.jpg?x=1/y", "image/png", "a\\b\\pic.jpg"},
        {"http://h/doc", "text/html; charset=utf-8", "doc.bin"},
        {"http://h/doc", "Text/HTML", "doc.bin"},
        {"http://h/doc", nullptr, "doc.bin"},
        {"http://h/doc#frag", "application/zip", "doc.zip"},
        {"http://h/a%20b", "audio/ogg", "a%20b.oga"},
        {"http://h/v.d/file", "video/mp4", "v.d\\file.mp4"},
        {"no-scheme/file", nullptr, "index.html"},
    };
    for (const auto& c : cases)
    {
        netlib::HttpHeaders headers;
        if (c.type)
            headers["Content-Type"] = c.type;
        EXPECT_EQ(FileDownloader::FileNameFor(c.url, headers).GetUtf8(), c.name) << c.url;
    }
    EXPECT_EQ(GetUrlPath("http://h/a?b"), "a");
    EXPECT_EQ(GetUrlPath("http://h/"), "");
}

TEST(FileDownloaderNames, MediaTypeTableKeepsItsTellingRows)
{
    const struct
    {
        const char* type;
        const char* extension;
    } rows[] = {{"application/octet-stream", "bin"},
                {"application/zip", "zip"},
                {"application/json", "json"},
                {"application/xml", "xml"},
                {"text/html", "html"},
                {"text/plain", "txt"},
                {"image/jpeg", "jpeg"},
                {"image/png", "png"},
                {"audio/ogg", "oga"},
                {"audio/mpeg", "mpga"},
                {"video/mp4", "mp4"}};
    for (const auto& r : rows)
    {
        const auto found = FindExtensionForMimeType(r.type);
        ASSERT_TRUE(found) << r.type;
        EXPECT_EQ(*found, r.extension) << r.type;
    }
    EXPECT_FALSE(FindExtensionForMimeType("text/html; charset=utf-8"));
    EXPECT_FALSE(FindExtensionForMimeType(nullptr));
    static_assert(kMediaTypeCount > 700);
    static_assert(*FindExtensionForMimeType("image/png") == "png", "the table is usable at compile time");
    for (size_t i = 0; i < kMediaTypeCount; ++i)
    {
        EXPECT_FALSE(kMediaTypes[i].mediaType.empty());
        EXPECT_FALSE(kMediaTypes[i].extension.empty());
    }
}

TEST(FileDownloaderHeaders, LengthAndRangeTotal)
{
    const struct
    {
        const char* contentRange; // nullptr: none
        const char* contentLength;
        uint64_t total, length;
    } cases[] = {
        {"bytes 0-99/5000", "100", 5000, 100},
        {"bytes 0-99/*", "100", 0, 100},
        {"bytes 0-99", "7", 0, 7},
        {nullptr, nullptr, 0, 0},
        {"bytes 0-0/18446744073709551615", "x", 18446744073709551615ull, 0},
    };
    for (const auto& c : cases)
    {
        netlib::HttpHeaders h;
        if (c.contentRange)
            h["Content-Range"] = c.contentRange;
        if (c.contentLength)
            h["Content-Length"] = c.contentLength;
        EXPECT_EQ(ParseContentRangeTotal(h), c.total);
        EXPECT_EQ(ParseContentLength(h), c.length);
    }
}

TEST(FileDownloaderHeaders, RedirectTargetIsResolvedAgainstTheRequestUrl)
{
    const std::string base = "http://h:8080/a/b/c.bin?x=1";
    const struct
    {
        const char* location;
        const char* target; // "": not used
    } cases[] = {
        {"?y=2", "http://h:8080/a/b/c.bin?y=2"},
        {"../d.bin", "http://h:8080/a/d.bin"},
        {"./e/../f.bin", "http://h:8080/a/b/f.bin"},
        {"HTTP://Other/x", "http://Other/x"},
        {"https:other", ""}, // a scheme of its own without a host
        {"https://mirror.example/files/c.bin", "https://mirror.example/files/c.bin"},
        {"//cdn.example/x", "http://cdn.example/x"},
        {"/p/q.bin", "http://h:8080/p/q.bin"},
        {"d.bin", "http://h:8080/a/b/d.bin"},
        {"d.bin#part", "http://h:8080/a/b/d.bin"},
        {"#part", "http://h:8080/a/b/c.bin?x=1"},
        {"http://h:99999/x", ""},
        {"ftp://h/x", ""},
        {"javascript:alert(1)", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileDownloader::ResolveLocation(base, c.location), c.target) << c.location;
}

TEST(FileDownloaderMaths, SplitPlan)
{
    using Ranges = std::vector<std::pair<uint64_t, uint64_t>>;
    EXPECT_EQ(
        FileDownloader::PlanBlocks(100000, 8),
        (Ranges{
            {0, 16666}, {16666, 33332}, {33332, 49998}, {49998, 66664}, {66664, 83330}, {83330, 100000}}));
    EXPECT_EQ(FileDownloader::PlanBlocks(16383, 8), (Ranges{{0, 16383}}));
    EXPECT_EQ(FileDownloader::PlanBlocks(32768, 8), (Ranges{{0, 16384}, {16384, 32768}}));
    EXPECT_EQ(FileDownloader::PlanBlocks(1000000, 1), (Ranges{{0, 1000000}}));
    EXPECT_EQ(FileDownloader::PlanBlocks(0, 4), (Ranges{{0, 0}}));
}

TEST(FileDownloaderMaths, SplitDecision)
{
    // t1 = r*1000/s*10000 ticks alone; t2 = (r/2)*1000/avg*10000 + latency with help.
    EXPECT_FALSE(FileDownloader::IsWorthSplitting(32767, 1000, 1000, 0)) << "too small a remainder";
    EXPECT_TRUE(FileDownloader::IsWorthSplitting(100000, 1000, 1000, 10000000));   // 100 s vs 51 s
    EXPECT_FALSE(FileDownloader::IsWorthSplitting(100000, 1000, 1000, 500000000)); // 100 s vs 100 s
    EXPECT_TRUE(FileDownloader::IsWorthSplitting(100000, 0, 1000, 10000000)) << "no own speed: the average";
    EXPECT_FALSE(FileDownloader::IsWorthSplitting(100000, 0.5f, 1000, 0)) << "below 1 byte a second";
    EXPECT_FALSE(FileDownloader::IsWorthSplitting(100000, 1000, 0.5f, 0));
    EXPECT_FALSE(FileDownloader::IsWorthSplitting(100000, 10000000, 1000, 0))
        << "a fast block finishes alone";
}

} // namespace
