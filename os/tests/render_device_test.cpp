/*
 * Checks the texture size arithmetic, then the recording render device, which keeps textures in
 * plain memory so that tests can inspect them without a graphics driver.
 */
#include "os/recording_render_device.h"

#include <gtest/gtest.h>

namespace
{

TEST(RenderDevice, RowPitchAndRowsPerFormat)
{
    struct Case
    {
        os::TextureFormat format;
        uint32_t width, height, pitch, rows;
    };
    // Plain formats count pixels: 5 wide at 4 bytes is a pitch of 20. DXT formats count 4x4
    // blocks, rounded up: 6x5 in DXT1 is 2 blocks of 8 bytes across, pitch 16, and 2 block rows.
    // Even a 1x1 DXT3 texture takes one whole 16-byte block.
    const Case cases[] = {
        {os::TextureFormat::A8R8G8B8, 5, 3, 20, 3}, {os::TextureFormat::R5G6B5, 5, 3, 10, 3},
        {os::TextureFormat::A8, 5, 3, 5, 3},        {os::TextureFormat::DXT1, 6, 5, 16, 2},
        {os::TextureFormat::DXT5, 4, 4, 16, 1},     {os::TextureFormat::DXT3, 1, 1, 16, 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(os::TextureRowPitch(c.format, c.width), c.pitch) << static_cast<int>(c.format);
        EXPECT_EQ(os::TextureRowCount(c.format, c.height), c.rows) << static_cast<int>(c.format);
    }
}

TEST(RecordingRenderDevice, TexturesAreMemoryAndLocksPair)
{
    os::RecordingRenderDevice fake;
    os::TextureHandle t = 0;
    EXPECT_NE(fake.CreateTexture(2, 2, os::TextureFormat::A8R8G8B8, false, t), os::kRenderOk); // no device
    ASSERT_EQ(fake.CreateOrReset(nullptr, 4, 4, false), os::kRenderOk);
    ASSERT_EQ(fake.CreateTexture(2, 2, os::TextureFormat::A8R8G8B8, false, t), os::kRenderOk);
    os::LockedRect rect;
    uint32_t width = 0;
    ASSERT_EQ(fake.LockTexture(t, os::kLockDiscard, rect, width), os::kRenderOk);
    EXPECT_NE(fake.LockTexture(t, 0, rect, width), os::kRenderOk); // already locked
    static_cast<uint8_t*>(rect.bits)[0] = 42;
    EXPECT_EQ(fake.UnlockTexture(t), os::kRenderOk);
    EXPECT_EQ(fake.m_Textures.at(t).bytes[0], 42);
    // The test sets the state by hand, to simulate a lost device.
    fake.m_CooperativeLevel = os::kRenderDeviceNotReset;
    EXPECT_EQ(fake.TestCooperativeLevel(), os::kRenderDeviceNotReset);
    fake.ReleaseDevice();
    EXPECT_TRUE(fake.m_Textures.empty());
}

} // namespace
