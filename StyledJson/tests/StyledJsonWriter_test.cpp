/*
 * Compares whole output texts, so each tab, line feed and space of the layout counts, with the
 * margin of 74 characters tried from both sides.
 */
#include "StyledJson/StyledJsonWriter.h"

#include <gtest/gtest.h>

namespace
{

Json::Value Array(std::initializer_list<Json::Value> values)
{
    Json::Value array(Json::arrayValue);
    for (const Json::Value& v : values)
        array.append(v);
    return array;
}

TEST(StyledJsonWriter, BusRequestLayout)
{
    Json::Value request;
    // The first assignment by key turns the null value into an object. Members come out in key
    // order, not in the order of these lines.
    request["class"] = "AppStorage";
    request["method"] = "IsAvailable";
    request["params"] = Json::Value(Json::objectValue);
    EXPECT_EQ(WriteStyledJson(request),
              "\n{\n\t\"class\" : \"AppStorage\",\n\t\"method\" : \"IsAvailable\",\n\t\"params\" : {}\n}\n");
}

TEST(StyledJsonWriter, ArraysStayOnOneLineOnlyWhenShortAndFlat)
{
    const std::string twenty(20, 'x');
    const Json::Value nested = Array({Json::Value(1), Array({Json::Value(2)})});
    struct Case
    {
        Json::Value array;
        std::string expected;
    } cases[] = {
        {Array({"gems_10", "gems_50"}), "[ \"gems_10\", \"gems_50\" ]"},
        {Array({1, Json::Value(Json::objectValue), Json::Value()}), "[ 1, {}, null ]"},
        {Json::Value(Json::arrayValue), "[]"},
        // 4 + 2 * 2 + 3 * 22 = 74 characters: at the margin, so the object layout.
        {Array({twenty, twenty, twenty}),
         "\n[\n\t\"" + twenty + "\",\n\t\"" + twenty + "\",\n\t\"" + twenty + "\"\n]"},
        // A non-empty inner array forces the outer one apart; the inner one stays short.
        {nested, "\n[\n\t1,\n\t[ 2 ]\n]"},
    };
    // Write adds the closing line feed to every text, which the table leaves out.
    for (const Case& c : cases)
        EXPECT_EQ(WriteStyledJson(c.array), c.expected + "\n") << c.expected;

    // One character less fits.
    const std::string nineteen(19, 'x');
    // 4 for the brackets, 4 for two separators and 22 + 22 + 21 for the quoted strings make 73
    // characters.
    EXPECT_EQ(WriteStyledJson(Array({twenty, twenty, nineteen})),
              "[ \"" + twenty + "\", \"" + twenty + "\", \"" + nineteen + "\" ]\n");
}

TEST(StyledJsonWriter, ArrayAsMemberValue)
{
    Json::Value params;
    // Short enough for one line, so the array follows " : " directly instead of starting a line of
    // its own.
    params["products"] = Array({"a", "b"});
    params["type"] = "inapp";
    EXPECT_EQ(WriteStyledJson(params),
              "\n{\n\t\"products\" : [ \"a\", \"b\" ],\n\t\"type\" : \"inapp\"\n}\n");
}

} // namespace
