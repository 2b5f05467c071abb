#pragma once
// Per-package, per-device upload counters. Every upload from a device raises that device's number for
// the package by one; the whole object travels with each upload as "package_versions" and comes back
// in the sync server's replies, so a device can tell whether a server copy holds an upload it has not
// seen. Wire and file form: {"<package id>": {"<device id>": <unsigned>, ...}, ...}.

#include "netlib/converters/JsonObject.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace profilelib
{

class PackageVersions
{
public:
    // Device id -> version, and package ids, both in byte order.
    using DeviceVersions = std::map<std::string, uint64_t>;
    using PackageIds = std::set<std::string>;

    void Reset();
    void SetDeviceId(const std::string& deviceId) { m_DeviceId = deviceId; }
    const std::string& GetDeviceId() const { return m_DeviceId; }
    netlib::converters::JsonObject ToJson() const { return m_Versions; }
    void FromJson(const netlib::converters::JsonObject& versions) { m_Versions = versions; }

    // This device's version of the package; 0 when the package or this device is missing.
    uint64_t GetVersion(const std::string& packageId) const;
    // Raises this device's version of the package by one (creating either as needed) and returns it.
    uint64_t IncrementVersion(const std::string& packageId);

    static DeviceVersions GetDeviceVersions(const std::string& packageId,
                                            const netlib::converters::JsonObject& versions);
    static PackageIds GetPackageIds(const netlib::converters::JsonObject& versions);

    // True when the server knows an upload of another device that this one has not seen, or when this
    // device has no version of the package; merges the server's versions in either case.
    bool ApplyServerVersions(const std::string& packageId,
                             const netlib::converters::JsonObject& serverVersions);
    // Rebuilds the versions from the server's. This device keeps a local entry the server lacks only
    // when `onlyServerVersions` is false; other devices' entries come from the server alone.
    void MergePackages(const netlib::converters::JsonObject& serverVersions, bool onlyServerVersions);

private:
    std::string m_DeviceId;
    netlib::converters::JsonObject m_Versions;
};

} // namespace profilelib
