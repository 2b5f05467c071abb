#include "kesh/EnvInfo.h"

#include "kesh/filesystem/Path.h"
#include "os/known_folders.h"

#include <openssl/evp.h>

#include <cstdio>

namespace kesh
{

namespace
{

const char kUnknown[] = "unknown";

std::string Sha1Hex(const std::string& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha1(), nullptr) != 1)
        return {};
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i)
    {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0F]);
    }
    return hex;
}

std::string FormatMac(const std::vector<uint8_t>& address)
{
    // The first six bytes whatever the address length; missing ones read as 0, as in a zeroed buffer.
    uint8_t b[6] = {};
    for (size_t i = 0; i < 6 && i < address.size(); ++i)
        b[i] = address[i];
    char text[18];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", b[0], b[1], b[2], b[3], b[4], b[5]);
    return text;
}

} // namespace

EnvInfoGeneric::EnvInfoGeneric()
{
    m_Values[kEnvPlatform] = "win32";
}

std::string EnvInfoGeneric::GetValue(int key) const
{
    if (key == kEnvDeviceId)
        return GetValue(kEnvMacAddress) + GetValue(kEnvExecutableName);
    const auto it = m_Values.find(key);
    return it == m_Values.end() ? kUnknown : it->second;
}

std::string EnvInfoGeneric::GetHashedValue(int key) const
{
    return Sha1Hex(GetValue(key));
}

EnvInfo<1>::Sources EnvInfo<1>::SystemSources()
{
    return {&os::ExecutablePath, &os::ListNetworkAdapters};
}

EnvInfo<1>::EnvInfo() : EnvInfo(SystemSources()) {}

EnvInfo<1>::EnvInfo(const Sources& sources)
{
    filesystem::Path program(sources.executablePath ? sources.executablePath() : std::string());
    program.SetValidSlash(filesystem::SymbBackSlash);
    m_Values[kEnvExecutableName] = program.GetFileName().GetAnsi();

    std::vector<os::NetworkAdapter> adapters;
    const bool listed = sources.listAdapters && sources.listAdapters(adapters);
    m_Values[kEnvMacAddress] = listed && !adapters.empty() ? FormatMac(adapters.front().address) : "";
}

} // namespace kesh
