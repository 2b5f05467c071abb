/*
 * Checks how JSON wrappers read, build and serialise values, with most tests starting from literal
 * text or from objects filled in code. Reads of a missing or wrong-kind value are expected to give
 * an empty or zero result, and several tests also compare the log messages that such reads leave
 * behind. Those tests create their log capture before the calls they examine. The cases share no
 * state: each builds its own objects, and text input goes through one helper that turns it into
 * network bytes and then into an object.
 */
#include "netlib/converters/JsonArray.h"
#include "netlib/converters/JsonObject.h"

#include "kesh/log/Level.h"
#include "testing/KeshLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

using netlib::NetworkData;
using netlib::converters::JsonArray;
using netlib::converters::JsonObject;

// Does not report a parse failure itself; the caller must ask ParseSucceeded on the returned
// object.
JsonObject Parse(const std::string& text)
{
    return JsonObject(NetworkData(text));
}

TEST(NetlibJson, NumbersAndTheirFallbacks)
{
    const JsonObject o = Parse(R"({"t": true, "r": 3.9, "n": -3.9, "s": "12", "i": 7, "big": 1e30,
        "ten": 3e10, "neg": -1, "u": 18446744073709551615, "null": null, "huge": 2147483648})");
    // Stops here on a failed parse, since the many zero fallbacks expected below could otherwise
    // pass for the wrong reason.
    ASSERT_TRUE(o.ParseSucceeded());
    struct Case
    {
        const char* key;
        int asInt;
        uint64_t asU64;
        double asDouble;
    };
    // Reals are cut towards zero, so 3.9 gives 3 and -3.9 gives -3. A number outside the target's
    // range gives 0 rather than wrapping or clamping: 3e10 is too big for int but fits uint64_t,
    // and -1 reads as 0 when unsigned. Booleans, strings, null and absent keys give 0 for all
    // three types, so even "12" is not converted.
    const Case cases[] = {
        {"t", 0, 0, 0.0},
        {"r", 3, 3, 3.9},
        {"n", -3, 0, -3.9},
        {"s", 0, 0, 0.0},
        {"i", 7, 7, 7.0},
        {"big", 0, 0, 1e30},
        {"ten", 0, 30000000000ull, 3e10},
        {"neg", -1, 0, -1.0},
        {"u", 0, UINT64_MAX, 18446744073709551615.0},
        {"null", 0, 0, 0.0},
        {"huge", 0, 2147483648ull, 2147483648.0},
        {"absent", 0, 0, 0.0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(o.GetValue<int>(c.key), c.asInt) << c.key;
        EXPECT_EQ(o.GetValue<uint64_t>(c.key), c.asU64) << c.key;
        EXPECT_DOUBLE_EQ(o.GetValue<double>(c.key), c.asDouble) << c.key;
    }
    EXPECT_EQ(o.GetValue<int64_t>("ten"), 30000000000ll);
    // 2147483648 is one more than the largest 32-bit int, so it reads as 0 there but fits unsigned
    // int.
    EXPECT_EQ(o.GetValue<unsigned int>("huge"), 2147483648u);
    EXPECT_EQ(o.GetValue<unsigned int>("neg"), 0u);
    EXPECT_TRUE(o.GetValue<bool>("t"));
    // Only a real boolean counts as true here; the non-zero number 7 does not.
    EXPECT_FALSE(o.GetValue<bool>("i"));
}

TEST(NetlibJson, KindsTextAndChecks)
{
    testing_support::KeshLogCapture capture;
    const JsonObject o = Parse(R"({"five": 5, "text": "x", "nothing": null, "obj": {"a": 1}})");
    // 0 is kept for a missing key, and the other results are JsonCpp's own type number plus one:
    // null is 0 there and 1 here, an object 7 there and 8 here.
    EXPECT_EQ(o.GetValueType("absent"), 0);
    EXPECT_EQ(o.GetValueType("nothing"), 1);
    EXPECT_EQ(o.GetValueType("five"), 2);
    EXPECT_EQ(o.GetValueType("text"), 5);
    EXPECT_EQ(o.GetValueType("obj"), 8);
    EXPECT_EQ(o.GetValue<std::string>("text"), "x");
    EXPECT_EQ(o.GetValue<JsonObject>("obj").GetValue<int>("a"), 1);
    // Drops whatever was logged so far, so the indexes below count only the reads that follow.
    capture.Clear();

    EXPECT_EQ(o.GetValue<std::string>("five"), "");
    EXPECT_EQ(o.GetValue<std::string>("absent"), "");
    EXPECT_TRUE(o.GetValue<JsonObject>("text").IsEmpty());
    EXPECT_FALSE(o.GetValue<JsonArray>("obj").HasMore());
    const auto texts = capture.Texts(64);
    // Four reads give five messages because the absent key fails twice, first for having no such
    // key and then for not being a string. The assert also guards the indexing below.
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], "Requested value is not String type (Expected: _value.isString())");
    EXPECT_EQ(texts[1], "JsonObject does not have key: absent (Expected: HasValue(_key))");
    EXPECT_EQ(texts[2], "Requested value is not String type (Expected: _value.isString())");
    // This is JsonCpp's raw number for an integer, not the shifted one, so the same value shows as
    // 1 here and 2 from GetValueType.
    EXPECT_EQ(capture.Records()[0].Attr("_value.type()"), "1");
    EXPECT_EQ(texts[3], "Requested value is not Object type (Expected: _value.isObject())");
    EXPECT_EQ(texts[4], "Requested value is not Array type (Expected: _value.isArray())");
}

TEST(NetlibJson, ArrayReadFrontToBack)
{
    testing_support::KeshLogCapture capture;
    JsonObject o = Parse(R"({"list": ["a", {"id": "b"}]})");
    JsonArray list;
    o.GetValue("list", list);
    EXPECT_EQ(list.GetNextValueType(), 5);
    EXPECT_EQ(list.GetNextValueType(), 5) << "asking does not move";
    std::string text;
    list >> text;
    EXPECT_EQ(text, "a");
    EXPECT_EQ(list.GetNextValueType(), 8);
    // A read of the wrong kind still uses up the element and overwrites the target with an empty
    // string.
    list >> text;
    EXPECT_EQ(text, "") << "an object read as text is empty";
    EXPECT_FALSE(list.HasMore());
    // A non-empty marker is needed because text is already empty; it shows that reading past the
    // end leaves the target untouched, unlike a wrong-kind read.
    text = "kept";
    list >> text;
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(list.GetNextValueType(), 0);
    EXPECT_EQ(capture.Texts(64).back(),
              "JsonArray does not have any more elements (Expected: hasMore == true)");

    JsonArray built;
    JsonObject element;
    element.SetValue("id", "e1");
    built << element << "second" << 3;
    JsonObject first;
    built >> first;
    EXPECT_EQ(first.GetValue<std::string>("id"), "e1");
    // The size still counts the element already read, so it cannot tell how many remain; HasMore
    // answers that.
    EXPECT_EQ(built.GetSize(), 3u);
}

TEST(NetlibJson, BuildAndSerialise)
{
    EXPECT_EQ(netlib::ToString(netlib::converters::ToNetworkData(JsonObject())), "{}\n");

    JsonObject o;
    o.SetValue("b", 2);
    o.SetValue("a", "x y");
    // Setting an existing key replaces its value, so "a" appears once in the output.
    o.SetValue("a", std::string("replaced"));
    o.SetValue("f", 1.5);
    o.SetValue("ok", true);
    o.SetValue("big", uint64_t(18446744073709551615ull));
    JsonArray arr;
    arr << 1 << 2;
    o.SetValue("arr", arr);
    // Members come out sorted by name, not in the order they were set, on a single line that ends
    // with a newline. The largest uint64_t keeps all its digits.
    EXPECT_EQ(netlib::ToString(netlib::converters::ToNetworkData(o)),
              R"({"a":"replaced","arr":[1,2],"b":2,"big":18446744073709551615,"f":1.5,"ok":true})"
              "\n");
    EXPECT_EQ(o.GetMemberNames(), (std::vector<std::string>{"a", "arr", "b", "big", "f", "ok"}));
    EXPECT_FALSE(o.IsEmpty());
    EXPECT_TRUE(JsonObject().IsEmpty());

    JsonObject small;
    small.SetValue("version", 1);
    JsonObject inner;
    inner.SetValue("k", "v");
    small.SetValue("game_state", inner);
    // ToString gives the indented form with three spaces per level, while ToNetworkData gives the
    // compact one.
    EXPECT_EQ(small.ToString(),
              "{\n   \"game_state\" : {\n      \"k\" : \"v\"\n   },\n   \"version\" : 1\n}\n");

    const JsonObject back(netlib::converters::ToNetworkData(o));
    EXPECT_TRUE(back.ParseSucceeded());
    EXPECT_TRUE(back == o);
}

TEST(NetlibJson, BytesAsBase64Array)
{
    // Zero bytes at both ends show that the length decides, not a terminator. The six bytes encode
    // in groups of three: 00 01 02 becomes AAEC and FE FF 00 becomes /v8A, with no padding.
    const unsigned char raw[] = {0, 1, 2, 0xFE, 0xFF, 0};
    JsonObject o;
    o.SetValue("gzip", NetworkData(raw, sizeof raw));
    o.SetValue("empty", NetworkData());
    // Bytes are stored as a one-element array holding the base64 text, and empty data still gets
    // an array with an empty string.
    EXPECT_EQ(netlib::ToString(netlib::converters::ToNetworkData(o)),
              "{\"empty\":[\"\"],\"gzip\":[\"AAEC/v8A\"]}\n");
    EXPECT_TRUE(o.GetValue<NetworkData>("gzip") == NetworkData(raw, sizeof raw));
    EXPECT_TRUE(o.GetValue<NetworkData>("empty").IsEmpty());

    const JsonObject parsed = Parse(R"({"gzip": ["AAEC/v8A"], "text": "AAEC", "none": [], "num": [5]})");
    EXPECT_TRUE(parsed.GetValue<NetworkData>("gzip") == NetworkData(raw, sizeof raw));
    EXPECT_TRUE(parsed.GetValue<NetworkData>("text").IsEmpty()) << "bytes need the array form";
    EXPECT_TRUE(parsed.GetValue<NetworkData>("none").IsEmpty());
    EXPECT_TRUE(parsed.GetValue<NetworkData>("num").IsEmpty());
}

TEST(NetlibJson, BrokenAndForeignTexts)
{
    testing_support::KeshLogCapture capture(kesh::log::kError);
    struct Case
    {
        const char* name;
        std::string text;
        bool parsed;
        std::vector<std::string> members;
    };
    // A failed parse keeps the members read before the error, including the unfinished "c" and the
    // "a" whose value was never reached. Success does not mean an object was found: an array
    // parses but has no members, while a bare number counts as a failure.
    const Case cases[] = {
        {"empty", "", false, {}},
        {"garbage", "xyz", false, {}},
        {"truncated", R"({"a": 1, "b": "two", "c": [1, 2)", false, {"a", "b", "c"}},
        {"bare number", "42", false, {}},
        {"huge real", "1e30", false, {}},
        {"array", "[1, 2]", true, {}},
        {"leading comment", "/* no */ {\"a\": 1}", false, {}},
        {"comment before a value", "{\"a\": /* no */ 1}", false, {"a"}},
        {"nested too deep", std::string(5000, '['), false, {}},
        {"whole", R"({"a": {"b": [true]}})", true, {"a"}},
    };
    for (const auto& c : cases)
    {
        const JsonObject o = Parse(c.text);
        EXPECT_EQ(o.ParseSucceeded(), c.parsed) << c.name;
        EXPECT_EQ(o.GetMemberNames(), c.members) << c.name;
        // Works because every non-empty member list in the table contains "a".
        EXPECT_EQ(o.HasValue("a"), !c.members.empty()) << c.name;
        EXPECT_EQ(o.GetValue<int>("zz"), 0) << c.name;
    }
    const JsonObject truncated = Parse(R"({"a": 1, "b": "two", "c": [1, 2)");
    EXPECT_EQ(truncated.GetValue<int>("a"), 1);
    EXPECT_EQ(truncated.GetValue<std::string>("b"), "two");
    EXPECT_EQ(capture.Texts(2).back(), "JsonObject parsed from NetworkData:");

    // A value of the wrong kind reads as empty and takes writes without reading past it.
    JsonObject number = Parse("42");
    EXPECT_TRUE(number.IsEmpty());
    EXPECT_EQ(number.GetValueType("x"), 0);
    // The first write discards the 42 and starts an object; likewise the array below drops its 5
    // and ends with one element.
    number.SetValue("x", 1);
    EXPECT_EQ(number.GetValue<int>("x"), 1);
    JsonArray notArray{Json::Value(5)};
    EXPECT_FALSE(notArray.HasMore());
    EXPECT_EQ(notArray.GetNextValueType(), 0);
    notArray << 1;
    EXPECT_EQ(notArray.GetSize(), 1u);
}

TEST(NetlibJson, WrongKindConstructionIsAFailedCheck)
{
    testing_support::KeshLogCapture capture;
    JsonObject fromArray{Json::Value(Json::arrayValue)};
    JsonArray fromObject{Json::Value(Json::objectValue)};
    EXPECT_TRUE(fromArray.IsEmpty());
    EXPECT_FALSE(fromObject.HasMore());
    // Construction still yields usable, empty wrappers. The exact list also shows that IsEmpty and
    // HasMore add no message of their own here. The numbers are JsonCpp's raw types, 6 for array
    // and 7 for object.
    EXPECT_EQ(capture.Texts(64),
              (std::vector<std::string>{
                  "Copy-constructing JsonObject with non Object type (Expected: (_value.type()) == "
                  "(Json::objectValue), actual: 6 vs 7)",
                  "Copy-constructing JsonArray with non Array type (Expected: (_value.type()) == "
                  "(Json::arrayValue), actual: 7 vs 6)"}));
}

} // namespace
