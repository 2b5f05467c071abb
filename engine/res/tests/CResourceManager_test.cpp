/*
 * Exercises the resource manager from outside: finding and registering packages, loading them at
 * once or in steps, unregistering, looking up factories and handling holder requests. Each test
 * writes its packages into a temporary working folder and judges the outcome by result codes, the
 * captured log and the events recorded by the factory for type "File". Loading in steps puts
 * packages on a pending list, and Update moves them forward one asset at a time. The working
 * folder and one pending list belong to the whole process, so the fixture restores both.
 */
#include "engine/fs/CFileAccessPoints.h"
#include "engine/res/CPackage.h"
#include "engine/res/CPackagesHolder.h"
#include "engine/res/CResourceManager.h"

#include "ResTestSupport.h"
#include "os/file.h"
#include "os/folders.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace
{

using namespace ob::res;
using res_test::AssetSpec;
using res_test::MakePackage;
using res_test::RecordingFactory;

// Without a configuration both access points read the working folder, and each package would be
// found twice. The tests run with a shared data folder that does not exist: only the working folder.
ob::fs::AccessPointFolders NoSharedFolder()
{
    ob::fs::AccessPointFolders folders;
    folders.m_SharedFolder = ob::fs::CPath(u"/nonexistent/ob_res_tests/shared");
    return folders;
}
// The comma expression makes the call run during static initialisation, before any test, and
// supplies a value for the constant.
const bool kFoldersSet = (ob::fs::CFileAccessPoints::SetFolderSource(&NoSharedFolder), true);

ob::ShortString S(const char* text)
{
    return ob::ShortString(text);
}

// Runs in a temporary working folder, where "packages" is searched.
class Manager : public ::testing::Test
{
protected:
    // The old folder is saved first so that TearDown can return to it. m_Dir is a member and is
    // destroyed after TearDown, when the process is no longer inside it.
    void SetUp() override
    {
        m_OldFolder = os::CurrentFolder();
        ASSERT_TRUE(os::SetCurrentFolder(m_Dir.Path()));
    }
    void TearDown() override
    {
        // A list left behind would make later registrations with the load flag queue their
        // packages instead of loading them at once.
        g_PendingPackages.reset();
        os::SetCurrentFolder(m_OldFolder);
    }
    // Writes a package whose file path and inner name are independent, which lets two files claim
    // one name. An asset with id "a" holds the text "a-data", and its id reappears in factory
    // events such as "new:a". Missing parent folders are created.
    std::string WritePackage(const std::string& relative, const std::string& name,
                             const std::vector<std::string>& ids = {"a", "b"})
    {
        std::vector<AssetSpec> assets;
        for (const auto& id : ids)
            assets.push_back(AssetSpec{id, "File", {{id + "-data"}}});
        const auto bytes = MakePackage(name, {"low"}, assets);
        const std::string path = m_Dir / relative;
        os::CreateFolders(os::ParentFolder(path));
        EXPECT_TRUE(os::WriteWholeFile(path, bytes.data(), bytes.size()));
        return path;
    }
    // The name is an output: it receives the name stored inside the package, not one taken from
    // the path.
    uint32_t Register(const std::string& relative, ob::ShortString& name, bool load = false)
    {
        return m_Manager.RegisterPackageFile(ob::fs::CPath::FromUtf8(m_Dir / relative), name, load);
    }
    // Gives null for an unknown name, so tests can also ask about packages that should be gone.
    std::shared_ptr<CPackage> Find(const char* name)
    {
        auto it = m_Manager.FindPackage(S(name));
        return it == m_Manager.PackagesEnd() ? nullptr : *it;
    }

    // Again here: the game configuration, when it is part of this program, sets its own source while
    // the program starts, before or after the one above. Set before anything here makes the points.
    bool m_FoldersSetAgain = (ob::fs::CFileAccessPoints::SetFolderSource(&NoSharedFolder), true);
    testing_support::TempDir m_Dir;
    std::string m_OldFolder;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    CResourceManager m_Manager;
    RecordingFactory m_Factory{"File"};
};

TEST_F(Manager, InitRegistersEachNameOnce)
{
    // Two files carry the name "same", one of them in a subfolder, which the search must enter as
    // well. One of the two has to be refused.
    WritePackage("packages/a.pkg", "same", {"first"});
    WritePackage("packages/sub/b.pkg", "same", {"second"});
    WritePackage("packages/other.pkg", "other");
    const std::string junk = "junk";
    os::WriteWholeFile(m_Dir / "packages/zz.pkg", junk.data(), junk.size());
    // Holds the same junk as zz.pkg but has another extension, so it must cause no message. That
    // is why exactly one "Can not load" line is expected.
    os::WriteWholeFile(m_Dir / "packages/notes.txt", junk.data(), junk.size());

    EXPECT_EQ(m_Manager.Init(S("profile1")), kResOk);
    EXPECT_EQ(m_Manager.GetProfile().View(), "profile1");
    const auto names = m_Manager.GetPackageNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(m_Log.Count("[res][3]: Package 'same' has non unique id"), 1u);
    EXPECT_EQ(m_Log.Count("[res][3]: Can not load package from '"), 1u);
    EXPECT_EQ(m_Log.Count("zz.pkg'"), 1u);
    EXPECT_EQ(m_Log.Count("[res][1]: Init resource system for profile 'profile1'."), 1u);
    EXPECT_EQ(m_Log.Count("[res][1]: CResourceManager::SearchForBinPackages()"), 1u);
    // The duplicate and the unreadable file are only logged; the search as a whole still returns
    // 0.
    EXPECT_EQ(m_Log.Count("[res][1]: SearchForPackages returned: 0x00000000"), 1u);

    // The first one found stays, and registering loads nothing.
    auto same = Find("same");
    ASSERT_TRUE(same);
    EXPECT_EQ(same->GetState(), CPackage::kOpened);
    // The asset id tells which file was kept: a.pkg holds "first" and sub/b.pkg holds "second".
    same->Load(false);
    EXPECT_EQ(m_Factory.events, (std::vector<std::string>{"new:first"}));

    // With packages registered, a second Init searches nothing.
    WritePackage("packages/late.pkg", "late");
    m_Manager.Init(S("profile1"));
    EXPECT_FALSE(Find("late"));
    EXPECT_EQ(m_Log.Count("SearchForBinPackages"), 1u);
}

// Package folders are optional: a missing one (here the shared folder's, and at first the working
// folder's too) lists as empty without an error; a "packages" that is no folder is still one.
TEST_F(Manager, MissingPackageFoldersAreNoError)
{
    struct Case
    {
        const char* what;
        bool packagesIsAFile;
        // Expected total of error lines from the file manager during one Init.
        size_t errors;
    };
    // The order matters: the first case needs "packages" to be absent, and the second creates a
    // file of that name. Neither registers anything, so the second Init searches again instead of
    // returning early.
    for (const Case c : {Case{"no packages folder anywhere", false, 0}, Case{"packages is a file", true, 2}})
    {
        SCOPED_TRACE(c.what);
        // A new capture per case, so the counts start from zero.
        testing_support::LogCapture log(m_Dir /
                                        (std::string("init-") + (c.packagesIsAFile ? "1" : "0") + ".oblog"));
        if (c.packagesIsAFile)
        {
            ASSERT_TRUE(os::WriteWholeFile(m_Dir / "packages", "x", 1));
        }
        EXPECT_EQ(m_Manager.Init(S("profile1")), kResOk);
        EXPECT_TRUE(m_Manager.GetPackageNames().empty());
        EXPECT_EQ(log.Count("[CFileManager][3]: FindFirstFileW for path and mask \"./packages/*.pkg\""),
                  c.packagesIsAFile ? 1u : 0u);
        // The mask search over "packages" accounts for one of the two errors; for the other, only
        // the total is fixed here.
        EXPECT_EQ(log.Count("[CFileManager][3]"), c.errors);
        // The shared folder does not exist in either case and must not be mentioned.
        EXPECT_EQ(log.Count("/nonexistent/"), 0u);
    }
}

TEST_F(Manager, RegisterPackageFile)
{
    WritePackage("p.pkg", "p");
    ob::ShortString name;
    EXPECT_EQ(Register("absent.pkg", name), kResCannotLoad);
    // Three bytes that can be read but are no package, so the result differs from that of the
    // absent file: bad data instead of cannot load.
    const std::string junk = "OBG";
    os::WriteWholeFile(m_Dir / "junk.pkg", junk.data(), junk.size());
    EXPECT_EQ(Register("junk.pkg", name), kResBadData);
    EXPECT_EQ(m_Log.Count("Can not load package from '" + (m_Dir / "junk.pkg") + "'"), 1u);

    ASSERT_EQ(Register("p.pkg", name), kResOk);
    EXPECT_EQ(name.View(), "p");
    EXPECT_EQ(m_Factory.Count("new:"), 0u);
    EXPECT_EQ(Register("p.pkg", name), kResDuplicate);
    // Registering a file directly names its path in the message, whereas Init and buffer
    // registration name the package.
    EXPECT_EQ(m_Log.Count("Package from '" + (m_Dir / "p.pkg") + "' has non unique id"), 1u);

    // The load flag loads at once, or incrementally into the process-wide pending list.
    WritePackage("q.pkg", "q", {"q1"});
    // No process-wide list exists yet, so the flag loads everything before the call returns.
    ASSERT_EQ(Register("q.pkg", name, true), kResOk);
    EXPECT_EQ(m_Factory.Count("new:q1"), 1u);
    // With the list in place the same flag only queues the package. The factory sees nothing until
    // Update, which then hands over r1.
    g_PendingPackages = std::make_shared<PendingPackages>();
    WritePackage("r.pkg", "r", {"r1"});
    ASSERT_EQ(Register("r.pkg", name, true), kResOk);
    EXPECT_EQ(m_Factory.Count("new:r1"), 0u);
    ASSERT_EQ(g_PendingPackages->size(), 1u);
    // Entries are weak references, so they do not keep a package alive. Locking one must give the
    // very object the manager holds.
    EXPECT_EQ(g_PendingPackages->front().lock(), Find("r"));
    m_Manager.Update();
    EXPECT_EQ(m_Factory.Count("new:r1"), 1u);
}

TEST_F(Manager, RegisterPackageBuffer)
{
    auto bytes = MakePackage("buf", {"low"}, {AssetSpec{"x", "File", {{"x"}}}});
    // The buffer is lent: bytes stays a local of the test and has to outlive the use of the
    // package.
    ob::fs::FileBuffer buffer{bytes.data(), static_cast<uint32_t>(bytes.size()), ob::fs::kFileBufferLent};
    ob::ShortString name;
    ASSERT_EQ(m_Manager.RegisterPackageBuffer(buffer, name), kResOk);
    EXPECT_EQ(name.View(), "buf");
    EXPECT_EQ(m_Manager.RegisterPackageBuffer(buffer, name), kResDuplicate);
    EXPECT_EQ(m_Log.Count("[res][3]: Package 'buf' has non unique id"), 1u);

    // A copy that differs only in its asset count, set to 0. It still carries the registered name
    // "buf", so getting kResBadData and not kResDuplicate shows that the missing assets decide the
    // result.
    auto empty = bytes;
    ob::res::pkg::StoreU16(empty.data() + ob::res::pkg::Header::kAssetCount, 0);
    ob::fs::FileBuffer emptyBuffer{empty.data(), static_cast<uint32_t>(empty.size()),
                                   ob::fs::kFileBufferLent};
    EXPECT_EQ(m_Manager.RegisterPackageBuffer(emptyBuffer, name), kResBadData);
    EXPECT_EQ(m_Log.Count("[res][3]: Can not register package"), 1u);
    EXPECT_EQ(m_Manager.GetPackageNames().size(), 1u);
}

TEST_F(Manager, UnregisterPackage)
{
    WritePackage("p.pkg", "p");
    ob::ShortString name;
    ASSERT_EQ(Register("p.pkg", name), kResOk);
    // Comparing the whole log length catches a message of any wording.
    const size_t before = m_Log.Text().size();
    EXPECT_EQ(m_Manager.UnregisterPackage(S(""), false), kResNotRegistered);
    EXPECT_EQ(m_Log.Text().size(), before) << "an empty name logs nothing";
    EXPECT_EQ(m_Manager.UnregisterPackage(S("nope"), false), kResNotRegistered);
    EXPECT_EQ(m_Log.Count("[res][3]: Package 'nope' is not registered"), 1u);

    auto pending = std::make_shared<PendingPackages>();
    ASSERT_EQ(m_Manager.LoadPackage(S("p"), pending), kResOk);
    // A repeated request during a load must not restart it: the package has two assets, and two
    // "new:" events are expected after both requests.
    ASSERT_EQ(m_Manager.LoadPackage(S("p"), pending), kResOk);
    Find("p")->FinishPending();
    EXPECT_EQ(m_Factory.Count("new:"), 2u) << "no asset is handed over twice";
    // Without force a loaded package is refused and stays as it was: still registered, still
    // loaded, with a load count of 1 despite the two requests.
    EXPECT_EQ(m_Manager.UnregisterPackage(S("p"), false), kResStillInUse);
    EXPECT_EQ(m_Log.Count("[res][3]: Can not unregister package 'p'"), 1u);
    ASSERT_TRUE(Find("p"));
    EXPECT_EQ(Find("p")->GetState(), CPackage::kLoaded);
    EXPECT_EQ(Find("p")->GetLoadCount(), 1);

    // Force releases both assets through the factory before the package is dropped, hence two
    // "release:" events.
    EXPECT_EQ(m_Manager.UnregisterPackage(S("p"), true), kResOk);
    EXPECT_FALSE(Find("p"));
    EXPECT_EQ(m_Factory.Count("release:"), 2u);
    EXPECT_TRUE(pending->front().expired()) << "the pending reference shows the package is gone";

    // A package in the middle of an incremental load is completed first, then dropped.
    WritePackage("q.pkg", "q");
    ASSERT_EQ(Register("q.pkg", name), kResOk);
    m_Manager.LoadPackage(S("q"), pending);
    EXPECT_EQ(m_Manager.UnregisterPackage(S("q"), false), kResOk);
    EXPECT_FALSE(Find("q"));
}

TEST_F(Manager, LoadPackageAndLists)
{
    WritePackage("p.pkg", "p", {"p1", "p2"});
    WritePackage("q.pkg", "q", {"q1"});
    ob::ShortString name;
    Register("p.pkg", name);
    Register("q.pkg", name);
    // Loading by name needs a pending list; null is refused even though p is registered. The list
    // form below does the same.
    EXPECT_EQ(m_Manager.LoadPackage(S("p"), nullptr), kResWrongState);
    auto pending = std::make_shared<PendingPackages>();
    EXPECT_EQ(m_Manager.LoadPackage(S("nope"), pending), kResNotRegistered);
    EXPECT_EQ(m_Manager.LoadPackageList("p q", nullptr), kResWrongState);
    // Splitting at every space turns "p  q" into p, an empty name and q. The empty one is logged
    // as not registered, but the call still succeeds and queues the other two.
    EXPECT_EQ(m_Manager.LoadPackageList("p  q", pending), kResOk);
    EXPECT_EQ(m_Log.Count("[res][3]: Package '' is not registered"), 1u);
    EXPECT_EQ(pending->size(), 2u);

    // Incremental: one asset per package per Update; each factory type is updated every frame.
    m_Manager.Update();
    // p has two assets and q one: the first frame gives p1 and q1, the second only p2, three in
    // all.
    EXPECT_EQ(m_Factory.events, (std::vector<std::string>{"new:p1", "new:q1"}));
    m_Manager.Update();
    EXPECT_EQ(m_Factory.Count("new:"), 3u);
    // One factory update per frame, however many assets were handed over in it.
    EXPECT_EQ(m_Factory.updates, 2);
    EXPECT_EQ(Find("p")->GetState(), CPackage::kLoaded);
}

TEST_F(Manager, AssetsComeOnlyFromPackages)
{
    WritePackage("p.pkg", "p", {"p1"});
    ob::ShortString name;
    Register("p.pkg", name, true);
    ob::ShortString collection("untouched");
    // p1 is loaded at this point, so the refusal is not about a missing asset: assets cannot be
    // requested by id alone. The output name must stay untouched.
    EXPECT_EQ(m_Manager.LoadAsset(S("p1")), kResWrongState);
    EXPECT_EQ(m_Manager.FindAssetCollection(S("p1"), collection), kResWrongState);
    EXPECT_EQ(collection.View(), "untouched");

    // The factory recorded the description under the asset's id; with it the manager can find the
    // package and read the data again.
    CXmlAssetDesc* desc = m_Factory.descs.at("p1");
    CAssetData* data = nullptr;
    ASSERT_EQ(m_Manager.GetAssetData(desc, &data), kResOk);
    ASSERT_EQ(data->m_Count, 1u);
    EXPECT_EQ(res_test::BlockText(data->m_Buffers[0]), "p1-data");
    // The data belongs to the caller, who has to destroy it.
    data->Destroy(true);

    // Same type and id as the loaded asset, but pointing to a package that is not registered. The
    // package name decides where data is looked for.
    CCommonAssetDesc elsewhere(S("File"), S("p1"), S("low"));
    elsewhere.m_Package.Assign("other");
    // A marker that is not null and is not dereferenced; it proves that a failing call sets the
    // output to null.
    data = reinterpret_cast<CAssetData*>(1);
    EXPECT_EQ(m_Manager.GetAssetData(&elsewhere, &data), kResNoPackage);
    EXPECT_EQ(data, nullptr);

    // An asset of a type nobody handles.
    CCommonAssetDesc unknown(S("Nobody"), S("n"), S("low"));
    unknown.ReleaseProfile();
    // The test keeps no pointer to the two new objects and so leaves both to the call, even though
    // no factory handles the type.
    EXPECT_EQ(m_Manager.HandOverAsset(new CCommonAssetDesc(unknown), new CAssetData()), kResNotFound);
}

TEST_F(Manager, LaterFactoryRegistrationWins)
{
    // The fixture's m_Factory already handles "File"; the newer factory takes its place.
    RecordingFactory* second = new RecordingFactory("File");
    EXPECT_EQ(m_Manager.FindFactory(S("File")), second);
    {
        RecordingFactory third("Sound");
        EXPECT_EQ(m_Manager.FindFactory(S("Sound")), &third);
    }
    EXPECT_EQ(m_Manager.FindFactory(S("Sound")), nullptr);
    delete second;
    // The replaced m_Factory is still alive but does not come back when its successor is
    // destroyed.
    EXPECT_EQ(m_Manager.FindFactory(S("File")), nullptr);
    auto* first = new RecordingFactory("Clip");
    RecordingFactory later("Clip");
    // By now the entry for "Clip" belongs to the later factory, so the first one's destruction
    // must not remove it by type name alone.
    delete first;
    EXPECT_EQ(m_Manager.FindFactory(S("Clip")), &later) << "destroying the first leaves the second";
}

TEST_F(Manager, ReleaseAllResources)
{
    int audioReleases = 0;
    // The hook is static and captures a local by reference, so it has to be cleared before the
    // test returns. The checks in between are EXPECT, which do not leave early.
    CResourceManager::SetAudioReleaseAllHook([&] { ++audioReleases; });
    WritePackage("p.pkg", "p", {"p1"});
    ob::ShortString name;
    Register("p.pkg", name, true);
    EXPECT_EQ(m_Manager.ReleaseAllResources(), kResOk);
    CResourceManager::SetAudioReleaseAllHook({});
    EXPECT_EQ(audioReleases, 1);
    EXPECT_EQ(m_Factory.Count("release:p1"), 1u);
    EXPECT_EQ(m_Factory.releaseAllCalls, 1);
    // The assets are gone but the package stays registered and can be loaded again.
    EXPECT_EQ(Find("p")->GetState(), CPackage::kOpened);
    EXPECT_EQ(m_Log.Count("[res][1]: CResourceManager::ReleaseAllResources()"), 1u);
}

class CountingHolder : public CPackagesHolder
{
public:
    void OnActivated() override { ++activated; }
    void OnDeactivated() override { ++deactivated; }
    void OnLoaded() override { ++loaded; }
    void OnBeforeRelease() override { ++beforeRelease; }
    int activated = 0, deactivated = 0, loaded = 0, beforeRelease = 0;
};

// Requests take effect at the next Update, and the last one made in a frame wins.
TEST_F(Manager, HolderRequestsWithinOneFrame)
{
    CountingHolder holder;
    m_Manager.RequestActivation(&holder);
    m_Manager.RequestDeactivation(&holder);
    // The pair cancels out: the holder does not become active and gets no OnActivated, which is
    // why the count below is 1 and not 2.
    m_Manager.Update();
    EXPECT_FALSE(m_Manager.IsHolderActive(&holder));
    m_Manager.RequestDeactivation(&holder);
    m_Manager.RequestActivation(&holder);
    m_Manager.Update();
    EXPECT_TRUE(m_Manager.IsHolderActive(&holder));
    EXPECT_EQ(holder.activated, 1);
    // Unlike a deactivation request, removal works at once, with no Update in between.
    m_Manager.RemoveHolder(&holder);
    EXPECT_FALSE(m_Manager.IsHolderActive(&holder));
}

} // namespace
