/*
 * Sends declarations with geometry text or packed glyph tables through CFontsFactory, then checks
 * the resulting fonts, the result codes and the log. Load covers the usual path from a document
 * body to a registered font, and GlyphOf reads the glyph back from that font's table. Two static
 * hooks must be in place before a document is read: the shelf's texture source and the point
 * parser set in SetUp. Ids matter, since the factory refuses one that is already loaded, while a
 * refused font leaves its id free.
 */
#include "FontTestSupport.h"

#include "engine/graphics/CFont.h"
#include "engine/graphics/CFontAssetDescV3.h"
#include "engine/graphics/CFontsFactory.h"
#include "engine/graphics/FontTable.h"
#include "engine/res/ResultCodes.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace
{

using namespace ob::graphics;
using namespace font_test;
using ob::res::CFontAssetDescV3;
using ob::res::CFontsFactory;

class Fonts : public ::testing::Test
{
protected:
    // The 128 by 64 size is the divisor behind the expected texture coordinates.
    void SetUp() override
    {
        m_Shelf.Add("tex", 128, 64);
        CFontAssetDescV3::SetPointParser(&ScanPoint);
    }
    void TearDown() override { CFontAssetDescV3::SetPointParser(nullptr); }

    // A wrong result code is noted without ending the test, and the returned pointer is null if
    // nothing was registered, so callers check it before use.
    std::shared_ptr<CFont> Load(const std::string& id, const std::string& body,
                                uint32_t expected = ob::res::kResOk)
    {
        EXPECT_EQ(m_Factory.OnNewResource(Declaration(id, id + ".xml", "tex"), Data(Document(body))),
                  expected)
            << body;
        return m_Factory.FindFont(ob::ShortString(std::string_view(id)));
    }

    // If the code is missing, the failure is recorded and a default glyph comes back, so the
    // caller's further checks still run.
    Glyph GlyphOf(const std::shared_ptr<CFont>& font, uint16_t code)
    {
        Glyph g;
        EXPECT_TRUE(CFont::FindTableGlyph(font->m_Table, code, g)) << code;
        return g;
    }

    // The order of the members matters. The log file lies in the directory made before it, and the
    // factory, declared last, is destroyed before the shelf that serves its textures.
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    TextureShelf m_Shelf;
    CFontsFactory m_Factory;
};

// In version 1 the bottom edge of a Rect is counted in, so 0 to 19 gives a height of 20, while the
// width stays 9 - 0 = 9. Version 2 takes the plain difference, 19.
TEST_F(Fonts, GeometryRectsHeightsAndAdvancesFollowTheVersion)
{
    std::shared_ptr<CFont> v1 = Load(
        "v1", "<Font PixHeight=\"20\"/><Char Code=\"A\" Rect=\"0 0 9 19\" Width=\"300\" TopOffset=\"3\"/>");
    ASSERT_NE(v1, nullptr);
    Glyph a = GlyphOf(v1, 'A');
    EXPECT_EQ(a.m_Width, 9);
    EXPECT_EQ(a.m_Height, 20);
    EXPECT_EQ(a.m_Advance, 44); // 300 in 8 bits
    EXPECT_EQ(a.m_TopOffset, 3);
    EXPECT_FLOAT_EQ(a.m_U1, 9.0f / 128.0f);
    EXPECT_FLOAT_EQ(a.m_V1, 20.0f / 64.0f);

    std::shared_ptr<CFont> v2 = Load("v2", "<Font Version=\"2\"/><Char Code=\"A\" Rect=\"0 0 9 19\"/>");
    ASSERT_NE(v2, nullptr);
    EXPECT_EQ(GlyphOf(v2, 'A').m_Height, 19);
}

// Attributes take effect in the order they are written. PixHeight before Padding stays 30, and
// Baseline 20 then leaves 30 - 20 = 10 below it. With Padding first, PixHeight loses the top and
// bottom padding: 30 - 2 - 4 = 24.
TEST_F(Fonts, AttributeOrderDecidesDerivedMetrics)
{
    std::shared_ptr<CFont> before =
        Load("before", "<Font PixHeight=\"30\" Padding=\"1 2 3 4\" Baseline=\"20\"/>");
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->m_PixHeight, 30);
    EXPECT_EQ(before->m_Padding.left, 1);
    EXPECT_EQ(before->m_Padding.top, 2);
    EXPECT_EQ(before->m_Padding.right, 3);
    EXPECT_EQ(before->m_Padding.bottom, 4);
    EXPECT_EQ(before->m_BelowBaseline, 10);
    EXPECT_EQ(before->m_Baseline, 20);

    // Keywords are prefixes without case: "pixh" is PixHeight, "PADD" Padding.
    std::shared_ptr<CFont> after = Load("after", "<font PADD=\"1 2 3 4\" pixh=\"30\" Space=\"7\"/>");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->m_PixHeight, 24);
    EXPECT_EQ(after->m_Space, 7);
}

TEST_F(Fonts, CharsPersistLaterCharWinsAndSpaceIsReplaced)
{
    // The order of the elements is the point here. B stands between the two A records, so it must
    // inherit from the first of them and not from the one that wins in the end.
    std::shared_ptr<CFont> f = Load("chars", "<Font Space=\"6\"/>"
                                             "<Char Code=\"A\" Rect=\"0 0 4 4\" Width=\"5\"/>"
                                             "<Char Code=\"B\"/>"
                                             "<Char Code=\"A\" Rect=\"10 0 12 4\" Width=\"8\"/>"
                                             "<Char Code=\" \" Rect=\"0 0 8 8\" Width=\"9\"/>");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(GlyphOf(f, 'A').m_X, 10);
    EXPECT_EQ(GlyphOf(f, 'A').m_Advance, 8);
    // B took the record of the Char before it.
    EXPECT_EQ(GlyphOf(f, 'B').m_Width, 4);
    EXPECT_EQ(GlyphOf(f, 'B').m_Advance, 5);
    // The Space attribute beats the Char written for the blank: the advance is 6 and not 9, and
    // its 8 pixel wide picture is dropped. The line feed, code 10, has a glyph although the
    // document names none, with advance 0.
    const Glyph space = GlyphOf(f, ' ');
    EXPECT_EQ(space.m_Advance, 6);
    EXPECT_EQ(space.m_Width, 0);
    EXPECT_EQ(GlyphOf(f, 10).m_Advance, 0);
}

// Kerning is looked up from the second letter's glyph with the code of the first. The Pair with
// Chars "AW" has no Value and sets nothing, but its text carries over to the next Pair, which
// gives -3. "AZ" names a letter without a Char, and the document still loads.
TEST_F(Fonts, PairsFirstWinsAndTheirTextCarriesOver)
{
    std::shared_ptr<CFont> f =
        Load("pairs",
             "<Char Code=\"A\" Width=\"10\"/><Char Code=\"V\" Width=\"11\"/><Char Code=\"W\" Width=\"11\"/>"
             "<Pair Chars=\"AV\" Value=\"-2\"/><Pair Chars=\"AV\" Value=\"-5\"/>"
             "<Pair Chars=\"AW\"/><Pair Value=\"-3\"/>"
             "<Pair Chars=\"AZ\" Value=\"4\"/>");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(CFont::GetKerning(f->m_Table, GlyphOf(f, 'V'), 'A'), -2);
    EXPECT_EQ(CFont::GetKerning(f->m_Table, GlyphOf(f, 'W'), 'A'), -3);
    EXPECT_EQ(CFont::GetKerning(f->m_Table, GlyphOf(f, 'V'), 'B'), 0);
}

TEST_F(Fonts, StringWidthUsesOwnTableKerningAndSymbolGap)
{
    std::shared_ptr<CFont> f =
        Load("aw", "<Font SymbolGap=\"1\"/><Char Code=\"A\" Width=\"10\"/><Char Code=\"V\" Width=\"11\"/>"
                   "<Pair Chars=\"AV\" Value=\"-2\"/>");
    ASSERT_NE(f, nullptr);
    // The gap is added after both letters, the last one included: 10 + 1 + 11 + 1 - 2 = 21. The
    // unknown "?" adds neither width nor gap, so the next line gives 10 + 1 = 11.
    EXPECT_EQ(f->GetStringWidth(u"AV"), 21u);
    EXPECT_EQ(f->GetStringWidth(u"A?"), 11u);
}

TEST_F(Fonts, BadDocumentsAndMissingTexturesAreRefused)
{
    // The text is passed without Document(), so it lacks the XML prolog, and that alone gets it
    // refused.
    EXPECT_EQ(m_Factory.OnNewResource(Declaration("noprolog", "x.xml", "tex"), Data("<Font/>")),
              ob::res::kResBadData);
    EXPECT_EQ(m_Log.Count("Can not parse font geometry"), 1u);
    EXPECT_EQ(m_Factory.OnNewResource(Declaration("notex", "x.xml", "nothing"), Data(Document("<Font/>"))),
              ob::res::kResNoPackage);
    EXPECT_EQ(m_Log.Count("Error loading texture 'nothing' for font 'notex'"), 1u);
    // Calls the parser directly, past the factory's own texture check, to show that the parser
    // also refuses a font without a texture.
    CFont bare;
    bare.m_Name = "bare";
    const std::string doc = Document("<Font/>");
    EXPECT_FALSE(ob::res::ParseFontGeometry(bare, doc.data(), doc.size()));
    EXPECT_EQ(m_Log.Count("Font 'bare' has no texture"), 1u);
    // None of the failed loads may leave an entry behind.
    EXPECT_EQ(m_Factory.Count(), 0u);
}

TEST_F(Fonts, PackagedTablesAreCopiedAndLoadOnlyWhenWhole)
{
    FontMetrics m;
    m.m_PixHeight = 12;
    GlyphSource a;
    a.m_Glyph.m_Code = 'A';
    a.m_Glyph.m_Advance = 7;
    GlyphSource b;
    b.m_Glyph.m_Code = 'B';
    b.m_Kerning = {{'A', -1}};
    // The glyphs are passed with B before A, and both must still be found by code. The size is a
    // 48 byte header, two records of 36 bytes and one kerning entry of 4, which makes 124.
    const std::vector<uint8_t> table = WriteFontTable(m, {b, a});
    ASSERT_EQ(table.size(), 48u + 2 * 36 + 4);
    ASSERT_TRUE(ValidateFontTable(table.data(), table.size()));

    // The name has the _b_ prefix that packaging gives, and the buffer holds the binary table in
    // place of XML text.
    ASSERT_EQ(m_Factory.OnNewResource(Declaration("packed", "_b_packed.xml", "tex"), Lent(table)),
              ob::res::kResOk);
    std::shared_ptr<CFont> f = m_Factory.FindFont(ob::ShortString("packed"));
    ASSERT_NE(f, nullptr);
    // A lent table goes with its package, which the font may outlive.
    EXPECT_NE(f->m_Table, table.data());
    EXPECT_EQ(f->m_OwnsTable, 1);
    EXPECT_EQ(f->m_PixHeight, 12);
    EXPECT_EQ(CFont::GetKerning(f->m_Table, GlyphOf(f, 'B'), 'A'), -1);

    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The first case keeps 119 of the 124 bytes, so the end of the data is missing. The second has
    // 40 bytes, less than the header alone.
    std::vector<Case> cases = {{"truncated", {table.begin(), table.end() - 5}},
                               {"header only", {table.begin(), table.begin() + 40}}};
    std::vector<uint8_t> magic = table;
    magic[3] = 3;
    cases.push_back({"magic", magic});
    std::vector<uint8_t> kern = table;
    const uint32_t far = 4000;
    // Overwrites a field at offset 32 of the second glyph record, so that its kerning run would
    // lie far beyond the 124 bytes.
    std::memcpy(kern.data() + 48 + 36 + 32, &far, 4);
    cases.push_back({"kerning run", kern});
    std::vector<uint8_t> count = table;
    const uint32_t many = 1000000;
    // The glyph count is in the last four bytes of the header. A million records cannot fit in the
    // table, so the count has to be checked against the size before any record is read.
    std::memcpy(count.data() + 44, &many, 4);
    cases.push_back({"glyph count", count});
    for (const Case& c : cases)
    {
        EXPECT_EQ(m_Factory.OnNewResource(Declaration("bad", "_b_bad.xml", "tex"), Lent(c.bytes)),
                  ob::res::kResBadData)
            << c.what;
        EXPECT_FALSE(m_Factory.IsLoaded(ob::ShortString("bad")));
    }
    // One log line per case. The id "bad" can serve for all of them because a refused font is not
    // registered.
    EXPECT_EQ(m_Log.Count("Can not use passed data 'bad'"), cases.size());
}

// Numbers from outside: a packaged table's metrics beyond the format's limit and a scale that is
// not a positive number are refused; the geometry reader clamps what it reads.
TEST_F(Fonts, OutOfRangeNumbersAreRefusedOrClamped)
{
    // The member pointer picks the one metric that a row spoils. The rest keep their defaults, so
    // a refusal can be traced to that field.
    struct TableCase
    {
        const char* what;
        int32_t FontMetrics::*field;
        int32_t value;
    };
    const TableCase tables[] = {
        {"symbol gap", &FontMetrics::m_SymbolGap, 0x7FFFFFFF},
        {"pix height", &FontMetrics::m_PixHeight, -32768},
        {"line gap", &FontMetrics::m_LineGap, 40000},
    };
    GlyphSource a;
    a.m_Glyph.m_Code = 'A';
    a.m_Glyph.m_Advance = 9;
    for (const TableCase& c : tables)
    {
        FontMetrics m;
        m.*c.field = c.value;
        const std::vector<uint8_t> table = WriteFontTable(m, {a});
        EXPECT_EQ(m_Factory.OnNewResource(Declaration("wide", "_b_wide.xml", "tex"), Lent(table)),
                  ob::res::kResBadData)
            << c.what;
    }
    // Padding is a nested structure that the int32_t member pointer above cannot reach, so it gets
    // a case of its own. That is the + 1 in the log count below.
    FontMetrics padded;
    padded.m_Padding.bottom = -32768;
    const std::vector<uint8_t> paddedTable = WriteFontTable(padded, {a});
    EXPECT_EQ(m_Factory.OnNewResource(Declaration("wide", "_b_wide.xml", "tex"), Lent(paddedTable)),
              ob::res::kResBadData);
    EXPECT_EQ(m_Log.Count("[res][3]: Font 'wide' has metrics out of range."), std::size(tables) + 1);
    EXPECT_FALSE(m_Factory.IsLoaded(ob::ShortString("wide")));

    // A packaged declaration carries its scale as stored, without the attribute reader's default.
    for (const float scale : {0.0f, -2.0f, std::numeric_limits<float>::infinity()})
    {
        auto* d = Declaration("zero", "zero.xml", "tex");
        // Set directly because ReadAttribute would turn a 0 or a negative number into 1. The X
        // scale keeps its value of 1, hence '1 0' in the message for the first round.
        d->m_ScaleY = scale;
        EXPECT_EQ(m_Factory.OnNewResource(d, Data(Document("<Font/>"))), ob::res::kResBadData);
    }
    EXPECT_EQ(m_Log.Count("[res][3]: Font 'zero' has invalid scale '1 0'."), 1u) << m_Log.Text();
    // Matches the message without its numbers, so it counts all three rounds however infinity is
    // printed.
    EXPECT_EQ(m_Log.Count("[res][3]: Font 'zero' has invalid scale"), 3u);
    EXPECT_FALSE(m_Factory.IsLoaded(ob::ShortString("zero")));

    struct GeometryCase
    {
        const char* body;
        uint8_t advance;
        int32_t pixHeight;
    };
    // Width is clamped to 32767 either way and then cut to the low 8 bits: 1e10 and inf give 255,
    // -inf gives -32767 & 0xFF = 1, and nan counts as 0. In the PixHeight row, taking a padding of
    // -1 from 2147483647 would overflow 32 bits without a clamp; 32767 is expected.
    const GeometryCase documents[] = {
        {"<Char Code=\"A\" Width=\"1e10\"/>", 32767 & 0xFF, 0},
        {"<Char Code=\"A\" Width=\"nan\"/>", 0, 0},
        {"<Char Code=\"A\" Width=\"inf\"/>", 32767 & 0xFF, 0},
        {"<Char Code=\"A\" Width=\"-inf\"/>", -32767 & 0xFF, 0},
        {"<Font Padding=\"0 -1 0 0\" PixHeight=\"2147483647\"/><Char Code=\"A\"/>", 0, 32767},
        {"<Font Padding=\"0 99999999999 0 0\" PixHeight=\"-99999999999\" Baseline=\"99999\"/>"
         "<Char Code=\"A\" Rect=\"-40000 0 40000 70000\" TopOffset=\"99999999999\"/>",
         0, -32767},
    };
    int n = 0;
    for (const GeometryCase& c : documents)
    {
        SCOPED_TRACE(c.body);
        // A new id each time, since a second font under the same id would be refused as a
        // duplicate.
        std::shared_ptr<CFont> f = Load("geometry" + std::to_string(n++), c.body);
        ASSERT_NE(f, nullptr);
        // What the reader clamps must also pass the check for packaged tables. Otherwise a font
        // could load from its document and be refused once packaged.
        EXPECT_TRUE(ValidateFontTable(f->m_Table, FontTableSize(f->m_Table)));
        EXPECT_EQ(GlyphOf(f, 'A').m_Advance, c.advance);
        EXPECT_EQ(f->m_PixHeight, c.pixHeight);
    }
}

TEST_F(Fonts, ReferenceFontsDuplicatesAndExtraFonts)
{
    ASSERT_NE(Load("base", "<Char Code=\"A\" Width=\"10\"/>"), nullptr);
    ASSERT_NE(Load("extra", "<Char Code=\"B\" Width=\"12\"/>"), nullptr);
    EXPECT_EQ(m_Factory.OnNewResource(Declaration("base", "base.xml", "tex"), Data(Document("<Font/>"))),
              ob::res::kResDuplicate);

    // With no file or texture of its own, the font takes its glyphs from the one named in
    // m_MarkingAssetId, which has to be loaded already. It gets its own copy of the table but
    // shares the texture.
    auto* ref = Declaration("ref", "", "");
    ref->m_MarkingAssetId = std::make_unique<ob::ShortString>("base");
    ref->m_Color = {10, 20, 30, 255};
    // Of these names just "extra" counts: the double space makes no empty entry, the font's own id
    // is skipped, and so is the one that is not loaded.
    ref->m_ExtraFontsText = "extra  ref missing";
    ASSERT_EQ(m_Factory.OnNewResource(ref, nullptr), ob::res::kResOk);
    std::shared_ptr<CFont> r = m_Factory.FindFont(ob::ShortString("ref"));
    ASSERT_NE(r, nullptr);
    std::shared_ptr<CFont> base = m_Factory.FindFont(ob::ShortString("base"));
    EXPECT_NE(r->m_Table, base->m_Table);
    EXPECT_EQ(r->m_OwnsTable, 1);
    EXPECT_EQ(r->m_Texture, base->m_Texture);
    EXPECT_EQ(r->m_Color, (ob::misc::Color{10, 20, 30, 255}));
    ASSERT_EQ(r->m_ExtraFonts.size(), 1u);

    const GlyphLookup b = r->FindGlyph('B');
    EXPECT_TRUE(b.m_Found);
    // The lookup also tells which table the glyph came from. A caller needs this for kerning,
    // because the pairs are stored in that table and not in the table of the font that was asked.
    EXPECT_EQ(b.m_Table, r->m_ExtraFonts[0]->m_Table);
    EXPECT_EQ(b.m_Glyph.m_Advance, 12);
    EXPECT_EQ(r->GetStringWidth(u"AB"), 10u); // extra fonts take no part in the width

    // Has neither a file nor a font to refer to. The next declaration does name a font, but one
    // that is not loaded, and gets a different result code.
    auto* incomplete = Declaration("incomplete", "", "");
    EXPECT_EQ(m_Factory.OnNewResource(incomplete, nullptr), ob::res::kResNotFound);
    auto* dangling = Declaration("dangling", "", "");
    dangling->m_MarkingAssetId = std::make_unique<ob::ShortString>("nobody");
    EXPECT_EQ(m_Factory.OnNewResource(dangling, nullptr), ob::res::kResNotRegistered);
    EXPECT_EQ(m_Log.Count("Font 'incomplete' has incomplete declaration."), 1u);
    EXPECT_EQ(m_Log.Count("Specified reference font 'nobody' does not exists"), 1u);

    // Releasing a font drops the factory's reference only: the fonts using it keep it.
    const std::weak_ptr<CFont> extra = r->m_ExtraFonts[0];
    EXPECT_EQ(m_Factory.ReleaseResource(ob::ShortString("extra")), ob::res::kResOk);
    EXPECT_FALSE(m_Factory.IsLoaded(ob::ShortString("extra")));
    EXPECT_TRUE(r->FindGlyph('B').m_Found);
    EXPECT_EQ(m_Factory.ReleaseResource(ob::ShortString("ref")), ob::res::kResOk);
    r.reset();
    EXPECT_TRUE(extra.expired());
    EXPECT_EQ(m_Factory.ReleaseResource(ob::ShortString("extra")), ob::res::kResNotFound);
}

TEST_F(Fonts, CyclesOfExtraFontsEnd)
{
    std::shared_ptr<CFont> a = Load("a", "<Char Code=\"A\" Width=\"10\"/>");
    std::shared_ptr<CFont> b = Load("b", "<Char Code=\"B\" Width=\"10\"/>");
    ASSERT_TRUE(a && b);
    a->m_ExtraFonts.push_back(b);
    b->m_ExtraFonts.push_back(a);
    // The factory never makes such a cycle of references; the test breaks its own at the end.
    const std::unique_ptr<CFont, void (*)(CFont*)> unlink(b.get(), [](CFont* f) { f->m_ExtraFonts.clear(); });
    // A letter that neither font has forces the search through the whole cycle, so a lookup that
    // does not remember where it has been would not return.
    EXPECT_FALSE(a->FindGlyph('Z').m_Found);
    EXPECT_TRUE(a->FindGlyph('B').m_Found);
    std::vector<ob::ShortString> names;
    // The font asked about is not in its own list, even though b leads back to it. The texture
    // both fonts use is listed twice, once for each.
    EXPECT_EQ(m_Factory.CollectDependencies(names, ob::ShortString("a")), 0u);
    ASSERT_EQ(names.size(), 3u); // tex, b, tex of b
    EXPECT_EQ(names[1].View(), "b");
    EXPECT_EQ(m_Factory.CollectDependencies(names, ob::ShortString()), ob::res::kResWrongState);
    EXPECT_EQ(m_Factory.FindFont(ob::ShortString()), nullptr);
}

TEST_F(Fonts, DeclarationAttributesAndRecord)
{
    struct Case
    {
        const char* scale;
        float x, y;
    };
    // A part that is missing or not positive becomes 1 while the other part is kept: "0 2" gives 1
    // and 2, "3" gives 3 and 1, "0.5 -1" gives 0.5 and 1.
    const Case cases[] = {{"0 2", 1.0f, 2.0f}, {"3", 3.0f, 1.0f}, {"", 1.0f, 1.0f}, {"0.5 -1", 0.5f, 1.0f}};
    for (const Case& c : cases)
    {
        CFontAssetDescV3 d;
        d.ReadAttribute(nullptr, 0, {"scale", 5}, {c.scale, static_cast<uint32_t>(std::strlen(c.scale))},
                        false);
        EXPECT_FLOAT_EQ(d.m_ScaleX, c.x) << c.scale;
        EXPECT_FLOAT_EQ(d.m_ScaleY, c.y) << c.scale;
    }

    CFontAssetDescV3 d(ob::res::kTypeFont3, ob::ShortString("f"), ob::ShortString("p"));
    // 260 characters are cut to 247, one less than the 248 named in the message, and the message
    // quotes the text uncut.
    const std::string longText(260, 'x');
    d.ReadAttribute(nullptr, 0, {"extra_fonts", 11},
                    {longText.data(), static_cast<uint32_t>(longText.size())}, false);
    EXPECT_EQ(d.m_ExtraFontsText.Length(), 247u);
    EXPECT_EQ(m_Log.Count("String length '" + longText + "' is too long, must be 248 chars"), 1u);
    d.ReadAttribute(nullptr, 0, {"color", 5}, {"#10 20 30 40", 12}, false);
    d.ReadAttribute(nullptr, 0, {"tex_width", 9}, {"256", 3}, false);
    d.ReadAttribute(nullptr, 0, {"image_asset_id", 14}, {"tex", 3}, false);
    d.ReadAttribute(nullptr, 0, {"Image_asset_id", 14}, {"other", 5}, false); // names are exact
    ASSERT_TRUE(d.m_TexSize);
    EXPECT_EQ(d.m_TexSize->m_Width, 256);
    EXPECT_EQ(d.m_ImageAssetId.View(), "tex");

    std::vector<uint8_t> record;
    d.WriteRecord(record);
    // The record has a fixed size of 872 bytes whatever the strings hold, so 871 bytes are refused
    // further down.
    ASSERT_EQ(record.size(), 872u);
    CFontAssetDescV3 back;
    ASSERT_TRUE(back.ReadRecord(record.data(), record.size()));
    // Equal although d has a texture size and the restored declaration does not: that size is left
    // out of both the record and the comparison. The scale does take part, as the last check
    // shows.
    EXPECT_TRUE(back.IsSameAs(d));
    EXPECT_FALSE(back.m_TexSize);
    EXPECT_EQ(back.m_Color, d.m_Color);
    EXPECT_FALSE(back.ReadRecord(record.data(), 871));
    back.m_ScaleX = 2.0f;
    EXPECT_FALSE(back.IsSameAs(d));
}

// Packages the same source twice from fresh objects and compares the bytes. Pointers or unset
// padding that got into a record or table could make the two differ.
TEST_F(Fonts, PackagingIsSelfContainedAndReproducible)
{
    const std::string doc =
        Document("<Font PixHeight=\"16\"/><Char Code=\"A\" Rect=\"0 0 8 8\" Width=\"9\"/>");
    std::vector<std::vector<uint8_t>> records;
    std::vector<std::vector<uint8_t>> tables;
    for (int i = 0; i < 2; ++i)
    {
        auto* desc = Declaration("pack", "pack.xml", "tex");
        // Set so that its removal can be seen: packaging has to clear the texture size as well as
        // rename the file.
        desc->m_TexSize = std::make_unique<CFontAssetDescV3::TexSize>();
        ob::res::CAssetData* data = Data(doc);
        // Works in place: the XML in data is replaced by the glyph table, so the buffer is read
        // again below.
        ASSERT_EQ(m_Factory.PrepareDataForPackaginge(desc, data, true), ob::res::kResOk);
        EXPECT_EQ(desc->m_File.View(), "_b_pack.xml");
        EXPECT_FALSE(desc->m_TexSize);
        ASSERT_EQ(data->m_Count, 1u);
        ASSERT_TRUE(ValidateFontTable(data->m_Buffers[0].m_Data, data->m_Buffers[0].m_Size));
        // Copied because in the first round the data then goes to the factory, and the comparison
        // comes after the loop.
        tables.emplace_back(data->m_Buffers[0].m_Data, data->m_Buffers[0].m_Data + data->m_Buffers[0].m_Size);
        records.emplace_back();
        desc->WriteRecord(records.back());
        // The packaged form loads.
        if (i == 0)
        {
            // OnNewResource takes over both objects. The second round does not load, as the id is
            // now in use, so it has to free them itself.
            ASSERT_EQ(m_Factory.OnNewResource(desc, data), ob::res::kResOk);
            EXPECT_EQ(m_Factory.FindFont(ob::ShortString("pack"))->m_PixHeight, 16);
        }
        else
        {
            data->Destroy(true);
            delete desc;
        }
    }
    EXPECT_EQ(records[0], records[1]);
    EXPECT_EQ(tables[0], tables[1]);

    auto* wrong = Declaration("wrong", "w.xml", "tex");
    // A type this factory does not package is refused, and the declaration and its data stay with
    // the caller, who frees both at the end.
    wrong->m_Type = ob::res::kTypeFont2;
    ob::res::CAssetData* data = Data(doc);
    EXPECT_EQ(m_Factory.PrepareDataForPackaginge(wrong, data, true), ob::res::kResNotFound);
    EXPECT_EQ(m_Log.Count("Asset 'wrong' is not valid for fonts factory"), 1u);
    data->Destroy(true);
    delete wrong;
}

} // namespace
