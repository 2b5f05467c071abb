/*
 * Exercises the packager from list file to finished package: the choice of profile, the bytes
 * stored, the conversion hook, the error messages and the replacement of an older output. A
 * fixture writes source files and a list into a temporary folder, packs them to out/gui.pkg and
 * opens the result. One recording factory for the type "File" serves both sides, taking part in
 * packing and receiving the assets on loading, so its switches change what the packager meets and
 * its maps show what a loaded package delivered.
 */
#include "tools/packager/PackageBuilder.h"

#include "engine/res/CAssetData.h"
#include "engine/res/CPackage.h"
#include "engine/res/CResourceFactory.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/ResultCodes.h"
#include "os/file.h"
#include "os/folders.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace
{

using namespace ob::res;

// Keeps each asset's description and data; its packaging step can prefix or refuse data.
class KeepingFactory : public CResourceFactory
{
public:
    explicit KeepingFactory(const char* type) : CResourceFactory(ob::ShortString(type)) {}
    ~KeepingFactory() override { ReleaseAllResources(); }

    uint32_t CollectDependencies(std::vector<ob::ShortString>&, const ob::ShortString&) override { return 0; }
    // Keeps the raw pointers under the asset's id. A second delivery of the same id overwrites the
    // entry, and the data held before it is then no longer reachable from here.
    uint32_t OnNewResource(CXmlAssetDesc* desc, CAssetData* data) override
    {
        const std::string id(desc->m_Id.View());
        descs[id] = desc;
        held[id] = data;
        return 0;
    }
    bool IsLoaded(const ob::ShortString& id) override { return held.count(std::string(id.View())) != 0; }
    CXmlAssetDesc* CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                   const ob::ShortString& type) override
    {
        // A null description makes the packager fail with "refused the asset", which is worded
        // differently from a refusal of the data.
        return refuseDesc ? nullptr : new CCommonAssetDesc(type, id, profile);
    }
    uint32_t ReleaseResource(const ob::ShortString& id) override
    {
        auto it = held.find(std::string(id.View()));
        if (it == held.end())
            return kResNotFound;
        // Only the data is destroyed and forgotten; the entry in descs stays.
        it->second->Destroy(true);
        held.erase(it);
        return 0;
    }
    uint32_t ReleaseAllResources() override
    {
        for (auto& [id, data] : held)
            data->Destroy(true);
        held.clear();
        return 0;
    }
    uint32_t PrepareDataForPackaginge(CXmlAssetDesc* desc, CAssetData* data, bool) override
    {
        // Refusal is tested before conversion, so with both switches set the data is left
        // untouched.
        if (refuseData)
            return kResBadData;
        if (!convert || data->m_Count == 0)
            return 0;
        // Replace block 0 with a converted copy, as the particle and clip factories do.
        auto& b = data->m_Buffers[0];
        // Building the string from pointer and size keeps zero bytes inside the data, and it
        // finishes copying before the old array is deleted below.
        const std::string converted =
            "built:" + std::string(reinterpret_cast<const char*>(b.m_Data), b.m_Size);
        auto* bytes = new uint8_t[converted.size()];
        std::memcpy(bytes, converted.data(), converted.size());
        delete[] b.m_Data;
        // The kind must match how the bytes were allocated: this block came from new[], so it is
        // marked as a heap array.
        b = {bytes, static_cast<uint32_t>(converted.size()), ob::fs::kFileBufferHeapArray};
        // The changed name is what the package records: "data/text.txt" becomes
        // "_b_data/text.txt".
        desc->m_File.Assign(("_b_" + std::string(desc->m_File.View())).c_str());
        return 0;
    }

    std::map<std::string, CXmlAssetDesc*> descs;
    std::map<std::string, CAssetData*> held;
    bool convert = false, refuseData = false, refuseDesc = false;
};

class Packager : public ::testing::Test
{
protected:
    // The order of the profiles matters to the tests: "low" is the first record and so the
    // fallback. Both are declared, so an asset needs an element for each of them. The extra text
    // lands inside the opening package tag and has to bring its own leading space.
    std::string List(const std::string& aliases, const std::string& assets, const std::string& extra = "")
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<package name=\"gui\"" + extra +
               ">\n  <profile name=\"low\"/>\n  <profile name=\"high\"/>\n" + aliases + assets +
               "</package>\n";
    }
    std::string TwoAssets()
    {
        return "  <asset id=\"logo\" type=\"File\">\n"
               "    <File id=\"low\" file=\"data/logo_low.bin\"/>\n"
               "    <File id=\"high\" file=\"data/logo.bin\" file2=\"data/logo_alpha.bin\"/>\n"
               "  </asset>\n"
               "  <asset id=\"text\" type=\"File\">\n"
               "    <File id=\"low\" file=\"data/text.txt\"/>\n"
               "    <File id=\"high\" file=\"data/text.txt\"/>\n"
               "  </asset>\n";
    }
    void SetUp() override
    {
        m_Dir.Write("src/data/logo_low.bin", "LOW");
        // The length is given because the text holds a zero byte: 4 + 1 + 5 = 10. Without it the
        // string would end after "HIGH".
        m_Dir.Write("src/data/logo.bin", std::string("HIGH\0bytes", 10));
        m_Dir.Write("src/data/logo_alpha.bin", "ALPHA");
        m_Dir.Write("src/data/text.txt", "hello");
    }
    bool Pack(const std::string& list, std::string& error)
    {
        // The list is written beside the data folder, so the file attributes such as
        // "data/text.txt" are relative to the list's own folder.
        m_Dir.Write("src/list.xml", list);
        return ob::tools::PackFromList(m_Dir / "src/list.xml", m_Dir / "out/gui.pkg", "", error);
    }
    std::shared_ptr<CPackage> Open(const char* profile)
    {
        auto package = std::make_shared<CPackage>(ob::ShortString(profile));
        EXPECT_EQ(package->Open(ob::fs::CPath::FromUtf8(m_Dir / "out/gui.pkg")), kResOk);
        return package;
    }

    // Members are built in this order and destroyed in reverse: the log needs the folder for its
    // path, and the factory goes before the manager does.
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    CResourceManager m_Manager;
    KeepingFactory m_Factory{"File"};
};

TEST_F(Packager, ProfileChoiceOfABuiltPackage)
{
    os::CreateFolders(m_Dir / "out");
    struct Case
    {
        const char* what;
        std::string aliases;
        const char* expected;
    };
    // The package has no profile called "profile1", so the outcome rests on the aliases. In the
    // last case the first alias points at "missing"; the second one, to "high", is not tried, and
    // the first record "low" is used.
    const Case cases[] = {
        {"no aliases: the first record", "", "low"},
        {"alias profile1 to high", "  <alias name=\"profile1\" target=\"high\"/>\n", "high"},
        {"the first matching alias decides even when its target is missing",
         "  <alias name=\"profile1\" target=\"missing\"/>\n  <alias name=\"profile1\" target=\"high\"/>\n",
         "low"},
    };
    for (const auto& c : cases)
    {
        std::string error;
        ASSERT_TRUE(Pack(List(c.aliases, TwoAssets()), error)) << error;
        auto package = Open("profile1");
        // Opening alone selects nothing; the name is filled in by Load.
        EXPECT_EQ(package->GetSelectedProfileName().View(), "");
        ASSERT_EQ(package->Load(false), kResOk);
        EXPECT_EQ(package->GetSelectedProfileName().View(), c.expected) << c.what;
        const bool high = std::string(c.expected) == "high";
        // The description the factory received proves the choice reached the assets, not just the
        // reported name: the two profiles of "logo" name different files.
        EXPECT_EQ(m_Factory.descs.at("logo")->m_File.View(), high ? "data/logo.bin" : "data/logo_low.bin")
            << c.what;
        package->Unload(true, false);
    }
}

TEST_F(Packager, AssetDataEqualsTheSourceFiles)
{
    std::string error;
    ASSERT_TRUE(Pack(List("  <alias name=\"profile1\" target=\"high\"/>\n", TwoAssets()), error)) << error;
    m_Manager.Init(ob::ShortString("profile1"));
    ob::ShortString name;
    ASSERT_EQ(m_Manager.RegisterPackageFile(ob::fs::CPath::FromUtf8(m_Dir / "out/gui.pkg"), name, true),
              kResOk);
    EXPECT_EQ(name.View(), "gui");
    CXmlAssetDesc* logo = m_Factory.descs.at("logo");
    EXPECT_EQ(logo->m_Package.View(), "gui") << "the record names its package";
    EXPECT_EQ(logo->m_File2.View(), "data/logo_alpha.bin");

    CAssetData* data = nullptr;
    ASSERT_EQ(m_Manager.GetAssetData(logo, &data), kResOk);
    ASSERT_EQ(data->m_Count, 2u);
    auto text = [](const ob::fs::FileBuffer& b)
    { return std::string(reinterpret_cast<const char*>(b.m_Data), b.m_Size); };
    // The comparison covers all 10 bytes, so data cut at the embedded zero would fail here.
    EXPECT_EQ(text(data->m_Buffers[0]), std::string("HIGH\0bytes", 10));
    EXPECT_EQ(text(data->m_Buffers[1]), "ALPHA");
    data->Destroy(true);
    ASSERT_EQ(m_Manager.GetAssetData(m_Factory.descs.at("text"), &data), kResOk);
    // This asset has no file2, hence one buffer where "logo" has two.
    EXPECT_EQ(data->m_Count, 1u);
    EXPECT_EQ(text(data->m_Buffers[0]), "hello");
    data->Destroy(true);
}

TEST_F(Packager, PackagingStepConvertsData)
{
    // The switch has to be set before packing, as the conversion happens there and not on loading.
    m_Factory.convert = true;
    std::string error;
    ASSERT_TRUE(Pack(List("", TwoAssets()), error)) << error;
    auto package = Open("low");
    package->Load(false);
    EXPECT_EQ(m_Factory.descs.at("text")->m_File.View(), "_b_data/text.txt");
    CAssetData* data = nullptr;
    ASSERT_EQ(package->GetAssetData(ob::ShortString("text"), &data, nullptr), kResOk);
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(data->m_Buffers[0].m_Data), data->m_Buffers[0].m_Size),
        "built:hello");
    data->Destroy(true);
}

TEST_F(Packager, ErrorsNameTheAssetAndLeaveNoFile)
{
    struct Case
    {
        const char* what;
        std::string assets;
        const char* expected;
    };
    // Each entry breaks one rule and leaves the rest of its list valid, so the expected text
    // identifies the check that fired. The missing profile element, for instance, has a readable
    // file for "low" and nothing for "high".
    const Case cases[] = {
        {"missing file",
         "<asset id=\"a\" type=\"File\"><File id=\"low\" file=\"data/none.bin\"/><File id=\"high\"/></asset>",
         "asset 'a': cannot read"},
        {"unknown type", "<asset id=\"b\" type=\"Nope\"><Nope id=\"low\"/><Nope id=\"high\"/></asset>",
         "asset 'b': unknown type 'Nope'"},
        {"missing profile element",
         "<asset id=\"c\" type=\"File\"><File id=\"low\" file=\"data/text.txt\"/></asset>",
         "asset 'c': no <File id=\"high\"> element for profile 'high'"},
        {"duplicate id",
         "<asset id=\"d\" type=\"File\"><File id=\"low\"/><File id=\"high\"/></asset>"
         "<asset id=\"d\" type=\"File\"><File id=\"low\"/><File id=\"high\"/></asset>",
         "asset 'd': the id is used twice"},
        {"no assets", "", "no <asset> listed"},
    };
    for (const auto& c : cases)
    {
        std::string error;
        EXPECT_FALSE(Pack(List("", c.assets), error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        EXPECT_FALSE(os::PathExists(m_Dir / "out/gui.pkg")) << c.what;
    }

    // From here the list is a good one and the factory causes the failure. "logo" is named because
    // it is the first asset in the list.
    m_Factory.refuseData = true;
    std::string error;
    EXPECT_FALSE(Pack(List("", TwoAssets()), error));
    EXPECT_NE(error.find("asset 'logo': the factory of type 'File' refused its data (0x80000006)"),
              std::string::npos)
        << error;
    // Cleared first, so that the next error can come only from the refused description.
    m_Factory.refuseData = false;
    m_Factory.refuseDesc = true;
    EXPECT_FALSE(Pack(List("", TwoAssets()), error));
    EXPECT_NE(error.find("asset 'logo': the factory of type 'File' refused the asset"), std::string::npos)
        << error;
}

TEST_F(Packager, OutputReplacesTheOldFileOnlyWhenComplete)
{
    os::CreateFolders(m_Dir / "out");
    m_Dir.Write("out/gui.pkg", "old");
    std::string error;
    // A list without assets fails, and the old file must still be there unchanged.
    EXPECT_FALSE(Pack(List("", ""), error));
    EXPECT_EQ(m_Dir.Read("out/gui.pkg"), "old");
    ASSERT_TRUE(Pack(List("", TwoAssets()), error)) << error;
    EXPECT_NE(m_Dir.Read("out/gui.pkg"), "old");
    std::vector<os::FolderEntry> entries;
    os::ListFolder(m_Dir / "out", entries);
    // The folder is listed after one failed and one successful run, so a leftover from either
    // would be counted.
    EXPECT_EQ(entries.size(), 1u) << "no temporary file is left";
}

} // namespace
