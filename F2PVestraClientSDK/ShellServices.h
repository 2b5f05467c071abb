#pragma once
// The typed calls of the shell's services: storage ("AppStorage"), the player's identity
// ("F2PClientSDKUserInfo") and in-app billing ("F2PClientSDKInAppBilling"). Each is one bus
// exchange; without a client, after a failed exchange, and for a reply whose root is not an object
// or whose members have the wrong JSON type or range, a call returns the failure result given with
// it. A missing (or null) member reads as 0, false or the empty text.

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vestra
{

using Bytes = std::vector<uint8_t>;

// Two lower-case digits per byte, high nibble first.
std::string EncodeHex(const Bytes& bytes);
// Pairs of digits, any case; a character that is not a digit counts as 0; an odd last one is ignored.
Bytes DecodeHex(const std::string& text);

// How a call ended, for callers that must tell a missing shell from a failed exchange.
enum class CallStatus
{
    Done,
    NoClient,
    Failed
};

namespace AppStorage
{
constexpr int kNoClient = 1001;
constexpr int kFailed = 1002;

bool IsAvailable(CallStatus* status = nullptr);
// "return_value" as hex; no bytes without a client or after a failure.
Bytes GetData(const std::string& key, CallStatus* status = nullptr);
// The shell's result code (1001 without a client, 1002 after a failure); out gets "_data".
int GetLargeData(const std::string& key, Bytes& out);
int SetLargeData(const std::string& key, const Bytes& bytes);
} // namespace AppStorage

namespace F2PClientSDKUserInfo
{
struct AvatarInfo
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::string url;
};

bool IsAvailable();
// Without a client: "ERROR pF2PWrapperRPC == NULL"; after a failure: the empty text.
std::string GetFirstName();
std::string GetLastName();
std::string GetNickName();
uint32_t GetUserId();
AvatarInfo GetAvatar(const std::string& size);
} // namespace F2PClientSDKUserInfo

struct ProductDetails
{
    std::string productId;
    std::string type;
    std::string price;
    std::string title;
    std::string description;
};

namespace F2PClientSDKInAppBilling
{
// Every billing call gives the shell's "return_value", or this without a client or after a failure.
constexpr int kFailed = 9;

struct PurchaseData
{
    std::string orderId;
    std::string productId;
    uint32_t purchaseTime = 0;
    int32_t purchaseState = 0;
    std::string developerPayLoad;
    std::string purchaseToken;
};

using PurchaseListener = std::function<void(const PurchaseData&)>;

int GetProductDetails(const std::string& type, const std::vector<std::string>& productIds,
                      std::vector<ProductDetails>& out);
// A reply without a token sets it empty, which ends a paged restore.
int GetPurchases(const std::string& type, std::vector<std::string>& products,
                 std::vector<PurchaseData>& purchases, std::string& continuationToken);
int SellProduct(const std::string& type, const std::string& productId, const std::string& developerPayLoad);
int ConsumePurchase(const std::string& purchaseToken);
// Passes every purchase of the reply to every listener (purchase by purchase, listeners in the order
// added), outside every lock; 0 after a good reply, 9 otherwise (no listener called).
int Update();
// Listeners live for the process (until ShutdownClientSDK, which forgets them).
void AddPurchaseListener(PurchaseListener listener);
void ForgetPurchaseListeners();
} // namespace F2PClientSDKInAppBilling

// The readers of the calls' parsed replies (the reply's root is an object); false, the call's
// failure, for a member of the wrong type or range.
namespace replies
{
bool ReadLargeData(const Json::Value& reply, int& code, Bytes& data);
bool ReadAvatar(const Json::Value& reply, F2PClientSDKUserInfo::AvatarInfo& avatar);
bool ReadProductDetails(const Json::Value& reply, int& code, std::vector<ProductDetails>& details);
bool ReadPurchases(const Json::Value& reply, int& code, std::vector<std::string>& products,
                   std::vector<F2PClientSDKInAppBilling::PurchaseData>& purchases,
                   std::string& continuationToken);
bool ReadUpdate(const Json::Value& reply, std::vector<F2PClientSDKInAppBilling::PurchaseData>& purchases);
} // namespace replies

} // namespace vestra
