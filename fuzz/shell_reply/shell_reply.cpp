// The shell's bus replies: a reply that parses is read by every call's reader without a failed
// check, and what a reader accepts lies inside the reply.

#include "F2PVestraClientSDK/F2PWrapperRPC.h"
#include "F2PVestraClientSDK/ShellServices.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Json::Value reply;
    if (!vestra::ParseReply(bytes, reply))
        return 0;
    FUZZ_CHECK(size > 2);

    int code = 0;
    vestra::Bytes stored;
    if (vestra::replies::ReadLargeData(reply, code, stored))
        FUZZ_CHECK(stored.size() <= size / 2);

    vestra::F2PClientSDKUserInfo::AvatarInfo avatar;
    if (vestra::replies::ReadAvatar(reply, avatar))
        FUZZ_CHECK(avatar.url.size() <= size);

    std::vector<vestra::ProductDetails> details;
    vestra::replies::ReadProductDetails(reply, code, details);

    std::vector<std::string> products;
    std::vector<vestra::F2PClientSDKInAppBilling::PurchaseData> purchases;
    std::string token = "unchanged";
    if (!vestra::replies::ReadPurchases(reply, code, products, purchases, token))
    {
        // A refused reply hands out nothing.
        FUZZ_CHECK(products.empty() && purchases.empty() && token == "unchanged");
    }
    std::vector<vestra::F2PClientSDKInAppBilling::PurchaseData> updates;
    if (!vestra::replies::ReadUpdate(reply, updates))
        FUZZ_CHECK(updates.empty());
    // Hex of the stored bytes reads back to them.
    FUZZ_CHECK(vestra::DecodeHex(vestra::EncodeHex(stored)) == stored);
    return 0;
}
