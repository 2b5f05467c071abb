/*
 * Exercises the still and animated image descriptions from XML text to packed package and back.
 * Descriptions are parsed from small XML bodies, completed by Finish, and then compared field by
 * field, as stored records at fixed byte offsets, or after a trip through the package builder and
 * the factory. Records in the two older animated layouts are assembled by hand to check their
 * conversion. The log is captured for the whole of a test, so counts of a message cover everything
 * logged since the test began.
 */
#include "engine/res/CAnimImageAssetDescV3.h"
#include "engine/res/CImageAssetDesc.h"
#include "engine/res/CImageDescFactory.h"
#include "engine/res/CPackage.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/PackageFormat.h"
#include "engine/res/ResultCodes.h"
#include "os/file.h"
#include "testing/ByteBuilder.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"
#include "tools/packager/PackageBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

using namespace ob::res;

// The record points into text without copying it, so the string must outlive the record. Callers
// therefore pass named strings rather than temporaries.
ob::fs::FileBuffer Buffer(const std::string& text)
{
    return ob::fs::FileBuffer{reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()),
                              ob::fs::kFileBufferLent};
}

// Parses body as the asset "logo" for the profile "high". The body needs an element with
// id="high", or the check of kFlagFound fails.
template <typename Desc> std::unique_ptr<Desc> FromXml(const std::string& type, const std::string& body)
{
    auto desc = std::make_unique<Desc>(ob::ShortString(type.c_str()), ob::ShortString("logo"),
                                       ob::ShortString("high"));
    const std::string xml = "<?xml version=\"1.0\"?><asset>" + body + "</asset>";
    const ob::fs::FileBuffer buffer = Buffer(xml);
    EXPECT_EQ(desc->LoadFromXml(desc->GetBaseType(), &buffer), kResOk);
    EXPECT_TRUE(desc->m_Flags & CXmlAssetDesc::kFlagFound);
    desc->m_Flags &= ~uint32_t(CXmlAssetDesc::kFlagInside);
    return desc;
}

// m_Dir is declared before m_Log because the log's path is built from it; destruction runs the
// other way round, so the log goes before its folder.
class ImageDescTest : public ::testing::Test
{
protected:
    // The lookup is static state shared by all descriptions, and one test installs a lambda that
    // refers to its own local image. Left in place, it would refer to a dead object in later
    // tests.
    void TearDown() override { CAnimImageAssetDescV3::SetImageLookup(nullptr); }

    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "log.oblog"};
};

// The "low" element comes first with a 9 by 9 size, so values leaking from another profile's
// element would show up in the checks.
TEST_F(ImageDescTest, ImageXmlReadsChildrenAndFormats)
{
    auto desc = FromXml<CImageAssetDesc>(
        "Image", "<Image id=\"low\" file=\"low.png\"><image_size width=\"9\" height=\"9\"/></Image>"
                 "<Image id=\"high\" file=\"a.png\" atlas=\"b.png\" flags=\"7\" internal_format=\"DXT5\">"
                 "<image_size width=\"200\" height=\"100\"/><image_size width=\"300\"/>"
                 "<logical_size width=\"-1\" height=\"+50x\"/><logical_pos x=\"10\" y=\"20\"/>"
                 "<initial_size width=\"abc\" height=\"70000\"/></Image>");
    EXPECT_EQ(desc->m_File, "a.png");
    EXPECT_EQ(desc->m_File2, "b.png");
    EXPECT_EQ(desc->m_InternalFormat, kFormatDXT5);
    // The second image_size reset the height to 0.
    EXPECT_EQ(desc->m_ImageSize.m_Width, 300);
    EXPECT_EQ(desc->m_ImageSize.m_Height, 0);
    // Numbers are read leniently and cut to 16 bits: "-1" becomes 0xFFFF and "+50x" stops at the x
    // and gives 50.
    EXPECT_EQ(desc->m_LogicalSize.m_Width, 0xFFFF);
    EXPECT_EQ(desc->m_LogicalSize.m_Height, 50);
    EXPECT_EQ(desc->m_LogicalPos.m_X, 10);
    // Text without digits gives 0, while 70000 wraps to 70000 - 65536 = 4464.
    EXPECT_EQ(desc->m_InitialSize.m_Width, 0);
    EXPECT_EQ(desc->m_InitialSize.m_Height, uint16_t(70000));
    // The flags="7" attribute in the XML does not reach the surface flags.
    EXPECT_EQ(desc->m_SurfaceFlags, 0);

    struct Case
    {
        const char* text;
        uint16_t code;
    };
    // Names match in full and by case: "dxt5", the bare prefix "DXT" and the empty text all give
    // 0.
    const Case formats[] = {{"BGRA8", 1},    {"RGBA8", 2},    {"BGRA4", 3},  {"RGBA4", 4},  {"RGB565", 5},
                            {"BGRA5551", 6}, {"RGBA5551", 7}, {"PVRTC4", 8}, {"PVRTC2", 9}, {"ETC1", 10},
                            {"DXT1", 11},    {"DXT2", 12},    {"DXT3", 13},  {"DXT4", 14},  {"DXT5", 15},
                            {"A8", 16},      {"dxt5", 0},     {"DXT", 0},    {"", 0}};
    for (const Case& c : formats)
    {
        const std::string text = c.text;
        EXPECT_EQ(InternalFormatFromText(ob::core::XmlText{text.data(), uint32_t(text.size())}), c.code)
            << c.text;
    }
}

TEST_F(ImageDescTest, ImageFinish)
{
    CImageAssetDesc desc(ob::ShortString("Image"), ob::ShortString("logo"), ob::ShortString("p"));
    desc.m_ImageSize = {};
    desc.m_ImageSize.m_Width = 200;
    desc.m_ImageSize.m_Height = 100;
    desc.m_LogicalSize.m_Width = 100;
    desc.m_LogicalSize.m_Height = 50;
    desc.m_LogicalPos.m_X = 10;
    desc.m_LogicalPos.m_Y = 20;
    desc.Finish();
    // The rectangle is the logical area as fractions of the image: left 10/200, top 20/100, right
    // (10 + 100)/200 and bottom (20 + 50)/100.
    EXPECT_FLOAT_EQ(desc.m_TexRect.m_Left, 0.05f);
    EXPECT_FLOAT_EQ(desc.m_TexRect.m_Top, 0.2f);
    EXPECT_FLOAT_EQ(desc.m_TexRect.m_Right, 0.55f);
    EXPECT_FLOAT_EQ(desc.m_TexRect.m_Bottom, 0.7f);
    // No initial size was set, so it follows the logical size.
    EXPECT_EQ(desc.m_InitialSize, desc.m_LogicalSize);
    EXPECT_EQ(desc.m_Finished, 1u);
    // Runs once.
    desc.m_LogicalSize.m_Width = 0;
    desc.Finish();
    EXPECT_FLOAT_EQ(desc.m_TexRect.m_Right, 0.55f);

    // Without a logical size the whole image counts: the logical size takes 64 by 32 and the
    // rectangle spans 0 to 1. This is a normal declaration, so no error is logged.
    CImageAssetDesc whole(ob::ShortString("Image"), ob::ShortString("whole"), ob::ShortString("p"));
    whole.m_ImageSize.m_Width = 64;
    whole.m_ImageSize.m_Height = 32;
    whole.m_InitialSize.m_Width = 10;
    whole.Finish();
    EXPECT_EQ(whole.m_TexRect.m_Left, 0.f);
    EXPECT_EQ(whole.m_TexRect.m_Right, 1.f);
    EXPECT_EQ(whole.m_TexRect.m_Bottom, 1.f);
    EXPECT_EQ(whole.m_LogicalSize, whole.m_ImageSize);
    EXPECT_EQ(whole.m_InitialSize, whole.m_ImageSize); // a zero height takes the logical size
    EXPECT_EQ(m_Log.Count("Error in resource declaration"), 0u);

    // A position without a logical size is the faulty case: Finish logs it and sets the position
    // back to 0.
    CImageAssetDesc posOnly(ob::ShortString("Image"), ob::ShortString("broken"), ob::ShortString("p"));
    posOnly.m_ImageSize.m_Width = 8;
    posOnly.m_ImageSize.m_Height = 8;
    posOnly.m_LogicalPos.m_Y = 3;
    posOnly.Finish();
    EXPECT_EQ(posOnly.m_LogicalPos.m_Y, 0);
    EXPECT_EQ(m_Log.Count("[res][3]: Error in resource declaration: \"broken\""), 1u);
}

TEST_F(ImageDescTest, ImageCopiesClearAndSameness)
{
    CImageAssetDesc a(ob::ShortString("Image"), ob::ShortString("a"), ob::ShortString("p"));
    a.m_ImageSize.m_Width = 4;
    a.m_ImageSize.m_Height = 4;
    a.m_InternalFormat = 5;
    a.m_SurfaceFlags = 8;
    a.m_File.Assign("a.png");
    // Copied before Finish runs on a, so both sides are unfinished at the first comparison.
    CImageAssetDesc unfinished(a);
    EXPECT_FALSE(a.IsSameAs(unfinished)); // neither is finished
    a.Finish();
    CImageAssetDesc copy(a);
    EXPECT_EQ(copy.m_Finished, 1u);
    EXPECT_TRUE(a.IsSameAs(copy));
    // A conversion copy keeps the fields but drops the finished mark, so that Finish can run again
    // on the result.
    CImageAssetDesc converted(a, CImageAssetDesc::ConversionCopy{});
    EXPECT_EQ(converted.m_Finished, 0u);
    EXPECT_EQ(converted.m_SurfaceFlags, 8);
    copy.m_SurfaceFlags = 9;
    EXPECT_FALSE(a.IsSameAs(copy));
    // The flags are put back so that the type is the single difference in the next comparison.
    copy.m_SurfaceFlags = 8;
    copy.m_Type.Assign("Atlas");
    EXPECT_FALSE(a.IsSameAs(copy));

    a.Clear();
    EXPECT_TRUE(a.m_File.Empty());
    EXPECT_EQ(a.m_ImageSize.m_Width, 0);
    EXPECT_EQ(a.m_InternalFormat, 0);
    EXPECT_EQ(a.m_TexRect.m_Right, 0.f);
    EXPECT_EQ(a.m_Finished, 1u); // Clear leaves it
}

// Shared by several tests below. Frame 0 has no size of its own and frame 1 has one, which covers
// both paths in Finish; the delays 40 and 60 add up to the total time of 100.
const std::string kAnimXml =
    "<AnimatedImage id=\"high\" file=\"walk.png\" image=\"sheet\" internal_format=\"BGRA4\">"
    "<image_size width=\"128\" height=\"64\"/>"
    "<frames width=\"32\" height=\"32\"><frame x=\"0\" y=\"0\"/>"
    "<frame x=\"32\" y=\"0\" width=\"16\" height=\"8\" draw_x=\"3\" draw_y=\"4\"/></frames>"
    "<sequence type=\"pingpong\"><frame number=\"0\" delay=\"40\"/><frame number=\"1\" "
    "delay=\"60\"/></sequence>"
    "</AnimatedImage>";

TEST_F(ImageDescTest, AnimatedXmlAndFinish)
{
    auto desc = FromXml<CAnimImageAssetDescV3>("AnimatedImage.3", kAnimXml);
    EXPECT_EQ(desc->m_File, "walk.png");
    EXPECT_EQ(desc->m_Image, "sheet");
    EXPECT_EQ(desc->m_InternalFormat, kFormatBGRA4);
    ASSERT_EQ(desc->m_Parts.m_Count, 2u);
    EXPECT_EQ(desc->m_Parts.m_FrameSize.m_Width, 32);
    EXPECT_EQ(desc->m_Parts.m_Parts[1].m_DrawY, 4);
    EXPECT_EQ(desc->m_Sequence.m_SequenceType, CXmlAnimSequence::kPingPong);
    ASSERT_EQ(desc->m_Sequence.m_ItemCount, 2);
    EXPECT_EQ(desc->m_Sequence.m_Items[1].m_Delay, 60);

    // The sizes come from the named image through the lookup.
    CImageAssetDesc sheet(ob::ShortString("Image"), ob::ShortString("sheet"), ob::ShortString("p"));
    // Deliberately differs from the 128 by 64 in the XML, so the checks can tell which size was
    // used.
    sheet.m_ImageSize.m_Width = 256;
    sheet.m_ImageSize.m_Height = 128;
    // The lambda holds sheet by reference, so sheet has to live until Finish has run.
    CAnimImageAssetDescV3::SetImageLookup([&](const ob::ShortString& name) -> const CImageAssetDesc*
                                          { return name == "sheet" ? &sheet : nullptr; });
    desc->Finish();
    EXPECT_EQ(desc->m_ImageSize.m_Width, 256);
    EXPECT_EQ(desc->m_Parts.m_InitialFrameSize, desc->m_Parts.m_FrameSize);
    EXPECT_EQ(desc->m_Parts.m_Parts[0].m_Width, 32); // took the frame size
    EXPECT_EQ(desc->m_PartsHaveSize, 1u);
    // Part 1 starts at x 32 and is 8 high from y 0; the divisors are the looked-up 256 and 128,
    // giving 0.125 and 0.0625. With the XML's own size both values would be twice as large.
    EXPECT_FLOAT_EQ(desc->m_Parts.m_PartUV[1].m_Left, 32.f / 256);
    EXPECT_FLOAT_EQ(desc->m_Parts.m_PartUV[1].m_Bottom, 8.f / 128);
    EXPECT_EQ(desc->m_Sequence.m_TotalTime, 100u);
    EXPECT_EQ(desc->m_AnimFinished, 1u);
    EXPECT_EQ(m_Log.Count("[res][3]"), 0u);
}

TEST_F(ImageDescTest, AnimatedRepairs)
{
    auto desc = FromXml<CAnimImageAssetDescV3>(
        "AnimatedImage.3",
        "<AnimatedImage id=\"high\"><image_size width=\"64\" height=\"64\"/>"
        "<initial_frame_size width=\"5\" height=\"6\"/>"
        "<frames width=\"-1\" height=\"16\"><frame x=\"1\"/></frames>"
        "<sequence type=\"loop\"/><sequence type=\"reverse\"><frame number=\"0\" delay=\"0\"/></sequence>"
        "</AnimatedImage>");
    // A second "sequence" replaced the first; "reverse" left its fresh type 1.
    EXPECT_EQ(desc->m_Sequence.m_SequenceType, CXmlAnimSequence::kOnce);
    EXPECT_EQ(desc->m_Parts.m_InitialFrameSize.m_Width, 5); // "frames" keeps it
    desc->Finish();
    // The bad width takes the height with it: the declared 16 is replaced by 32 as well.
    EXPECT_EQ(desc->m_Parts.m_FrameSize.m_Width, 32);
    EXPECT_EQ(desc->m_Parts.m_FrameSize.m_Height, 32);
    // The single step had a delay of 0, which would leave the animation without any duration; it
    // is raised to 100, and so the total is 100.
    EXPECT_EQ(desc->m_Sequence.m_TotalTime, 100u);
    EXPECT_EQ(desc->m_Sequence.m_Items[0].m_Delay, 100);
    // Frame size and too few parts and steps: two lines of the same text.
    EXPECT_EQ(m_Log.Count("[res][3]: Animated texture has incomplete declaration: \"logo\""), 2u);
    EXPECT_EQ(m_Log.Count("[res][3]: Animated texture has wrong animation time: \"logo\""), 1u);

    // Finish is not called here, so the sequence without steps is checked just as the parser left
    // it.
    auto typed = FromXml<CAnimImageAssetDescV3>(
        "AnimatedImage.3",
        "<AnimatedImage id=\"high\"><sequence type=\"backward pingpong\"/></AnimatedImage>");
    EXPECT_EQ(typed->m_Sequence.m_SequenceType, CXmlAnimSequence::kBackwardPingPong);
}

TEST_F(ImageDescTest, PartAndStepLimitsEndTheParse)
{
    std::string frames;
    // The x values count upwards, so finding 63 in the last slot shows that the first 64 frames
    // were kept and the 65th was dropped.
    for (int i = 0; i < 65; ++i)
        frames += "<frame x=\"" + std::to_string(i) + "\"/>";
    // Running over the limit still counts as a successful load, because FromXml expects kResOk.
    // The image_size behind the list is there to show whether parsing went on.
    auto desc = FromXml<CAnimImageAssetDescV3>(
        "AnimatedImage.3", "<AnimatedImage id=\"high\"><frames width=\"8\" height=\"8\">" + frames +
                               "</frames><image_size width=\"9\"/></AnimatedImage>");
    EXPECT_EQ(desc->m_Parts.m_Count, 64u);
    EXPECT_EQ(desc->m_Parts.m_Parts[63].m_X, 63);
    EXPECT_EQ(desc->m_ImageSize.m_Width, 0); // never read: the parse ended
    EXPECT_EQ(m_Log.Count("[res][3]: Too much frames, 64 max"), 1u);

    std::string steps;
    for (int i = 0; i < 257; ++i)
        steps += "<frame number=\"1\" delay=\"1\"/>";
    auto seq = FromXml<CAnimImageAssetDescV3>("AnimatedImage.3", "<AnimatedImage id=\"high\"><sequence>" +
                                                                     steps + "</sequence></AnimatedImage>");
    EXPECT_EQ(seq->m_Sequence.m_ItemCount, 256);
    EXPECT_EQ(m_Log.Count("[res][3]: Too much frames in the sequence, 256 max"), 1u);
}

TEST_F(ImageDescTest, RecordsRoundTripByteIdentically)
{
    auto desc = FromXml<CAnimImageAssetDescV3>("AnimatedImage.3", kAnimXml);
    desc->m_SurfaceFlags = 0x1234;
    // No lookup is installed in this test, so the image size stays the XML's own 128 by 64, which
    // the first offset check relies on.
    desc->Finish();
    std::vector<uint8_t> record;
    desc->WriteRecord(record);
    ASSERT_EQ(record.size(), 4788u);
    // A few fixed places of the layout.
    EXPECT_EQ(pkg::LoadU16(record.data() + 500), 128);
    EXPECT_EQ(pkg::LoadU16(record.data() + 546), 0x1234);
    // Parts start at 656 and take 16 bytes apiece, so part 1 begins 16 bytes further on.
    EXPECT_EQ(pkg::LoadU16(record.data() + 656 + 16), 32); // part 1's x
    EXPECT_EQ(pkg::LoadU16(record.data() + 2704), 32);     // frame width
    EXPECT_EQ(pkg::LoadU32(record.data() + 2716), 2u);     // part count
    // Steps take 8 bytes apiece, so the 8 moves from step 0's delay to step 1's.
    EXPECT_EQ(pkg::LoadU16(record.data() + 2730 + 8), 60); // step 1's delay
    EXPECT_EQ(pkg::LoadU16(record.data() + 4772), 3);      // sequence type
    EXPECT_EQ(pkg::LoadU32(record.data() + 4776), 100u);   // total
    EXPECT_EQ(pkg::LoadU32(record.data() + 4780), 1u);
    CAnimImageAssetDescV3 back;
    ASSERT_TRUE(back.ReadRecord(record.data(), record.size()));
    std::vector<uint8_t> again;
    back.WriteRecord(again);
    // Comparing whole records also catches a field that is written but not read back, which a
    // check of chosen fields could miss.
    EXPECT_EQ(again, record);
    EXPECT_TRUE(back.IsSameAs(*desc));
    EXPECT_FALSE(back.ReadRecord(record.data(), record.size() - 1));

    CImageAssetDesc image(ob::ShortString("Image"), ob::ShortString("i"), ob::ShortString("p"));
    image.m_ImageSize.m_Width = 7;
    image.Finish();
    // The vector still holds the 4788 bytes of the animated record, so the size check below also
    // shows that WriteRecord replaces the contents instead of appending.
    image.WriteRecord(record);
    ASSERT_EQ(record.size(), 552u);
    CImageAssetDesc imageBack;
    ASSERT_TRUE(imageBack.ReadRecord(record.data(), record.size()));
    imageBack.WriteRecord(again);
    EXPECT_EQ(again, record);
}

TEST_F(ImageDescTest, AnimatedSamenessCopyAndClear)
{
    auto a = FromXml<CAnimImageAssetDescV3>("AnimatedImage.3", kAnimXml);
    a->Finish();
    // The copies b, c and d each change one thing, so a failed check points at the field that the
    // comparison overlooks.
    CAnimImageAssetDescV3 b(*a);
    EXPECT_TRUE(a->IsSameAs(b));
    b.m_Sequence.m_Items[1].m_Number = 7;
    EXPECT_FALSE(a->IsSameAs(b));
    CAnimImageAssetDescV3 c(*a);
    c.m_Image.Assign("other");
    EXPECT_FALSE(a->IsSameAs(c));
    CAnimImageAssetDescV3 d(*a);
    d.m_Owned = 0; // a package's record is never the same
    EXPECT_FALSE(a->IsSameAs(d));
    d.m_Owned = 1;
    // Copies just the image part of a. The shared fields agree, but a plain image description must
    // not pass as the same as an animated one.
    CImageAssetDesc plain(*a);
    EXPECT_FALSE(a->IsSameAs(plain));

    c.Clear();
    EXPECT_TRUE(c.m_Image.Empty());
    EXPECT_EQ(c.m_Parts.m_Count, 0u);
    EXPECT_EQ(c.m_Sequence.m_SequenceType, CXmlAnimSequence::kOnce);
    EXPECT_EQ(c.m_Sequence.m_TotalTime, 0u);
    EXPECT_EQ(c.m_ImageSize.m_Width, 0);
}

// An "AnimatedImage" record of 4,172 bytes in either layout.
std::vector<uint8_t> V1Record(bool layoutB, uint32_t count, uint32_t at2108 = 65)
{
    CImageAssetDesc image(ob::ShortString("AnimatedImage"), ob::ShortString("old"), ob::ShortString("p"));
    image.ReleaseProfile();
    image.m_ImageSize.m_Width = 100;
    image.m_ImageSize.m_Height = 50;
    image.Finish();
    std::vector<uint8_t> r;
    image.WriteRecord(r);
    // Everything behind the 552-byte image record starts as zeros, so fields not set below read as
    // 0.
    r.resize(4172, 0);
    uint8_t* block = r.data() + 552;
    for (uint32_t i = 0; i < 64; ++i)
    {
        // A part takes 8 bytes, with x and y in its last two words. The factors 2 and 3 keep the
        // two apart: part 2 has x 4 and y 6.
        pkg::StoreU16(block + 4 + 8 * i + 4, uint16_t(i * 2));
        pkg::StoreU16(block + 4 + 8 * i + 6, uint16_t(i * 3));
        const float left = float(i) / 100;
        std::memcpy(block + 516 + 16 * i, &left, 4);
    }
    pkg::StoreU16(block + 1544, 10);
    pkg::StoreU16(block + 1546, 11);
    // The layouts agree up to the frame size and then part ways. Layout A has the initial frame
    // size and the count before the sequence; layout B has the count straight away, which moves
    // the sequence 8 bytes forward, and keeps the initial frame size in the record's last 4 bytes.
    const size_t sequence = layoutB ? 2104 : 2112;
    if (layoutB)
    {
        pkg::StoreU32(block + 1548, count);
        pkg::StoreU16(r.data() + 4168, 12);
        pkg::StoreU16(r.data() + 4170, 13);
        // Where layout A keeps its count, layout B's first step has its reserved word.
        pkg::StoreU32(r.data() + 2108, at2108);
    }
    else
    {
        pkg::StoreU16(block + 1552, 12);
        pkg::StoreU16(block + 1554, 13);
        // This is record offset 2108, the same place that layout B fills with at2108 above.
        pkg::StoreU32(block + 1556, count);
    }
    // Step 0 gets number 1 and delay 250; the two words behind the step table are the sequence
    // type 2 and the step count 1.
    pkg::StoreU16(r.data() + sequence + 4 + 4, 1);
    pkg::StoreU16(r.data() + sequence + 4 + 6, 250);
    pkg::StoreU16(r.data() + sequence + 2052, 2);
    pkg::StoreU16(r.data() + sequence + 2054, 1);
    return r;
}

TEST_F(ImageDescTest, ConvertFromV1ChoosesTheLayout)
{
    struct Case
    {
        bool layoutB;
        uint32_t count;
        uint32_t parts;
    };
    // 65 at 2108: layout B; 100 parts stored: 64 converted.
    const Case cases[] = {{false, 3, 3}, {true, 65, 64}, {true, 100, 64}, {true, 5, 5}};
    for (const Case& c : cases)
    {
        // The case with 5 parts puts 0 at 2108, which could pass as a layout A count, so the value
        // set at 4164 is what tells the layouts apart there. The others put 65 there, more than
        // the 64 parts a description holds.
        std::vector<uint8_t> r = V1Record(c.layoutB, c.count, c.count == 5 ? 0 : 65);
        if (c.layoutB && c.count == 5)
            pkg::StoreU16(r.data() + 4164, 7); // layout A's sequence type would be out of range
        EXPECT_EQ(CAnimImageAssetDescV3::IsV1LayoutA(r.data()), !c.layoutB) << c.count;
        auto desc = CAnimImageAssetDescV3::ConvertFromV1(r.data(), r.size());
        ASSERT_TRUE(desc);
        EXPECT_EQ(desc->m_Parts.m_Count, c.parts);
        EXPECT_EQ(desc->m_Parts.m_Parts[2].m_X, 4);
        EXPECT_EQ(desc->m_Parts.m_Parts[2].m_Y, 6);
        // The old record has no sizes for its parts, so they stay 0 after the conversion.
        EXPECT_EQ(desc->m_Parts.m_Parts[2].m_Width, 0);
        EXPECT_FLOAT_EQ(desc->m_Parts.m_PartUV[2].m_Left, 0.02f);
        EXPECT_EQ(desc->m_Parts.m_FrameSize.m_Height, 11);
        EXPECT_EQ(desc->m_Parts.m_InitialFrameSize.m_Width, 12);
        EXPECT_EQ(desc->m_Parts.m_InitialFrameSize.m_Height, 13);
        EXPECT_EQ(desc->m_Sequence.m_Items[0].m_Delay, 250);
        EXPECT_EQ(desc->m_Sequence.m_SequenceType, 2);
        EXPECT_EQ(desc->m_ImageSize.m_Width, 100);
        // The image record inside was written after Finish, yet the converted description starts
        // unfinished, so that Finish can still complete it.
        EXPECT_EQ(desc->m_Finished, 0u);
        EXPECT_EQ(desc->m_AnimFinished, 0u);
        EXPECT_TRUE(desc->m_Image.Empty());
    }
    // A record one byte short of 4172 gives null rather than a partly filled description.
    const std::vector<uint8_t> r = V1Record(false, 1);
    EXPECT_FALSE(CAnimImageAssetDescV3::ConvertFromV1(r.data(), r.size() - 1));
}

TEST_F(ImageDescTest, ConvertFromV2CopiesBothBlocks)
{
    auto source = FromXml<CAnimImageAssetDescV3>("AnimatedImage.3", kAnimXml);
    source->Finish();
    std::vector<uint8_t> current;
    source->WriteRecord(current);
    // A version 2 record: the image record, then the blocks without the image name.
    std::vector<uint8_t> v2(current.begin(), current.begin() + 552);
    // Leaves out the 96-byte image name at 552 and the last 8 bytes of the current record: 4788 -
    // 96 - 8 = 4684.
    v2.insert(v2.end(), current.begin() + 648, current.begin() + 4780);
    ASSERT_EQ(v2.size(), 4684u);
    auto desc = CAnimImageAssetDescV3::ConvertFromV2(v2.data(), v2.size());
    ASSERT_TRUE(desc);
    EXPECT_EQ(desc->m_Parts.m_Count, 2u);
    EXPECT_EQ(desc->m_Parts.m_Parts[1].m_DrawX, 3);
    EXPECT_EQ(desc->m_Sequence.m_TotalTime, 100u);
    EXPECT_EQ(desc->m_Sequence.m_SequenceType, CXmlAnimSequence::kPingPong);
    EXPECT_EQ(desc->m_InternalFormat, kFormatBGRA4);
    EXPECT_EQ(desc->m_Finished, 0u);
    EXPECT_TRUE(desc->m_Image.Empty());
    // A lying count reads as the limit.
    pkg::StoreU32(v2.data() + 552 + 2068, 1000);
    // The sequence block starts at 2720 in the current record and at 2624 here, 96 bytes earlier
    // for want of the name. Its step count lies 2054 bytes in.
    pkg::StoreU16(v2.data() + 2624 + 2054, 1000);
    desc = CAnimImageAssetDescV3::ConvertFromV2(v2.data(), v2.size());
    EXPECT_EQ(desc->m_Parts.m_Count, 64u);
    EXPECT_EQ(desc->m_Sequence.m_ItemCount, 256);
    EXPECT_FALSE(CAnimImageAssetDescV3::ConvertFromV2(v2.data(), 4683));
}

TEST_F(ImageDescTest, LoadAnimationData)
{
    auto desc = FromXml<CAnimImageAssetDescV3>("AnimatedImage.3", kAnimXml);
    const std::string data = "<?xml version=\"1.0\"?><AnimationData><frames width=\"16\" height=\"16\">"
                             "<frame x=\"1\"/><frame x=\"2\"/><frame x=\"3\"/></frames></AnimationData>";
    const ob::fs::FileBuffer buffer = Buffer(data);
    ASSERT_TRUE(desc->LoadAnimationData(&buffer));
    // The new frames replace the two from the first load; appending would have given 5.
    EXPECT_EQ(desc->m_Parts.m_Count, 3u);
    EXPECT_EQ(desc->m_Parts.m_FrameSize.m_Width, 16);
    EXPECT_EQ(desc->m_Sequence.m_ItemCount, 2); // untouched
    // Cut off inside a tag, so the parse fails; the failure is both returned and logged.
    const std::string broken = "<AnimationData><frames";
    const ob::fs::FileBuffer bad = Buffer(broken);
    EXPECT_FALSE(desc->LoadAnimationData(&bad));
    EXPECT_EQ(m_Log.Count("[res][3]: Can not load animation data for asset 'logo'."), 1u);
}

TEST_F(ImageDescTest, ImagesPackThroughThePackager)
{
    // The manager is declared before the factory and so outlives it.
    CResourceManager manager;
    CImageDescFactory factory;
    ob::tools::PackageBuilder builder("images", {"high"});
    const std::string folder = m_Dir.MakeFolder("src");
    // 16 bytes of plain text, which is the block size checked at the end: the packager stores the
    // file as it is and does not decode it.
    m_Dir.Write("src/walk.png", "not really a png");
    std::string error;
    ASSERT_TRUE(builder.AddAssetFromXml(
        "walk", "AnimatedImage.3", "<?xml version=\"1.0\"?><asset>" + kAnimXml + "</asset>", folder, error))
        << error;
    // Here the Image element is itself the root, without the asset wrapper used for "walk"; the
    // packager accepts both.
    ASSERT_TRUE(builder.AddAssetFromXml("logo", "Image",
                                        "<?xml version=\"1.0\"?><Image id=\"high\" "
                                        "file=\"walk.png\"><image_size width=\"3\" height=\"4\"/></Image>",
                                        folder, error))
        << error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(builder.Build(bytes, error)) << error;
    pkg::PackageView view;
    ASSERT_EQ(view.Parse(bytes.data(), bytes.size()), pkg::ParseStatus::Ok);
    ASSERT_EQ(view.AssetCount(), 2);
    CAnimImageAssetDescV3 walk;
    // Assets keep the order in which they were added, so "walk" is at index 0 and "logo" at 1,
    // although the names sort the other way.
    ASSERT_TRUE(walk.ReadRecord(view.Data() + view.DescriptionOffset(0, 0), view.DescriptionAvailable(0, 0)));
    EXPECT_EQ(walk.m_Id, "walk");
    EXPECT_EQ(walk.m_Type, "AnimatedImage.3");
    EXPECT_EQ(walk.m_Package, "images");
    EXPECT_EQ(walk.m_Parts.m_Count, 2u);
    EXPECT_EQ(walk.m_Sequence.m_Items[1].m_Delay, 60);
    CImageAssetDesc logo;
    ASSERT_TRUE(logo.ReadRecord(view.Data() + view.DescriptionOffset(0, 1), view.DescriptionAvailable(0, 1)));
    EXPECT_EQ(logo.m_ImageSize.m_Height, 4);
    pkg::BlockRef blocks[2];
    EXPECT_EQ(view.Blocks(0, 1, blocks), 1u);
    EXPECT_EQ(blocks[0].size, 16u);
    // Asking the factory for a type outside its own gives null instead of a description.
    EXPECT_EQ(factory.CreateAssetDesc(ob::ShortString("x"), ob::ShortString("p"), ob::ShortString("Sound")),
              nullptr);
}

TEST_F(ImageDescTest, PackagesHandCurrentAndConvertedDescriptionsToTheFactory)
{
    CResourceManager manager;
    CImageDescFactory factory;
    ob::tools::PackageBuilder builder("anims", {"low"});
    std::string error;

    auto current = FromXml<CAnimImageAssetDescV3>("AnimatedImage.3", kAnimXml);
    current->ReleaseProfile();
    current->m_Id.Assign("walk");
    ASSERT_TRUE(builder.AddAsset(*current, {}, error)) << error;
    // Carries ready-made record bytes, which lets the builder pack layouts that the current
    // description class no longer writes.
    CAnimImageStoredRecord v1(ob::ShortString("AnimatedImage"), ob::ShortString("old"),
                              ob::ShortString("low"));
    v1.ReleaseProfile();
    v1.m_Record = V1Record(true, 100);
    ASSERT_TRUE(builder.AddAsset(v1, {}, error)) << error;
    CAnimImageStoredRecord v2(ob::ShortString("AnimatedImage.2"), ob::ShortString("older"),
                              ob::ShortString("low"));
    v2.ReleaseProfile();
    std::vector<uint8_t> record;
    current->WriteRecord(record);
    // Takes the image part of the current description and renames it, which gives the 552-byte
    // start of a version 2 record. The two blocks are then appended without the image name and the
    // last 8 bytes.
    CImageAssetDesc head(*current);
    head.m_Type.Assign("AnimatedImage.2");
    head.m_Id.Assign("older");
    head.WriteRecord(v2.m_Record);
    v2.m_Record.insert(v2.m_Record.end(), record.begin() + 648, record.begin() + 4780);
    ASSERT_TRUE(builder.AddAsset(v2, {}, error)) << error;
    const std::string path = m_Dir / "anims.pkg";
    ASSERT_TRUE(builder.WriteFile(path, error)) << error;

    CPackage package(ob::ShortString("profile1"));
    ASSERT_EQ(package.Open(ob::fs::CPath::FromUtf8(path)), kResOk);
    ASSERT_EQ(package.Load(false), kResOk);
    // The casts check more than presence: whichever version was stored, the factory must hold a
    // description of the current class.
    const auto* walk = dynamic_cast<const CAnimImageAssetDescV3*>(factory.Find(ob::ShortString("walk")));
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->m_Parts.m_Count, 2u);
    const auto* old = dynamic_cast<const CAnimImageAssetDescV3*>(factory.Find(ob::ShortString("old")));
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->m_Parts.m_Count, 64u);
    EXPECT_EQ(old->m_Package, "anims");
    // A converted description is an object of its own, not a view of the package's record, so it
    // is marked as owned.
    EXPECT_EQ(old->m_Owned, 1u);
    const auto* older = dynamic_cast<const CAnimImageAssetDescV3*>(factory.Find(ob::ShortString("older")));
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(older->m_Sequence.m_Items[1].m_Delay, 60);
    std::vector<ob::ShortString> names;
    // The dependency is the image that the animation names in its XML.
    factory.CollectDependencies(names, ob::ShortString("walk"));
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "sheet");
    // Unloading must also remove the converted descriptions from the factory. The pointers found
    // above must not be used after this.
    EXPECT_EQ(package.Unload(true, false), kResOk);
    EXPECT_FALSE(factory.IsLoaded(ob::ShortString("old")));
    EXPECT_EQ(m_Log.Count("Error using CXmlAssetDesc"), 0u);
}

} // namespace
