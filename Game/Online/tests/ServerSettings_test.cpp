// The server addresses with their fallbacks, the entry host, and the secrets with their forms.

#include "Game/Online/ServerSettings.h"
#include "engine/core/CSettingsGroup.h"
#include "testing/OnlineTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using Settings = std::vector<std::pair<std::string, std::string>>;

// Entry, resource and version addresses fall back to the server address with a fixed path
// appended, so with no server set the bare path remains. The statistics address has no such
// fallback and stays empty, as the second case shows: a server alone fills three addresses but not
// that one.
TEST(ServerSettings, AddressesFallBackToTheServerUrl)
{
    struct Case
    {
        Settings settings;
        std::string server, entry, resource, version, stat;
    };
    const Case cases[] = {
        {{}, "", "/entry.php", "/res", "/version.txt", ""},
        {{{"server_url", "http://s"}},
         "http://s",
         "http://s/entry.php",
         "http://s/res",
         "http://s/version.txt",
         ""},
        // Joined as they stand: a trailing "/" doubles.
        {{{"server_url", "http://s/"}},
         "http://s/",
         "http://s//entry.php",
         "http://s//res",
         "http://s//version.txt",
         ""},
        {{{"server_url", "http://s"},
          {"entry_url", "http://e/x.php"},
          {"resource_url", "http://r"},
          {"version_url", "http://v/v.txt"},
          {"stat_url", "http://st/"}},
         "http://s",
         "http://e/x.php",
         "http://r",
         "http://v/v.txt",
         "http://st/"},
    };
    for (const Case& c : cases)
    {
        // Declared inside the loop, so one case's settings object is gone before the next case
        // builds its own.
        testing_support::ScopedGameSettings settings(c.settings);
        EXPECT_EQ(game::GetServerUrl(), c.server);
        EXPECT_EQ(game::GetEntryUrl(), c.entry);
        EXPECT_EQ(game::GetResourceUrl(), c.resource);
        EXPECT_EQ(game::GetVersionUrl(), c.version);
        EXPECT_EQ(game::GetStatUrl(), c.stat);
    }
    // No "settings" group at all.
    ob::core::CSettingsGroup empty;
    // EXPECT_STREQ tells a null pointer from an empty text, so this also holds GetSetting to
    // returning "" for a missing group.
    EXPECT_STREQ(game::GetSetting(&empty, ob::ShortString("server_url")), "");
    EXPECT_EQ(game::GetEntryUrl(&empty), "/entry.php");
}

TEST(ServerSettings, SocialPagesAreWideCopies)
{
    // The two bytes c3 a9 are one character in UTF-8. The wide copy must decode them to the single
    // unit 00e9; widening byte by byte would give two characters.
    testing_support::ScopedGameSettings settings({{"facebook_url", "http://f/\xc3\xa9"},
                                                  {"vk_url", "http://vk"},
                                                  {"facebook_images_url", "http://img/"}});
    EXPECT_EQ(game::GetFacebookUrl(), u"http://f/\u00e9");
    EXPECT_EQ(game::GetVkUrl(), u"http://vk");
    EXPECT_EQ(game::GetOdnoklassnikiUrl(), u"");
    EXPECT_STREQ(game::GetFacebookImagesUrl(), "http://img/");
}

// Host and port come from one URL. A port that is written stays in the host text, in plain decimal
// (080 becomes 80), while an implied one (80 or 443 by scheme) shows only in the address. User
// name, password and IPv6 zone are dropped, and the letter case of the host is kept.
TEST(ServerSettings, EntryHostIsParsedFromTheUrl)
{
    struct Case
    {
        std::string entryUrl;
        std::string host;
        uint16_t port; // 0: no address
    };
    const Case cases[] = {
        {"https://h.example:8443/entry.php", "h.example:8443", 8443},
        {"http://h/x", "h", 80},
        {"https://h/x", "h", 443},
        {"HTTP://h", "h", 80},
        {"http://user:pw@h:81/x?q", "h:81", 81},
        {"http://[::1]:8080/entry.php", "[::1]:8080", 8080},
        {"http://[::1]/", "[::1]", 80},
        {"", "", 0},
        {"h/entry.php", "", 0},
        {"ftp://h/x", "", 0},
        // As libcurl reads it, and so as the game's requests go: three slashes still name a host.
        {"http:///x", "x", 80},
        {"http://H.Example:080/", "H.Example:80", 80},
        {"https://[fe80::1%25eth0]:8443/", "[fe80::1]:8443", 8443},
        {"http://h:0/", "", 0},
        {"http://h:65536/", "", 0},
        {"http://h:8a/", "", 0},
        {"http://[::1/", "", 0},
        {"http://h x/", "", 0},
        {"http://a@b@h/", "", 0},
    };
    for (const Case& c : cases)
    {
        // The server address is set in every case, yet an empty entry address still expects no
        // host: it is not replaced by the server's.
        testing_support::ScopedGameSettings settings({{"entry_url", c.entryUrl}, {"server_url", "http://s"}});
        EXPECT_EQ(game::GetEntryHost(), c.host) << c.entryUrl;
        const auto address = game::GetEntryAddress();
        // Port 0 stands for "no address" in the table, which works because a URL that names port 0
        // is itself refused.
        EXPECT_EQ(address ? address->port : 0, c.port) << c.entryUrl;
    }
}

// A configured secret counts only if it has the right form; otherwise the built-in value is used,
// as if nothing were set.
TEST(ServerSettings, SecretsTakeConfiguredValuesOfTheirFormOnly)
{
    const std::string salt = "7c4e1a9d03b5";
    {
        testing_support::ScopedGameSettings settings;
        EXPECT_EQ(game::GetOnlineSecret(game::OnlineSecret::RequestSalt), salt);
        EXPECT_EQ(game::GetOnlineSecret(game::OnlineSecret::SyncSecret), salt);
        const std::string token = game::GetOnlineSecret(game::OnlineSecret::StatToken);
        // 46 characters are a 32-character front part plus the 14 of the log name checked next.
        EXPECT_EQ(token.size(), 46u);
        EXPECT_EQ(token.substr(32), "/fenrik_pc.log");
    }
    {
        // The sync secret follows a configured salt.
        testing_support::ScopedGameSettings settings(Settings{{"request_salt", "0123456789ab"}});
        EXPECT_EQ(game::GetOnlineSecret(game::OnlineSecret::SyncSecret), "0123456789ab");
    }
    {
        // The salt differs from the accepted one above only in its capital letters. With salt and
        // sync secret both refused, the sync secret ends at the built-in salt.
        testing_support::ScopedGameSettings settings(
            {{"request_salt", "0123456789AB"}, {"sync_secret", "short"}, {"stat_token", "x/fenrik_pc.log"}});
        EXPECT_EQ(game::GetOnlineSecret(game::OnlineSecret::RequestSalt), salt);
        EXPECT_EQ(game::GetOnlineSecret(game::OnlineSecret::SyncSecret), salt);
        EXPECT_EQ(game::GetOnlineSecret(game::OnlineSecret::StatToken).size(), 46u);
    }
    {
        // The dependence runs one way: a sync secret of its own leaves the request salt alone.
        testing_support::ScopedGameSettings settings(Settings{{"sync_secret", "aaaaaaaaaaaa"}});
        EXPECT_EQ(game::GetOnlineSecret(game::OnlineSecret::SyncSecret), "aaaaaaaaaaaa");
        EXPECT_EQ(game::GetOnlineSecret(game::OnlineSecret::RequestSalt), salt);
    }
}

} // namespace
