/*
 * Checks how the environment values follow from the program path and the first network adapter,
 * and how they are hashed. Fixed supplies canned sources so that exact values can be expected; the
 * last test uses the system's own and can check little more than the form.
 */
#include "kesh/EnvInfo.h"

#include <gtest/gtest.h>

#include <regex>

namespace
{

using kesh::EnvInfo;

EnvInfo<1>::Sources Fixed(std::string program, std::vector<std::vector<uint8_t>> addresses,
                          bool readable = true)
{
    EnvInfo<1>::Sources s;
    s.executablePath = [program] { return program; };
    // The addresses are added even when the result is false, so the unreadable case proves that a
    // failed listing is ignored and not merely empty.
    s.listAdapters = [addresses, readable](std::vector<os::NetworkAdapter>& out)
    {
        int index = 1;
        for (const auto& a : addresses)
            out.push_back({index++, "eth", a});
        return readable;
    };
    return s;
}

TEST(KeshEnvInfo, KeysFromTheProgramAndTheFirstAdapter)
{
    struct Case
    {
        const char* what;
        EnvInfo<1>::Sources sources;
        std::string mac;
        std::string program;
    };
    // Addresses always come out as six bytes: eight are cut after FF, while 01 02 is filled up
    // with zeros to 01:02:00:00:00:00.
    const Case cases[] = {
        {"one adapter", Fixed("/opt/game/app.exe", {{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}}),
         "00:1A:2B:3C:4D:5E", "app.exe"},
        {"first of two, long address cut to six bytes",
         Fixed("app.exe", {{0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x11, 0x22}, {1, 2, 3, 4, 5, 6}}),
         "AA:BB:CC:DD:EE:FF", "app.exe"},
        {"short address padded", Fixed("/x/y", {{0x01, 0x02}}), "01:02:00:00:00:00", "y"},
        {"no adapters", Fixed("/opt/game/app.exe", {}), "", "app.exe"},
        {"unreadable list", Fixed("/opt/game/app.exe", {{1, 2, 3, 4, 5, 6}}, false), "", "app.exe"},
    };
    for (const Case& c : cases)
    {
        const EnvInfo<1> info(c.sources);
        EXPECT_EQ(info.GetValue(kesh::kEnvPlatform), "win32") << c.what;
        EXPECT_EQ(info.GetValue(kesh::kEnvMacAddress), c.mac) << c.what;
        EXPECT_EQ(info.GetValue(kesh::kEnvExecutableName), c.program) << c.what;
        // Address and program name are joined without a separator, as in "01:02:00:00:00:00y";
        // without an address only the name remains.
        EXPECT_EQ(info.GetValue(kesh::kEnvDeviceId), c.mac + c.program) << c.what;
        for (int unset : {1, 2, 5, 7, -1})
            EXPECT_EQ(info.GetValue(unset), "unknown") << c.what << " " << unset;
    }
}

TEST(KeshEnvInfo, HashedValuesAreLowerCaseSha1)
{
    const EnvInfo<1> info(Fixed("/opt/game/app.exe", {{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}}));
    // The hashed text is "00:1A:2B:3C:4D:5Eapp.exe".
    EXPECT_EQ(info.GetHashedValue(kesh::kEnvDeviceId), "66b13a1a55fa5ebcd0b18f9cf96c892576c3d46d");
    EXPECT_EQ(info.GetHashedValue(kesh::kEnvPlatform), "d09fffb5db2d7f631ba43ccc256617b444056d2e");
    EXPECT_EQ(info.GetHashedValue(7), "50d8b4a941c26b89482c94ab324b5a274f9ced66") << "hashed as unknown";
}

TEST(KeshEnvInfo, SystemValues)
{
    const EnvInfo<1> info;
    // Depends on the name of the test executable, so renaming that breaks this line.
    EXPECT_EQ(info.GetValue(kesh::kEnvExecutableName), "kesh_platform_tests");
    const std::string mac = info.GetValue(kesh::kEnvMacAddress);
    // A machine may have no usable adapter, so an empty address passes, but an all-zero one must
    // not be picked.
    EXPECT_TRUE(mac.empty() || std::regex_match(mac, std::regex("([0-9A-F]{2}:){5}[0-9A-F]{2}"))) << mac;
    EXPECT_NE(mac, "00:00:00:00:00:00");
    EXPECT_TRUE(std::regex_match(info.GetHashedValue(kesh::kEnvDeviceId), std::regex("[0-9a-f]{40}")));
}

} // namespace
