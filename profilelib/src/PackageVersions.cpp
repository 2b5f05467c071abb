/*
 * Keeps version counters per package and device as JSON, such as {"save":{"me":2,"other":3}}, and
 * reconciles them with the server's map. The device id has to be set before counting, since it
 * picks the entry that belongs to this client. Applying server versions first compares a single
 * package, then rebuilds the map for all packages according to the outcome.
 */
#include "profilelib/PackageVersions.h"

#include "kesh/log/Log.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace profilelib
{

using netlib::converters::JSON_OBJECT;
using netlib::converters::JsonObject;

namespace
{

// The package's device object; empty when the package is missing or is not an object.
JsonObject PackageObject(const JsonObject& versions, const std::string& packageId)
{
    if (versions.GetValueType(packageId) != JSON_OBJECT)
        return JsonObject();
    return versions.GetValue<JsonObject>(packageId);
}

} // namespace

void PackageVersions::Reset()
{
    m_Versions = JsonObject();
}

uint64_t PackageVersions::GetVersion(const std::string& packageId) const
{
    const JsonObject package = PackageObject(m_Versions, packageId);
    if (!package.HasValue(m_DeviceId))
        return 0;
    return package.GetValue<uint64_t>(m_DeviceId);
}

uint64_t PackageVersions::IncrementVersion(const std::string& packageId)
{
    JsonObject package = PackageObject(m_Versions, packageId);
    // A missing entry counts as 0, so the first call gives 1 and a stored 4 gives 5.
    const uint64_t version = (package.HasValue(m_DeviceId) ? package.GetValue<uint64_t>(m_DeviceId) : 0) + 1;
    package.SetValue(m_DeviceId, version);
    m_Versions.SetValue(packageId, package);
    return version;
}

PackageVersions::DeviceVersions PackageVersions::GetDeviceVersions(const std::string& packageId,
                                                                   const JsonObject& versions)
{
    DeviceVersions out;
    const JsonObject package = PackageObject(versions, packageId);
    for (const std::string& device : package.GetMemberNames())
        out[device] = package.GetValue<uint64_t>(device);
    return out;
}

PackageVersions::PackageIds PackageVersions::GetPackageIds(const JsonObject& versions)
{
    const std::vector<std::string> names = versions.GetMemberNames();
    return PackageIds(names.begin(), names.end());
}

// True when the server has another device's entry that is absent here or has a different number,
// even a lower one, or when this device had no entry for the package.
bool PackageVersions::ApplyServerVersions(const std::string& packageId, const JsonObject& serverVersions)
{
    DeviceVersions server = GetDeviceVersions(packageId, serverVersions);
    DeviceVersions local = GetDeviceVersions(packageId, m_Versions);
    const bool ownMissing = local.find(m_DeviceId) == local.end();
    // Own numbers stay out of the comparison: {me:2,other:3} against {other:4} leaves {other:4} as
    // unseen, while a device known only locally leaves nothing.
    server.erase(m_DeviceId);
    local.erase(m_DeviceId);

    std::vector<DeviceVersions::value_type> unseen;
    std::set_difference(server.begin(), server.end(), local.begin(), local.end(), std::back_inserter(unseen));
    const bool differs = !unseen.empty();

    MergePackages(serverVersions, differs);
    return differs || ownMissing;
}

// Ids from both sides survive, but with onlyServerVersions a package known only here ends as an
// empty object.
void PackageVersions::MergePackages(const JsonObject& serverVersions, bool onlyServerVersions)
{
    PackageIds ids = GetPackageIds(serverVersions);
    const PackageIds localIds = GetPackageIds(m_Versions);
    ids.insert(localIds.begin(), localIds.end());

    KESH_LOG(kesh::log::kInfo) << "Merging packages"
                               << kesh::log::Attribute("onlyServerVersions", onlyServerVersions);

    JsonObject merged;
    for (const std::string& id : ids)
    {
        DeviceVersions versions = GetDeviceVersions(id, serverVersions);
        if (!onlyServerVersions)
        {
            // The own entry just fills a gap; a number the server sent for this device wins.
            // m_Versions is still read here, so it is replaced after the loop.
            const uint64_t own = GetVersion(id);
            if (own != 0 && versions.find(m_DeviceId) == versions.end())
                versions[m_DeviceId] = own;
        }
        JsonObject package;
        for (const auto& [device, version] : versions)
            package.SetValue(device, version);
        merged.SetValue(id, package);
    }
    m_Versions = merged;
}

} // namespace profilelib
