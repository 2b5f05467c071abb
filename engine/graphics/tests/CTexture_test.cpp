/*
 * Checks how CTexture turns time into an animation frame and a frame into rectangles, how it
 * shares surfaces and descriptions, and how CImage builds on it. MakeAnimation supplies a sequence
 * whose order differs from the order of its parts, so a mix-up between a position in the sequence
 * and a part number changes the result. Surfaces are reference counted and go to the host, if one
 * is set, when the last texture lets go. CImage holds a shared texture and adds its own drawing
 * state, including a frame timer for animated textures.
 */
#include "engine/graphics/CImage.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/res/CAnimImageAssetDescV3.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace ob::graphics;
using ob::res::CAnimImageAssetDescV3;
using ob::res::CImageAssetDesc;
using Seq = ob::res::CXmlAnimSequence;

// Three parts with distinct rectangles; the sequence shows parts 2, 0, 1 for 100 ms each within a
// total of 400 ms.
CAnimImageAssetDescV3* MakeAnimation(uint16_t type)
{
    // Not freed by the callers: they pass the pointer straight to a CTexture, which takes it over.
    auto* d = new CAnimImageAssetDescV3();
    d->m_Id = "anim";
    d->m_ImageSize = {};
    d->m_ImageSize.m_Width = 64;
    d->m_ImageSize.m_Height = 16;
    d->m_Parts.m_Count = 3;
    for (uint16_t i = 0; i < 3; ++i)
    {
        // Parts start 16 texels apart but are 8 wide. Part 1 starts at 16, so its U range is 16/64
        // = 0.25 to 24/64 = 0.375, and it is drawn 2 pixels into its frame.
        d->m_Parts.m_Parts[i].m_X = static_cast<uint16_t>(i * 16);
        d->m_Parts.m_Parts[i].m_Width = 8;
        d->m_Parts.m_Parts[i].m_Height = 16;
        d->m_Parts.m_Parts[i].m_DrawX = static_cast<uint16_t>(i * 2);
        d->m_Parts.m_PartUV[i] = {i * 0.25f, 0.0f, i * 0.25f + 0.125f, 1.0f};
    }
    // The frame is 16 wide and a part only 8, so trimming leaves half the width; in height the
    // part fills the frame.
    d->m_Parts.m_FrameSize.m_Width = d->m_Parts.m_InitialFrameSize.m_Width = 16;
    d->m_Parts.m_FrameSize.m_Height = d->m_Parts.m_InitialFrameSize.m_Height = 16;
    const uint16_t order[3] = {2, 0, 1};
    for (int i = 0; i < 3; ++i)
    {
        d->m_Sequence.m_Items[i].m_Number = order[i];
        d->m_Sequence.m_Items[i].m_Delay = 100;
    }
    d->m_Sequence.m_ItemCount = 3;
    d->m_Sequence.m_SequenceType = type;
    // The delays add up to 300, which leaves the time from 300 to 400 without an item. The tests
    // use this gap to reach the frame index -1.
    d->m_Sequence.m_TotalTime = 400;
    d->m_Finished = 1;
    d->m_AnimFinished = 1;
    return d;
}

class Texture : public ::testing::Test
{
protected:
    // Must stay ahead of the log, whose path is built from it and which has to be destroyed before
    // the directory.
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
};

TEST_F(Texture, FrameIndexOfEachSequenceType)
{
    struct Case
    {
        uint16_t type;
        uint32_t ms;
        int32_t expected;
    };
    // Expected values are positions in the sequence, not part numbers. "Once" holds the last
    // position from 400 ms on, but 350 falls into the gap. A loop wraps at the total: 650 - 400 =
    // 250 gives position 2. Ping-pong runs its second pass in reverse, so 450 is 50 ms into it and
    // gives 2. The backward types mirror this, and the unknown type 9 stays at 0 although 150 ms
    // would be position 1.
    const Case cases[] = {
        {Seq::kOnce, 0, 0},
        {Seq::kOnce, 150, 1},
        {Seq::kOnce, 400, 2},
        {Seq::kOnce, 5000, 2},
        {Seq::kOnce, 350, -1},
        {Seq::kLoop, 450, 0},
        {Seq::kLoop, 650, 2},
        {Seq::kPingPong, 50, 0},
        {Seq::kPingPong, 450, 2},
        {Seq::kBackwardLoop, 50, 2},
        {Seq::kBackwardLoop, 250, 0},
        {Seq::kBackwardPingPong, 50, 2},
        {Seq::kBackwardPingPong, 450, 0},
        {9, 150, 0},
    };
    for (const Case& c : cases)
    {
        CTexture t(new CSurface(64, 16, 0), nullptr, MakeAnimation(c.type));
        EXPECT_EQ(t.GetFrameIndex(c.ms), c.expected) << c.type << " at " << c.ms;
    }
}

TEST_F(Texture, FrameRectAndTrimUseThePartOfThePosition)
{
    CTexture t(new CSurface(64, 16, 0), nullptr, MakeAnimation(Seq::kOnce));
    // "once" past the total shows the last position, which shows part 1.
    const int32_t last = t.GetFrameIndex(1000);
    EXPECT_FLOAT_EQ(t.GetFrameRect(last).m_Left, 0.25f);
    EXPECT_FLOAT_EQ(t.GetFrameTrim(last, 32, 32).m_OffsetX, 4.0f); // 32 x 2 / 16
    // Past the delays within the total: -1, which falls back to item 0's part (part 2).
    const int32_t none = t.GetFrameIndex(350);
    EXPECT_EQ(none, -1);
    EXPECT_FLOAT_EQ(t.GetFrameRect(none).m_Left, 0.5f);
    const FrameTrim trim = t.GetFrameTrim(none, 32, 32);
    // Part 2 is drawn at 4 within a frame of 16, so at a width of 32 the offset is 32 * 4 / 16 =
    // 8. Its width of 8 gives the fraction 0.5.
    EXPECT_FLOAT_EQ(trim.m_OffsetX, 8.0f);
    EXPECT_FLOAT_EQ(trim.m_WidthFraction, 0.5f);
    EXPECT_FLOAT_EQ(trim.m_HeightFraction, 1.0f);
    // For an animation the width is that of one frame, not the 64 of the whole image.
    EXPECT_EQ(t.GetWidth(), 16u);

    // A part number beyond the parts uses part 0.
    t.m_AnimDesc->m_Sequence.m_Items[0].m_Number = 40;
    EXPECT_FLOAT_EQ(t.GetFrameRect(0).m_Left, 0.0f);
}

TEST_F(Texture, StillImageAndPixelLookup)
{
    auto* surface = new CSurface(4, 4, 0);
    CTexture t(surface, nullptr, nullptr); // a default description of the surface size
    ASSERT_NE(t.m_Desc, nullptr);
    EXPECT_EQ(t.GetWidth(), 4u);
    // Without an animation the time has no effect and the frame is 0.
    EXPECT_EQ(t.GetFrameIndex(12345), 0);
    EXPECT_FLOAT_EQ(t.GetFrameRect(0).m_Right, 1.0f);
    const FrameTrim trim = t.GetFrameTrim(0, 10, 10);
    EXPECT_FLOAT_EQ(trim.m_OffsetX, 0.0f);
    EXPECT_FLOAT_EQ(trim.m_WidthFraction, 1.0f);

    EXPECT_EQ(t.GetPixel(1, 2, 0), nullptr); // no CPU copy
    ASSERT_TRUE(surface->AllocatePixelCopy());
    // Pixels are stored row by row: row 2 * width 4 + column 1 = 9.
    EXPECT_EQ(t.GetPixel(1, 2, 0), surface->m_Pixels.get() + 9);
    // A negative frame is read as frame 0. Coordinates run from 0 to 3 here, so 4 on either axis
    // gives null instead of a pixel of the next row.
    EXPECT_EQ(t.GetPixel(1, 2, -1), t.GetPixel(1, 2, 0));
    EXPECT_EQ(t.GetPixel(4, 0, 0), nullptr);
    EXPECT_EQ(t.GetPixel(0, 4, 0), nullptr);
}

// Follows ownership through Assign and Release. The surface is shared by counting references, an
// owned description is copied, and a description that is not owned is shared by pointer. The raw
// pointers kept by the test stay usable only while some texture still holds the object.
TEST_F(Texture, ReleaseAndAssign)
{
    auto* surface = new CSurface(8, 8, 0);
    auto* desc = new CImageAssetDesc();
    desc->m_ImageSize.m_Width = desc->m_ImageSize.m_Height = 8;
    desc->m_Id = "owned";
    CTexture a(surface, desc, nullptr);
    EXPECT_EQ(desc->m_Finished, 1u); // completed on construction
    EXPECT_EQ(surface->m_References, 1);

    CTexture b(new CSurface(2, 2, 0), nullptr, nullptr);
    b.Assign(a); // b's own surface goes (no host: destroyed at once); a's is shared
    EXPECT_EQ(b.m_Surface, surface);
    EXPECT_EQ(surface->m_References, 2);
    EXPECT_NE(b.m_Desc, a.m_Desc); // owned: copied
    EXPECT_EQ(b.m_Desc->m_Id, a.m_Desc->m_Id);

    CTexture c(new CSurface(2, 2, 0), nullptr, MakeAnimation(Seq::kLoop));
    CTexture d(new CSurface(2, 2, 0), nullptr, nullptr);
    d.Assign(c);
    EXPECT_TRUE(d.IsAnimated());
    // An animated texture uses one object in both roles, so a copy must make both pointers refer
    // to the same new record.
    EXPECT_EQ(d.m_Desc, d.m_AnimDesc);
    EXPECT_NE(d.m_AnimDesc, c.m_AnimDesc);

    c.m_AnimDesc->m_Owned = 0; // a package's record: shared, never deleted by the resource
    CTexture e(new CSurface(2, 2, 0), nullptr, nullptr);
    e.Assign(c);
    EXPECT_EQ(e.m_AnimDesc, c.m_AnimDesc);
    e.Release();
    EXPECT_EQ(e.m_Surface, nullptr);
    // Ownership is given back only after e has released the shared record. Earlier, both e and c
    // would count as its owner and it would be deleted twice; without this line c would not delete
    // it at all.
    c.m_AnimDesc->m_Owned = 1;

    // One reference remains, held by b. The surface's link to a description is cleared
    // nevertheless, because it must not outlive the description of a.
    a.Release();
    EXPECT_EQ(surface->m_References, 1);
    EXPECT_EQ(surface->m_Desc, nullptr);
}

// A host that keeps the released surfaces for its next Update.
class ReleasingHost : public ISurfaceHost
{
public:
    uint32_t LoadSurfaceData(CSurface*) override { return 0; }
    // Destroys what has been handed over, then empties the list so that a later Update does not
    // touch the dead pointers again.
    void Update() override
    {
        for (CSurface* s : m_Released)
            s->Destroy();
        m_Released.clear();
    }
    // Only stores the pointer: the surface stays alive until Update, which lets a test compare its
    // address after the last texture has gone.
    void ReleaseSurface(CSurface* surface) override { m_Released.push_back(surface); }
    TextureBudget& Budget() override { return m_Budget; }

    TextureBudget m_Budget;
    std::vector<CSurface*> m_Released;
};

TEST_F(Texture, LastReferenceHandsTheSurfaceToTheHost)
{
    ReleasingHost host;
    CSurface::SetHost(&host);
    auto* surface = new CSurface(8, 8, 0);
    {
        CTexture a(surface, nullptr, nullptr);
        CTexture b(surface, nullptr, nullptr);
        // The reference held by b keeps the surface from the host. At the closing brace b drops
        // the last one, and the destructor of a, already released, must not hand the surface over
        // a second time.
        a.Release();
        EXPECT_TRUE(host.m_Released.empty());
    }
    ASSERT_EQ(host.m_Released.size(), 1u);
    EXPECT_EQ(host.m_Released[0], surface);
    // Update has to run before the host goes, since nothing else would destroy the surface. The
    // host pointer is shared by all surfaces and this host is a local object, so it is then reset
    // to null.
    host.Update();
    CSurface::SetHost(nullptr);
}

class Image : public Texture
{
};

TEST_F(Image, SetImageResetsAndFetchesTheSize)
{
    auto still = std::make_shared<CTexture>(new CSurface(20, 10, 0), nullptr, nullptr);
    CImage image(still);
    EXPECT_FLOAT_EQ(image.m_DestRect.width, 20.0f);
    EXPECT_FALSE(image.m_FrameTimer);
    // Changes each field away from its default first, so that the checks prove a reset. It happens
    // even though the same texture is set again.
    image.m_DestRect = {5, 6, 7, 8};
    image.m_Scale = 3.0f;
    image.m_Color = ob::misc::Color{1, 2, 3, 4};
    image.m_Flags = CImage::kFlagTiled;
    image.SetImage(still);
    EXPECT_FLOAT_EQ(image.m_DestRect.x, 0.0f);
    EXPECT_FLOAT_EQ(image.m_DestRect.height, 10.0f);
    EXPECT_FLOAT_EQ(image.m_Scale, 1.0f);
    EXPECT_EQ(image.m_Color, ob::misc::Color{});
    EXPECT_EQ(image.m_Flags, 0u);

    auto animated = std::make_shared<CTexture>(new CSurface(64, 16, 0), nullptr, MakeAnimation(Seq::kLoop));
    image.SetImage(animated);
    ASSERT_TRUE(image.m_FrameTimer);
    // The timer is set by hand: 150 ms is inside the second item, position 1. The copy below
    // starts at the same elapsed time on a timer of its own, so resetting the original does not
    // rewind it.
    image.m_FrameTimer->m_Elapsed = 150;
    EXPECT_EQ(image.CurrentFrame(), 1);
    CImage copy(image);
    ASSERT_TRUE(copy.m_FrameTimer);
    EXPECT_NE(copy.m_FrameTimer.Get(), image.m_FrameTimer.Get());
    EXPECT_EQ(copy.m_FrameTimer->m_Elapsed, 150);
    image.Reset();
    EXPECT_EQ(image.m_FrameTimer->m_Elapsed, 0);
    image.SetImage(still);
    EXPECT_FALSE(image.m_FrameTimer);

    std::vector<ob::ShortString> names;
    // The copy still holds the animated texture after the original moved back to the still one, so
    // the id of the animation is reported.
    copy.CollectDependencies(names);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], ob::ShortString("anim"));
}

TEST_F(Image, SourceRect)
{
    auto still = std::make_shared<CTexture>(new CSurface(20, 10, 0), nullptr, nullptr);
    CImage image(still);
    // With no rectangle set, the answer is the whole image, while HasSourceRect tells that nothing
    // was chosen.
    const SourceRect* whole = image.GetSourceRect();
    EXPECT_EQ(whole->width, 20);
    EXPECT_EQ(whole->height, 10);
    EXPECT_FALSE(image.HasSourceRect());

    image.SetSourceRect({1, 2, 3, 4});
    ASSERT_TRUE(image.HasSourceRect());
    EXPECT_EQ(image.GetSourceRect()->y, 2);
    CImage copy(image);
    // A copy stores its own rectangle: the addresses differ and the values agree.
    EXPECT_NE(copy.GetSourceRect(), image.GetSourceRect());
    EXPECT_EQ(copy.GetSourceRect()->height, 4);
    // A negative width removes the rectangle set before instead of being stored.
    image.SetSourceRect({0, 0, -1, 5});
    EXPECT_FALSE(image.HasSourceRect());

    auto animated = std::make_shared<CTexture>(new CSurface(64, 16, 0), nullptr, MakeAnimation(Seq::kLoop));
    CImage anim(animated);
    // An animated image does not take a rectangle of its own; the part being shown decides which
    // texels are used.
    anim.SetSourceRect({1, 2, 3, 4});
    EXPECT_FALSE(anim.HasSourceRect());
    EXPECT_EQ(anim.GetSourceRect()->width, 8); // part 0: an eighth of 64 texels
}

TEST_F(Image, ResourcesByIdComeFromTheSource)
{
    auto still = std::make_shared<CTexture>(new CSurface(3, 3, 0), nullptr, nullptr);
    // The lambda captures a local variable by reference and the source is static, so it is removed
    // again right after the two look-ups. Both images fetch their texture while being constructed,
    // so the later checks no longer need the source. An unknown id leaves the image without a
    // resource.
    CImage::SetImageSource([&](const ob::ShortString& id)
                           { return id == ob::ShortString("x") ? still : nullptr; });
    CImage found(ob::ShortString("x"));
    CImage missing(ob::ShortString("y"));
    CImage::SetImageSource(nullptr);
    EXPECT_EQ(found.Resource(), still);
    EXPECT_EQ(missing.Resource(), nullptr);
    // The handle keeps the resource alive after its owner lets go.
    still.reset();
    EXPECT_FLOAT_EQ(found.m_DestRect.width, 3.0f);
    EXPECT_EQ(found.Resource()->GetWidth(), 3u);
}

} // namespace
