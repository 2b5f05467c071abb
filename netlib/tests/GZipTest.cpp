/*
 * Checks that gzip packing round-trips and how empty or cut-off input is reported.
 */
#include "netlib/GZip.h"

#include <gtest/gtest.h>

namespace
{

TEST(NetlibGzip, TwinOnNetworkData)
{
    const netlib::NetworkData text(std::string(40000, 'z') + "tail");
    const netlib::gzip::Result packed = netlib::gzip::Compress(text, 9);
    ASSERT_TRUE(packed.success);
    EXPECT_LT(packed.data.GetSize(), text.GetSize());
    const netlib::gzip::Result back = netlib::gzip::Decompress(packed.data);
    EXPECT_TRUE(back.success);
    EXPECT_TRUE(back.data == text);

    const netlib::gzip::Result empty = netlib::gzip::Compress(netlib::NetworkData(), 9);
    ASSERT_TRUE(empty.success);
    // An empty member is a 10-byte header, a 2-byte empty deflate block and an 8-byte trailer.
    EXPECT_EQ(empty.data.GetSize(), 20u);
    EXPECT_FALSE(netlib::gzip::Decompress(netlib::NetworkData()).success);

    // Cut-off input counts as a failure, yet the bytes inflated up to the cut are still returned.
    const netlib::NetworkData half(packed.data.GetData(), packed.data.GetSize() / 2);
    const netlib::gzip::Result partial = netlib::gzip::Decompress(half);
    EXPECT_FALSE(partial.success);
    EXPECT_GT(partial.data.GetSize(), 0u);
}

} // namespace
