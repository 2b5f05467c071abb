// Purchase items: the key table, the file's exact bytes, what Load keeps and refuses, ids that may
// not name a file.

#include "Game/Purchase/CPurchaseItem.h"
#include "os/file.h"
#include "os/folders.h"
#include "testing/ByteBuilder.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

using purchase::CPurchaseItem;
using purchase::PropertyMap;
using testing_support::ByteBuilder;
using testing_support::TempDir;

// Appends one key and value pair as the file stores it: each text has its length in front, and
// that length counts the closing zero. "price" with "1.99" goes out as 6, "price" and a zero, then
// 5, "1.99" and a zero.
ByteBuilder& Record(ByteBuilder& b, const std::string& key, const std::string& value)
{
    return b.U32(static_cast<uint32_t>(key.size() + 1))
        .CString(key)
        .U32(static_cast<uint32_t>(value.size() + 1))
        .CString(value);
}

// The four bytes every well-formed file opens with. A builder holding them alone is already a
// valid file with no records.
ByteBuilder Magic()
{
    ByteBuilder b;
    b.U8(0x53).U8(0x50).U8(0x4D).U8(0x01);
    return b;
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    os::ReadWholeFile(path, bytes);
    return bytes;
}

TEST(PurchaseItem, SaveWritesTheRecordsInKeyOrder)
{
    TempDir dir;
    const std::string folder = dir.MakeFolder("p");
    // The pair with the empty key must leave no trace, so the expected bytes below have no record
    // for it.
    CPurchaseItem item("gems_100", {{"purchaseId", "gems_100"}, {"price", "1.99"}, {"", "skipped"}});
    ASSERT_TRUE(item.Save(folder));

    // Save stamps the item's own bag, so the time it wrote can be read back afterwards. Without
    // that the expected bytes could not be fixed, since the stamp changes with the clock.
    const std::string stamp = item.Get("saveDate");
    ASSERT_NE(stamp.find(':'), std::string::npos);
    ByteBuilder golden = Magic();
    Record(golden, "price", "1.99");
    Record(golden, "purchaseId", "gems_100");
    Record(golden, "saveDate", stamp);
    const std::string path = folder + "/gems_100.purchase_save";
    EXPECT_EQ(ReadFile(path), golden.Data());
    // The token is in the file: the player's alone.
    struct stat info
    {
    };
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Saving again rewrites the whole file with the new stamp.
    item.Set("price", "2.49");
    ASSERT_TRUE(item.Save(folder));
    CPurchaseItem back("gems_100", {{"purchaseId", "gems_100"}});
    ASSERT_TRUE(back.Load(folder));
    // The loading item started with its id alone, so price and stamp can only have come from the
    // file. Equality also means the pair with the empty key is not in the first item's bag.
    EXPECT_EQ(back.Properties(), item.Properties());
}

TEST(PurchaseItem, AnEmptyValueIsARecordOfOneByte)
{
    TempDir dir;
    CPurchaseItem item("x", {{"purchaseId", "x"}, {"currency", ""}});
    ASSERT_TRUE(item.Save(dir.Path()));
    const std::vector<uint8_t> bytes = ReadFile(dir / "x.purchase_save");
    ByteBuilder start = Magic();
    // The key sorts before "purchaseId", so its record comes straight after the magic: 9 for eight
    // letters and a zero, then 1 and a lone zero. Only this prefix is compared, because the stamp
    // further on varies.
    start.U32(9).CString("currency").U32(1).U8(0);
    ASSERT_GE(bytes.size(), start.Data().size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + start.Data().size()), start.Data());

    // The stale value tells an empty value that was loaded from a record that was passed over.
    CPurchaseItem back("x", {{"purchaseId", "x"}, {"currency", "stale"}});
    ASSERT_TRUE(back.Load(dir.Path()));
    EXPECT_EQ(back.Get("currency"), "");
}

TEST(PurchaseItem, LoadMergesIntoTheBag)
{
    TempDir dir;
    ByteBuilder file = Magic();
    Record(file, "price", "1.99");
    Record(file, "purchaseId", "gems_100");
    dir.Write("gems_100.purchase_save", file.AsString());

    // The price is in both places and the file wins; the currency is only in the bag and survives.
    CPurchaseItem item("gems_100", {{"purchaseId", "gems_100"}, {"price", "5"}, {"currency", "$"}});
    ASSERT_TRUE(item.Load(dir.Path()));
    EXPECT_EQ(item.Get("price"), "1.99");
    EXPECT_EQ(item.Get("currency"), "$");
}

// Loading is all or nothing: a file refused at a later record must not leave its earlier ones in
// the bag.
TEST(PurchaseItem, BadFilesLeaveTheBagAsItWas)
{
    // With its closing zero this key takes 513 bytes, one over the limit.
    const std::string big(512, 'k');
    ByteBuilder wrongMagic;
    wrongMagic.Text("SPM").U8(2);
    Record(wrongMagic, "price", "1");
    ByteBuilder tooLong = Magic();
    // A good record goes first, so a Load that merged while reading would change the price from 5
    // to 1 before it met the bad one.
    Record(tooLong, "price", "1");
    Record(tooLong, big, "1");
    ByteBuilder noZero = Magic();
    // The length covers just the five letters, so the record's last byte is "e" where a zero is
    // required.
    noZero.U32(5).Text("price").U32(2).CString("1");
    ByteBuilder innerZero = Magic();
    // The length is right and the last byte is zero; only the zero after "pr" makes it bad.
    innerZero.U32(6).Text("pr").U8(0).CString("ce").U32(2).CString("1");
    ByteBuilder zeroLength = Magic();
    zeroLength.U32(0);
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"three bytes", {0x53, 0x50, 0x4D}},        {"other magic", wrongMagic.Data()},
        {"record over 512 bytes", tooLong.Data()},  {"record without its zero", noZero.Data()},
        {"zero inside a record", innerZero.Data()}, {"zero length", zeroLength.Data()},
    };
    for (const auto& c : cases)
    {
        TempDir dir;
        dir.Write("a.purchase_save", std::string(c.bytes.begin(), c.bytes.end()));
        CPurchaseItem item("a", {{"purchaseId", "a"}, {"price", "5"}});
        EXPECT_FALSE(item.Load(dir.Path())) << c.name;
        EXPECT_EQ(item.Properties(), (PropertyMap{{"purchaseId", "a"}, {"price", "5"}})) << c.name;
    }
    CPurchaseItem missing("a", {{"purchaseId", "a"}});
    TempDir empty;
    EXPECT_FALSE(missing.Load(empty.Path()));
}

// A record that runs past the end is not an error, unlike a malformed one: parsing still succeeds
// and keeps the whole records before it.
TEST(PurchaseItem, ARecordCutByTheEndIsDropped)
{
    ByteBuilder full = Magic();
    Record(full, "a", "1");
    Record(full, "b", "22");
    const std::vector<uint8_t> bytes = full.Data();
    // Every cut after the first record keeps exactly the first one; the magic alone adds nothing.
    for (size_t size = 4; size < bytes.size(); ++size)
    {
        PropertyMap read;
        ASSERT_TRUE(purchase::ParsePurchaseFile(bytes.data(), size, read)) << size;
        // Magic, key length, "a" and its zero, value length, "1" and its zero make 16. Sizes 4 to
        // 15 give no record, 16 to 28 give one.
        const size_t firstEnd = 4 + 4 + 2 + 4 + 2;
        EXPECT_EQ(read.size(), size >= firstEnd ? 1u : 0u) << size;
    }
}

TEST(PurchaseItem, SaveRefusesWhatNoRecordHolds)
{
    TempDir dir;
    // 511 characters and the closing zero fill a record's 512 bytes exactly; one more character is
    // refused below.
    CPurchaseItem item("a", {{"purchaseId", "a"}, {"billingData", std::string(511, 't')}});
    EXPECT_TRUE(item.Save(dir.Path()));
    item.Set("billingData", std::string(512, 't'));
    EXPECT_FALSE(item.Save(dir.Path()));
    // The explicit length keeps the inner zero; built from the literal alone, the string would end
    // at "a".
    item.Set("billingData", std::string("a\0b", 3));
    EXPECT_FALSE(item.Save(dir.Path()));
    // The earlier file stays.
    CPurchaseItem back("a", {{"purchaseId", "a"}});
    ASSERT_TRUE(back.Load(dir.Path()));
    EXPECT_EQ(back.Get("billingData"), std::string(511, 't'));
}

TEST(PurchaseItem, IdsThatCannotNameAFileAreRefused)
{
    TempDir dir;
    dir.MakeFolder("p");
    // A valid file one level above the folder used below. If "../x" were simply joined to the
    // path, Load would succeed and DeleteFile would remove it.
    dir.Write("x.purchase_save", "SPM\x01");
    for (const char* id : {"../x", "a/b", "p/../x", "sp ace", "\xD0\xB6"})
    {
        CPurchaseItem item(id, {{"purchaseId", id}});
        EXPECT_FALSE(item.Save(dir / "p")) << id;
        EXPECT_FALSE(item.Load(dir / "p")) << id;
        EXPECT_FALSE(item.DeleteFile(dir / "p")) << id;
    }
    EXPECT_TRUE(os::IsFile(dir / "x.purchase_save"));
    // A refused id must not fall back to the empty name, which is a legal one.
    EXPECT_FALSE(os::IsFile(dir / "p/.purchase_save"));

    // An empty id names ".purchase_save" in the folder.
    CPurchaseItem unnamed;
    ASSERT_TRUE(unnamed.Save(dir / "p"));
    EXPECT_TRUE(os::IsFile(dir / "p/.purchase_save"));
    EXPECT_TRUE(unnamed.DeleteFile(dir / "p"));
    // Deleting reports whether a file was removed, so the second call fails.
    EXPECT_FALSE(unnamed.DeleteFile(dir / "p"));
    // No such folder.
    EXPECT_FALSE(unnamed.Save(dir / "missing"));
}

TEST(PurchaseItem, KeyTableAndPurchaseType)
{
    // The item's id differs from its "purchaseId", so index 0 is seen to read the bag and not the
    // id.
    CPurchaseItem item("id", {{"purchaseId", "p"}, {"billingData", "t"}, {"saveDate", "1:2"}});
    EXPECT_EQ(item.GetProperty(0), "p");
    EXPECT_EQ(item.GetProperty(8), "t");
    EXPECT_EQ(item.GetProperty(6), "1:2");
    // An index that yields no value, negative ones included, gives an empty string.
    for (int index : {7, 9, 12, -1})
        EXPECT_EQ(item.GetProperty(index), "") << index;

    // Only the exact lower-case "true" makes a subscription; anything else, or no key at all, is
    // an in-app product.
    const struct
    {
        const char* value; // nullptr: no key
        const char* type;
    } cases[] = {{"true", "subs"}, {"false", "inapp"}, {"TRUE", "inapp"}, {"", "inapp"}, {nullptr, "inapp"}};
    for (const auto& c : cases)
    {
        PropertyMap properties;
        // Leaves the key out for nullptr, which keeps a missing key apart from an empty value.
        if (c.value)
            properties["adPurchaseType"] = c.value;
        EXPECT_EQ(purchase::GetPurchaseType(properties), c.type) << (c.value ? c.value : "(none)");
    }
    EXPECT_EQ(purchase::GetPurchaseId({{"purchaseId", "p"}}), "p");
    EXPECT_EQ(purchase::GetBillingData({}), "");
}

} // namespace
