// The sync client's version file, read as the client reads it: whatever JSON it holds, its version
// and package versions read without a failed check.

#include "fuzz/FuzzCheck.h"
#include "netlib/converters/JsonObject.h"
#include "profilelib/PackageVersions.h"

using namespace netlib;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const converters::JsonObject document(NetworkData(data, static_cast<unsigned>(size)));
    if (!document.ParseSucceeded() || document.IsEmpty())
        return 0;
    for (const std::string& key : document.GetMemberNames())
    {
        if (key.rfind("version_", 0) == 0)
            document.GetValue<uint64_t>(key);
        const Json::Value& member = document.GetJsonValue()[key];
        if (key.rfind("package_versions_", 0) != 0 || !member.isObject())
            continue;
        const converters::JsonObject packages(member);
        profilelib::PackageVersions versions;
        versions.SetDeviceId("device");
        versions.FromJson(packages);
        for (const std::string& id : profilelib::PackageVersions::GetPackageIds(packages))
        {
            versions.GetVersion(id);
            profilelib::PackageVersions::GetDeviceVersions(id, packages);
            versions.IncrementVersion(id);
        }
    }
    return 0;
}
