#pragma once
// Facts about the machine and the running program, by numeric key, as text; and their SHA-1.
// The table is filled by the constructors and read-only afterwards, so any thread may read it.

#include "os/net_adapters.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kesh
{

enum EnvKey : int
{
    kEnvPlatform = 0,       // "win32"
    kEnvExecutableName = 3, // the program's file name, without its folder
    kEnvMacAddress = 4,     // "%02X:%02X:%02X:%02X:%02X:%02X" of the first adapter, "" without one
    kEnvDeviceId = 6,       // key 4 followed by key 3, computed on each request
};

class EnvInfoGeneric
{
public:
    EnvInfoGeneric();
    virtual ~EnvInfoGeneric() = default;

    // The stored text, "unknown" for a key never set (a stored empty text stays empty).
    std::string GetValue(int key) const;
    // 40 lower-case hexadecimal digits of the SHA-1 of GetValue(key).
    std::string GetHashedValue(int key) const;

protected:
    std::map<int, std::string> m_Values;
};

template <int Platform> class EnvInfo;

template <> class EnvInfo<0>
{
};

template <> class EnvInfo<1> : public EnvInfoGeneric, public EnvInfo<0>
{
public:
    // Where the facts come from; tests replace them.
    struct Sources
    {
        std::function<std::string()> executablePath;
        // False when the adapter list cannot be read.
        std::function<bool(std::vector<os::NetworkAdapter>&)> listAdapters;
    };
    static Sources SystemSources();

    EnvInfo();
    explicit EnvInfo(const Sources& sources);
};

} // namespace kesh
