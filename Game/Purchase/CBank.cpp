/*
 * Reads bank options from a settings element into a map ordered by id, and hands out copies so
 * that its lock is not held while a window is called. Read puts the group name in front of the id,
 * which lets options be listed by prefix; the group also decides whether GrantGems pays out.
 * ShowPrice finds the option that belongs to a priced purchase item and passes both to the open
 * window, which the bank holds only weakly.
 */
#include "Game/Purchase/CBank.h"

#include "Game/Purchase/CPurchaseItem.h"
#include "Game/Purchase/CPurchaseManager.h"
#include "Game/Services/PurchaseGems.h"
#include "Game/Services/ServiceRegistry.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"

#include <charconv>

namespace
{

// A whole decimal number; an empty text reads 0.
bool ReadWhole(const std::string& text, int& out)
{
    // An overflowing number leaves this 0 and returns false. Trailing characters also fail: "12x"
    // stops before the end of the text.
    out = 0;
    if (text.empty())
        return true;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

} // namespace

CBankOption::CBankOption(std::string id, std::string group, std::string purchaseId, int amount,
                         std::string imageId, int centPrice)
    : m_Id(std::move(id)), m_Group(std::move(group)), m_Amount(amount), m_PurchaseId(std::move(purchaseId)),
      m_ImageId(std::move(imageId)), m_CentPrice(centPrice)
{
}

// Returns the option's id, or an empty text when a number is malformed; Load then skips that
// option and goes on with the next. Group "crystals" with id "3" gives "crystals_3".
std::string CBankOption::Read(const ob::core::CSettingsGroup& element, const std::string& group,
                              const std::string& amountAttribute)
{
    *this = CBankOption();
    m_Group = group;
    m_Id = group + "_" + element.GetAttributeValue(ob::ShortString("id"));
    // Pairs each attribute with its field so one loop can check all three. A missing amount, bonus
    // or price, read as an empty text, counts as 0 and does not reject the option.
    const struct
    {
        const char* attribute;
        int* field;
    } numbers[] = {{amountAttribute.c_str(), &m_Amount}, {"bonus", &m_Bonus}, {"price", &m_CentPrice}};
    for (const auto& n : numbers)
    {
        const std::string& text = element.GetAttributeValue(ob::ShortString(n.attribute));
        if (!ReadWhole(text, *n.field))
        {
            ob::diag::CLog::Instance().Write("CBankOption", 3,
                                             "Option %s rejected: %s is not a whole number: '%s'",
                                             m_Id.c_str(), n.attribute, text.c_str());
            return std::string();
        }
    }
    m_PurchaseId = element.GetAttributeValue(ob::ShortString("purchase_id"));
    m_ImageId = element.GetAttributeValue(ob::ShortString("image"));

    ob::diag::CLog& log = ob::diag::CLog::Instance();
    log.Write("CBankOption", 1, "#####################################");
    log.Write("CBankOption", 1, "m_Id: %s", m_Id.c_str());
    log.Write("CBankOption", 1, "Bonus: %d", m_Bonus);
    log.Write("CBankOption", 1, "purchase_id: %s", m_PurchaseId.c_str());
    log.Write("CBankOption", 1, "m_ImageId: %s", m_ImageId.c_str());
    log.Write("CBankOption", 1, "m_CentPrice: %d", m_CentPrice);
    log.Write("CBankOption", 1, "_____________________________________");
    return m_Id;
}

void CBankOption::GrantGems() const
{
    // Other groups grant nothing here. An amount of 100 with a bonus of 20 adds 120 gems in one
    // call.
    if (m_Group == "crystals" || m_Group == "sale_crystals")
        game::Service<game::IPurchaseGems>()->AddRealGems(m_Amount + m_Bonus);
}

void CBank::Load(const ob::core::CSettingsGroup& element, const std::string& group,
                 const std::string& amountAttribute)
{
    ob::diag::CLog& log = ob::diag::CLog::Instance();
    if (const ob::core::CSettingsGroup* first = element.GetFirstChild())
        log.Write("CBank", 1, "%s", first->GetName().c_str());
    for (const ob::core::SettingsGroupPtr& child : element.GetChildren())
    {
        if (!child || child->GetName().View() != "BankOption")
            continue;
        CBankOption option;
        const std::string key = option.Read(*child, group, amountAttribute);
        if (key.empty())
            continue;
        log.Write("CBank", 1, "Load: %s", key.c_str());
        AddOption(option);
    }
}

void CBank::AddOption(const CBankOption& option)
{
    std::lock_guard lock(m_Lock);
    // An option with an id already present replaces the earlier one, so loading the same element
    // again adds no duplicates.
    m_Options[option.m_Id] = option;
}

CBank::Options CBank::GetOptions(const std::string& prefix) const
{
    std::lock_guard lock(m_Lock);
    Options found;
    // In an ordered map the ids sharing a prefix lie next to each other, so the walk starts at the
    // first and stops at the first mismatch. An empty prefix returns all options.
    for (auto it = m_Options.lower_bound(prefix); it != m_Options.end() && it->first.starts_with(prefix);
         ++it)
        found.insert(*it);
    return found;
}

void CBank::RemoveGroup(const std::string& group)
{
    std::lock_guard lock(m_Lock);
    // Compares the whole group name, unlike the prefix search of GetOptions, which also finds
    // groups whose names merely begin alike.
    std::erase_if(m_Options, [&](const auto& entry) { return entry.second.m_Group == group; });
}

void CBank::ShowPrice(const purchase::CPurchaseItem& item) const
{
    const std::shared_ptr<game::IPurchaseBankWindow> window = OpenWindow();
    if (!window)
        return;
    ob::diag::CLog& log = ob::diag::CLog::Instance();
    // Walks a copy, so the window may call back into the bank. Only the first match in id order is
    // shown, even if several options share a purchase id.
    for (const auto& [key, option] : GetOptions(std::string()))
    {
        log.Write("CPurchaseHandler2", 1, "4: item->GetPurchaseId = %s ", option.m_PurchaseId.c_str());
        if (option.m_PurchaseId == item.ProductId())
        {
            log.Write("CPurchaseHandler2", 1, "5");
            window->OnOptionPriceAvailable(option, item.Get("price"), item.Get("currency"));
            return;
        }
    }
}

void CBank::SetOpenWindow(std::weak_ptr<game::IPurchaseBankWindow> window)
{
    std::lock_guard lock(m_Lock);
    m_Window = std::move(window);
}

void CBank::ClearOpenWindow(const game::IPurchaseBankWindow* window)
{
    // Declared first, so the last reference, if this is one, goes after the lock is let go.
    std::shared_ptr<game::IPurchaseBankWindow> open;
    std::lock_guard lock(m_Lock);
    open = m_Window.lock();
    // Clears only if the given window is still the current one, or the current one is gone: a
    // window closing late must not unregister its successor.
    if (!open || open.get() == window)
        m_Window.reset();
}

std::shared_ptr<game::IPurchaseBankWindow> CBank::OpenWindow() const
{
    std::lock_guard lock(m_Lock);
    return m_Window.lock();
}

namespace game
{

void LoadMapBank(CBank& bank, const ob::core::CSettingsGroup& element)
{
    bank.Load(element, "crystals", "crystals");
    // The prefix matches "crystals_3" but not "sale_crystals_3", so sale options get no purchase
    // item here.
    for (const auto& [key, option] : bank.GetOptions("crystals"))
    {
        const purchase::PurchaseItemPtr item =
            purchase::CPurchaseManager::Instance().CreateItem(option.m_PurchaseId, purchase::PropertyMap());
        // The item was created from an empty property map, so its purchase id has to be written
        // separately.
        item->Set("purchaseId", option.m_PurchaseId);
    }
}

} // namespace game
