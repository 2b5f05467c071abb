/*
 * Checks how a query is built up and rendered: key order, value escaping, lists, and reads that
 * leave the query unchanged.
 */
#include "netlib/converters/HttpGetQuery.h"

#include "testing/KeshLogCapture.h"

#include <gtest/gtest.h>

namespace
{

using netlib::converters::HttpGetQuery;

TEST(NetlibQuery, OrderEscapingAndBareKeys)
{
    HttpGetQuery q;
    EXPECT_EQ(q.ToString(), "");
    q["b"] = "2";
    q.SetValue("a", "1");
    // A second assignment replaces the value but keeps the key's first position, so b stays ahead
    // of a.
    q["b"] = "3";
    EXPECT_EQ(q.ToString(), "b=3&a=1");
    EXPECT_EQ(q.GetKeys(), (std::vector<std::string>{"b", "a"}));

    HttpGetQuery e;
    e["v"] = " &/";
    e["keep"] = "~-._";
    e["byte"] = "\xE9";
    // Values are percent-escaped but keys are written as they are, so this one renders as "k
    // y==x".
    e["k y="] = "x";
    // Indexing alone creates the key, which then renders without an equals sign.
    e["bare"];
    EXPECT_EQ(e.ToString(), "v=%20%26%2F&keep=~-._&byte=%E9&k y==x&bare");
    EXPECT_EQ(netlib::ToString(e.ToNetworkData()), e.ToString());
}

TEST(NetlibQuery, ReadingAddsNothing)
{
    HttpGetQuery q;
    q.SetValue("appid", "fenrik");
    EXPECT_EQ(q.GetValue("missing"), "");
    EXPECT_EQ(q.GetValueType("missing"), HttpGetQuery::NONE_TYPE);
    EXPECT_EQ(q.GetValueType("appid"), HttpGetQuery::VALUE_TYPE);
    EXPECT_EQ(q.GetKeys().size(), 1u);
}

TEST(NetlibQuery, ListValues)
{
    testing_support::KeshLogCapture capture;
    HttpGetQuery q;
    q.SetValue("a", "1");
    q.SetValues("ids", {"x", "y z"});
    EXPECT_EQ(q.GetValueType("ids"), HttpGetQuery::ARRAY_TYPE);
    EXPECT_EQ(q.GetValue("ids"), "");
    // Assigning text to a key that holds a list is refused with a failed check, and the list
    // stays.
    q["ids"] = "single";
    EXPECT_EQ(q.ToString(), "a=1&ids[]=x&ids[]=y%20z") << "the list is what renders";
    ASSERT_EQ(capture.Texts(64).size(), 1u);
    EXPECT_EQ(capture.Texts(64)[0], "Key already exists and its type is not VALUE_TYPE (Expected: "
                                    "(GetValueType(_key)) == (VALUE_TYPE), actual: 2 vs 1)");
    EXPECT_EQ(capture.Records()[0].Attr("_key"), "ids");
}

} // namespace
