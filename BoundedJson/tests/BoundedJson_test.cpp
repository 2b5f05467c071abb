/*
 * Checks the nesting limit, the two grammars, partial reads and the typed member lookups through
 * the public functions alone. Most tests run a table of texts or lookups against expected results.
 * Failing reads start from a root holding "kept" where it matters whether the value was replaced.
 */
#include "BoundedJson/BoundedJson.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using bounded_json::Grammar;
using bounded_json::kMaxDepth;
using bounded_json::ReadJson;

// Puts depth opening characters before inner and as many closing ones after it: depth 2 with
// brackets gives "[[]]".
std::string Nested(int depth, char open, char close, const std::string& inner = "")
{
    return std::string(static_cast<size_t>(depth), open) + inner + std::string(static_cast<size_t>(depth), close);
}

// The innermost number is a level of its own, so depth objects nest depth + 1 values: depth 2
// gives {"a":{"a":1}}, three deep.
std::string NestedObjects(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "{\"a\":";
    text += "1";
    return text + std::string(static_cast<size_t>(depth), '}');
}

TEST(BoundedJson, NestingUpToTheLimitReadsAndDeeperFailsWithoutThrowing)
{
    struct Case
    {
        std::string text;
        bool ok;
    };
    // Each pair sits on both sides of the limit: 256 empty arrays pass and 257 fail, while 255
    // objects around a number pass and 256 fail. The 100000 open brackets are also malformed, but
    // the reader hits the depth limit before it reaches the end of the text.
    const Case cases[] = {
        {Nested(kMaxDepth, '[', ']'), true},
        {Nested(kMaxDepth + 1, '[', ']'), false},
        {NestedObjects(kMaxDepth - 1), true},
        {NestedObjects(kMaxDepth), false},
        {Nested(1001, '[', ']'), false},
        {std::string(100000, '['), false},
        {NestedObjects(1001), false},
    };
    for (const Grammar grammar : {Grammar::Relaxed, Grammar::Strict})
        for (const Case& c : cases)
        {
            Json::Value root("kept");
            std::string error;
            // A failure prints the length, since the text itself can be 100000 characters long.
            EXPECT_EQ(ReadJson(c.text, root, &error, {grammar}), c.ok) << c.text.size();
            if (!c.ok)
            {
                EXPECT_EQ(root, Json::Value("kept")) << "a failed read leaves the value as it was";
                EXPECT_FALSE(error.empty());
            }
        }
    Json::Value root;
    std::string error;
    EXPECT_FALSE(ReadJson(Nested(1001, '[', ']'), root, &error));
    EXPECT_EQ(error, "nested deeper than 256 levels");
}

TEST(BoundedJson, StrictRefusesCommentsAndScalarRootsRelaxedTakesThem)
{
    struct Case
    {
        const char* text;
        bool relaxed;
        bool strict;
    };
    // The columns after the text are the results expected from Relaxed and from Strict.
    const Case cases[] = {
        {R"({"a": [1, 2.5, "x", null, true]})", true, true},
        {"[]", true, true},
        {"5", true, false},
        {"\"text\"", true, false},
        {"/* note */ {\"a\": 1}", true, false},
        {"// note\n{}", true, false},
        {"{\"a\": 1} trailing", true, true}, // neither reader looks past the value
        {"\xEF\xBB\xBF{}", true, false},     // a byte order mark only where jsoncpp skips it
        {"[1, 2,]", true, false},
        {"{\"a\": 1,}", true, false},
        {"{\"a\": }", false, false},
        {"", false, false},
        {"{'a': 1}", false, false},
    };
    for (const Case& c : cases)
    {
        Json::Value root;
        EXPECT_EQ(ReadJson(c.text, root, nullptr, {Grammar::Relaxed}), c.relaxed) << c.text;
        EXPECT_EQ(ReadJson(c.text, root, nullptr, {Grammar::Strict}), c.strict) << c.text;
    }
    Json::Value root;
    std::string error;
    ASSERT_FALSE(ReadJson("{\"a\": }", root, &error));
    // Column 7 is the closing brace of {"a": }, where a value was expected. Only the start is
    // compared, so the rest of the message may vary.
    EXPECT_EQ(error.rfind("* Line 1, Column 7", 0), 0u) << error;
    EXPECT_FALSE(ReadJson(nullptr, nullptr, root, &error));
}

TEST(BoundedJson, APartialReadKeepsWhatWasReadBeforeTheBreak)
{
    // The text breaks off inside the array of "c", after "a" and "b" are complete. Nothing is
    // asserted about "c" itself.
    const std::string truncated = R"({"a": 1, "b": "two", "c": [1, 2)";
    Json::Value root("kept");
    EXPECT_FALSE(ReadJson(truncated, root, nullptr, {.grammar = Grammar::Strict, .keepPartial = true}));
    // This has to stop the test on failure, because indexing a string value by key would throw.
    ASSERT_TRUE(root.isObject());
    EXPECT_EQ(root["a"], 1);
    EXPECT_EQ(root["b"], "two");
    Json::Value deep("kept");
    // Here the reader stops by throwing at the depth limit, not by a syntax error, and "a" must
    // still survive.
    EXPECT_FALSE(ReadJson("{\"a\": 1, \"d\": " + Nested(1001, '[', ']') + "}", deep, nullptr,
                          {.keepPartial = true}));
    ASSERT_TRUE(deep.isObject());
    EXPECT_EQ(deep["a"], 1);
}

TEST(BoundedJson, MembersOfTheWrongTypeReadAsAbsent)
{
    Json::Value root;
    // 3000000000 is above the int32 maximum of 2147483647 but fits int64, so Int and Int64 must
    // differ on "big".
    ASSERT_TRUE(ReadJson(R"({"t": "x", "i": 7, "r": 7.0, "f": 7.5, "big": 3000000000, "n": null,
                              "s": "7", "b": true})",
                         root));
    using namespace bounded_json;
    EXPECT_EQ(Text(root, "t"), "x");
    EXPECT_EQ(Text(root, "i"), std::nullopt);
    EXPECT_EQ(Text(root, "missing"), std::nullopt);
    EXPECT_EQ(Int(root, "i"), 7);
    EXPECT_EQ(Int(root, "r"), 7);
    EXPECT_EQ(Int(root, "f"), std::nullopt);
    EXPECT_EQ(Int(root, "big"), std::nullopt);
    EXPECT_EQ(Int64(root, "big"), 3000000000);
    EXPECT_EQ(Int(root, "s"), std::nullopt);
    EXPECT_EQ(Int(root, "b"), std::nullopt);
    EXPECT_EQ(Int(root, "n"), std::nullopt);
    // A member holding null is present, unlike a missing key, although the typed lookups give
    // nullopt for both.
    ASSERT_NE(Member(root, "n"), nullptr);
    EXPECT_TRUE(Member(root, "n")->isNull());
    // A value that is no object has no members, and reading never adds one.
    EXPECT_EQ(Member(Json::Value(5), "i"), nullptr);
    EXPECT_EQ(Member(Json::Value(Json::arrayValue), "i"), nullptr);
    EXPECT_EQ(Text(Json::Value(), "t"), std::nullopt);
    // The text has eight members; a ninth would mean that looking up "missing" had inserted it.
    EXPECT_EQ(root.size(), 8u);
}

} // namespace
