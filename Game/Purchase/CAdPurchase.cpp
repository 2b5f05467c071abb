/*
 * Turns calls to the shell's billing service into purchase callbacks and item properties. Sell
 * reports only the errors of the call itself; the outcome of a purchase arrives as a record
 * through the listener that Init registers. Update fetches the shell's records page by page,
 * passes them through the same handler as the listener's, then retries consumptions that failed
 * earlier. Selling, consuming, price requests and Update do nothing until Init has finished.
 */
#include "Game/Purchase/CAdPurchase.h"

#include "F2PVestraClientSDK/F2PWrapperRPC.h"
#include "engine/diag/CLog.h"
#include "os/text.h"

#include <algorithm>

namespace purchase
{

namespace billing = vestra::F2PClientSDKInAppBilling;

namespace
{

constexpr const char* kChannel = "CAdPurchase";
// What a call counts as when the shell client does not exist.
constexpr int kNoClientResult = 5;

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

} // namespace

std::u16string Utf8ToWide(const std::string& text)
{
    return os::Utf8ToUtf16(text);
}

std::string WideToUtf8(const std::u16string& text)
{
    return os::Utf16ToUtf8(text);
}

// Only the ASCII digits 0 to 9 mark the amount, so separators inside it survive unchanged.
bool SplitPrice(const std::string& text, std::string& amount, std::string& currency)
{
    const std::u16string wide = Utf8ToWide(text);
    const auto first = std::find_if(wide.begin(), wide.end(), IsDigit);
    if (first == wide.end())
        return false;
    const size_t begin = static_cast<size_t>(first - wide.begin());
    size_t last = wide.size() - 1;
    // Needs no lower bound: a digit was found above, so the walk stops at that one at the latest.
    while (!IsDigit(wide[last]))
        --last;
    std::u16string unit;
    // Text before and after the amount is joined into one currency: "CA $4.99" has its digits from
    // index 4 to 7, giving "4.99" and "CA$".
    for (size_t i = 0; i < wide.size(); ++i)
        if ((i < begin || i > last) && !IsSpace(wide[i]))
            unit += wide[i];
    amount = WideToUtf8(wide.substr(begin, last - begin + 1));
    currency = WideToUtf8(unit);
    return true;
}

// The flag lives on the heap because the shell's listener keeps its own reference and may still
// read it after the backend is destroyed.
CAdPurchase::CAdPurchase() : m_Alive(std::make_shared<std::atomic<bool>>(true)) {}

CAdPurchase::~CAdPurchase()
{
    *m_Alive = false;
}

// Codes not listed, 0 among them, map to kErrorNone, which ReportResult does not pass on.
PurchaseError CAdPurchase::ErrorOfResult(int code)
{
    switch (code)
    {
    case 1:
        return kErrorCancelled;
    case 3:
        return kErrorUnavailable;
    case 4:
        return kErrorNoDetails;
    case 5:
    case 6:
    case billing::kFailed:
        return kErrorFailed;
    default:
        return kErrorNone;
    }
}

void CAdPurchase::ReportResult(const std::string& productId, int code)
{
    const PurchaseError error = ErrorOfResult(code);
    const PurchaseCallbackPtr callback = Callback();
    if (!callback || error == kErrorNone)
        return;
    callback->OnPurchaseFailed(CPurchaseManager::Instance().FindItemByPurchaseId(productId), error);
}

// The backend must already be owned by a shared_ptr here: without an owner, weak_from_this yields
// an empty pointer and the listener would drop every record.
void CAdPurchase::Init(PurchaseCallbackPtr callback, int number, const std::string& developerPayload)
{
    CPurchaseBase::Init(std::move(callback), number, developerPayload);
    vestra::InitClientSDK();
    m_DeveloperPayload = developerPayload;
    // The shell client cannot forget a listener: this one holds the backend only weakly and stops
    // forwarding once the backend is retired.
    std::weak_ptr<CAdPurchase> self = weak_from_this();
    std::shared_ptr<std::atomic<bool>> alive = m_Alive;
    billing::AddPurchaseListener(
        [self, alive](const billing::PurchaseData& record)
        {
            // The weak pointer alone is not enough, since a retired backend may still have owners.
            // Locking it next keeps the backend alive until the handler returns.
            if (!*alive)
                return;
            if (const std::shared_ptr<CAdPurchase> backend = self.lock())
                backend->OnPurchaseUpdate(record);
        });
    // Set last: a thread that sees it true also finds the callback and the payload in place.
    m_Initialised = true;
}

// Stops records that arrive from here on; one that has already passed the listener's check is
// still handled.
void CAdPurchase::Retire()
{
    *m_Alive = false;
    CPurchaseBase::Retire();
}

void CAdPurchase::Sell(const PropertyMap& properties)
{
    const std::string id = GetPurchaseId(properties);
    if (!m_Initialised || id.empty())
        return;
    // Without a shell client the code is 5, which maps to kErrorFailed, so the callback hears of
    // the failure instead of the sale vanishing silently.
    const int code = vestra::HasClient()
                         ? billing::SellProduct(GetPurchaseType(properties), id, m_DeveloperPayload)
                         : kNoClientResult;
    ReportResult(id, code);
}

int CAdPurchase::Consume(const std::string& token)
{
    return vestra::HasClient() ? billing::ConsumePurchase(token) : kNoClientResult;
}

// A failed consumption is both queued for the next Update and reported now. The whole property map
// is queued, because the retry takes the billing token from it.
void CAdPurchase::ConsumeItem(const PropertyMap& properties)
{
    const std::string id = GetPurchaseId(properties);
    const std::string token = GetBillingData(properties);
    if (!m_Initialised || id.empty() || token.empty())
        return;
    const int code = Consume(token);
    if (code == 0)
        return;
    {
        std::lock_guard lock(m_PendingLock);
        m_Pending.push_back(properties);
    }
    ReportResult(id, code);
}

void CAdPurchase::RequestDetails(const PropertyMap& properties)
{
    const std::string id = GetPurchaseId(properties);
    if (!m_Initialised || properties.empty() || id.empty())
        return;
    RequestProductDetails({id}, GetPurchaseType(properties));
}

// All or nothing: the first item sets the type, and one item with another type or without an id
// drops the whole request, with no callback.
void CAdPurchase::RequestDetails(const std::vector<PropertyMap>& items)
{
    if (!m_Initialised || items.empty())
        return;
    const std::string type = GetPurchaseType(items.front());
    std::vector<std::string> ids;
    for (const PropertyMap& properties : items)
    {
        std::string id = GetPurchaseId(properties);
        // One request asks for one kind of product.
        if (id.empty() || GetPurchaseType(properties) != type)
            return;
        ids.push_back(std::move(id));
    }
    RequestProductDetails(ids, type);
}

void CAdPurchase::RequestProductDetails(const std::vector<std::string>& ids, const std::string& type)
{
    if (ids.empty())
        return;
    std::vector<vestra::ProductDetails> details;
    const int code = vestra::HasClient() ? billing::GetProductDetails(type, ids, details) : kNoClientResult;
    // The code concerns the request as a whole, hence the empty product id. Ids left without
    // details are reported one by one at the end: asking for a and b and getting only a gives a
    // price for a and kErrorNoDetails for b.
    ReportResult(std::string(), code);
    CPurchaseManager& manager = CPurchaseManager::Instance();
    std::vector<std::string> remaining = ids;
    for (const vestra::ProductDetails& record : details)
    {
        if (const auto it = std::find(remaining.begin(), remaining.end(), record.productId);
            it != remaining.end())
            remaining.erase(it);
        const PurchaseItemPtr item = manager.FindItemByPurchaseId(record.productId);
        std::string amount, currency;
        if (SplitPrice(record.price, amount, currency))
        {
            item->Set("price", amount);
            item->Set("currency", currency);
        }
        else
        {
            // A text without digits is kept whole as the price, and the item's currency stays as
            // it was.
            item->Set("price", record.price);
        }
        if (const PurchaseCallbackPtr callback = Callback())
            callback->OnPriceAvailable(item);
    }
    for (const std::string& id : remaining)
        if (const PurchaseCallbackPtr callback = Callback())
            callback->OnPurchaseFailed(manager.FindItemByPurchaseId(id), kErrorNoDetails);
}

// Called by the listener and by Update, possibly at the same time and for the same purchase, so
// the callback has to bear a repeated report.
void CAdPurchase::OnPurchaseUpdate(const billing::PurchaseData& record)
{
    const PurchaseItemPtr item = CPurchaseManager::Instance().FindKeptItemByPurchaseId(record.productId);
    if (!item)
    {
        // Nothing to grant it through: it is left with the shell, unconsumed.
        ob::diag::CLog::Instance().Write(kChannel, 2, "Purchase of unknown product '%s' ignored",
                                         record.productId.c_str());
        return;
    }
    PurchaseItemPtr snapshot;
    bool bought = false;
    {
        std::lock_guard lock(m_UpdateLock);
        // States 0 and 2 count as bought, and 1 as cancelled, which leaves the item unchanged; a
        // record in another state is dropped without a report.
        if (record.purchaseState == 0 || record.purchaseState == 2)
        {
            item->Set("billingData", record.purchaseToken);
            item->Set("purchased", "true");
            bought = true;
        }
        else if (record.purchaseState != 1)
        {
            return;
        }
        // The callback runs outside the lock; the copy keeps this record's token even if the next
        // record of the product changes the kept item meanwhile.
        snapshot = std::make_shared<CPurchaseItem>(item->ProductId(), item->Properties());
        if (bought)
            snapshot->Set("billingData", record.purchaseToken);
    }
    // Fetched after the item was updated, so the token is kept on the item even when there is no
    // callback to tell.
    const PurchaseCallbackPtr callback = Callback();
    if (!callback)
        return;
    if (bought)
        callback->OnPurchased(snapshot);
    else
        callback->OnPurchaseFailed(snapshot, kErrorCancelled);
}

void CAdPurchase::GetAllPurchases(std::vector<std::string>& products,
                                  std::vector<billing::PurchaseData>& records)
{
    if (!m_Initialised || !vestra::HasClient())
        return;
    std::string token;
    int failures = 0;
    bool first = true;
    // The token is empty both before the first page and after the last, so the flag tells the two
    // apart. Tokens "", "p1", "" mean two calls.
    while (first || !token.empty())
    {
        std::vector<std::string> pageProducts;
        std::vector<billing::PurchaseData> pageRecords;
        // Goes in as the page to fetch and comes back as the one to fetch next. Coming back empty
        // from a successful first call, it ends the walk after one page.
        std::string next = token;
        const int code = billing::GetPurchases("inapp", pageProducts, pageRecords, next);
        if (code == 0)
        {
            products.insert(products.end(), pageProducts.begin(), pageProducts.end());
            records.insert(records.end(), pageRecords.begin(), pageRecords.end());
        }
        // A page that did not move the walk on is asked for again, a few times.
        if (next == token && (code != 0 || !token.empty()))
        {
            // With kPageRetries at 3, the fourth failure in a row ends the pass. A page that moves
            // on resets the count.
            if (++failures > kPageRetries)
            {
                ob::diag::CLog::Instance().Write(kChannel, 3,
                                                 "GetPurchases keeps failing (%d): restore pass ended", code);
                // What earlier pages brought stays in the output lists, and Update still handles
                // it.
                return;
            }
            continue;
        }
        failures = 0;
        first = false;
        token = std::move(next);
    }
}

void CAdPurchase::ConsumePending()
{
    if (!m_Initialised)
        return;
    std::vector<PropertyMap> pending;
    {
        std::lock_guard lock(m_PendingLock);
        // Works on a copy, so the lock is free while the shell is called and ConsumeItem can add
        // entries meanwhile.
        pending = m_Pending;
    }
    std::vector<PropertyMap> consumed;
    for (const PropertyMap& entry : pending)
    {
        // The same consumption may have been queued twice; once it has succeeded, its token is not
        // sent again.
        if (std::find(consumed.begin(), consumed.end(), entry) != consumed.end())
            continue;
        if (Consume(GetBillingData(entry)) == 0)
            consumed.push_back(entry);
    }
    if (consumed.empty())
        return;
    std::lock_guard lock(m_PendingLock);
    // Removes by value instead of writing the copy back, which would lose entries added since.
    // From A, A, B with only A consumed, B remains.
    std::erase_if(m_Pending, [&](const PropertyMap& entry)
                  { return std::find(consumed.begin(), consumed.end(), entry) != consumed.end(); });
}

void CAdPurchase::Update()
{
    if (!m_Initialised)
        return;
    std::vector<std::string> products;
    std::vector<billing::PurchaseData> records;
    GetAllPurchases(products, records);
    for (const billing::PurchaseData& record : records)
        OnPurchaseUpdate(record);
    ConsumePending();
}

std::vector<PropertyMap> CAdPurchase::PendingConsumptions() const
{
    std::lock_guard lock(m_PendingLock);
    return m_Pending;
}

} // namespace purchase
