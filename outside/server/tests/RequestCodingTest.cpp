// What the stand-in reads from a request: percent-decoding ("+" a space, a "%" without two hex
// digits refused), the query's pairs and gzip bodies; and the names it files data under.

#include "outside/server/Common.h"

#include "kesh/common/GZipUtils.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{

// Checks the decoding of request text, the unpacking of gzip bodies and the making of file names
// against fixed expectations. Gzip packs the inputs for the unpacking test, which tries
// well-formed data first and then oversized, cut and foreign input. A refused input shows as an
// empty optional, distinct from a valid empty string.
std::string Gzip(const std::string& text)
{
    const kesh::common::gzip::Result packed =
        kesh::common::gzip::Compress(text.data(), static_cast<unsigned>(text.size()), 6);
    return std::string(packed.data.get(), packed.size);
}

} // namespace

TEST(StandInRequestCoding, PercentDecodeAndQueries)
{
    struct Case
    {
        std::string text;
        std::optional<std::string> decoded;
    };
    // In "%%41" the first "%" is followed by "%4", which is not two hex digits, so the text is
    // refused. The expected value of "a%00b" needs the explicit length 3, or it would end at the
    // zero byte.
    const Case cases[] = {
        {"", std::string()},
        {"plain", std::string("plain")},
        {"a+b", std::string("a b")},
        {"a%2Bb", std::string("a+b")},
        {"%41%62%2f%2F", std::string("Ab//")},
        {"%C3%A9", std::string("\xC3\xA9")},
        {"a%00b", std::string("a\0b", 3)},
        {"100%", std::nullopt},
        {"%4", std::nullopt},
        {"%zz", std::nullopt},
        {"ok%41%g1", std::nullopt},
        {"%%41", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outside::PercentDecode(c.text), c.decoded) << c.text;

    // The empty piece in "&&" yields no pair, while "flag" without "=" yields a pair with an empty
    // value.
    const auto pairs = outside::ParseQuery("user_id=a%2Bb+c&&flag&name=%C3%A9");
    ASSERT_TRUE(pairs.has_value());
    const outside::QueryPairs expected = {{"user_id", "a+b c"}, {"flag", ""}, {"name", "\xC3\xA9"}};
    EXPECT_EQ(*pairs, expected);
    EXPECT_FALSE(outside::ParseQuery("a=1&b=%x1").has_value());
}

TEST(StandInRequestCoding, GunzipTakesTheFirstMemberWithinTheLimit)
{
    const std::string text(100000, 'x');
    EXPECT_EQ(outside::Gunzip(Gzip(text), text.size()), text);
    EXPECT_EQ(outside::Gunzip(Gzip(text) + "trailing bytes", text.size()), text);
    EXPECT_EQ(outside::Gunzip(Gzip(""), 0), std::string());
    EXPECT_FALSE(outside::Gunzip(Gzip(text), text.size() - 1).has_value()) << "one byte past the limit";
    const std::string packed = Gzip(text);
    // Gzip ends with an eight-byte trailer, so dropping four bytes leaves the compressed data
    // whole but the trailer short.
    EXPECT_FALSE(outside::Gunzip(packed.substr(0, packed.size() - 4), text.size()).has_value()) << "cut";
    EXPECT_FALSE(outside::Gunzip("not gzip", 1000).has_value());
    EXPECT_FALSE(outside::Gunzip("", 1000).has_value());
}

TEST(StandInRequestCoding, FileNamesKeepDotsOutOfThem)
{
    // Unlike a URL segment, a file name escapes "." and "~" too: "." and ".." never come out.
    EXPECT_EQ(outside::FileNameFor("a.b~c_d-E9"), "a%2Eb%7Ec_d-E9");
    EXPECT_EQ(outside::FileNameFor(".."), "%2E%2E");
}
