#pragma once
// The backend of the billing type "f2p_ad_billing": carries purchases, consumptions and price
// requests to the free-to-play shell's billing service over the shell client, writes what it learns
// into the products' purchase items and reports results to the purchase callback.
//
// Threads: Init, Sell and the one-item RequestDetails run on the main thread, the list form on the
// price threads, Update on the purchase thread, OnPurchaseUpdate on the shell client's polling thread
// and the purchase thread. The update lock serialises the handling of purchase records; the pending
// lock guards the consumptions to retry. Neither is held while the shell or the callback is called.

#include "F2PVestraClientSDK/ShellServices.h"
#include "Game/Purchase/CPurchaseManager.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace purchase
{

// Whole-text conversions (no length limit).
std::u16string Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::u16string& text);

// Splits a store's price text ("$4.99", "1,99 €") into the amount, from the first to the last
// digit with what lies between, and the currency, the rest but white space. False, with nothing
// set, when the text holds no digit.
bool SplitPrice(const std::string& text, std::string& amount, std::string& currency);

class CAdPurchase : public CPurchaseBase, public std::enable_shared_from_this<CAdPurchase>
{
public:
    // A failing page of the restore pass is asked for this many times more, then the pass ends.
    static constexpr int kPageRetries = 3;

    CAdPurchase();
    ~CAdPurchase() override;

    void Init(PurchaseCallbackPtr callback, int number, const std::string& developerPayload) override;
    void Sell(const PropertyMap& properties) override;
    void ConsumeItem(const PropertyMap& properties) override;
    void RequestDetails(const std::vector<PropertyMap>& items) override;
    void RequestDetails(const PropertyMap& properties) override;
    void Update() override;
    void Retire() override;

    void OnPurchaseUpdate(const vestra::F2PClientSDKInAppBilling::PurchaseData& record);
    // The error the shell's result code stands for, reported for productId.
    void ReportResult(const std::string& productId, int code);
    static PurchaseError ErrorOfResult(int code);

    // Consumptions that failed and wait for the next Update.
    std::vector<PropertyMap> PendingConsumptions() const;

private:
    void RequestProductDetails(const std::vector<std::string>& ids, const std::string& type);
    void GetAllPurchases(std::vector<std::string>& products,
                         std::vector<vestra::F2PClientSDKInAppBilling::PurchaseData>& records);
    void ConsumePending();
    // The shell call's code, or 5 when the shell client could not be made.
    int Consume(const std::string& token);

    std::atomic<bool> m_Initialised{false};
    // Cleared by Retire: the shell's listener of this backend forwards nothing from then on.
    std::shared_ptr<std::atomic<bool>> m_Alive;
    std::string m_DeveloperPayload;
    std::mutex m_UpdateLock;
    mutable std::mutex m_PendingLock;
    std::vector<PropertyMap> m_Pending;
};

} // namespace purchase
