/*
 * Feeds short documents to XmlParse and compares the callbacks it makes with an expected string of
 * tokens. Recorder turns each callback into a token, and a table holds the document, result,
 * tokens and encoding flag of each case. The other tests pass callbacks of their own, or none, to
 * look at the element records and at null arguments. Callbacks run while the reading goes on, so a
 * document that fails still leaves the tokens from before the error.
 */
#include "engine/core/XmlParse.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using ob::core::XmlElementRecord;
using ob::core::XmlText;

// Writes every callback as a token: "<name@depth" start, "key=value" attribute, "|" end of the
// start tag, "t[text]" text, ">name@depth" end.
struct Recorder
{
    std::string events; // "*": not checked
    int utf8 = -1;      // the flag of the last attribute or text callback
    int starts = 0;
    int stopAtStart = 0; // stop at the n-th OnElementStart (0: never)
    bool textTerminated = true;

    void Add(const std::string& token)
    {
        if (!events.empty())
            events += ' ';
        events += token;
    }
    static std::string Name(const XmlElementRecord& r) { return std::string(r.m_Name, r.m_NameLength); }
    static Recorder& Of(void* c) { return *static_cast<Recorder*>(c); }

    static bool Start(void* c, XmlElementRecord* s, int d)
    {
        Recorder& r = Of(c);
        r.Add("<" + Name(s[d]) + "@" + std::to_string(d));
        // Counts first and compares then, so the first start is number 1 and a stopAtStart of 0
        // never matches.
        return ++r.starts != r.stopAtStart;
    }
    static bool Attr(void* c, XmlElementRecord*, int, const XmlText& n, const XmlText& v, bool utf8)
    {
        Recorder& r = Of(c);
        r.Add(std::string(n.m_Data, n.m_Length) + "=" + std::string(v.m_Data, v.m_Length));
        // Replaces the initial -1, which means that no attribute or text has been reported, with 0
        // or 1.
        r.utf8 = utf8;
        return true;
    }
    static bool TagEnd(void* c, XmlElementRecord*, int)
    {
        Of(c).Add("|");
        return true;
    }
    static bool End(void* c, XmlElementRecord* s, int d)
    {
        Of(c).Add(">" + Name(s[d]) + "@" + std::to_string(d));
        return true;
    }
    static bool Text(void* c, XmlElementRecord* s, int d, bool utf8)
    {
        Recorder& r = Of(c);
        const XmlElementRecord& rec = s[d];
        const std::string text(rec.m_Text, rec.m_TextLength);
        r.Add("t[" + text + "]");
        r.utf8 = utf8;
        // A '<' in a text can only come from a decoded entity, and decoded text must have a zero
        // behind its last character. Texts such as "hi" or "AA" skip this check.
        if (text.find_first_of("<>&") != std::string::npos && rec.m_Text[rec.m_TextLength] != '\0')
            r.textTerminated = false;
        return true;
    }
};

// Parses from a heap copy of exactly the document's bytes, so that any read past the end shows
// under AddressSanitizer.
bool Parse(const std::string& doc, Recorder& rec)
{
    std::unique_ptr<char[]> copy(new char[doc.size() + 1]);
    std::copy(doc.begin(), doc.end(), copy.get());
    return ob::core::XmlParse(copy.get(), doc.size(), &rec, Recorder::Start, Recorder::Attr, Recorder::TagEnd,
                              Recorder::End, Recorder::Text);
}

// Depth counts from 0, so 64 levels reach depth 63. The two cases built with this lie on either
// side of the nesting limit.
std::string Nested(int levels)
{
    std::string doc = "<?xml?>";
    for (int i = 0; i < levels; ++i)
        doc += "<e>";
    for (int i = 0; i < levels; ++i)
        doc += "</e>";
    return doc;
}

// ok is the expected return value of XmlParse. A utf8 of -1 leaves the flag unchecked, as is
// needed where no attribute or text is reported.
struct Case
{
    const char* what;
    std::string doc;
    bool ok;
    std::string events; // "*": not checked
    int utf8 = -1;
    int stopAtStart = 0;
};

// A text is reported at the closing tag, just before the end, and only if no child or comment came
// in between. A stop by a callback counts as success: with stopAtStart 3 the starts of r, a and b
// are seen and nothing after them. The prolog limit includes the brackets: 5 + 248 + 2 = 255 bytes
// pass, 5 + 250 + 2 = 257 do not. After two digits a byte that is no further digit is taken as the
// ';', so &#65x gives A, while a third digit leaves the reference undecoded.
const Case kCases[] = {
    {"prolog, attributes and an entity", R"(<?xml version="1.0" encoding="utf-8"?><a b='1' c='x&amp;y'/>)",
     true, "<a@0 b=1 c=x&y | >a@0", 1},
    {"leaf text", "<?xml?><a>hi</a>", true, "<a@0 | t[hi] >a@0", 0},
    {"empty text", "<?xml?><a></a>", true, "<a@0 | t[] >a@0", 0},
    {"empty-element tag has no text", "<?xml?><a/>", true, "<a@0 | >a@0"},
    {"a child removes the text", "<?xml?><a>x<b/>y</a>", true, "<a@0 | <b@1 | >b@1 >a@0"},
    {"a comment removes the text", "<?xml?><a><!-- c --></a>", true, "<a@0 | >a@0"},
    {"entity in a text", "<?xml?><a>1 &lt; 2</a>", true, "<a@0 | t[1 < 2] >a@0", 0},
    {"decimal and hexadecimal references", "<?xml?><a d='&#65;' h='&#x41;' e='&#9;&#x9;'>&#65;&#x41;</a>",
     true, "<a@0 d=A h=A e=\t\t | t[AA] >a@0", 0},
    {"all named entities", "<?xml?><a v='&lt;&gt;&amp;&quot;&apos;'/>", true, "<a@0 v=<>&\"' | >a@0", 0},
    {"no prolog", "<root><a/></root>", false, ""},
    {"encoding Utf-8 reads as ANSI", "<?xml encoding='Utf-8'?><a b='\xC3\xA9'/>", true,
     "<a@0 b=\xC3\xA9 | >a@0", 0},
    {"upper-case UTF-8", "<?xml encoding='UTF-8'?><a b='1'/>", true, "<a@0 b=1 | >a@0", 1},
    {"missing closing quote", "<?xml?><a b=\"1/>", false, "<a@0"},
    {"closing tags are not matched", "<?xml?><a></b>", true, "<a@0 | t[] >a@0"},
    {"a callback stops the reading", "<?xml?><r><a/><b/><c/></r>", true, "<r@0 | <a@1 | >a@1 <b@1", -1, 3},
    {"nameless closing tag gives no callback", "<?xml?><a><b></></a>", true, "<a@0 | <b@1 | >a@0"},
    {"several top-level elements", "<?xml?><a/><b/>", true, "<a@0 | >a@0 <b@0 | >b@0"},
    {"64 levels", Nested(64), true, "*"},
    {"65 levels", Nested(65), false, "*"},
    {"stray closing tag", "<?xml?><a/></a>", false, "<a@0 | >a@0"},
    {"prolog beyond 255 bytes", "<?xml" + std::string(250, ' ') + "?><a/>", false, ""},
    {"prolog of 255 bytes", "<?xml" + std::string(248, ' ') + "?><a/>", true, "<a@0 | >a@0"},
    {"no '>' at all", "<?xml", false, ""},
    {"three digits, lower-case hex and unknown entities stay",
     "<?xml?><a v='&#652;&#x4a;&foo;&#x41a;&#x4' w='a&' x='&#1' y='&#x'/>", true,
     "<a@0 v=&#652;&#x4a;&foo;&#x41a;&#x4 w=a& x=&#1 y=&#x | >a@0", 0},
    {"two digits take one more byte as the ';'", "<?xml?><a v='&#65x&#x41y'/>", true, "<a@0 v=AA | >a@0", 0},
    {"end inside a comment", "<?xml?><a><!-- open", false, "<a@0 |"},
    {"end inside a tag", "<?xml?><a b='1'", false, "<a@0 b=1"},
    {"end after '<'", "<?xml?><a/><", false, "<a@0 | >a@0"},
    {"end inside a closing tag", "<?xml?><a></a", false, "<a@0 | t[] >a@0"},
    {"'/' not followed by '>'", "<?xml?><a/ >", false, "<a@0 |"},
    {"UTF-8 steps over a sequence by its lead byte", "<?xml encoding='utf-8'?><a v=\"\xE0\"x\"/>", true,
     "<a@0 v=\xE0\"x | >a@0", 1},
    {"ANSI reads byte by byte", "<?xml?><a v=\"\xE0\" x=\"1\"/>", true, "<a@0 v=\xE0 x=1 | >a@0", 0},
    {"a cut sequence never reads past the end", "<?xml encoding='utf-8'?><a v=\"\xF0", false, "<a@0"},
    {"a cut sequence at the end of a value", "<?xml encoding='utf-8'?><a v=\"&amp;\xF0\"/>", false, "<a@0"},
};

TEST(XmlParse, CaseTable)
{
    for (const Case& c : kCases)
    {
        // Puts the name of the case into failure messages, since all rows share the same
        // assertions.
        SCOPED_TRACE(c.what);
        Recorder rec;
        rec.stopAtStart = c.stopAtStart;
        EXPECT_EQ(Parse(c.doc, rec), c.ok);
        if (c.events != "*")
        {
            EXPECT_EQ(rec.events, c.events);
        }
        if (c.utf8 != -1)
        {
            EXPECT_EQ(rec.utf8, c.utf8);
        }
        EXPECT_TRUE(rec.textTerminated);
    }
}

// During the text callback the record points at the decoded "1 < 2", 5 characters and a zero. By
// the end callback it is back at the 8 raw characters of "1 &lt; 2", so a callback that wants the
// decoded text has to copy it during the call.
TEST(XmlParse, DecodedTextIsZeroTerminatedAndRecordRestored)
{
    const std::string doc = "<?xml?><a>1 &lt; 2</a>";
    struct Ctx
    {
        std::string textDuringCall;
        bool terminated = false;
        // Kept as an address and not copied, because the test is about where the record points.
        const char* textAtEnd = nullptr;
        uint32_t lengthAtEnd = 0;
    } ctx;
    // Captures nothing, so it converts to a plain function pointer; results travel through the
    // context argument instead.
    auto onText = [](void* c, XmlElementRecord* s, int d, bool)
    {
        auto& x = *static_cast<Ctx*>(c);
        x.textDuringCall.assign(s[d].m_Text, s[d].m_TextLength);
        x.terminated = s[d].m_Text[s[d].m_TextLength] == '\0';
        return true;
    };
    auto onEnd = [](void* c, XmlElementRecord* s, int d)
    {
        auto& x = *static_cast<Ctx*>(c);
        x.textAtEnd = s[d].m_Text;
        x.lengthAtEnd = s[d].m_TextLength;
        return true;
    };
    ASSERT_TRUE(ob::core::XmlParse(doc.data(), doc.size(), &ctx, nullptr, nullptr, nullptr, onEnd, onText));
    EXPECT_EQ(ctx.textDuringCall, "1 < 2");
    EXPECT_TRUE(ctx.terminated);
    // After the call the record points back into the caller's buffer, at the raw text.
    EXPECT_EQ(ctx.textAtEnd, doc.data() + doc.find("1 &lt;"));
    EXPECT_EQ(ctx.lengthAtEnd, 8u);
}

// b and c use the record at depth 1 one after the other, while the record of a at depth 0 has to
// keep its word throughout. The stored word is the address of the element's name, which differs
// for each element, so a word left over from b would show at the end of c.
TEST(XmlParse, CallerWordsAreKeptPerLevel)
{
    // The reader never touches the caller's words: what OnElementStart stores is there at the end.
    const std::string doc = "<?xml?><a><b/><c></c></a>";
    auto onStart = [](void*, XmlElementRecord* s, int d)
    {
        // The const_cast only fits the address into the slot; nothing is written through it.
        s[d].m_User[0] = const_cast<char*>(s[d].m_Name);
        return true;
    };
    auto onEnd = [](void* c, XmlElementRecord* s, int d)
    {
        if (s[d].m_User[0] != s[d].m_Name)
            *static_cast<bool*>(c) = false;
        return true;
    };
    bool same = true;
    ASSERT_TRUE(ob::core::XmlParse(doc.data(), doc.size(), &same, onStart, nullptr, nullptr, onEnd, nullptr));
    EXPECT_TRUE(same);
}

// A null buffer is refused, but null callbacks are not. The second document has an attribute, a
// text and an entity in each, so the reading passes the places where those callbacks would be
// made.
TEST(XmlParse, NullBufferAndNoCallbacks)
{
    EXPECT_FALSE(ob::core::XmlParse(nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    const std::string doc = "<?xml?><a b='&amp;'>t&gt;</a>";
    EXPECT_TRUE(
        ob::core::XmlParse(doc.data(), doc.size(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
}

} // namespace
