#pragma once
// The platform tells the game servers of every sale it makes, as the store completes the payment: a
// POST of a small JSON object to the servers' sales address, signed with a secret the two share
// (the header "X-Sale-Signature": lower-case hex MD5 of the body followed by the secret):
//   {"order": "order-3", "product": "fernhollow.energy.small", "amount": 10, "user": "1000001"}
// "user" is the shell's user id, which the game sends the servers as its "adid"; "amount" is what the
// pack holds as the store's catalogue lists it (0 when it lists none). The servers credit what they
// keep for the player (an event's bought energy); the game reads it from them.

#include <cstdint>
#include <string>
#include <string_view>

namespace outside
{

inline constexpr const char* kSalesPath = "/platform/sales";
inline constexpr const char* kSaleSignatureHeader = "X-Sale-Signature";
// The default of the stand-ins' "sales_secret": both sides must hold the same.
inline constexpr const char* kDefaultSalesSecret = "3f9a61c0e85d47b2";

// Limits of the reader: a notice is a few short texts and one number.
inline constexpr size_t kMaxSaleNoticeBytes = 4096;
inline constexpr size_t kMaxSaleNoticeText = 200;
inline constexpr int64_t kMaxSaleAmount = 1000000000;

struct SaleNotice
{
    std::string order;   // the platform's order id: one sale, however often it is told
    std::string product; // the store's product id
    int64_t amount = 0;
    std::string user;
};

// Compact JSON text of the notice.
std::string WriteSaleNotice(const SaleNotice& notice);
// A notice from a body: at most kMaxSaleNoticeBytes, a JSON object (read through the bounded reader)
// whose "order", "product" and "user" are UTF-8 texts of 1 to kMaxSaleNoticeText bytes without
// control bytes, and whose "amount" is a whole number from 0 to kMaxSaleAmount; other members are ignored.
// false with `problem` saying what is wrong; `out` is then left as it was.
bool ReadSaleNotice(std::string_view body, SaleNotice& out, std::string& problem);
// The signature of a body with the shared secret.
std::string SignSaleNotice(std::string_view body, const std::string& secret);
// Whether `signature` is the body's (compared in constant time).
bool SaleNoticeSigned(std::string_view body, const std::string& secret, std::string_view signature);

// Posts `body`, signed with `secret`, to `url` (at most 5 s; loopback needs no proxy). Answers the
// reply's HTTP status, or 0 with `error` when none came.
int PostSaleNotice(const std::string& url, const std::string& secret, const std::string& body,
                   std::string& error);

} // namespace outside
