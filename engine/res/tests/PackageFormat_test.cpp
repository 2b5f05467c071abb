/*
 * Checks the binary package layout from both ends: packages made by the writer are parsed back
 * through PackageView, then cut short or patched byte by byte to see that Parse refuses them. Most
 * tests start from the same two-asset package and compute field positions from the layout
 * constants, so they follow the layout if a record changes size. Parse has to succeed before the
 * accessors are used, because they work on offsets into the caller's bytes, which must stay alive
 * as long as the view.
 */
#include "engine/res/PackageFormat.h"

#include "ResTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace ob::res::pkg;
using res_test::AssetSpec;
using res_test::MakePackage;

// Asset a has one block in low and two in high, while b has one in each. The tests rely on these
// counts and on the index order low 0, high 1, a 0, b 1.
std::vector<uint8_t> TwoAssets(const std::vector<std::pair<std::string, std::string>>& aliases = {})
{
    return MakePackage("pack", {"low", "high"},
                       {AssetSpec{"a", "File", {{"a-low"}, {"a-high", "a-alpha"}}},
                        AssetSpec{"b", "File", {{"b-low"}, {"b-high"}}}},
                       aliases);
}

TEST(PackageFormat, WrittenPackageReadsBack)
{
    const auto bytes = TwoAssets({{"profile1", "high"}});
    PackageView view;
    ASSERT_EQ(view.Parse(bytes.data(), bytes.size()), ParseStatus::Ok);
    EXPECT_EQ(LoadU32(bytes.data()), kMagic);
    EXPECT_EQ(view.Name(), "pack");
    EXPECT_EQ(view.AssetCount(), 2);
    EXPECT_EQ(view.ProfileCount(), 2);
    EXPECT_TRUE(view.HasAliasTable());
    EXPECT_EQ(view.AliasName(0), "profile1");
    EXPECT_EQ(view.AliasTarget(0), "high");
    EXPECT_EQ(view.ProfileName(1), "high");

    BlockRef blocks[2];
    // The arguments are profile, then asset: (1, 0) is asset a in high. The return value is the
    // number of entries filled in, and each offset counts from the start of the file.
    ASSERT_EQ(view.Blocks(1, 0, blocks), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + blocks[1].offset), blocks[1].size),
              "a-alpha");
    EXPECT_EQ(blocks[0].offset % 4, 0u) << "payloads start on a 4-byte boundary";
    ASSERT_EQ(view.Blocks(0, 1, blocks), 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + blocks[0].offset), blocks[0].size),
              "b-low");

    // Asset i's record in profile p names the asset and its package.
    const uint8_t* record = bytes.data() + view.DescriptionOffset(1, 1);
    std::string_view id, package;
    uint16_t hash = 0;
    ASSERT_TRUE(ReadStringImage(record + DescriptionRecord::kId, 96, id, hash));
    EXPECT_EQ(hash, StringHash("b", 1));
    ASSERT_TRUE(ReadStringImage(record + DescriptionRecord::kPackage, 96, package, hash));
    EXPECT_EQ(id, "b");
    EXPECT_EQ(package, "pack");
    EXPECT_EQ(LoadU32(record + DescriptionRecord::kOwned), 0u);
}

TEST(PackageFormat, ProfileSelection)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> aliases;
        const char* wanted;
        size_t expected;
    };
    // Index 0 is both the answer for low and the fallback when nothing matches, so the cases that
    // expect a real match aim at high, index 1.
    const Case cases[] = {
        {"exact name", {}, "high", 1},
        {"no alias: the first record", {}, "profile1", 0},
        {"alias to high", {{"profile1", "high"}}, "profile1", 1},
        {"first matching alias decides, even when its target is missing",
         {{"profile1", "missing"}, {"profile1", "high"}},
         "profile1",
         0},
        {"aliases of other names are passed over", {{"other", "low"}, {"profile1", "high"}}, "profile1", 1},
    };
    for (const auto& c : cases)
    {
        const auto bytes = TwoAssets(c.aliases);
        PackageView view;
        ASSERT_EQ(view.Parse(bytes.data(), bytes.size()), ParseStatus::Ok) << c.what;
        EXPECT_EQ(view.SelectProfile(c.wanted), c.expected) << c.what;
    }
}

TEST(PackageFormat, EveryTruncationIsRefused)
{
    const auto bytes = TwoAssets({{"profile1", "high"}});
    // The loop reaches size - 1, so losing just the last byte must be noticed too. Length 0 is
    // passed as a null pointer, which Parse has to accept and refuse without reading.
    for (size_t n = 0; n < bytes.size(); ++n)
    {
        // A copy of exactly n bytes, so AddressSanitizer sees any read past it.
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
        PackageView view;
        const ParseStatus status = view.Parse(cut.empty() ? nullptr : cut.data(), cut.size());
        EXPECT_NE(status, ParseStatus::Ok) << "length " << n;
    }
}

TEST(PackageFormat, CorruptedFieldsAreRefused)
{
    const auto good = TwoAssets({{"profile1", "high"}});
    PackageView view;
    ASSERT_EQ(view.Parse(good.data(), good.size()), ParseStatus::Ok);
    // Profile records follow the header back to back, so record1 belongs to high, and asset1 is
    // the entry of asset b inside it. The alias count comes straight after the last profile
    // record.
    const size_t record1 = Header::kSize + ProfileRecord::Size(2);
    const size_t asset1 = record1 + ProfileRecord::kAssets + ProfileRecord::kAssetStride;
    const size_t desc0 = static_cast<size_t>(view.DescriptionOffset(0, 0));
    BlockRef blocks[2];
    view.Blocks(0, 0, blocks);
    // A block's size is stored in the four bytes just before its payload, and the block offset
    // points at the payload itself.
    const size_t sizeWord = static_cast<size_t>(blocks[0].offset - 4);
    const size_t aliasCount = Header::kSize + 2 * ProfileRecord::Size(2);

    struct Case
    {
        const char* what;
        size_t at;
        uint32_t value;
        int width; // 1, 2 or 4 bytes
        ParseStatus expected;
    };
    // Each row damages one field of an otherwise valid package. A string field has 88 places
    // including the terminator, so a length of 88 is already too long. The terminator rows write
    // at character 4 because both "high" and "File" have four characters. Asset b has a single
    // block in high, so the block 1 row puts an offset into a slot that held no block.
    const Case cases[] = {
        {"magic", 0, 0x0247424F, 4, ParseStatus::WrongMagic},
        {"no profiles", Header::kProfileCount, 0, 1, ParseStatus::BadData},
        {"no assets", Header::kAssetCount, 0, 2, ParseStatus::Empty},
        {"more assets than records hold", Header::kAssetCount, 500, 2, ParseStatus::BadData},
        {"more profiles than the file holds", Header::kProfileCount, 9, 1, ParseStatus::BadData},
        {"description base past the end", Header::kDescriptionBase, 0xFFFFFF00u, 4, ParseStatus::BadData},
        {"data base past the end", Header::kDataBase, 0xFFFFFFF0u, 4, ParseStatus::BadData},
        {"description offset past the end", asset1 + ProfileRecord::kDescriptionOffset, 0x7FFFFFFF, 4,
         ParseStatus::BadData},
        {"block 0 offset past the end", asset1 + ProfileRecord::kBlock0, 0xFFFFFFFE, 4, ParseStatus::BadData},
        {"block 1 offset past the end", asset1 + ProfileRecord::kBlock1, 0x10000000, 4, ParseStatus::BadData},
        {"block size past the end", sizeWord, 0xFFFFFFFF, 4, ParseStatus::BadData},
        {"alias count past the end", aliasCount, 1000, 4, ParseStatus::BadData},
        {"package name too long", Header::kName, 88, 2, ParseStatus::BadData},
        {"profile name without terminator", record1 + StringImage::kChars + 4, 'x', 1, ParseStatus::BadData},
        {"asset id too long", desc0 + DescriptionRecord::kId, 200, 2, ParseStatus::BadData},
        {"asset type without terminator", desc0 + DescriptionRecord::kType + StringImage::kChars + 4, 'x', 1,
         ParseStatus::BadData},
        {"package field too long", desc0 + DescriptionRecord::kPackage, 90, 2, ParseStatus::BadData},
    };
    for (const auto& c : cases)
    {
        // A fresh copy for each row keeps the damage from adding up, while the one view is parsed
        // again each time and must not depend on its earlier result.
        auto bytes = good;
        if (c.width == 1)
            bytes[c.at] = static_cast<uint8_t>(c.value);
        else if (c.width == 2)
            StoreU16(bytes.data() + c.at, static_cast<uint16_t>(c.value));
        else
            StoreU32(bytes.data() + c.at, c.value);
        EXPECT_EQ(view.Parse(bytes.data(), bytes.size()), c.expected) << c.what;
    }
}

TEST(PackageFormat, AbsentBlockZeroHidesBlockOne)
{
    auto bytes = TwoAssets();
    const size_t asset0 = Header::kSize + ProfileRecord::kAssets;
    // With block 0 marked absent, the wild offset in block 1 must neither fail the parse nor be
    // counted.
    StoreU32(bytes.data() + asset0 + ProfileRecord::kBlock0, kNoBlock);
    StoreU32(bytes.data() + asset0 + ProfileRecord::kBlock1, 0x7FFFFFF0); // never read
    PackageView view;
    ASSERT_EQ(view.Parse(bytes.data(), bytes.size()), ParseStatus::Ok);
    BlockRef blocks[2];
    EXPECT_EQ(view.Blocks(0, 0, blocks), 0u);
}

TEST(PackageFormat, IdenticalRecordsAndBlocksAreStoredOnce)
{
    const auto shared = MakePackage("p", {"low", "high"}, {AssetSpec{"a", "File", {{"same"}, {"same"}}}});
    // Both texts are four bytes long, so a second stored block costs a 4-byte size word plus 4
    // bytes of payload, which gives the difference of 8.
    const auto distinct = MakePackage("p", {"low", "high"}, {AssetSpec{"a", "File", {{"one!"}, {"two!"}}}});
    // Records differ per profile (m_File names the profile) but the block is shared.
    EXPECT_EQ(distinct.size() - shared.size(), 8u);
}

TEST(PackageFormat, WriterRefusesWhatTheFormatCannotHold)
{
    PackageContents c;
    c.name = "p";
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(WritePackage(c, out, error)) << "no profiles";
    c.profiles = {std::string(88, 'x')};
    // The outer vectors hold one entry per profile, so with one entry each the only thing left to
    // refuse is the 88-character name.
    c.records.resize(1);
    c.blocks.resize(1);
    EXPECT_FALSE(WritePackage(c, out, error));
    EXPECT_NE(error.find("longer than 87"), std::string::npos);
    c.profiles = {"low"};
    c.records[0].push_back(std::vector<uint8_t>(10));
    c.blocks[0].emplace_back();
    EXPECT_FALSE(WritePackage(c, out, error)) << "a record shorter than the base";
}

TEST(PackageFormat, StringImages)
{
    uint8_t image[96];
    WriteStringImage(image, "abc");
    std::string_view chars;
    uint16_t hash = 0;
    ASSERT_TRUE(ReadStringImage(image, sizeof image, chars, hash));
    EXPECT_EQ(chars, "abc");
    EXPECT_EQ(hash, 0xB193);
    EXPECT_EQ(LoadU16(image + StringImage::kCapacity), 88);
    EXPECT_FALSE(ReadStringImage(image, 95, chars, hash)) << "fewer than 96 bytes";
    // Only the length changes. The stored hash is still that of "abc" and the read is expected to
    // pass, so a reader cannot take success as proof that hash and characters agree. The array
    // starts uninitialised, so the zero in the last place depends on WriteStringImage clearing the
    // tail.
    StoreU16(image, 87); // length 87: the terminator place must hold zero, and it does
    EXPECT_TRUE(ReadStringImage(image, sizeof image, chars, hash));
    image[StringImage::kChars + 87] = 'x';
    EXPECT_FALSE(ReadStringImage(image, sizeof image, chars, hash));
}

} // namespace
