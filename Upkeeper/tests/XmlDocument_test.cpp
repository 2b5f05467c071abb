#include "Upkeeper/ConfigDocument.h"
#include "Upkeeper/XmlDocument.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace
{

using testing_support::TempDir;

const std::string kDecl = kXmlStandardDeclaration;

TEST(XmlDocument, NewConfigurationSavesAsSixCrLfLines)
{
    TempDir dir;
    const std::string file = dir / "up_C.bin";
    ConfigDocument& config = GetConfigDocument(file);
    EXPECT_EQ(config.m_Document.LoadState(), kXmlLoaded);
    EXPECT_EQ(config.GetValue("C_K"), "");
    ASSERT_EQ(config.SetValue("C_K", "1.0"), 0);
    ASSERT_TRUE(config.m_Document.Save(file, kXmlSaveToFile));
    EXPECT_EQ(dir.Read("up_C.bin"), kDecl + "\r\n<root>\r\n\t<C_K>\r\n\t\t1.0\r\n\t</C_K>\r\n</root>\r\n");
    // The cache hands out the same entry, with the change.
    EXPECT_EQ(&GetConfigDocument(file), &config);
    EXPECT_EQ(GetConfigDocument(file).GetValue("C_K"), "1.0");
}

TEST(XmlDocument, ReadsTrimmedTextAndWalksPaths)
{
    TempDir dir;
    const std::string file = dir.Write("up_X.bin", kDecl + "\n<root>\n\t<C_K>\n\t\t1.0\n\t</C_K>\n"
                                                           "\t<a><b>deep</b><b>second</b></a>\n</root>\n");
    ConfigDocument& config = GetConfigDocument(file);
    EXPECT_EQ(config.GetValue("C_K"), "1.0");
    EXPECT_EQ(config.GetValue("a/b"), "deep");
    EXPECT_EQ(config.GetValue("a/c"), "");
    EXPECT_EQ(config.GetValue("c_k"), "");
    EXPECT_EQ(config.GetValue(""), "");
}

TEST(XmlDocument, CommentsCDataAndValueAttributeRoundTrip)
{
    const std::string source = kDecl +
                               "\n<!-- head -->\n<root>\n\t<!-- first -->\n"
                               "\t<C_K value=\"2.0\">1.0</C_K>\n\ttext between\n"
                               "\t<![CDATA[raw <data>]]>\n\t<a><b>deep</b></a>\n</root>\n<!-- tail -->\n";
    const std::string expected = kDecl + "\r\n<!-- head -->\r\n<root>\r\n\t<!-- first -->\r\n"
                                         "\t<C_K value=\"2.0\">\r\n\t\t1.0\r\n\t</C_K>\r\n"
                                         "\ttext between\r\n\t<![CDATA[raw <data>]]>\r\n"
                                         "\t<a>\r\n\t\t<b>\r\n\t\t\tdeep\r\n\t\t</b>\r\n\t</a>\r\n"
                                         "</root>\r\n<!-- tail -->\r\n";
    TempDir dir;
    ConfigDocument& config = GetConfigDocument(dir.Write("in.xml", source));
    EXPECT_EQ(config.GetValue("C_K"), "2.0");
    EXPECT_EQ(config.m_Root->Child(0)->m_Texts.at(0).m_Text, "1.0");
    ASSERT_TRUE(config.m_Document.Save(dir / "out.xml"));
    EXPECT_EQ(dir.Read("out.xml"), expected);

    XmlDocument again;
    again.Load(dir / "out.xml");
    ASSERT_TRUE(again.Save(dir / "out2.xml"));
    EXPECT_EQ(dir.Read("out2.xml"), expected);
}

TEST(XmlDocument, Utf16FileIsSavedAsUtf8WithoutMark)
{
    const std::u16string text =
        u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><root><C_K>1.\u00e9</C_K></root>";
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text)
    {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    TempDir dir;
    for (const std::string& content : {bytes, bytes + "x"}) // an odd trailing byte is dropped
    {
        XmlDocument doc;
        doc.Load(dir.Write("utf16.xml", content));
        EXPECT_EQ(doc.LoadState(), kXmlLoaded);
        EXPECT_EQ(doc.Header().m_Declaration.substr(0, 3), "\xEF\xBB\xBF");
        ASSERT_TRUE(doc.Save(dir / "utf8.xml"));
        EXPECT_EQ(dir.Read("utf8.xml"),
                  kDecl + "\r\n<root>\r\n\t<C_K>\r\n\t\t1.\xC3\xA9\r\n\t</C_K>\r\n</root>\r\n");
    }
}

TEST(XmlDocument, LoadStatesAndRootChoice)
{
    struct Case
    {
        const char* content; // nullptr: no file
        int state;
        const char* root;
        int children;
        bool keepsFileName;
    };
    const Case cases[] = {
        {nullptr, kXmlLoaded, "root", 0, true},
        {"<root><a>1</a></root>", kXmlNoDeclaration, "root", 1, false},
        {"<?xml version=\"1.0\"?>no markup", kXmlNoDeclaration, "root", 0, false},
        {"<?xml?><root><a>1</a><b><c></b></root>", kXmlUnclosedElement, "root", 2, true},
        {"<?xml?><root><a>1</a><open></root>", kXmlUnclosedElement, "root", 1, true},
        {"<?xml?><first/><second></second><third><x/></third>", kXmlLoaded, "third", 1, true},
        {"<?xml?><first/><second/>", kXmlLoaded, "first", 0, true},
        {"<?xml?><!DOCTYPE root><root><?pi data?></root>", kXmlLoaded, "root", 0, true},
        {"<?xml?><!-- only a comment -->", kXmlLoaded, "root", 0, true},
        // Saved, these would read back as other markup: an instruction, an unclosed comment, a
        // comment that ends inside the instruction's text.
        {"<?xml?><r><<?x/></r>", kXmlRefused, "root", 0, false},
        {"<?xml?><c><<!--/></c>", kXmlRefused, "root", 0, false},
        {"<?xml?><r><a>1</a><<>x</></r>", kXmlRefused, "root", 0, false},
        {"<?xml?><?pi \"--><r>\"?><r><a>1</a></r>", kXmlRefused, "root", 0, false},
        {"<?xml?><r><a x\"y=\"1\"/>text</r>", kXmlRefused, "root", 0, false},
    };
    TempDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.content ? c.content : "(missing)");
        const std::string file = c.content ? dir.Write("doc.xml", c.content) : dir / "missing.xml";
        XmlDocument doc;
        doc.Load(file);
        EXPECT_EQ(doc.LoadState(), c.state);
        ASSERT_NE(doc.Root(), nullptr);
        EXPECT_EQ(doc.Root()->m_Name, c.root);
        EXPECT_EQ(doc.Root()->m_Children.size(), static_cast<size_t>(c.children));
        EXPECT_EQ(doc.FileName(), c.keepsFileName ? file : "");
    }
}

// Whatever loads saves to a text that loads to the same document and saves to the same bytes.
TEST(XmlDocument, SavingWhatLoadedIsStable)
{
    const char* const documents[] = {
        "<?xml?><r><a&amp;b x=\"1\"/><c&lt;d y&amp;=\"&amp;\">t&amp;</c&lt;d></r>",
        "<?xml?><!--h--><r>one<a/><?pi two?><![CDATA[<x>]]>three</r><!--t-->",
        "<?xml?><r><<a/><b<c>x</b<c></r>",
    };
    for (const char* text : documents)
    {
        SCOPED_TRACE(text);
        XmlDocument first;
        first.Parse(text);
        ASSERT_EQ(first.LoadState(), kXmlLoaded);
        const std::string saved = first.Write();
        XmlDocument second;
        second.Parse(saved);
        ASSERT_EQ(second.LoadState(), kXmlLoaded);
        EXPECT_EQ(second.Write(), saved);
    }
    XmlDocument doc;
    doc.Parse(documents[0]);
    EXPECT_EQ(doc.Root()->FindChild("a&b"), 0);
    EXPECT_EQ(doc.Root()->FindChild("c<d"), 1);
    EXPECT_EQ(doc.Write(), kDecl + "\r\n<r>\r\n\t<a&amp;b x=\"1\"/>\r\n\t<c&lt;d y&amp;=\"&amp;\">\r\n"
                                   "\t\tt&amp;\r\n\t</c&lt;d>\r\n</r>\r\n");
}

TEST(XmlDocument, HeaderCommentsStandBeforeOrAfterTheRoot)
{
    XmlDocument doc;
    doc.Parse("<?xml?><!--one--><?pi two?><root/><!--three-->");
    ASSERT_EQ(doc.Header().m_Comments.size(), 3u);
    EXPECT_EQ(doc.Header().m_Comments[0].m_Text, "one");
    EXPECT_EQ(doc.Header().m_Comments[1].m_Text, " two");
    EXPECT_FALSE(doc.Header().m_Comments[1].m_AfterRoot);
    EXPECT_TRUE(doc.Header().m_Comments[2].m_AfterRoot);
    EXPECT_EQ(doc.Write(), kDecl + "\r\n<!--one-->\r\n<!-- two-->\r\n<root/>\r\n<!--three-->\r\n");
}

TEST(XmlDocument, TextWithBareAmpersandReadsBackUnchanged)
{
    XmlDocument doc;
    doc.Parse("<?xml?><root><t>a&bc</t><u>&lt;x&gt;</u></root>");
    ConfigDocument config;
    config.m_Root = doc.Root();
    EXPECT_EQ(config.GetValue("t"), "a&bc");
    EXPECT_EQ(config.GetValue("u"), "&lt;x&gt;"); // texts are not decoded
    EXPECT_EQ(DecodeEntities("a&bc"), "a&bc");
}

TEST(XmlDocument, EmptyElementAndAttributesWrite)
{
    XmlDocument doc;
    doc.Parse("<?xml?><root><e a=\"1\" b = \"x&amp;y\" /><f\n\tc=\"&quot;\"></f><g broken></g></root>");
    ASSERT_EQ(doc.Root()->m_Children.size(), 3u);
    const XmlElement& e = *doc.Root()->Child(0);
    ASSERT_EQ(e.m_Attributes.size(), 2u);
    EXPECT_EQ(e.m_Attributes[1].m_Name, "b");
    EXPECT_EQ(e.m_Attributes[1].m_Value, "x&amp;y");
    EXPECT_EQ(doc.Write(), kDecl + "\r\n<root>\r\n\t<e a=\"1\" b=\"x&amp;y\"/>\r\n\t<f c=\"&quot;\"/>\r\n"
                                   "\t<g/>\r\n</root>\r\n");
}

TEST(XmlDocument, SetValueReplacesTextsAndKeepsTheRest)
{
    XmlDocument doc;
    doc.Parse("<?xml?><root><C_K id=\"x\">old<!--note-->older</C_K></root>");
    ConfigDocument config;
    EXPECT_EQ(config.SetValue("C_K", "1"), -1); // no root
    config.m_Root = doc.Root();
    ASSERT_EQ(config.SetValue("C_K", "1.1"), 0);
    ASSERT_EQ(config.SetValue("A&B", "x<y"), 0);
    EXPECT_EQ(config.GetValue("C_K"), "1.1");
    EXPECT_EQ(config.GetValue("A&B"), "x&lt;y"); // stored escaped, read as stored
    EXPECT_EQ(doc.Write(), kDecl +
                               "\r\n<root>\r\n\t<C_K id=\"x\">\r\n\t\t<!--note-->\r\n\t\t1.1\r\n\t</C_K>\r\n"
                               "\t<A&amp;B>\r\n\t\tx&lt;y\r\n\t</A&amp;B>\r\n</root>\r\n");
}

TEST(XmlDocument, EntityCoding)
{
    EXPECT_EQ(EncodeEntities("a&b<c>\"'&#1"), "a&amp;b&lt;c&gt;&quot;&apos;&#1");
    struct Case
    {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
        {"&#65;&#x42;C", "ABC"},
        {"&#65x", "A"},         // the character ending the digits goes too
        {"&#233;", "\xC3\xA9"}, // written as UTF-8
        {"&#x20AC;", "\xE2\x82\xAC"},
        {"&#x10041;", "A"}, // a 16-bit code
        {"&#;&#x;&foo;&", "&#;&#x;&foo;&"},
        {"&#66", "B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeEntities(c.in), c.out) << c.in;
}

TEST(XmlDocument, FindElementEndSkipsWhatCannotClose)
{
    const std::string text =
        "<a x=\"</a>\"><!-- </a> --><![CDATA[</a>]]><?p </a>?><a/><a>in</a><b></b></a>tail";
    EXPECT_EQ(FindElementEnd(text, 0), text.find("tail"));
    EXPECT_EQ(FindElementEnd("<a><a></a>", 0), std::string::npos);

    XmlDocument doc;
    doc.Parse("<?xml?>" + text);
    ASSERT_EQ(doc.LoadState(), kXmlLoaded);
    EXPECT_EQ(doc.Root()->m_Attributes.at(0).m_Value, "</a>");
    EXPECT_EQ(doc.Root()->m_Children.size(), 3u);
    EXPECT_EQ(doc.Root()->m_CData.at(0).m_Text, "</a>");
}

TEST(XmlDocument, TextPositionsCountPrecedingChildren)
{
    XmlDocument doc;
    doc.Parse("<?xml?><root>one<a/>two<b/><!--c--><![CDATA[d]]></root>");
    const XmlElement& root = *doc.Root();
    ASSERT_EQ(root.m_Texts.size(), 2u);
    EXPECT_EQ(root.m_Texts[0].m_Position, 0u);
    EXPECT_EQ(root.m_Texts[1].m_Position, 1u);
    EXPECT_EQ(root.m_Comments.at(0).m_Position, 2u);
    EXPECT_EQ(root.m_CData.at(0).m_Position, 2u);
    EXPECT_EQ(doc.Write(), kDecl + "\r\n<root>\r\n\tone\r\n\t<a/>\r\n\ttwo\r\n\t<b/>\r\n\t<!--c-->\r\n"
                                   "\t<![CDATA[d]]>\r\n</root>\r\n");
}

TEST(XmlDocument, DeepNestingStopsInsteadOfOverflowing)
{
    std::string text = "<?xml?>";
    for (int i = 0; i < 1000; ++i)
        text += "<a>";
    for (int i = 0; i < 1000; ++i)
        text += "</a>";
    XmlDocument doc;
    doc.Parse(text);
    EXPECT_EQ(doc.LoadState(), kXmlUnclosedElement);
    EXPECT_NE(doc.Root(), nullptr);
}

TEST(XmlDocument, SaveFailsWhenFileCannotBeWritten)
{
    TempDir dir;
    XmlDocument doc;
    EXPECT_FALSE(doc.Save(dir / "missing/folder/x.xml"));
}

} // namespace
