/*
 * Exercises a settings tree in which a group has ordered children, an index of named children and
 * attributes sorted by key. Tests mostly parse a short document with Read, which gives a nameless
 * root holding the top-level elements, and then query it; a few build groups by hand. Lookups
 * return raw pointers into the tree, so the shared pointer to the root has to stay alive while
 * they are used. Reads that fail are checked twice, by the value returned or left alone and by the
 * line in the log.
 */
#include "engine/core/CSettingsGroup.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <string>

namespace
{

using ob::ShortString;
using ob::core::CSettingsGroup;
using ob::core::SettingsGroupPtr;

class Settings : public ::testing::Test
{
protected:
    SettingsGroupPtr Read(const std::string& doc)
    {
        SettingsGroupPtr root = CSettingsGroup::MakeEmpty();
        // A non-fatal check, because the fatal ones cannot be used in a function that returns a
        // value; the document is printed on failure.
        EXPECT_TRUE(root->ReadXml(doc.data(), doc.size())) << doc;
        return root;
    }
    // Accepts null, so a lookup that finds nothing fails the comparison with "(null)" instead of
    // crashing the test.
    static std::string Name(const CSettingsGroup* g)
    {
        return g ? std::string(g->GetName().View()) : "(null)";
    }

    // Must stay above m_Log, which opens its file in this folder.
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
};

TEST_F(Settings, TopLevelElementsBecomeChildrenInOrder)
{
    SettingsGroupPtr r = Read(R"(<?xml version="1.0"?><a x="1"/><b/>)");
    ASSERT_EQ(r->GetChildren().size(), 2u);
    CSettingsGroup* a = r->GetFirstChild();
    EXPECT_EQ(Name(a), "a");
    EXPECT_EQ(Name(a->NextSibling()), "b");
    EXPECT_EQ(a->NextSibling()->NextSibling(), nullptr);
    EXPECT_EQ(a->GetParent(), r.get());
    EXPECT_EQ(a->GetAttributeValue("x"), "1");
    // An empty name counts all children, whatever they are called.
    EXPECT_EQ(r->CountGroups(""), 2);
    EXPECT_EQ(r->CountGroups("a"), 1);
    // Texts, comments and closing tags play no part.
    SettingsGroupPtr t = Read("<?xml?><g>text<!-- c --><h/></g>");
    EXPECT_EQ(Name(t->FindGroup("h", true)), "h");
}

TEST_F(Settings, NamedObjectsGoToTheNamedIndexOfTheGroupAbove)
{
    // The wrapper tag is recognised in any case, and so is its attribute, written NAME below.
    for (const char* wrapper : {"named_object", "NAMED_OBJECT", "Named_Object"})
    {
        SCOPED_TRACE(wrapper);
        const std::string w = wrapper;
        SettingsGroupPtr r =
            Read("<?xml?><g><" + w + " NAME='first' other='x'><item k='v'/></" + w + "><plain/></g>");
        CSettingsGroup* g = r->FindGroup("g");
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->GetChildren().size(), 2u);
        CSettingsGroup* item = g->FindNamedGroup("first");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Name(item), "item");
        // The wrapper is left out of the tree: its element hangs directly under g, in order with
        // "plain", and the name 'first' leads to it.
        EXPECT_EQ(item->GetParent(), g);
        EXPECT_EQ(item->GetAttributeValue("k"), "v");
        EXPECT_EQ(g->FindGroup(wrapper), nullptr); // the wrapper makes no group
        EXPECT_EQ(g->FindNamedGroup("plain"), nullptr);
        EXPECT_EQ(g->GetNamedIndex().size(), 1u);
    }
}

TEST_F(Settings, NamedObjectWithoutAGroupAboveAttachesToTheNearestOne)
{
    SettingsGroupPtr r = Read("<?xml?><named_object name='top'><a/></named_object>"
                              "<g><named_object name='outer'><named_object name='inner'><b/></named_object>"
                              "</named_object></g>");
    EXPECT_EQ(Name(r->FindNamedGroup("top")), "a");
    CSettingsGroup* g = r->FindGroup("g");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Name(g->FindNamedGroup("inner")), "b");
    // The outer wrapper holds nothing but another wrapper, so there is no element of its own to
    // carry the name 'outer'; the inner one attaches past both to g.
    EXPECT_EQ(g->FindNamedGroup("outer"), nullptr);
}

TEST_F(Settings, FindGroupSearchesInPreOrder)
{
    // In pre-order the c inside a comes before the second top-level element, so a deep search
    // finds 'deep' first, while a flat one sees only 'second'.
    SettingsGroupPtr r = Read("<?xml?><a><c id='deep'/></a><c id='second'/>");
    EXPECT_EQ(r->FindGroup("c", false)->GetAttributeValue("id"), "second");
    EXPECT_EQ(r->FindGroup("c", true)->GetAttributeValue("id"), "deep");
    EXPECT_EQ(r->FindGroup("missing", true), nullptr);
    // The deep search passes the first c, whose id differs, and goes on to the next instead of
    // giving up.
    EXPECT_EQ(r->FindGroupWithAttribute("c", "id", "second", true)->GetAttributeValue("id"), "second");
    EXPECT_EQ(r->FindGroupWithAttribute("c", "id", "deep", false), nullptr);
    EXPECT_NE(r->FindGroupWithAttribute("c", "id", "deep", true), nullptr);
}

TEST_F(Settings, FindNamedGroupRecursesOnlyThroughTheNamedIndex)
{
    SettingsGroupPtr r = Read("<?xml?><named_object name='n'><holder><named_object name='x'><leaf/>"
                              "</named_object></holder></named_object>"
                              "<plain><named_object name='y'><leaf/></named_object></plain>");
    // The root's index leads through 'n' to holder, and holder's own index has 'x'. Without
    // recursion only the root's index is searched.
    EXPECT_EQ(Name(r->FindNamedGroup("x", true)), "leaf");
    EXPECT_EQ(r->FindNamedGroup("x", false), nullptr);
    EXPECT_EQ(r->FindNamedGroup("y", true), nullptr); // only reachable through the unnamed "plain"
}

TEST_F(Settings, NextSiblingOfAGroupWithoutNameIsNull)
{
    SettingsGroupPtr r = CSettingsGroup::MakeEmpty();
    SettingsGroupPtr nameless = CSettingsGroup::MakeEmpty();
    // An empty name adds the group to the children without an entry in the named index.
    r->AddGroup("", nameless);
    r->AddGroup("", boost::make_shared<CSettingsGroup>(ShortString("after")));
    // Another child does follow, but a group without a name gets null all the same, so a loop over
    // siblings would end here.
    EXPECT_EQ(nameless->NextSibling(), nullptr);
    EXPECT_EQ(CSettingsGroup::s_Empty.NextSibling(), nullptr);
}

TEST_F(Settings, AttributesStaySortedAndAreFoundByHalving)
{
    CSettingsGroup none{ShortString("none")};
    EXPECT_EQ(none.FindAttribute("x"), nullptr); // no pair to read past
    // Addresses are compared: a missing attribute gives a reference to the one shared empty value,
    // not to a temporary.
    EXPECT_EQ(&none.GetAttributeValue("x"), &CSettingsGroup::s_EmptyValue);

    CSettingsGroup one{ShortString("one")};
    // With a single entry the halving has to end properly on both sides, for a key below it and
    // for one above it.
    one.AddAttribute("m", "1");
    EXPECT_NE(one.FindAttribute("m"), nullptr);
    EXPECT_EQ(one.FindAttribute("a"), nullptr);
    EXPECT_EQ(one.FindAttribute("z"), nullptr);

    CSettingsGroup many{ShortString("many")};
    // Added out of order, with shared prefixes and bytes above 0x7F, so the sorting has real work
    // to do.
    const char* keys[] = {"k", "b", "zz", "a", "\xE9t\xE9", "ab", "z", "m", "c"};
    for (const char* k : keys)
        many.AddAttributeText(k, (std::string("v_") + k).c_str());
    const auto& attrs = many.GetAttributes();
    // Strictly less is right here because no key occurs twice; a group with duplicates would have
    // equal neighbours.
    for (size_t i = 1; i < attrs.size(); ++i)
        EXPECT_LT(attrs[i - 1].Key().Compare(attrs[i].Key().View()), 0);
    for (const char* k : keys)
        EXPECT_EQ(many.GetAttributeValue(k), std::string("v_") + k) << k;
    // These miss at the edges and in between: "aa" falls between "a" and "ab", and "zzz" comes
    // after "zz".
    for (const char* k : {"", "0", "aa", "zzz", "\xFF"})
        EXPECT_EQ(many.FindAttribute(k), nullptr) << k;
}

TEST_F(Settings, AddKeepsDuplicatesAndSetReplacesTheFirst)
{
    SettingsGroupPtr r = Read("<?xml?><e k='1' k='2'/>");
    CSettingsGroup* e = r->GetFirstChild();
    EXPECT_EQ(e->GetAttributes().size(), 2u);
    const std::string found = e->GetAttributeValue("k");
    // Either value is accepted: which of two equal keys the halving hits is not promised.
    EXPECT_TRUE(found == "1" || found == "2");
    e->SetAttribute("k", "3");
    // One of the two entries is overwritten and the other stays, so the count does not change; an
    // unknown key is added instead.
    EXPECT_EQ(e->GetAttributes().size(), 2u);
    e->SetAttribute("new", "4");
    EXPECT_EQ(e->GetAttributeValue("new"), "4");
    EXPECT_EQ(e->GetAttributes().size(), 3u);
}

TEST_F(Settings, TypedReads)
{
    SettingsGroupPtr r =
        Read("<?xml?><s i='-12' e='' f='1.5' t='true' T='TRUE' u='7' v='3 4' v1='7' h='0x10 010'"
             " w='\xC3\xA9' bad='12abc' badf='x1' s='text'/>");
    const CSettingsGroup& s = *r->GetFirstChild();
    EXPECT_EQ(s.GetAttributeInt("i"), -12);
    EXPECT_EQ(s.GetAttributeInt("e"), 0);
    EXPECT_EQ(s.GetAttributeInt("absent"), 0);
    EXPECT_FLOAT_EQ(s.GetFloat("f"), 1.5f);
    EXPECT_TRUE(s.GetBool("t"));
    // Only the lower-case word counts as true, and 't' and 'T' are separate keys.
    EXPECT_FALSE(s.GetBool("T"));
    EXPECT_FALSE(s.GetBool("absent"));
    EXPECT_EQ(s.GetAttributeString("s"), "text");
    EXPECT_EQ(s.GetAttributeString("absent"), "");
    EXPECT_EQ(s.GetIntVector("v"), std::make_pair(3, 4));
    // A missing second number is 0.
    EXPECT_EQ(s.GetIntVector("v1"), std::make_pair(7, 0));
    // Prefixes choose the base: 0x10 is 16 and 010 is octal, so 8.
    EXPECT_EQ(s.GetIntVector("h"), std::make_pair(16, 8));
    EXPECT_EQ(s.GetIntVector("absent"), std::make_pair(0, 0));
    EXPECT_EQ(s.GetAttributeWString("w"), u"\u00e9");

    // 99 marks a variable that was not written. An empty attribute does write 0, while an absent
    // one leaves the caller's default alone.
    uint32_t u = 99;
    s.ReadUInt("u", u);
    EXPECT_EQ(u, 7u);
    s.ReadUInt("e", u);
    EXPECT_EQ(u, 0u);
    u = 99;
    s.ReadUInt("absent", u);
    EXPECT_EQ(u, 99u);
    int32_t i = 99;
    s.ReadIntAttribute("i", i);
    EXPECT_EQ(i, -12);
    s.ReadIntAttribute("e", i);
    EXPECT_EQ(i, 0);
    i = 99;
    s.ReadIntAttribute("absent", i);
    EXPECT_EQ(i, 99);
    float f = 9;
    s.ReadFloat("f", f);
    EXPECT_FLOAT_EQ(f, 1.5f);
    bool b = false;
    s.ReadAttributeBool("t", b);
    EXPECT_TRUE(b);
    // Still true from the read before, which shows that an absent attribute does not reset the
    // flag.
    s.ReadAttributeBool("absent", b);
    EXPECT_TRUE(b);
    std::string str = "keep";
    s.ReadAttributeString("absent", str);
    EXPECT_EQ(str, "keep");
    s.ReadAttributeString("s", str);
    EXPECT_EQ(str, "text");
    ob::WString w = u"keep";
    s.ReadAttributeWString("absent", w);
    EXPECT_EQ(w, u"keep");
    ShortString fixed("keep");
    s.ReadAttributeShortString("absent", fixed);
    // Unlike the other reads into a variable, this one clears the target when the attribute is
    // absent, so a default placed there beforehand is lost.
    EXPECT_TRUE(fixed.Empty());
}

TEST_F(Settings, ANumberThatDoesNotReadIsLoggedAndReadAsEmpty)
{
    SettingsGroupPtr r = Read("<?xml?><s bad='12abc' badf='x1'/>");
    const CSettingsGroup& s = *r->GetFirstChild();
    EXPECT_EQ(s.GetAttributeInt("bad"), 0);
    EXPECT_EQ(m_Log.Count("[core][3]: Settings value '12abc' of 'bad' is not a number"), 1u);
    EXPECT_EQ(s.GetFloat("badf"), 0.0f);
    uint32_t u = 5;
    s.ReadUInt("bad", u);
    // A value that cannot be read leaves the variable as it was, whereas the getters above return
    // 0.
    EXPECT_EQ(u, 5u);
    float f = 5;
    s.ReadFloat("badf", f);
    EXPECT_EQ(f, 5.0f);
    int32_t i = 5;
    s.ReadIntAttribute("bad", i);
    EXPECT_EQ(i, 5);
    // Five failed reads, five lines: two getters and three reads into variables, each logging on
    // every call.
    EXPECT_EQ(m_Log.Count("is not a number"), 5u);
}

TEST_F(Settings, LongNamesAreCutAndLongValuesKept)
{
    const std::string longName(100, 'n');
    const std::string longValue(300, 'v');
    SettingsGroupPtr r = Read("<?xml?><" + longName + " " + longName + "='" + longValue + "'/>");
    CSettingsGroup* g = r->GetFirstChild();
    ASSERT_NE(g, nullptr);
    // A short string holds 87 characters, so the last 13 of the 100 are dropped.
    EXPECT_EQ(g->GetName().View(), std::string(87, 'n'));
    // The attribute key was cut when it was stored; cutting the search key in the same way makes
    // the two equal again.
    const ShortString key{std::string_view(longName)}; // cut the same way
    EXPECT_EQ(g->GetAttributeValue(key), longValue);
    // The value itself is kept at its full 300 characters and shortened only on its way into a
    // fixed string.
    const ShortString fixed = g->GetFixedString(key);
    EXPECT_EQ(fixed.View(), std::string(87, 'v'));
    ShortString read;
    g->ReadAttributeShortString(key, read);
    EXPECT_EQ(read.Length(), 87u);
}

TEST_F(Settings, CloneKeepsEarlierChildrenInFrontAndSharesValues)
{
    SettingsGroupPtr source =
        Read("<?xml?><settings a='1'><named_object name='key'><n/></named_object></settings>");
    source->AddAttribute("top", "value");
    SettingsGroupPtr target = boost::make_shared<CSettingsGroup>(ShortString("old"));
    target->AddGroup("", boost::make_shared<CSettingsGroup>(ShortString("earlier")));
    target->AddAttribute("gone", "x");

    // Name and attributes of the target are replaced, so "gone" disappears, but the copied
    // children are added behind those already there.
    source->Clone(*target);
    EXPECT_EQ(target->GetName(), source->GetName());
    ASSERT_EQ(target->GetChildren().size(), 2u);
    EXPECT_EQ(Name(target->GetChildren()[0].get()), "earlier");
    CSettingsGroup* settings = target->GetChildren()[1].get();
    // The child groups are new objects, and the named index is rebuilt to lead to the copies.
    EXPECT_NE(settings, source->GetFirstChild());
    EXPECT_EQ(settings->GetAttributeValue("a"), "1");
    EXPECT_EQ(Name(settings->FindNamedGroup("key")), "n");
    EXPECT_EQ(target->GetAttributeValue("top"), "value");
    EXPECT_EQ(target->FindAttribute("gone"), nullptr);
    // The copy shares the value node.
    EXPECT_EQ(&target->GetAttributeValue("top"), &source->GetAttributeValue("top"));

    source.reset(); // the copy stands on its own
    EXPECT_EQ(settings->GetAttributeValue("a"), "1");
}

TEST_F(Settings, RemoveAndClear)
{
    SettingsGroupPtr r = Read("<?xml?><named_object name='k'><a/></named_object><b/>");
    // A shared pointer of its own keeps the group alive after removal, so its parent can still be
    // checked.
    SettingsGroupPtr a = r->GetChildren()[0];
    r->RemoveGroup(a.get());
    EXPECT_EQ(a->GetParent(), nullptr);
    // Removing a child also takes it out of the named index, which would otherwise still lead to
    // it.
    EXPECT_EQ(r->FindNamedGroup("k"), nullptr);
    EXPECT_EQ(r->GetChildren().size(), 1u);
    r->RemoveGroup(a.get()); // no longer a child: nothing

    SettingsGroupPtr b = r->GetChildren()[0];
    r->Clear();
    EXPECT_TRUE(r->GetChildren().empty());
    EXPECT_EQ(b->GetParent(), nullptr); // still held here, it no longer points at r
    EXPECT_TRUE(r->GetName().Empty());
}

TEST_F(Settings, FileReadsLogAndFail)
{
    const std::string good = m_Dir.Write("good.xml", "<?xml?><a x='1'/>");
    // Well-formed as XML, but refused for want of the opening <?xml?> line.
    const std::string bad = m_Dir.Write("bad.xml", "<root/>");
    SettingsGroupPtr r = CSettingsGroup::MakeEmpty();
    EXPECT_TRUE(r->LoadXmlFile(ob::fs::CPath::FromUtf8(good)));
    EXPECT_EQ(r->FindGroup("a")->GetAttributeValue("x"), "1");
    EXPECT_EQ(m_Log.Count("[core][0]: CSettings::LoadXml loading " + good), 1u);

    EXPECT_FALSE(r->LoadXmlFile(ob::fs::CPath::FromUtf8(bad)));
    EXPECT_FALSE(r->LoadXmlFile(ob::fs::CPath::FromUtf8(m_Dir / "missing.xml")));
    EXPECT_FALSE(r->LoadXml(ob::fs::CPath::FromUtf8(m_Dir / "missing.xml")));
    EXPECT_EQ(m_Log.Count("[core][3]: CSettings::LoadXml failed on file " + bad), 1u);
    // Two lines, one from each of the two load functions given the missing path.
    EXPECT_EQ(m_Log.Count("[core][3]: CSettings::LoadXml failed on file " + (m_Dir / "missing.xml")), 2u);

    EXPECT_TRUE(r->LoadXml(ob::fs::CPath::FromUtf8(good))); // absolute: read from that path
    // A load adds to what is there: the first a survived the failed reads, and this one joins it.
    EXPECT_EQ(r->CountGroups("a"), 2);
}

} // namespace
