/*
 * Checks the writer and reader of the root text against each other and against jsoncpp's styled
 * writer. Small trees cover the envelope, refused input and byte blobs. A larger tree with awkward
 * names, numbers and texts is written twice, once directly and once through Save and the library,
 * and both texts must match byte for byte. The log capture of the fixture shows which failures are
 * reported.
 */
#include "Game/State/ByteBlob.h"
#include "Game/State/CSavable.h"
#include "Game/State/CSavableContainer.h"
#include "Game/State/CSavableGameState.h"
#include "Game/State/Marshal.h"
#include "Game/State/RootText.h"

#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <json/writer.h>

#include <limits>
#include <string>
#include <vector>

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
    // The default 1 differs from the 5 in the refused texts, so a load that got part of the way
    // would show.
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

    // Declared before the log, whose path is built from it; members are destroyed in reverse
    // order, so the log also goes before its directory.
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
    // Members come out by name, not by declaration: items was declared last and is written first.
    // The list holds a non-empty object, so it takes a line per element however short it is.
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
    // Writing the loaded tree again shows that nothing was lost or changed in form on the way.
    EXPECT_EQ(gamestate::WriteRootText(back), text);
}

TEST_F(RootText, LoadsNothingFromABadEnvelope)
{
    // Each of these is valid JSON that breaks one rule of the envelope: the version must be a
    // number equal to 1, both members must be there, and the outermost value must be an object.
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
    // The version is compared as a number, so 1.0 passes where the text "1" and true do not.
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
        // The last text has 100000 brackets, so the trace shows only the start.
        SCOPED_TRACE(text.substr(0, 40));
        Root root;
        // The capture counts over the whole test, so each text is judged by the difference, which
        // must be exactly one line.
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
    // Comment marks inside strings are plain text. The second string starts with an escaped quote,
    // so a scan that took it for the closing quote would see a comment opening after it.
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
        // The blob must own a copy; the same address would tie it to the life of the string.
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
    // A missing file gives an empty blob with null pointers, and the reader must turn that range
    // into a plain failure.
    EXPECT_FALSE(gamestate::ReadRootText(root, missing.Begin(), missing.End()));
}

namespace
{

// The text the root saves as a jsoncpp value, through the library's styled writer: what the direct
// writer must give byte for byte.
std::string TreeText(const gamestate::ISavable& root)
{
    Json::Value envelope(Json::objectValue);
    // Set before the root is saved, so that a root that is itself named "version" is saved into
    // this same member, as the clash case below needs.
    envelope["version"] = Json::Value(Json::UInt(1));
    root.Save(envelope[std::string(root.GetName().View())]);
    return Json::StyledWriter().write(envelope);
}

enum class Mood : int
{
    Calm = 3,
};

// Has no members, to cover an empty object both as a member and as a list element.
struct Empty : gamestate::CSavableGameState
{
    Empty(gamestate::ISavable* parent, const ob::ShortString& name) : CSavableGameState(parent, name) {}
};

// Holds a number, a list of texts and a list of objects, so that both list layouts also occur at
// deeper indents.
struct Nested : gamestate::CSavableGameState
{
    Nested(gamestate::ISavable* parent, const ob::ShortString& name) : CSavableGameState(parent, name) {}
    CSavable<float> ratio{this, "ratio", 0.5f};
    gamestate::CSavableContainer<ob::ShortString> tags{this, "tags"};
    gamestate::CSavableContainer<Item> items{this, "items"};
};

// Any savable that is none of the framework's own: it writes the value it holds.
struct Fixed : gamestate::ISavable
{
    // In the initialisers the names mean the parameters, so what is moved is the constructor's own
    // copy of the value.
    Fixed(const ob::ShortString& name, Json::Value value) : name(name), value(std::move(value)) {}
    bool Load(const Json::Value&) override { return true; }
    void Save(Json::Value& out) const override { out = value; }
    void SetName(const ob::ShortString& n) override { name = n; }
    ob::ShortString GetName() const override { return name; }
    void AddChild(ISavable*) override {}
    void RemoveChild(ISavable*) override {}
    ob::ShortString name;
    Json::Value value;
};

struct Everything : gamestate::CSavableGameState
{
    explicit Everything(const ob::ShortString& name = "game_state") : CSavableGameState(nullptr, name) {}
    // Names out of order, prefixes of each other, upper case before lower, one given twice.
    CSavable<int> ab{this, "ab", -7};
    CSavable<int> a{this, "a", std::numeric_limits<int>::min()};
    CSavable<int> upper{this, "B", 0};
    CSavable<int> underscore{this, "_z", 1};
    CSavable<int> first{this, "dup", 1};
    // Saves under the same key as the member above. In the tree the later save overwrites the
    // earlier, so the text must hold 2 once.
    CSavable<int> second{this, "dup", 2};
    CSavable<bool> yes{this, "yes", true};
    CSavable<bool> no{this, "no", false};
    CSavable<Mood> mood{this, "mood", Mood::Calm};
    CSavable<int64_t> big{this, "big", std::numeric_limits<int64_t>::max()};
    CSavable<int64_t> small{this, "small", std::numeric_limits<int64_t>::min()};
    CSavable<float> tenth{this, "tenth", 0.1f};
    CSavable<float> whole{this, "whole", 3.0f};
    CSavable<float> huge{this, "huge", 1e30f};
    CSavable<float> tiny{this, "tiny", 1e-7f};
    CSavable<float> negativeZero{this, "negative_zero", -0.0f};
    // JSON has no form for NaN or the infinities; the direct writer has to print whatever the
    // library prints for them.
    CSavable<float> nan{this, "nan", std::numeric_limits<float>::quiet_NaN()};
    CSavable<float> inf{this, "inf", std::numeric_limits<float>::infinity()};
    CSavable<float> minusInf{this, "minus_inf", -std::numeric_limits<float>::infinity()};
    CSavable<std::string> escapes{this, "escapes", "quote\" back\\ slash/ \b\f\n\r\t\x01\x1f\x7f"};
    CSavable<std::string> backslash{this, "backslash", "C:\\games"};
    CSavable<std::string> utf8{this, "utf8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"};
    // Malformed UTF-8 of several kinds: a lead byte without its continuation, bytes that never
    // occur, an encoded surrogate, an overlong slash, and a character cut off at the end.
    CSavable<std::string> broken{this, "broken", "\xC3 \xFF\xFE \xED\xA0\x80 \xC0\xAF \xE2\x82"};
    // The length is given because a bare literal would end at the NUL.
    CSavable<std::string> withNul{this, "with_nul", std::string("a\0b", 3)};
    CSavable<std::string> empty{this, "empty"};
    CSavable<ob::ShortString> shortText{this, "short", "\xC3\xA9t\xC3\xA9"};
    CSavable<ob::WideShortString> wide{this, "wide", u"Zo\u00EB \u6F22"};
    Empty nothing{this, "nothing"};
    Nested nested{this, "nested"};
    gamestate::CSavableContainer<ob::ShortString> noTags{this, "no_tags"};
    gamestate::CSavableContainer<Empty> empties{this, "empties"};
    gamestate::CSavableContainer<Nested> deep{this, "deep"};
};

} // namespace

TEST_F(RootText, WritesWhatTheStyledWriterGivesForTheSavedValue)
{
    Everything root;
    root.empties.Append();
    root.empties.Append();
    root.nested.tags.Append() = "one";
    Nested& deep = root.deep.Append();
    deep.items.Append().id.Set("x\"y");
    deep.items.Append();
    // A second element left at its defaults puts empty lists inside an object that is itself in a
    // list.
    root.deep.Append();
    EXPECT_EQ(gamestate::WriteRootText(root), TreeText(root));

    // A root whose name clashes with the envelope's own member.
    Everything clash("version");
    EXPECT_EQ(gamestate::WriteRootText(clash), TreeText(clash));

    // A savable of its own kind, written through its saved value, with what savables never give.
    Json::Value value;
    // Covers lists within lists, a list of mixed kinds, an empty key, and the largest unsigned
    // 64-bit number, which does not fit in int64_t.
    const std::string json = R"({"lists": [[1, 2], [], [{}], [[]], [{"a": [true, null]}]],
        "mixed": [{}, {}, "s", -1, 2.5, 18446744073709551615], "z": {}, "": 0})";
    ASSERT_TRUE(marshal::FromData(value, json.data(), json.data() + json.size()));
    // The length 8 keeps the NUL and the four letters after it in the key; both writers must stop
    // at "cut".
    value[std::string("cut\0here", 8)] = "the key is written up to its NUL";
    const Fixed fixed("game_state", value);
    EXPECT_EQ(gamestate::WriteRootText(fixed), TreeText(fixed));
}

TEST_F(RootText, PutsAListOnOneLineOnlyWhileItFits)
{
    // A one-element line is "[ " + the quoted text + " ]": 74 columns take a line per element.
    struct Case
    {
        std::vector<std::string> tags;
        bool oneLine;
    };
    // Neither the indent nor the key counts towards the width. 67 letters make 2 + 69 + 2 = 73
    // columns and fit; 68 make 74 and do not. Two texts add ", ", so 31 and 32 letters make 2 + 33
    // + 2 + 34 + 2 = 73. Seventeen empty texts make 34 + 32 + 4 = 70, eighteen make 36 + 34 + 4 =
    // 74.
    const Case kCases[] = {
        {{std::string(67, 'a')}, true},
        {{std::string(68, 'a')}, false},
        {{std::string(31, 'a'), std::string(32, 'b')}, true},
        {{std::string(32, 'a'), std::string(32, 'b')}, false},
        {std::vector<std::string>(17, ""), true},
        {std::vector<std::string>(18, ""), false},
        {{"\xC3\xA9", std::string(57, 'c')}, true}, // the escape counts as written: 6 columns
        {{"\xC3\xA9", std::string(58, 'c')}, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.tags.front().substr(0, 4) + " x" + std::to_string(c.tags.size()));
        Everything root;
        for (const std::string& tag : c.tags)
            root.nested.tags.Append() = ob::ShortString(std::string_view(tag));
        const std::string text = gamestate::WriteRootText(root);
        EXPECT_EQ(text, TreeText(root));
        // A list with a line per element breaks right after the bracket, so the blank behind it
        // marks the one-line form. The quote before the name keeps no_tags from matching.
        EXPECT_EQ(text.find("\"tags\" : [ ") != std::string::npos, c.oneLine);
    }
}
