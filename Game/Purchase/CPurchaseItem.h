#pragma once
// One in-app product of the shell's billing service: a bag of named text properties (store product
// id, price and currency as the store shows them, whether it was bought, the purchase token), shared
// by the purchase manager, the billing backend and the purchase handler. The bag is locked: the
// shell's polling thread, the purchase thread and the price threads read and write it while the
// main thread creates items.
//
// An item stores itself in "<folder>/<purchaseId>.purchase_save":
//
//   offset  size  field
//   0       4     magic 53 50 4D 01 ("SPM", version 1)
//   4       4     u32 K: key length in bytes, its terminating zero included
//   8       K     key bytes, then one zero
//   8+K     4     u32 V: value length, its zero included
//   12+K    V     value bytes, then one zero
//   ...           further records, in ascending key order, to the end of the file
//
// A record's text is at most 511 bytes (512 with its zero). "purchaseId" names the file and comes
// from outside, so only ids of [A-Za-z0-9._-] are used as file names.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace purchase
{

using PropertyMap = std::map<std::string, std::string>;

constexpr uint8_t kPurchaseFileMagic[4] = {0x53, 0x50, 0x4D, 0x01};
// Longest record, its zero included.
constexpr size_t kMaxPurchaseRecord = 512;
constexpr const char* kPurchaseFileExtension = ".purchase_save";

// The property-key table, by index.
enum PropertyIndex
{
    kPropPurchaseId = 0,
    kPropIsCurrency = 1,
    kPropPrice = 2,
    kPropCurrency = 3,
    kPropRestored = 4,
    kPropPurchased = 5,
    kPropSaveDate = 6,
    kPropUnused = 7,
    kPropBillingData = 8,
};
// The key of an index; "" for 7 and for 9 and above.
const char* PropertyKey(int index);

// The file's bytes for a property map; false (out untouched) when a key or value would not fit a
// record or holds a zero byte.
bool BuildPurchaseFile(const PropertyMap& properties, std::vector<uint8_t>& out);
// Reads a file's bytes into out (which is replaced). False for fewer than 4 bytes, another magic, a
// record over 512 bytes or one that does not end in its zero; a record cut by the end is not added,
// and the records before it are.
bool ParsePurchaseFile(const uint8_t* data, size_t size, PropertyMap& out);

// Whether id may name a purchase file (the empty id gives ".purchase_save" alone).
bool IsSafePurchaseId(std::string_view id);

// "purchaseId", "billingData" or "" when absent.
std::string GetPurchaseId(const PropertyMap& properties);
std::string GetBillingData(const PropertyMap& properties);
// "subs" when "adPurchaseType" is exactly "true", else "inapp".
std::string GetPurchaseType(const PropertyMap& properties);

class CPurchaseItem
{
public:
    CPurchaseItem() = default;
    CPurchaseItem(std::string productId, const PropertyMap& properties);
    virtual ~CPurchaseItem() = default;
    CPurchaseItem(const CPurchaseItem&) = delete;
    CPurchaseItem& operator=(const CPurchaseItem&) = delete;

    // Copies every pair with a non-empty key, replacing values already there; other keys stay.
    virtual void Assign(const PropertyMap& properties);
    // Stamps "saveDate" and writes the file (atomically, readable by the player alone).
    virtual bool Save(const std::string& folder);
    // Merges the file's records into the bag; the bag is unchanged when the file is refused.
    virtual bool Load(const std::string& folder);
    virtual bool DeleteFile(const std::string& folder);

    const std::string& ProductId() const { return m_ProductId; }
    // "" for a missing key.
    std::string Get(const std::string& key) const;
    void Set(const std::string& key, const std::string& value);
    std::string GetProperty(int index) const;
    // A copy of the whole bag.
    PropertyMap Properties() const;

    // "<folder>/<purchaseId>.purchase_save"; "" when the id may not name a file (logged).
    std::string FilePath(const std::string& folder) const;

private:
    const std::string m_ProductId;
    mutable std::mutex m_Lock;
    PropertyMap m_Properties;
};

using PurchaseItemPtr = std::shared_ptr<CPurchaseItem>;

} // namespace purchase
