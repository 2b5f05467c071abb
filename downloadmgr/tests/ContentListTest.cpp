/*
 * Checks how the text of a content list becomes a Content, and how a version document becomes a
 * plain string. The fixture's ListXml and FileXml build well-formed input, while cases that need a
 * missing attribute or broken markup spell out their XML by hand. The tests parse strings in
 * memory and share no state, so they can run in any order.
 */
#include "DownloadManagerFixture.h"

#include "downloadmgr/src/Content.h"

#include <gtest/gtest.h>

namespace
{

using downloadmgr::Content;
using downloadmgr::ContentFile;
using downloadmgr::ParseContentList;
using downloadmgr_test::FileXml;
using downloadmgr_test::ListXml;

TEST(ContentList, ParsesRootItemsAndFilesInDocumentOrder)
{
    const std::string xml = ListXml(
        "7",
        {{"b",
          FileXml("img", "http://h/a/b/pic.png?x=1", "00ff", "123") +
              "<file rel_path=\"\" url=\"http://h/z.bin\" hash=\"11\" size=\"4294967295\" attr=\"music\"/>"},
         {"a", ""}});
    Content c;
    ASSERT_TRUE(ParseContentList(xml, c));
    EXPECT_EQ(c.contentVersion, "7");
    EXPECT_EQ(c.min_client, "1.0");
    EXPECT_EQ(c.user_data, "ud7");
    ASSERT_EQ(c.items.size(), 2u);
    EXPECT_TRUE(c.items.at("a").empty()); // an item without files is valid
    const auto& files = c.items.at("b");
    // Stops the test here on a wrong count, since front() and back() need a filled container.
    ASSERT_EQ(files.size(), 2u);
    const ContentFile& first = files.front();
    EXPECT_EQ(first.GetRelativePath().GetUtf8(), "img\\pic.png?x=1");
    EXPECT_EQ(first.hash, "00ff");
    EXPECT_EQ(first.size, 123u);
    EXPECT_EQ(first.downloaded, 0u);
    EXPECT_EQ(first.attr, "");
    EXPECT_EQ(files.back().GetRelativePath().GetUtf8(), "z.bin");
    EXPECT_EQ(files.back().size, 4294967295u);
    EXPECT_EQ(files.back().attr, "music");
}

// A repeated id is no error: the later item is dropped, not merged, and the list stays valid.
TEST(ContentList, FirstOfTwoEqualIdsStays)
{
    Content c;
    ASSERT_TRUE(ParseContentList(
        ListXml("1", {{"x", FileXml("first", "http://h/1")}, {"x", FileXml("second", "http://h/2")}}), c));
    ASSERT_EQ(c.items.size(), 1u);
    EXPECT_EQ(c.items.at("x").front().rel_path.GetUtf8(), "first");
}

// Only the false answer is checked; what the Content holds after a rejection is left open.
TEST(ContentList, InvalidListsAreRejectedWhole)
{
    struct Case
    {
        const char* what;
        std::string xml;
    };
    // A valid file, placed before the one without a hash, shows that a single bad entry rejects
    // the list even after a good one.
    const std::string good = FileXml("ok", "http://h/ok.bin");
    const Case cases[] = {
        {"not XML", "<downloadable_content version=\"1\""},
        {"wrong root", ListXml("1", {{"a", good}}, "content")},
        {"no version", "<downloadable_content min_client=\"1\" user_data=\"\"/>"},
        {"no min_client", "<downloadable_content version=\"1\" user_data=\"\"/>"},
        {"no user_data", "<downloadable_content version=\"1\" min_client=\"1\"/>"},
        {"item without id", "<downloadable_content version=\"1\" min_client=\"1\" "
                            "user_data=\"\"><item/></downloadable_content>"},
        {"file without hash",
         ListXml("1", {{"a", good + "<file rel_path=\"r\" url=\"http://h/f\" size=\"1\"/>"}})},
        {"file without size", ListXml("1", {{"a", "<file rel_path=\"r\" url=\"http://h/f\" hash=\"1\"/>"}})},
        {"file without url", ListXml("1", {{"a", "<file rel_path=\"r\" hash=\"1\" size=\"1\"/>"}})},
        {"file without rel_path", ListXml("1", {{"a", "<file url=\"http://h/f\" hash=\"1\" size=\"1\"/>"}})},
        {"size not a number", ListXml("1", {{"a", FileXml("r", "http://h/f", "1", "12x")}})},
        {"size beyond 32 bits", ListXml("1", {{"a", FileXml("r", "http://h/f", "1", "4294967296")}})},
        {"rel_path climbs", ListXml("1", {{"a", FileXml("..\\x", "http://h/f")}})},
        {"rel_path climbs inside", ListXml("1", {{"a", FileXml("a/../../x", "http://h/f")}})},
        {"rel_path absolute", ListXml("1", {{"a", FileXml("\\etc", "http://h/f")}})},
        {"rel_path drive", ListXml("1", {{"a", FileXml("C:\\x", "http://h/f")}})},
        {"file name climbs", ListXml("1", {{"a", FileXml("r", "http://h/a/..")}})},
        {"no file name", ListXml("1", {{"a", FileXml("r", "")}})},
        {"file name is the folder", ListXml("1", {{"a", FileXml("", "http://h/a/.")}})},
    };
    for (const Case& c : cases)
    {
        // A fresh object for each case, so nothing left by an earlier parse can affect the next.
        Content content;
        EXPECT_FALSE(ParseContentList(c.xml, content)) << c.what;
    }
}

// The version stays text. A missing value, a different root and broken XML all give the same empty
// string, so a caller can't tell them apart.
TEST(ContentList, VersionDocument)
{
    EXPECT_EQ(downloadmgr::ParseContentVersion(downloadmgr_test::VersionXml("12")), "12");
    EXPECT_EQ(downloadmgr::ParseContentVersion("<version/>"), "");
    EXPECT_EQ(downloadmgr::ParseContentVersion("<other value=\"3\"/>"), "");
    EXPECT_EQ(downloadmgr::ParseContentVersion("<version value="), "");
}

} // namespace
