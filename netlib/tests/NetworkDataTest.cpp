#include "netlib/NetworkData.h"
#include "netlib/Digests.h"

#include "testing/KeshLogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <random>

namespace
{

using netlib::NetworkData;

TEST(NetlibNetworkData, ConstructionAndSharing)
{
    const std::string withNul("ab\0cd", 5);
    EXPECT_EQ(NetworkData(withNul).GetSize(), 5u) << "binary text keeps every byte";
    EXPECT_EQ(netlib::ToString(NetworkData(withNul)), withNul);
    EXPECT_EQ(NetworkData("abc").GetSize(), 3u);
    EXPECT_EQ(NetworkData("").GetData(), nullptr);
    EXPECT_EQ(NetworkData(static_cast<const void*>(nullptr), 4).GetSize(), 0u);
    EXPECT_EQ(NetworkData("xyz", 0).GetData(), nullptr);
    EXPECT_EQ(NetworkData(std::shared_ptr<char>(), 3).GetSize(), 0u);

    NetworkData a("hello");
    NetworkData b(a);
    EXPECT_EQ(a.GetData(), b.GetData()) << "copies share the bytes";
    NetworkData c(std::move(b));
    EXPECT_EQ(b.GetSize(), 0u);
    EXPECT_EQ(b.GetData(), nullptr);
    EXPECT_EQ(c.GetData(), a.GetData());

    NetworkData before(a);
    a.Allocate(4);
    EXPECT_EQ(a.GetSize(), 4u);
    EXPECT_EQ(netlib::ToString(a), std::string(4, '\0'));
    EXPECT_EQ(netlib::ToString(before), "hello") << "an earlier copy keeps the old bytes";
}

TEST(NetlibNetworkData, Equality)
{
    EXPECT_TRUE(NetworkData() == NetworkData(""));
    EXPECT_TRUE(NetworkData("abc") == NetworkData(std::string("abc")));
    EXPECT_FALSE(NetworkData("abc") == NetworkData("abd"));
    EXPECT_FALSE(NetworkData("abc") == NetworkData("ab"));
}

TEST(NetlibNetworkData, NullTextIsAFailedCheck)
{
    testing_support::KeshLogCapture capture;
    NetworkData d("old");
    d.SetData(static_cast<const char*>(nullptr));
    EXPECT_EQ(d.GetSize(), 0u);
    d.SetData("");
    EXPECT_EQ(d.GetSize(), 0u);
    netlib::NetworkDataNoCopy wrapped(static_cast<const char*>(nullptr));
    EXPECT_EQ(wrapped.GetData(), nullptr);
    EXPECT_EQ(capture.Texts(64),
              (std::vector<std::string>{
                  "nullptr is not acceptable in SetData(const char*) (Expected: _cstr != nullptr)",
                  "nullptr is not acceptable in NetworkDataNoCopy(const char*) (Expected: _cstr != "
                  "nullptr)"}));
}

TEST(NetlibNetworkData, NoCopyWrapsCallerMemory)
{
    char text[] = "caller";
    netlib::NetworkDataNoCopy wrapped(text);
    NetworkData shared = wrapped;
    EXPECT_EQ(shared.GetData(), text);
    EXPECT_EQ(shared.GetSize(), 6u);
    EXPECT_EQ(netlib::NetworkDataNoCopy(text, 0).GetData(), nullptr);
    EXPECT_EQ(netlib::NetworkDataNoCopy("").GetSize(), 0u);
}

TEST(NetlibNetworkData, HexAndEscaping)
{
    const unsigned char bytes[] = {0x00, 0xAB, 0xFF};
    EXPECT_EQ(netlib::ToHexString(NetworkData(bytes, 3)), "00abff");
    EXPECT_TRUE(netlib::ToHex(NetworkData()).IsEmpty());
    EXPECT_EQ(netlib::ToHexString(bytes, 3), "00abff");
    EXPECT_EQ(netlib::ToHexString(nullptr, 0), "");
    // Every byte: the digests, the shell's stored data and the stand-ins' ids are written this way.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::string hex = netlib::ToHexString(all.data(), all.size());
    ASSERT_EQ(hex.size(), 512u);
    for (int b = 0; b < 256; ++b)
    {
        char expected[3];
        std::snprintf(expected, sizeof expected, "%02x", b);
        EXPECT_EQ(hex.substr(2 * static_cast<size_t>(b), 2), expected) << b;
    }
    EXPECT_EQ(netlib::ToHexString(NetworkData(all.data(), 256)), hex);
    EXPECT_EQ(netlib::ToString(netlib::UrlEscape(NetworkData(" &/AZaz09-._~\xE9"))),
              "%20%26%2FAZaz09-._~%E9");
    EXPECT_TRUE(netlib::UrlEscape(NetworkData()).IsEmpty());
}

TEST(NetlibNetworkData, Base64)
{
    EXPECT_EQ(netlib::ToString(netlib::Base64Encode(NetworkData("foob"))), "Zm9vYg==");
    EXPECT_EQ(netlib::ToString(netlib::Base64Encode(NetworkData("fooba"))), "Zm9vYmE=");
    EXPECT_EQ(netlib::ToString(netlib::Base64Decode(NetworkData("Zm9vYmFy"))), "foobar");
    EXPECT_TRUE(netlib::Base64Encode(NetworkData()).IsEmpty());
    EXPECT_TRUE(netlib::Base64Decode(NetworkData()).IsEmpty());
    const unsigned char high[] = {0xFB, 0xFF, 0xBF};
    EXPECT_EQ(netlib::ToString(netlib::Base64Encode(NetworkData(high, 3))), "+/+/");

    for (const char* junk : {"!!!!", "\x01\x02\x03", "====", "Zm9", "a"})
        EXPECT_LE(netlib::Base64Decode(NetworkData(junk)).GetSize(), 3u) << junk;
}

TEST(NetlibNetworkData, Base64RoundTripsAMebibyte)
{
    std::mt19937 rng(7);
    std::string bytes(1 << 20, '\0');
    for (auto& c : bytes)
        c = static_cast<char>(rng());
    for (size_t size : {size_t(1), size_t(2), size_t(47), size_t(48), size_t(49), bytes.size()})
    {
        const NetworkData in(bytes.data(), static_cast<unsigned int>(size));
        const NetworkData encoded = netlib::Base64Encode(in);
        const std::string text = netlib::ToString(encoded);
        EXPECT_EQ(text.find('\n'), std::string::npos) << size;
        EXPECT_EQ(text.size(), (size + 2) / 3 * 4) << size;
        EXPECT_TRUE(netlib::Base64Decode(encoded) == in) << size;
    }
}

TEST(NetlibDigests, PublishedValuesOneShotAndInPieces)
{
    const std::string abc = "abc";
    EXPECT_EQ(netlib::ToHexString(netlib::Md5::Calculate(abc.data(), 3)), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(netlib::ToHexString(netlib::Sha1::Calculate(NetworkData(abc))),
              "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(netlib::ToHexString(netlib::Md5::Calculate(nullptr, 0)), "d41d8cd98f00b204e9800998ecf8427e");

    NetworkData md5;
    md5.Allocate(netlib::Md5::ContextSize());
    ASSERT_TRUE(netlib::Md5::Init(md5));
    for (const char* piece : {"a", "b", "c"})
        ASSERT_TRUE(netlib::Md5::Update(md5, piece, 1));
    EXPECT_EQ(netlib::ToHexString(netlib::Md5::Finish(md5)), "900150983cd24fb0d6963f7d28e17f72");

    NetworkData sha;
    sha.Allocate(netlib::Sha1::ContextSize());
    ASSERT_TRUE(netlib::Sha1::Init(sha));
    for (const char* piece : {"a", "", "bc"})
        ASSERT_TRUE(netlib::Sha1::Update(sha, NetworkData(piece)));
    unsigned char raw[20];
    ASSERT_TRUE(netlib::Sha1::Final(raw, sha));
    EXPECT_EQ(netlib::ToHexString(NetworkData(raw, 20)), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(NetlibDigests, SmallContextIsRefused)
{
    NetworkData tooSmall;
    tooSmall.Allocate(8);
    EXPECT_FALSE(netlib::Md5::Init(tooSmall));
    EXPECT_FALSE(netlib::Sha1::Update(tooSmall, "x", 1));
    EXPECT_TRUE(netlib::Md5::Finish(NetworkData()).IsEmpty());
}

} // namespace
