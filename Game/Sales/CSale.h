#pragma once
// game::CSale and game::CInappSale: one scheduled special offer. A sale joins an entry of the game
// server's schedule (which offer, how long, how often it may pop up, which players), the "sale"
// element of "sales.xml" that describes the offer, and its saved state in the game state's "sales".
// A resource sale sells a pack of a resource for gems; an in-app sale sells gems or energy for real
// money through the bank and announces itself on the map.
//
// Times are milliseconds on the game's wall clock in whole seconds (IGameClock). Only the sales
// manager builds sales; windows and buttons hold them shared, so a sale outlives the manager's list.
// The saved state is an element of the game state's container, which keeps removed elements alive,
// so the pointer stays valid while the game state lives.

#include "Game/Services/HogStartSales.h"
#include "Game/Windows/Common/CClockCountdown.h"
#include "Game/Windows/Common/CSignal.h"
#include "engine/ObString.h"
#include "engine/WChar.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

class CSaleScheduleState;
class CSaleState;
class CTrigger;
class CSalesManager;

struct SaleFilter
{
    std::string subject;
    int32_t value = 0;
    int32_t comparison = 0;
};

// The comparison codes of a filter: the first letter of the server's word.
inline constexpr int32_t kSaleCompareEqual = 'e';
inline constexpr int32_t kSaleCompareLess = 'l';
inline constexpr int32_t kSaleCompareMore = 'm';

// The hidden-object start window sees a sale as a HogSale: its id and the pack type it offers.
class CSale : public HogSale
{
public:
    CSale(CSalesManager& manager, const CSaleScheduleState& schedule, const ob::core::CSettingsGroup& element,
          CSaleState& state);
    ~CSale() override;
    CSale(const CSale&) = delete;
    CSale& operator=(const CSale&) = delete;

    // Emitted once, when the sale ends (time out, bought, or dropped by the schedule).
    CSignal<CSale*> ended;

    // Once, right after construction: starts now, or when the trigger unlocks.
    void Activate();
    // Begins the running time unless a cooldown holds it back.
    void Start();
    virtual void Update();
    // The in-app sale announces itself; a resource sale has nothing to show.
    virtual void Show() {}
    virtual bool IsInapp() const { return false; }

    bool IsAvailable() const;
    bool IsInShowCooldown() const;
    // Whether the player qualifies: the first filter with a known subject and comparison decides.
    bool CheckFilters() const;
    // Marks the sale over for good and emits ended, once.
    void End();
    // The manager goes: the sale stops asking it (a window may still hold the sale).
    void ForgetManager() { m_Manager = nullptr; }

    CSaleState& GetState() const { return *m_State; }
    const ob::ShortString& GetSaleId() const { return m_SaleId; }
    const ob::ShortString& GetScheduleId() const { return m_ScheduleId; }
    const ob::ShortString& GetWindowIcon(int index) const; // 1 to 3
    const ob::ShortString& GetButtonImage() const { return m_ButtonImage; }
    const ob::WString& GetTitle() const { return m_Title; }
    const ob::WString& GetDescription() const { return m_Description; }
    const ob::WString& GetPushText() const { return m_Push; }
    int32_t GetPrice() const { return m_Price; }
    const ob::ShortString& GetPackType() const { return m_PackType; }
    int32_t GetAmount1() const { return m_Amount1; }
    int32_t GetAmount2() const { return m_Amount2; }
    int32_t GetOldAmount1() const { return m_OldAmount1; }
    int32_t GetOldAmount2() const { return m_OldAmount2; }
    int32_t GetDiscount() const { return m_Discount; }
    int64_t GetShowCooldown() const { return m_ShowCooldown; }
    int64_t GetDuration() const { return m_Duration; }
    const CClockCountdown& GetCountdown() const { return m_Countdown; }
    int64_t GetRemainingMs() const { return m_Countdown.GetRemaining(); }
    const std::shared_ptr<CTrigger>& GetTrigger() const { return m_Trigger; }
    const std::vector<SaleFilter>& GetFilters() const { return m_Filters; }

    bool IsWindowOpen() const { return m_WindowOpen; }
    void SetWindowOpen(bool open) { m_WindowOpen = open; }
    // "last_shown" = now: a window shows the sale.
    void MarkShown();

protected:
    CSalesManager* Manager() const { return m_Manager; }

private:
    bool TriggerUnlocked() const;

    CSalesManager* m_Manager;
    CSaleState* m_State;
    ob::ShortString m_SaleId;
    ob::ShortString m_ScheduleId;
    ob::ShortString m_Icons[3];
    ob::ShortString m_ButtonImage;
    ob::WString m_Title;
    ob::WString m_Description;
    ob::WString m_Push;
    int32_t m_Price = 0;
    ob::ShortString m_PackType;
    int32_t m_Amount1 = 0;
    int32_t m_Amount2 = 0;
    int32_t m_OldAmount1 = 0;
    int32_t m_OldAmount2 = 0;
    int32_t m_Discount = 0;
    int64_t m_ShowCooldown = 0;
    int64_t m_Duration = 0;
    CClockCountdown m_Countdown;
    int64_t m_LastUpdate = 0;
    std::shared_ptr<CTrigger> m_Trigger;
    std::vector<SaleFilter> m_Filters;
    bool m_WindowOpen = false;
    bool m_CountdownConnected = false;
    bool m_Ended = false;
    // Held weakly by the trigger's callback, which may outlive the sale in the trigger's signal.
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

class CInappSale final : public CSale
{
public:
    // Registers the bank option (group "sale_crystals" for crystals, else "sale_energy") in the
    // current map's bank and the product's purchase item.
    CInappSale(CSalesManager& manager, const CSaleScheduleState& schedule,
               const ob::core::CSettingsGroup& element, CSaleState& state);

    void Show() override;
    bool IsInapp() const override { return true; }

    const std::string& GetProductId() const { return m_ProductId; }
    const std::string& GetBankGroup() const { return m_BankGroup; }

private:
    std::string m_ProductId;
    std::string m_BankGroup;
};

using SalePtr = std::shared_ptr<CSale>;

// A whole decimal number of an attribute of sales.xml: absent leaves `value`, empty reads 0, and any
// other text that is not a whole number is logged (once per attribute and sale) and reads 0.
void ReadSaleNumber(const ob::core::CSettingsGroup& element, const char* key, int32_t& value);

} // namespace game
