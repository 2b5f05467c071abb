/*
 * Checks the version map through its JSON text: counting up, merging with a server map, and the
 * sorted lookups. Inputs are written as JSON literals, with "me" as this device and "save" as the
 * package under test. The merge cases run from a table, where each row starts with a fresh object
 * and checks both the returned flag and the resulting map.
 */
#include "profilelib/PackageVersions.h"

#include <gtest/gtest.h>

namespace
{

using netlib::converters::JsonObject;
using profilelib::PackageVersions;

// Expected values go through the same parser and writer as the results, so spacing and key order
// in the literals do not matter.
JsonObject ParseJson(const std::string& text)
{
    return JsonObject(netlib::NetworkData(text));
}

// Compact text: jsoncpp tells signed and unsigned numbers apart when comparing values.
std::string Text(const JsonObject& object)
{
    return netlib::ToString(netlib::converters::ToNetworkData(object));
}

TEST(ProfilePackageVersions, IncrementCreatesPackageAndKeepsOtherDevices)
{
    PackageVersions versions;
    versions.SetDeviceId("me");
    EXPECT_EQ(versions.GetVersion("save"), 0u);
    EXPECT_EQ(versions.IncrementVersion("save"), 1u);
    EXPECT_EQ(Text(versions.ToJson()), Text(ParseJson(R"({"save":{"me":1}})")));

    // FromJson replaces the map: the count goes on from the loaded 4 to 5, not from the 1 reached
    // above.
    versions.FromJson(ParseJson(R"({"save":{"me":4,"other":9}})"));
    EXPECT_EQ(versions.IncrementVersion("save"), 5u);
    EXPECT_EQ(Text(versions.ToJson()), Text(ParseJson(R"({"save":{"me":5,"other":9}})")));
    EXPECT_EQ(versions.GetVersion("save"), 5u);
    EXPECT_EQ(versions.GetVersion("missing"), 0u);
}

TEST(ProfilePackageVersions, ApplyServerVersionsTable)
{
    // Maps before and after one call, with the flag it should return for "save".
    struct Case
    {
        const char* name;
        const char* local;
        const char* server;
        bool changed;
        const char* merged;
    };
    // The flag and the merge are separate results. A device missing on the server is dropped
    // without setting the flag, while two empty maps do set it because this device has no entry.
    const Case kCases[] = {
        {"same versions, this device present", R"({"save":{"me":2,"other":3}})",
         R"({"save":{"me":2,"other":3}})", false, R"({"save":{"me":2,"other":3}})"},
        {"server lacks this device: the local entry stays", R"({"save":{"me":2,"other":3}})",
         R"({"save":{"other":3}})", false, R"({"save":{"me":2,"other":3}})"},
        {"another device higher: only server entries survive", R"({"save":{"me":2,"other":3}})",
         R"({"save":{"other":4}})", true, R"({"save":{"other":4}})"},
        {"another device merely different", R"({"save":{"me":2,"other":3}})",
         R"({"save":{"me":2,"other":1}})", true, R"({"save":{"me":2,"other":1}})"},
        {"a device the client never saw", R"({"save":{"me":2}})", R"({"save":{"me":1,"new":1}})", true,
         R"({"save":{"me":1,"new":1}})"},
        {"never uploaded, server empty", R"({})", R"({})", true, R"({})"},
        {"never uploaded, server has this device only", R"({})", R"({"save":{"me":3}})", true,
         R"({"save":{"me":3}})"},
        {"local other device missing on server is dropped", R"({"save":{"me":2,"gone":5}})",
         R"({"save":{"me":2}})", false, R"({"save":{"me":2}})"},
        {"other packages merge too", R"({"save":{"me":2},"extra":{"me":1}})",
         R"({"save":{"me":2},"more":{"x":1}})", false,
         R"({"save":{"me":2},"extra":{"me":1},"more":{"x":1}})"},
        {"changed: this device's entries of other packages go as well",
         R"({"save":{"me":2},"extra":{"me":1}})", R"({"save":{"other":1}})", true,
         R"({"save":{"other":1},"extra":{}})"},
        {"server object of the wrong kind reads as empty", R"({"save":{"me":2}})", R"({"save":7})", false,
         R"({"save":{"me":2}})"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        PackageVersions versions;
        versions.SetDeviceId("me");
        versions.FromJson(ParseJson(c.local));
        EXPECT_EQ(versions.ApplyServerVersions("save", ParseJson(c.server)), c.changed);
        EXPECT_EQ(Text(versions.ToJson()), Text(ParseJson(c.merged)));
    }
}

// Upper case sorts before lower case, so "A" comes ahead of "z" although it is written second. A
// package with an empty object still counts as an id.
TEST(ProfilePackageVersions, DeviceMapsAndIdsAreSortedByBytes)
{
    const JsonObject versions = ParseJson(R"({"b":{"z":1,"A":2},"a":{}})");
    const auto devices = PackageVersions::GetDeviceVersions("b", versions);
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices.begin()->first, "A");
    EXPECT_EQ(devices.at("z"), 1u);
    EXPECT_TRUE(PackageVersions::GetDeviceVersions("missing", versions).empty());
    EXPECT_EQ(PackageVersions::GetPackageIds(versions), (PackageVersions::PackageIds{"a", "b"}));
}

} // namespace
