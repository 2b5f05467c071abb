// The updater's pieces that need no running program: argument and URL texts, settings, the
// signature check and the size request.
#include "Upkeeper/PackageSignature.h"
#include "Upkeeper/Upkeeper.h"
#include "Upkeeper/UpkeeperSettings.h"
#include "Upkeeper/UpkeeperTransfer.h"

#include "testing/SigningFixture.h"

#include "testing/TempDir.h"
#include "testing/httpserver/TestHttpServer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

namespace
{

using testing_support::HttpReply;
using testing_support::TempDir;
using testing_support::TestHttpServer;
using testing_support::TestSigner;

TEST(UpkeeperArguments, PortProgramFileAndNames)
{
    struct PortCase
    {
        const char* text;
        int expected;
    };
    const PortCase ports[] = {
        {"5555", 5555}, {"5555x", 5555}, {"x5555", 0}, {"  \t42", 42},     {"+7", 7},
        {"-3", -3},     {"", 0},         {"-", 0},     {"99999999999", 0}, {"2147483647", INT_MAX},
    };
    for (const PortCase& c : ports)
    {
        int port = 0;
        ParseInt(c.text, port);
        EXPECT_EQ(port, c.expected) << c.text;
    }
    int kept = 17;
    ParseInt("none", kept);
    EXPECT_EQ(kept, 17);

    EXPECT_EQ(ProgramFileOf("/opt/my app;x/shell"), "shell");
    EXPECT_EQ(ProgramFileOf("C:\\Games\\shell.exe"), "shell.exe");
    EXPECT_EQ(ProgramFileOf("C:/Games\\sub/shell.exe"), "shell.exe");
    EXPECT_EQ(ProgramFileOf("shell.exe"), "shell.exe");
    EXPECT_EQ(ProgramFileOf("/opt/app/"), "");

    for (const char* good : {"C", "K", "app.class", "Fern_Hollow-2", "v1.0"})
        EXPECT_TRUE(IsSafeApplicationName(good)) << good;
    for (const char* bad : {"", "../C", "..", "a/b", "a\\b", "x..y", "\xff", ".download", "."})
        EXPECT_FALSE(IsSafeApplicationName(bad)) << bad;
}

TEST(UpkeeperArguments, UpdateRequestTemplate)
{
    EXPECT_EQ(Int64ToText(1400000000), "1400000000");
    EXPECT_EQ(Int64ToText(-9223372036854775807LL - 1), "-9223372036854775808");
    EXPECT_EQ(FillUpdateTemplate("C", "K", "1.0", 1400000000), "/C/K/next_update/?version=1.0&ts=1400000000");
    EXPECT_EQ(FillUpdateTemplate("C", "K", "0.0.0", 5), "/C/K/next_update/?version=0.0.0&ts=5");
    // A version from the service stays one query value.
    EXPECT_EQ(FillUpdateTemplate("C", "K", "1.0&ts=0#x y", 5),
              "/C/K/next_update/?version=1.0%26ts%3D0%23x%20y&ts=5");
    EXPECT_EQ(PercentEncode("a-Z_0.9~"), "a-Z_0.9~");
    EXPECT_EQ(PercentEncode("\xc3\xa9/"), "%C3%A9%2F");
    EXPECT_EQ(PercentEncode(""), "");
    EXPECT_EQ(PercentEncode(std::string("a\0b", 3)), "a%00b");
    // The service reads the version back from exactly these bytes: the unreserved set stays, every
    // other byte is upper-case %XX.
    for (int b = 0; b < 256; ++b)
    {
        const char c = static_cast<char>(b);
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", b);
        EXPECT_EQ(PercentEncode(std::string(1, c)), unreserved ? std::string(1, c) : std::string(hex)) << b;
    }
    // Each placeholder is filled once, in turn, so a class that holds the next placeholder fills it.
    EXPECT_EQ(FillUpdateTemplate("$(AppCode)", "K", "1", 2), "/K/$(AppCode)/next_update/?version=1&ts=2");
}

TEST(UpkeeperSettingsFile, KeysDefaultsAndBadLines)
{
    std::vector<std::string> problems;
    UpkeeperSettings s = ParseUpkeeperSettings("", "/opt/up", problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(s.m_UpdateService, UpkeeperSettings::kDefaultService);
    EXPECT_EQ(s.m_PublicKeyFile, "/opt/up/publisher.pem");
    EXPECT_EQ(s.m_FreeSpaceOverride, -1);

    s = ParseUpkeeperSettings("# comment\r\n"
                              "update_service = https://updates.example.com//\r\n"
                              "  public_key=keys/pub.pem  \n"
                              "\n"
                              "free_space = 367001600\n"
                              "max_reply_size = 2048\n"
                              "max_package_size = 10000000000\n"
                              "stall_timeout = 5\n",
                              "/opt/up", problems);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
    EXPECT_EQ(s.m_MaxReplySize, 2048u);
    EXPECT_EQ(s.m_MaxPackageSize, 10000000000u);
    EXPECT_EQ(s.m_StallTimeout, 5);
    EXPECT_EQ(s.m_UpdateService, "https://updates.example.com");
    EXPECT_EQ(s.m_PublicKeyFile, "/opt/up/keys/pub.pem");
    EXPECT_EQ(s.m_FreeSpaceOverride, 367001600.0);

    s = ParseUpkeeperSettings("update_service = ftp://x\n"
                              "public_key = /etc/pub.pem\n"
                              "free_space = lots\n"
                              "colour = blue\n"
                              "no equals sign\n"
                              "public_key =\n",
                              "", problems);
    ASSERT_EQ(problems.size(), 5u);
    EXPECT_EQ(problems[0],
              "line 1 \"update_service = ftp://x\": the update service must be an http or https address");
    EXPECT_EQ(problems[2], "line 4 \"colour = blue\": unknown key");
    EXPECT_EQ(problems[3], "line 5 \"no equals sign\": no \"=\"");
    EXPECT_EQ(s.m_UpdateService, UpkeeperSettings::kDefaultService);
    EXPECT_EQ(s.m_PublicKeyFile, "/etc/pub.pem");
    EXPECT_EQ(s.m_FreeSpaceOverride, -1);
}

TEST(PackageSignature, AcceptsOnlyThePublishersSignatureOfTheExactBytes)
{
    TempDir dir;
    const TestSigner publisher;
    const TestSigner other;
    const TestSigner ecKey(TestSigner::kEc);
    const std::string data = std::string("version=1.0\nsha256=\0 with a NUL", 30);
    const std::string signature = publisher.Sign(data);
    ASSERT_EQ(signature.size(), kPackageSignatureSize);

    PublisherKey key;
    std::string error;
    ASSERT_TRUE(key.Load(dir.Write("publisher.pem", publisher.PublicPem()), error)) << error;
    EXPECT_TRUE(key.Verify(data, signature, error)) << error;
    EXPECT_TRUE(key.Verify("", publisher.Sign(""), error)) << error;

    std::string changed = data;
    changed[10] ^= 1;
    struct SignatureCase
    {
        const char* what;
        std::string data, signature, error;
    };
    const SignatureCase signatures[] = {
        {"one byte changed", changed, signature, "the signature does not match"},
        {"another key's signature", data, other.Sign(data), "the signature does not match"},
        {"signature cut", data, signature.substr(0, 63), "the signature has 63 bytes, not 64"},
        {"no signature", data, "", "the signature has 0 bytes, not 64"},
    };
    for (const SignatureCase& c : signatures)
    {
        EXPECT_FALSE(key.Verify(c.data, c.signature, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }

    struct KeyCase
    {
        const char* what;
        std::string path, error;
    };
    const KeyCase keys[] = {
        {"missing key file", dir / "none.pem", "cannot read the public key file " + (dir / "none.pem")},
        {"a secret instead of a public key", dir.Write("secret.pem", publisher.PrivatePem()),
         "no public key in " + (dir / "secret.pem")},
        {"not an Ed25519 key", dir.Write("ec.pem", ecKey.PublicPem()),
         "the key in " + (dir / "ec.pem") + " is not an Ed25519 key"},
    };
    for (const KeyCase& c : keys)
    {
        PublisherKey refused;
        EXPECT_FALSE(refused.Load(c.path, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_FALSE(refused.IsLoaded());
        EXPECT_FALSE(refused.Verify(data, signature, error));
    }
}

TEST(PackageSignature, ManifestsDigestsAndVersionOrder)
{
    const std::string digest(64, 'a');
    PackageManifest manifest;
    std::string error;
    ASSERT_TRUE(ParsePackageManifest("version=1.2\r\nsha256=" + std::string(64, 'A') + "\n", manifest, error))
        << error;
    EXPECT_EQ(manifest.version, "1.2");
    EXPECT_EQ(manifest.sha256, digest);
    for (const std::string& bad : std::vector<std::string>{
             std::string(""), "version=1.2\n", "sha256=" + digest, "version=\nsha256=" + digest,
             "version=1\nversion=2\nsha256=" + digest, "version=1\nsha256=" + digest.substr(1),
             "version=1\nsha256=" + std::string(63, 'a') + "g", "version=1\nsha256=" + digest + "\nsize=5",
             "version=1\tx\nsha256=" + digest})
        EXPECT_FALSE(ParsePackageManifest(bad, manifest, error)) << bad;

    TempDir dir;
    std::string hex;
    ASSERT_TRUE(FileSha256(dir.Write("abc", "abc"), hex));
    EXPECT_EQ(hex, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_FALSE(FileSha256(dir / "missing", hex));

    struct Order
    {
        const char* a;
        const char* b;
        int expected;
    };
    const Order orders[] = {
        {"1.0", "0.0.0", 1},  {"1.10", "1.9", 1}, {"1.0", "1.0.0", 0}, {"01.2", "1.2", 0},
        {"1.0", "1.0.1", -1}, {"2", "10", -1},    {"1.0a", "1.0", 1},  {"1.0A", "1.0a", -1},
    };
    for (const Order& o : orders)
        EXPECT_EQ(CompareVersions(o.a, o.b), o.expected) << o.a << " vs " << o.b;
}

TEST(UpkeeperTransfers, SizeComesFromAHeaderOnlyRequest)
{
    TestHttpServer server;
    server.Route("/p.zip", HttpReply(200, std::string(12345, 'z')));
    HttpReply unsized(200, "abc");
    unsized.contentLength = false;
    unsized.close = true;
    server.Route("/unsized.zip", unsized);
    EXPECT_EQ(GetDownloadSize(server.Url("/p.zip")), 12345.0);
    EXPECT_EQ(GetDownloadSize(server.Url("/unsized.zip")), -1.0);
    EXPECT_EQ(GetDownloadSize(server.Url("/missing.zip")), -1.0);
    EXPECT_EQ(GetDownloadSize("file:///etc/hostname"), -1.0);
    ASSERT_TRUE(server.WaitForAnswered(3, 5000));
    for (const auto& request : server.Requests())
        EXPECT_EQ(request.method, "HEAD") << request.target;

    std::string body;
    server.Route("/p.zip.sig", HttpReply(200, std::string("\0sig", 4)));
    EXPECT_TRUE(FetchBytes(server.Url("/p.zip.sig"), body, 64).ok);
    EXPECT_EQ(body, std::string("\0sig", 4));
    EXPECT_FALSE(FetchBytes(server.Url("/p.zip"), body, 64).ok); // longer than any signature
    HttpReply stalled(200, "");
    stalled.stall = true;
    server.Route("/stalled.sig", stalled);
    EXPECT_EQ(FetchBytes(server.Url("/stalled.sig"), body, 64, 1).error, "nothing arrived for 1 seconds");
    const TransferResult missing = FetchBytes(server.Url("/none.sig"), body, 64);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.error, "HTTP status 404");

    // https peers are checked against the system's trust store, which does not know the test CA.
    TestHttpServer tls(TestHttpServer::Tls::Trusted);
    tls.Route("/p.zip.sig", HttpReply(200, "sig"));
    const TransferResult untrusted = FetchBytes(tls.Url("/p.zip.sig"), body, 64);
    EXPECT_FALSE(untrusted.ok);
    EXPECT_EQ(untrusted.status, 0);
    EXPECT_EQ(tls.RequestCount(), 0u);
}

} // namespace
