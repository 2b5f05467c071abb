// The event queue and its delivery, stopping and resuming, creation and the state file's frame.

#include "DownloadManagerFixture.h"
#include "ScriptedParts.h"

#include "kesh/EntryImpl.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace
{

using namespace downloadmgr;
using downloadmgr_test::DownloadManagerTest;
using downloadmgr_test::FileXml;
using downloadmgr_test::ListXml;
using downloadmgr_test::RecordingHandler;
using downloadmgr_test::ScriptedDownloader;
using testing::ElementsAre;

class DeliveryTest : public DownloadManagerTest
{
protected:
    void SetUp() override
    {
        DownloadManagerTest::SetUp();
        ItemManagerParts parts;
        parts.downloader = [this](ItemManager* owner)
        {
            auto d = std::make_unique<ScriptedDownloader>(owner);
            m_Downloader = d.get();
            return d;
        };
        m_Manager = std::make_shared<DownloadManager>(parts);
        m_Manager->SetEventHandler(m_Handler);
    }
    ScriptedDownloader* m_Downloader = nullptr;
};

TEST_F(DeliveryTest, OneEventPerCallInOrder)
{
    EXPECT_FALSE(m_Manager->ProcessEvent()); // empty queue: the update step still runs
    EXPECT_EQ(m_Downloader->updates, 1);
    m_Manager->PostEvent(Event(MESSAGE_PROGRESS_STOPPED));
    m_Manager->PostEvent(Event(MESSAGE_UNINSTALL_STARTED, "v", "id", "at"));
    m_Manager->PostEvent(Event(MESSAGE_PROGRESS_RESUMED));
    EXPECT_TRUE(m_Manager->ProcessEvent());
    EXPECT_TRUE(m_Manager->ProcessEvent());
    EXPECT_FALSE(m_Manager->ProcessEvent());
    EXPECT_THAT(m_Handler->Codes(), ElementsAre(24, 20, 25));
    EXPECT_EQ(m_Handler->events[1].contentVersion, "v");
    EXPECT_EQ(m_Handler->events[1].itemId, "id");
    EXPECT_EQ(m_Handler->events[1].attribute, "at");
    EXPECT_TRUE(m_Handler->events[0].hadManager);
}

TEST_F(DeliveryTest, InternalUpdateCodesAreRewrittenAndAlwaysDelivered)
{
    struct Case
    {
        int posted, delivered;
        bool keepsItemId;
    };
    const Case cases[] = {
        {28, 12, true}, {29, 13, true}, {30, 14, false}, {31, 15, false},
        {32, 16, true}, {33, 17, true}, {34, 19, false},
    };
    for (const Case& c : cases)
    {
        m_Handler->events.clear();
        m_Manager->PostEvent(Event(c.posted, "v", "item"));
        m_Manager->ProcessEvent();
        ASSERT_EQ(m_Handler->events.size(), 1u) << c.posted;
        EXPECT_EQ(m_Handler->events[0].code, c.delivered);
        EXPECT_EQ(m_Handler->events[0].contentVersion, "v");
        EXPECT_EQ(m_Handler->events[0].itemId, c.keepsItemId ? "item" : "");
    }
}

TEST_F(DeliveryTest, WithoutHandlerEventsAreConsumed)
{
    m_Manager->SetEventHandler(nullptr);
    m_Manager->PostEvent(Event(24));
    m_Manager->PostEvent(Event(25));
    EXPECT_TRUE(m_Manager->ProcessEvent());
    EXPECT_FALSE(m_Manager->ProcessEvent());
    EXPECT_EQ(m_Manager->QueuedEventCount(), 0u);
}

TEST_F(DeliveryTest, StoppedSkipsTheUpdateStepButDelivers)
{
    m_Manager->StopProgress();
    EXPECT_FALSE(m_Manager->ProcessEvent());
    EXPECT_FALSE(m_Manager->ProcessEvent());
    EXPECT_EQ(m_Downloader->updates, 0);
    m_Manager->ResumeProgress();
    m_Manager->ProcessEvent();
    EXPECT_EQ(m_Downloader->updates, 1);
    EXPECT_THAT(m_Handler->Codes(), ElementsAre(MESSAGE_PROGRESS_STOPPED, MESSAGE_PROGRESS_RESUMED));
}

// A handler that calls back into the manager: it runs outside the queue lock.
class ReentrantHandler : public EventHandler
{
public:
    void OnEvent(std::shared_ptr<IDownloadManager> manager, int code, const std::string&, const std::string&,
                 const std::string&) override
    {
        codes.push_back(code);
        auto dm = std::static_pointer_cast<DownloadManager>(manager);
        if (code == 24)
        {
            dm->PostEvent(Event(25));
            more = dm->ProcessEvent();
        }
    }
    std::vector<int> codes;
    bool more = true;
};

TEST_F(DeliveryTest, HandlerMayCallBackIn)
{
    auto handler = std::make_shared<ReentrantHandler>();
    m_Manager->SetEventHandler(handler);
    m_Manager->PostEvent(Event(24));
    m_Manager->ProcessEvent();
    EXPECT_THAT(handler->codes, ElementsAre(24, 25));
    EXPECT_FALSE(handler->more);
}

// The game's handler may let go of the manager while an event is delivered.
class ReleasingHandler : public EventHandler
{
public:
    explicit ReleasingHandler(std::shared_ptr<DownloadManager>& owner) : m_Owner(owner) {}
    void OnEvent(std::shared_ptr<IDownloadManager>, int, const std::string&, const std::string&,
                 const std::string&) override
    {
        m_Owner.reset();
    }
    std::shared_ptr<DownloadManager>& m_Owner;
};

TEST_F(DeliveryTest, HandlerMayReleaseTheManager)
{
    m_Manager->SetEventHandler(std::make_shared<ReleasingHandler>(m_Manager));
    m_Manager->PostEvent(Event(24));
    m_Manager->PostEvent(Event(25));
    DownloadManager* raw = m_Manager.get();
    EXPECT_TRUE(raw->ProcessEvent()); // the manager goes when the call ends
    EXPECT_EQ(m_Manager, nullptr);
}

TEST_F(DeliveryTest, OptionWordIsStored)
{
    EXPECT_EQ(m_Manager->GetOptionWord(), 0u);
    m_Manager->SetOptionWord(7);
    EXPECT_EQ(m_Manager->GetOptionWord(), 7u);
    m_Manager->GetOptionWord() = 9;
    WriteCache(ListXml("1"));
    m_Manager->Init(m_Server.Url("/cdn"), {"p", "l", "v"}, m_Folders, 0, false);
    EXPECT_EQ(m_Manager->GetItemManager().GetSettings().optionWord, 9u);
    EXPECT_EQ(m_Manager->GetItemManager().GetSettings().blockCount, 1u); // 0 counts as 1
}

TEST_F(DeliveryTest, InitMakesTheFoldersAndTheUrls)
{
    m_Manager->Init("http://127.0.0.1:1/base", {"p", "l", "v"}, m_Folders, 4, false);
    EXPECT_TRUE(std::filesystem::is_directory(m_Dir / "dl"));
    EXPECT_TRUE(std::filesystem::is_directory(m_Dir / "inst"));
    EXPECT_TRUE(std::filesystem::is_directory(m_Dir / "cfg"));
    const ContentManager& cm = m_Manager->GetItemManager().GetContentManager();
    EXPECT_EQ(cm.GetVersionUrl(), "http://127.0.0.1:1/base/XML/MaxContentVersion_p_l_v.xml");
    EXPECT_EQ(cm.GetListUrl(), "http://127.0.0.1:1/base/XML/ContentUpdate_p_l_v.xml");
    EXPECT_EQ(m_Manager->GetItemManager().GetSettings().blockCount, 4u);
}

TEST_F(DeliveryTest, StateFileKeepsUpdateStateAndInstalledItems)
{
    WriteCache(ListXml("1", {{"a", FileXml("r", "http://h/a")}}));
    WriteInstalled({"a", "b"}, 0);
    m_Manager->Init(m_Server.Url("/cdn"), {"p", "l", "v"}, m_Folders, 1, false);
    EXPECT_THAT(m_Manager->GetListOfInstalledItems(), ElementsAre("a", "b"));
    m_Manager.reset(); // the destructor writes the state
    const std::string saved = m_Dir.Read("cfg/config.xml");
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "cfg/config.xml.tmp"));
    EXPECT_EQ(
        saved,
        "<?xml version=\"1.0\"?>\n<config>\n\t<item_manager update_state=\"0\">\n\t\t<downloader />\n"
        "\t\t<installer />\n\t\t<item id=\"a\" />\n\t\t<item id=\"b\" />\n\t</item_manager>\n</config>\n");

    // A broken config.xml falls back to the copy a save interrupted before its rename left.
    m_Dir.Write("cfg/config.xml.tmp", saved);
    m_Dir.Write("cfg/config.xml", "<config><item_man");
    m_Manager = std::make_shared<DownloadManager>();
    m_Manager->Init(m_Server.Url("/cdn"), {"p", "l", "v"}, m_Folders, 1, false);
    EXPECT_THAT(m_Manager->GetListOfInstalledItems(), ElementsAre("a", "b"));
}

TEST_F(DeliveryTest, InterruptedUpdateInstallFinishesAtStart)
{
    WriteCache(ListXml("1", {{"a", FileXml("r", "http://h/a")}}));
    WriteNewCache(ListXml("2", {{"a", FileXml("r", "http://h/a2")}}));
    WriteInstalled({"a"}, kInstallingUpdateState);
    m_Manager->Init(m_Server.Url("/cdn"), {"p", "l", "v"}, m_Folders, 1, false);
    Drain(0);
    EXPECT_THAT(m_Handler->Codes(), ElementsAre(MESSAGE_CUR_CONTENT_LIST_LOADED, MESSAGE_INSTALL_COMPLETED));
    EXPECT_EQ(m_Handler->events[1].contentVersion, "2");
    EXPECT_EQ(m_Manager->GetContentVersion(), "2");
    EXPECT_FALSE(m_Manager->IsUpdateInProgress());
}

TEST_F(DeliveryTest, NeverInitialisedWritesNoStateFile)
{
    m_Manager.reset();
    EXPECT_FALSE(std::filesystem::exists("config.xml.tmp"));
    EXPECT_FALSE(std::filesystem::exists(".tmp"));
}

TEST_F(DeliveryTest, EntryHandsOutFreshManagers)
{
    auto entry = kesh::GetEntry();
    auto a = entry->GetDownloadManager(false);
    auto b = entry->GetDownloadManager(false);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_FALSE(a->IsInitialized());
    EXPECT_EQ(entry->GetDownloadManager(true), entry->GetDownloadManager(true));
}

} // namespace
