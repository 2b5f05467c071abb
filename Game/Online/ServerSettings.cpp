#include "Game/Online/ServerSettings.h"

#include "engine/TextConv.h"
#include "engine/core/CGameConfig.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"
#include "netlib/Url.h"

#include <atomic>
#include <cctype>

namespace game
{

namespace
{

// Built-in values of the secrets; a deployment overrides them in the settings.
constexpr const char* kDefaultRequestSalt = "7c4e1a9d03b5";
constexpr const char* kDefaultStatToken = "5d2b8e0f7a6c41939e4d0b27c8f1a356/fenrik_pc.log";
constexpr const char* kStatTokenTail = "/fenrik_pc.log";

const ob::core::CSettingsGroup* ConfigurationRoot()
{
    return ob::core::CGameConfig::Instance().m_Settings.get();
}

std::string Text(const ob::core::CSettingsGroup* root, const char* key)
{
    return GetSetting(root, ob::ShortString(key));
}

std::string WithFallback(const ob::core::CSettingsGroup* root, const char* key, const char* suffix)
{
    std::string value = Text(root, key);
    if (value.empty())
        value = GetServerUrl(root) + suffix;
    return value;
}

bool IsLowerHex(const std::string& text, size_t from, size_t count)
{
    if (text.size() < from + count)
        return false;
    for (size_t i = from; i < from + count; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])) && (text[i] < 'a' || text[i] > 'f'))
            return false;
    return true;
}

bool IsSaltForm(const std::string& text)
{
    return text.size() == 12 && IsLowerHex(text, 0, 12);
}

bool IsStatTokenForm(const std::string& text)
{
    return text.size() == 46 && IsLowerHex(text, 0, 32) &&
           text.compare(32, std::string::npos, kStatTokenTail) == 0;
}

// The configured value when it has the form, else the fallback; a wrong form is logged once per key.
std::string Secret(const ob::core::CSettingsGroup* root, const char* key, bool (*hasForm)(const std::string&),
                   const std::string& fallback, std::atomic<bool>& reported)
{
    const std::string value = Text(root, key);
    if (value.empty())
        return fallback;
    if (hasForm(value))
        return value;
    if (!reported.exchange(true))
        ob::diag::CLog::Instance().Write("online", 3,
                                         "Setting '%s' has the wrong form; the built-in value is used", key);
    return fallback;
}

} // namespace

const char* GetSetting(const ob::core::CSettingsGroup* root, const ob::ShortString& key)
{
    if (root == nullptr)
        return "";
    const ob::core::CSettingsGroup* settings = root->FindGroup(ob::ShortString("settings"), false);
    if (settings == nullptr)
        return "";
    const ob::core::SettingsAttribute* attribute = settings->FindAttribute(key);
    return attribute != nullptr ? attribute->Value().c_str() : "";
}

const char* GetSetting(const ob::ShortString& key)
{
    return GetSetting(ConfigurationRoot(), key);
}

std::string GetServerUrl(const ob::core::CSettingsGroup* root)
{
    return Text(root, "server_url");
}

std::string GetEntryUrl(const ob::core::CSettingsGroup* root)
{
    return WithFallback(root, "entry_url", "/entry.php");
}

std::string GetResourceUrl(const ob::core::CSettingsGroup* root)
{
    return WithFallback(root, "resource_url", "/res");
}

std::string GetVersionUrl(const ob::core::CSettingsGroup* root)
{
    return WithFallback(root, "version_url", "/version.txt");
}

std::string GetServerUrl()
{
    return GetServerUrl(ConfigurationRoot());
}

std::string GetEntryUrl()
{
    return GetEntryUrl(ConfigurationRoot());
}

std::string GetResourceUrl()
{
    return GetResourceUrl(ConfigurationRoot());
}

std::string GetVersionUrl()
{
    return GetVersionUrl(ConfigurationRoot());
}

std::string GetStatUrl()
{
    return Text(ConfigurationRoot(), "stat_url");
}

const char* GetFacebookImagesUrl()
{
    return GetSetting(ob::ShortString("facebook_images_url"));
}

ob::WString GetFacebookUrl()
{
    return ob::AnsiToWide(GetSetting(ob::ShortString("facebook_url")));
}

ob::WString GetFacebookAppUrl()
{
    return ob::AnsiToWide(GetSetting(ob::ShortString("facebook_app_url")));
}

ob::WString GetOdnoklassnikiUrl()
{
    return ob::AnsiToWide(GetSetting(ob::ShortString("odnoklassniki_url")));
}

ob::WString GetVkUrl()
{
    return ob::AnsiToWide(GetSetting(ob::ShortString("vk_url")));
}

std::optional<ServerAddress> ParseServerAddress(const std::string& url)
{
    // libcurl's reading, so the address is the one the game's requests go to.
    const std::optional<netlib::UrlAddress> parsed = netlib::ParseUrlAddress(url);
    if (!parsed || (parsed->scheme != "http" && parsed->scheme != "https") || parsed->port == 0)
        return std::nullopt;
    ServerAddress address;
    address.host = parsed->host;
    address.port = parsed->port;
    address.portNamed = parsed->portNamed;
    address.ipv6 = parsed->ipv6;
    return address;
}

std::string GetEntryHost(const ob::core::CSettingsGroup* root)
{
    const std::optional<ServerAddress> address = ParseServerAddress(Text(root, "entry_url"));
    if (!address)
        return {};
    std::string host = address->ipv6 ? "[" + address->host + "]" : address->host;
    if (address->portNamed)
        host += ":" + std::to_string(address->port);
    return host;
}

std::string GetEntryHost()
{
    return GetEntryHost(ConfigurationRoot());
}

std::optional<ServerAddress> GetEntryAddress()
{
    return ParseServerAddress(Text(ConfigurationRoot(), "entry_url"));
}

std::string GetOnlineSecret(const ob::core::CSettingsGroup* root, OnlineSecret secret)
{
    static std::atomic<bool> s_SaltReported{false}, s_TokenReported{false}, s_SyncReported{false};
    switch (secret)
    {
    case OnlineSecret::RequestSalt:
        return Secret(root, "request_salt", IsSaltForm, kDefaultRequestSalt, s_SaltReported);
    case OnlineSecret::StatToken:
        return Secret(root, "stat_token", IsStatTokenForm, kDefaultStatToken, s_TokenReported);
    case OnlineSecret::SyncSecret:
        return Secret(root, "sync_secret", IsSaltForm, GetOnlineSecret(root, OnlineSecret::RequestSalt),
                      s_SyncReported);
    }
    return {};
}

std::string GetOnlineSecret(OnlineSecret secret)
{
    return GetOnlineSecret(ConfigurationRoot(), secret);
}

} // namespace game
