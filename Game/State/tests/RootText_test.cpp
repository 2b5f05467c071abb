#include "Game/State/ByteBlob.h"
#include "Game/State/CSavable.h"
#include "Game/State/CSavableContainer.h"
#include "Game/State/CSavableGameState.h"
#include "Game/State/Marshal.h"
#include "Game/State/RootText.h"

#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using gamestate::CSavable;

namespace
{

struct Item : gamestate::CSavableGameState
{
    Item(gamestate::ISavable* parent, const ob::ShortString& name) : CSavableGameState(parent, name) {}
    CSavable<ob::ShortString> id{this, "id"};
};

struct Root : gamestate::CSavableGameState
{
    Root() : CSavableGameState(nullptr, "game_state") {}
    CSavable<int> level{this, "level", 1};
    CSavable<std::string> title{this, "title"};
    gamestate::CSavableContainer<Item> items{this, "items"};
};

class RootText : public ::testing::Test
{
protected:
    bool Read(Root& root, const std::string& text)
    {
        return gamestate::ReadRootText(root, text.data(), text.data() + text.size());
    }

    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
};

} // namespace

TEST_F(RootText, WritesTheEnvelopeWithTheStyledLayout)
{
    Root root;
    root.level.Set(12);
    root.title.Set("caf\xC3\xA9");
    root.items.Append().id.Set("a");
    const std::string text = gamestate::WriteRootText(root);
    EXPECT_EQ(text, "{\n"
                    "   \"game_state\" : {\n"
                    "      \"items\" : [\n"
                    "         {\n"
                    "            \"id\" : \"a\"\n"
                    "         }\n"
                    "      ],\n"
                    "      \"level\" : 12,\n"
                    "      \"title\" : \"caf\\u00e9\"\n"
                    "   },\n"
                    "   \"version\" : 1\n"
                    "}\n");

    Root back;
    ASSERT_TRUE(Read(back, text));
    EXPECT_EQ(back.level.Get(), 12);
    EXPECT_EQ(back.title.Get(), "caf\xC3\xA9");
    EXPECT_EQ(gamestate::WriteRootText(back), text);
}

TEST_F(RootText, LoadsNothingFromABadEnvelope)
{
    const std::string kBad[] = {
        R"({"game_state": {"level": 5}, "version": 2})",
        R"({"game_state": {"level": 5}, "version": -1})",
        R"({"game_state": {"level": 5}, "version": "1"})",
        R"({"game_state": {"level": 5}, "version": true})",
        R"({"game_state": {"level": 5}})",
        R"({"other": {"level": 5}, "version": 1})",
        R"([{"game_state": {"level": 5}, "version": 1}])",
    };
    for (const std::string& text : kBad)
    {
        SCOPED_TRACE(text);
        Root root;
        EXPECT_FALSE(Read(root, text));
        EXPECT_EQ(root.level.Get(), 1);
    }
    EXPECT_EQ(m_Log.Count("marshal::FromData"), 0u) << "only unparsable text is reported";

    Root root;
    EXPECT_TRUE(Read(root, R"({"game_state": {"level": 5}, "version": 1.0})"));
    EXPECT_EQ(root.level.Get(), 5);
}

TEST_F(RootText, ParserRefusesCommentsAndBareValues)
{
    const std::string kBad[] = {
        // Comments wherever jsoncpp's reader would skip them.
        "{\"game_state\": {\"level\": 5}, // note\n \"version\": 1}",
        "{/* c */ \"game_state\": {\"level\": 5}, \"version\": 1}",
        "{\"game_state\": {\"level\": 5}, \"version\": 1} // end",
        "42",
        "",
        "{\"game_state\": {\"level\": 5}, \"version\": 1",
        std::string(100000, '['),
    };
    for (const std::string& text : kBad)
    {
        SCOPED_TRACE(text.substr(0, 40));
        Root root;
        const size_t before = m_Log.Count("[gamestate][3]: marshal::FromData ");
        EXPECT_FALSE(Read(root, text));
        EXPECT_EQ(root.level.Get(), 1);
        EXPECT_EQ(m_Log.Count("[gamestate][3]: marshal::FromData ") - before, 1u);
    }

    // The target keeps what it held when parsing fails.
    Json::Value value(7);
    const std::string bad = "[1,";
    EXPECT_FALSE(marshal::FromData(value, bad.data(), bad.data() + bad.size()));
    EXPECT_EQ(value.asInt(), 7);
    const std::string good = R"(["a/b // c", "\"/*"])";
    EXPECT_TRUE(marshal::FromData(value, good.data(), good.data() + good.size()));
    EXPECT_EQ(value.size(), 2u);
}

TEST_F(RootText, BlobsCopyTextsAndLoadFiles)
{
    const std::string text = R"({"game_state": {"level": 3}, "version": 1})";
    {
        gamestate::ByteBlob blob(text);
        EXPECT_EQ(blob.Size(), text.size());
        EXPECT_NE(blob.Begin(), text.data());
        Root root;
        ASSERT_TRUE(gamestate::ReadRootText(root, blob.Begin(), blob.End()));
        EXPECT_EQ(root.level.Get(), 3);
    }

    ob::fs::CFileAccessPoints points(ob::fs::AccessPointFolders{});
    m_Dir.Write("state.save", text);
    gamestate::ByteBlob file(ob::fs::CPath::FromUtf8(m_Dir / "state.save"), points);
    EXPECT_EQ(std::string(file.Begin(), file.End()), text);

    gamestate::ByteBlob missing(ob::fs::CPath::FromUtf8(m_Dir / "none.save"), points);
    EXPECT_TRUE(missing.Empty());
    EXPECT_EQ(missing.Begin(), nullptr);
    Root root;
    EXPECT_FALSE(gamestate::ReadRootText(root, missing.Begin(), missing.End()));
}
