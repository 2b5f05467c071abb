#pragma once
// The stores behind the shell stand-in's services: the storage folder ("AppStorage"), the player's
// profile ("F2PClientSDKUserInfo"), the product catalogue and the purchases
// ("F2PClientSDKInAppBilling"). None of them locks: the stand-in serves one request at a time.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace outside
{

// Result codes of the storage service.
namespace storage_codes
{
constexpr int kDone = 0;
constexpr int kMissing = 1; // the game state then falls back on GetData
constexpr int kBadKey = 2;
constexpr int kWriteFailed = 3;
} // namespace storage_codes

// Result codes of the billing service, as the purchase layer reads them.
namespace billing_codes
{
constexpr int kDone = 0;
constexpr int kCanceled = 1;
constexpr int kUnavailable = 4; // no such product
constexpr int kDeveloperError = 5;
constexpr int kError = 6;
constexpr int kNotOwned = 8;
} // namespace billing_codes

// One file per key below folder/keys, each written through a temporary file and a rename.
class KeyStore
{
public:
    // false with error when the folder cannot be made or written.
    bool Open(const std::string& folder, std::string& error);
    // Only [A-Za-z0-9._-], not empty, not "." or "..".
    static bool IsValidKey(const std::string& key);
    int Get(const std::string& key, std::vector<uint8_t>& out) const;
    int Set(const std::string& key, const std::vector<uint8_t>& bytes);

private:
    std::string m_Folder;
};

struct Profile
{
    std::string firstName = "Test";
    std::string lastName = "Player";
    std::string nickName = "tester";
    uint32_t userId = 1000001;
    std::string avatarUrl = "http://127.0.0.1/avatar/1000001.png";
    uint32_t avatarWidth = 180;
    uint32_t avatarHeight = 180;
};
// "key = value" lines (first_name, last_name, nick_name, user_id, avatar_url, avatar_width,
// avatar_height); "#" starts a comment line. Missing keys keep the defaults.
bool ReadProfile(const std::string& text, Profile& profile, std::string& error);

struct Product
{
    std::string id;
    std::string type; // "inapp" or "subs"
    std::string price;
    std::string title;
    std::string description;
    int64_t amount = 0; // what the pack holds, told to the game servers with each sale
};
// One product a line: "id | type | price | title | description [| amount]"; blank and "#" lines are
// skipped. The amount is a whole number up to 1000000000 (0 when left out).
bool ReadCatalogue(const std::string& text, std::vector<Product>& products, std::string& error);
// The sample's products (the bank's two packs and its sale's gems) for a shell started without a
// catalogue.
std::vector<Product> DefaultCatalogue();

struct Purchase
{
    std::string orderId;
    std::string productId;
    std::string type;
    std::string payload;
    std::string token;
    uint32_t purchaseTime = 0;
    bool pending = false;   // held back: never delivered
    bool delivered = false; // returned by an Update
};

// What the next SellProduct does; read from the file "next-sale" of the storage folder, which a sale
// removes: "fail" refuses it, "pending" accepts it but never delivers it.
enum class NextSale
{
    Normal,
    Fail,
    Pending
};

// A sale the game servers are still to be told of (outside/sales/SaleNotice.h).
struct OutgoingNotice
{
    std::string order;
    std::string product;
    int64_t amount = 0;
    std::string user;
};

// The purchases, kept in folder/billing/purchases.json, rewritten after every change, with the
// notices of sales not yet told.
class PurchaseStore
{
public:
    bool Open(const std::string& folder, std::string& error);
    NextSale TakeNextSale();
    // A fresh order id and token; false when it cannot be recorded. A sale that is not pending is
    // recorded with its notice (amount and user), in the same write.
    bool Add(Purchase purchase, Purchase& added, int64_t amount = 0, const std::string& user = {});
    // The notices not yet told, in sale order.
    const std::vector<OutgoingNotice>& Notices() const { return m_Notices; }
    // The notice of the order was told; false when that cannot be recorded (it is told again).
    bool NoticeTold(const std::string& order);
    // The purchases not yet delivered (not pending), now marked delivered with purchaseTime now.
    bool TakeUndelivered(std::vector<Purchase>& out, uint32_t now);
    // Delivered, unconsumed purchases of a type, in sale order.
    std::vector<Purchase> Owned(const std::string& type) const;
    // kDone, kNotOwned or kError.
    int Consume(const std::string& token);

private:
    bool Save();

    std::string m_Folder;
    uint64_t m_NextOrder = 1;
    std::vector<Purchase> m_Purchases;
    std::vector<OutgoingNotice> m_Notices;
};

} // namespace outside
