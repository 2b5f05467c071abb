/*
 * Checks how a packages holder collects package names, loads them at once or over several frames,
 * and enters and leaves the manager's active set. The fixture registers three packages of two
 * assets from memory. The manager's Update drives both the incremental loading and the holder's
 * callbacks, so the tests compare counted callbacks with package state after a known number of
 * updates.
 */
#include "engine/res/CPackage.h"
#include "engine/res/CPackagesHolder.h"

#include "ResTestSupport.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace
{

using namespace ob::res;
using res_test::AssetSpec;
using res_test::MakePackage;
using res_test::RecordingFactory;

class CountingHolder : public CPackagesHolder
{
public:
    void OnActivated() override { ++activated; }
    void OnDeactivated() override { ++deactivated; }
    void OnLoaded() override { ++loaded; }
    void OnBeforeRelease() override { ++beforeRelease; }
    void OnLoadStarted(bool incremental) override { started.push_back(incremental); }
    int activated = 0, deactivated = 0, loaded = 0, beforeRelease = 0;
    // One entry per OnLoadStarted call, holding the flag it was given.
    std::vector<bool> started;
};

class Holder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"A", "B", "C"})
        {
            // Package A holds assets A1 and A2, and so on. Two assets make an incremental load
            // take two updates, which lets a test stop halfway.
            m_Bytes.push_back(MakePackage(name, {"low"},
                                          {AssetSpec{std::string(name) + "1", "File", {{"x"}}},
                                           AssetSpec{std::string(name) + "2", "File", {{"y"}}}}));
            // The buffer is only lent, so m_Bytes must keep the data. When m_Bytes grows it moves
            // the inner vectors, and their heap storage stays where it is, so pointers lent for
            // earlier packages remain valid.
            ob::fs::FileBuffer buffer{m_Bytes.back().data(), static_cast<uint32_t>(m_Bytes.back().size()),
                                      ob::fs::kFileBufferLent};
            ob::ShortString registered;
            ASSERT_EQ(m_Manager.RegisterPackageBuffer(buffer, registered), kResOk);
        }
    }
    // Dereferences the result unchecked, so the name must still be registered.
    std::shared_ptr<CPackage> Find(const char* name) { return *m_Manager.FindPackage(ob::ShortString(name)); }

    // Member order matters: the log's path needs m_Dir, and m_Bytes is destroyed after the manager
    // that borrows from it.
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    std::vector<std::vector<uint8_t>> m_Bytes;
    CResourceManager m_Manager;
    RecordingFactory m_Factory{"File"};
};

TEST_F(Holder, AddPackagesKeepsEachNameOnce)
{
    CountingHolder holder;
    // The second A is dropped without failing the call. False comes back below, where a call adds
    // nothing new: a known name, or only spaces.
    EXPECT_TRUE(holder.AddPackages("A B A"));
    ASSERT_EQ(holder.GetPackageNames().size(), 2u);
    EXPECT_EQ(holder.GetPackageNames()[0].View(), "A");
    EXPECT_EQ(holder.GetPackageNames()[1].View(), "B");
    EXPECT_FALSE(holder.AddPackages("B"));
    EXPECT_FALSE(holder.AddPackages("  "));
    EXPECT_EQ(holder.GetPackageNames().size(), 2u);
}

TEST_F(Holder, UnregisteredNameIsLoggedAndNeverTried)
{
    CountingHolder holder;
    EXPECT_TRUE(holder.AddPackages("A Z"));
    EXPECT_EQ(m_Log.Count("[res][3]: Can not find package 'Z'"), 1u);
    ASSERT_EQ(holder.GetMissingPackages().size(), 1u);
    // Z was set aside when it was added. Were it still passed on for loading, the manager would
    // log "is not registered"; instead A alone makes the holder loaded.
    holder.LoadPackages(false);
    EXPECT_EQ(m_Log.Count("is not registered"), 0u);
    EXPECT_TRUE(holder.IsLoaded());
    EXPECT_EQ(holder.loaded, 1);
    EXPECT_EQ(Find("A")->GetState(), CPackage::kLoaded);
    EXPECT_EQ(holder.started, std::vector<bool>{false});
}

TEST_F(Holder, IncrementalLoadOfLoadedPackagesReportsOneFrameLater)
{
    Find("A")->Load(false);
    Find("B")->Load(false);
    CountingHolder holder;
    holder.AddPackages("A B");
    // Nothing is left to load, yet the holder must not be called back from inside LoadPackages;
    // the report waits for the first Update.
    holder.LoadPackages(true);
    EXPECT_EQ(holder.loaded, 0);
    EXPECT_FALSE(m_Manager.IsHolderActive(&holder));
    m_Manager.Update();
    EXPECT_EQ(holder.activated, 1);
    EXPECT_EQ(holder.loaded, 1);
    EXPECT_TRUE(holder.IsLoaded());
    // By the end of the second Update the holder has left the active set, and the load is not
    // reported again.
    m_Manager.Update();
    EXPECT_EQ(holder.deactivated, 1);
    EXPECT_FALSE(m_Manager.IsHolderActive(&holder));
    EXPECT_EQ(holder.loaded, 1);
}

TEST_F(Holder, IncrementalLoadCompletesOverFrames)
{
    CountingHolder holder;
    holder.AddPackages("A C");
    holder.LoadPackages(true);
    m_Manager.Update(); // first assets of A and C; the holder is activated and waits
    EXPECT_EQ(holder.loaded, 0);
    EXPECT_TRUE(m_Manager.IsHolderActive(&holder));
    m_Manager.Update(); // second assets: both loaded, the holder sees it in the same frame
    EXPECT_EQ(holder.loaded, 1);
    // Two packages with two assets each give four; B is registered but was not requested.
    EXPECT_EQ(m_Factory.Count("new:"), 4u);
    m_Manager.Update();
    EXPECT_FALSE(m_Manager.IsHolderActive(&holder));
}

TEST_F(Holder, FinishLoadingAndRelease)
{
    CountingHolder holder;
    holder.AddPackages("A");
    holder.FinishLoading(); // nothing started: everything at once
    EXPECT_EQ(holder.loaded, 1);
    EXPECT_EQ(Find("A")->GetState(), CPackage::kLoaded);

    CountingHolder other;
    other.AddPackages("B");
    other.LoadPackages(true);
    // Hands over B1 only, so the release below comes in the middle of a load.
    m_Manager.Update();
    EXPECT_TRUE(m_Manager.IsHolderActive(&other));
    other.ReleasePackages();
    EXPECT_EQ(other.beforeRelease, 1);
    EXPECT_FALSE(other.HasPending());
    m_Manager.Update();
    EXPECT_FALSE(m_Manager.IsHolderActive(&other)) << "released: leaves the active set at the next Update";
    // The release emptied the holder's own list and left the package half loaded, so B can still
    // be completed directly.
    Find("B")->FinishPending();
    EXPECT_EQ(Find("B")->GetState(), CPackage::kLoaded) << "the holder never unloads";
}

TEST_F(Holder, DestroyedActiveHolderIsNotPolled)
{
    // Allocated by hand so that it can be destroyed while active, with A2 still to come. The
    // manager works with a plain pointer, so destruction has to take the holder out of its set.
    auto* holder = new CountingHolder();
    holder->AddPackages("A");
    holder->LoadPackages(true);
    m_Manager.Update();
    ASSERT_TRUE(m_Manager.IsHolderActive(holder));
    delete holder;
    EXPECT_FALSE(m_Manager.IsHolderActive(holder));
    m_Manager.Update(); // would touch freed memory under AddressSanitizer if it were polled
    m_Manager.Update();
}

TEST_F(Holder, UnregisteredPendingPackageIsNoLongerCounted)
{
    CountingHolder holder;
    holder.AddPackages("A B");
    holder.LoadPackages(true);
    m_Manager.Update();
    ASSERT_EQ(m_Manager.UnregisterPackage(ob::ShortString("B"), false), kResOk);
    // Loads A2 and meets the dead link to B. That link is logged and must not hold back OnLoaded.
    m_Manager.Update();
    EXPECT_GE(m_Log.Count("[res][3]: Abnormal usage of resources subsystem. One of your objects has link to "
                          "the package which had been deleted"),
              1u);
    EXPECT_EQ(holder.loaded, 1) << "A is loaded; the unregistered B no longer counts";
}

TEST_F(Holder, UnloadAllTellsActiveHolders)
{
    CountingHolder holder;
    holder.AddPackages("A");
    holder.LoadPackages(true);
    m_Manager.Update();
    ASSERT_TRUE(m_Manager.IsHolderActive(&holder));
    // A is half loaded here. The holder is told through OnBeforeRelease and loses its pending
    // entries at once, but stays in the active set until the next Update.
    m_Manager.UnloadAll();
    EXPECT_EQ(holder.beforeRelease, 1);
    EXPECT_FALSE(holder.HasPending());
    EXPECT_EQ(Find("A")->GetState(), CPackage::kOpened);
    m_Manager.Update();
    EXPECT_FALSE(m_Manager.IsHolderActive(&holder));
}

} // namespace
