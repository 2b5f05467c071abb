// An item file whose temporary file and resume state were left by an earlier, longer version of the
// file: the resumed range is past the new end (416), and the item still arrives.

#include "ItemFixture.h"

#include "downloadmgr/src/ItemFileDownloader.h"

#include <filesystem>

namespace
{

using namespace downloadmgr;
using downloadmgr_test::ItemTest;
using downloadmgr_test::ListXml;
using downloadmgr_test::ServedFile;
using downloadmgr_test::Sha1Hex;

class StaleResumeTest : public ItemTest
{
};

TEST_F(StaleResumeTest, AnItemFileThatBecameShorterThanItsResumeStateIsDownloadedAnew)
{
    const std::string body = "the new, shorter body";
    const std::string list = ListXml("1", {{"a", Serve({ServedFile("r", "a.bin", body, "")})}});
    const std::string requestUrl = ItemFileDownloader::RequestUrl(FileUrl("a.bin"));
    const std::string temp = "dl/" + Sha1Hex(requestUrl);
    m_Dir.Write(temp, std::string(100000, 'o'));
    m_Dir.Write(temp + ".fdstate", R"({"blocks":[{"cur_pos":50000,"end_pos":100000}],"length":100000,"url":")" +
                                       requestUrl + R"(","version":1,"written":50000})");
    StartOn(list);
    ASSERT_TRUE(m_Manager->DownloadItem("a"));
    ASSERT_TRUE(ProcessUntilCode(MESSAGE_DOWNLOAD_COMPLETED));
    const auto requests = FileRequests("a.bin");
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].Header("Range"), "bytes=50000-99999");
    EXPECT_EQ(requests[0].status, 416);
    EXPECT_FALSE(requests.back().HasHeader("Range"));
    EXPECT_FALSE(std::filesystem::exists(m_Dir / (temp + ".fdstate")));
}

} // namespace
