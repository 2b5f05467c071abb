#pragma once
// The addresses of the game's servers and social pages, and the secrets of the online services: values
// of the game configuration's "settings" group, read on every call (nothing is cached). The forms taking
// a root read that tree instead of the engine's configuration (tests, tools).

#include "engine/ObString.h"
#include "engine/WChar.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

// The value of the key in the "settings" group (a direct child of the root); "" when the group or the
// key is missing. The text lives as long as the configuration.
const char* GetSetting(const ob::ShortString& key);
const char* GetSetting(const ob::core::CSettingsGroup* root, const ob::ShortString& key);

std::string GetServerUrl();
// "entry_url", else "server_url" followed by "/entry.php".
std::string GetEntryUrl();
// "resource_url", else "server_url" followed by "/res".
std::string GetResourceUrl();
// Empty: no statistics are sent.
std::string GetStatUrl();
// "version_url", else "server_url" followed by "/version.txt".
std::string GetVersionUrl();
const char* GetFacebookImagesUrl();
ob::WString GetFacebookUrl();
ob::WString GetFacebookAppUrl();
ob::WString GetOdnoklassnikiUrl();
ob::WString GetVkUrl();

std::string GetServerUrl(const ob::core::CSettingsGroup* root);
std::string GetEntryUrl(const ob::core::CSettingsGroup* root);
std::string GetResourceUrl(const ob::core::CSettingsGroup* root);
std::string GetVersionUrl(const ob::core::CSettingsGroup* root);

// Host and port of an http or https URL. User info is dropped; an IPv6 address is given without its
// brackets. The port is the one named, else the scheme's (80, 443).
struct ServerAddress
{
    std::string host;
    uint16_t port = 0;
    bool portNamed = false;
    bool ipv6 = false;
};
std::optional<ServerAddress> ParseServerAddress(const std::string& url);

// The host of "entry_url" (no fallback to "server_url"), with ":" and the port when the URL names
// one ("h.example:8443"); "" when the value is empty or not an http(s) URL. What the internet monitor
// checks (GetEntryAddress gives it host and port from the same parse).
std::string GetEntryHost();
std::string GetEntryHost(const ob::core::CSettingsGroup* root);
std::optional<ServerAddress> GetEntryAddress();

// The secrets of the build, each overridable by a setting of the same form:
//   "request_salt": 12 lower-case hexadecimal characters, the request-signing salt;
//   "stat_token":   32 lower-case hexadecimal characters, "/", "fenrik" and "_pc.log";
//   "sync_secret":  the form of the salt; by default the salt in use.
// A value of the wrong form is logged (by key only) once and the built-in value used. Never log what
// this returns.
enum class OnlineSecret
{
    RequestSalt,
    StatToken,
    SyncSecret,
};
std::string GetOnlineSecret(OnlineSecret secret);
std::string GetOnlineSecret(const ob::core::CSettingsGroup* root, OnlineSecret secret);

// The game's application id, sent as "appid".
inline constexpr const char* kAppId = "fenrik";

} // namespace game
