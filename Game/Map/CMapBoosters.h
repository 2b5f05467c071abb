#pragma once
// Map boosters: timed bonuses the player owns in numbers and starts from the map. A started booster
// runs for its "duration" in wall-clock seconds, across restarts (its start is saved as "timer"), and
// is consumed only when it ends. The manager reads "properties/map_boosters.xml" once; the funds
// holder owns it and reads it through IEconomyMapBoosters.
//
// Main thread only; the changed signal is emitted with no lock held.

#include "Game/Economy/CFund.h"
#include "Game/Services/EconomyMap.h"
#include "Game/Windows/Common/CSignal.h"
#include "engine/ObString.h"
#include "engine/WChar.h"
#include "engine/graphics/Vectors.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

class CFundsState;
class CMapBoosterManager;
class CMapBoosterNullPriceState;
class CMapBoosterState;

inline constexpr char kMapBoostersPath[] = "properties/map_boosters.xml";
inline constexpr char kMapBoosterNullPriceId[] = "map_booster_adv_null_price";
inline constexpr char kMapBoosterEnergyId[] = "map_booster_energyx2";

// The kind of a "type" text; kMapBoosterOther for any other.
int MapBoosterTypeFromText(std::string_view type);

class CMapBooster : public MapBoosterRecord
{
public:
    CMapBooster(CMapBoosterManager& manager, const ob::core::CSettingsGroup& element);
    virtual ~CMapBooster();
    CMapBooster(const CMapBooster&) = delete;
    CMapBooster& operator=(const CMapBooster&) = delete;

    // Starts the booster: nothing while it runs or while none is owned.
    virtual void Activate();
    // Ends a running booster and consumes one.
    virtual void Stop();

    // The text of string "descr", its "%i" filled with the value; any other '%' stays as it is.
    ob::WString GetDescription() const;
    // Ignored for n < 0.
    void SetQuantity(int32_t n);
    int32_t GetQuantity() const;
    int64_t GetEnd() const { return m_End; }
    // Seconds left of a running booster, 0 when stopped.
    int64_t GetRemaining() const;
    // Screen position of its button in the map's services list (the list's own without a button);
    // none while no list is shown. Dropped boosters fly there.
    std::optional<ob::misc::FloatVector> GetButtonPosition() const;
    // Whether its services-list button shows: a list keeps the button of an owned booster in its
    // place, hidden while this is clear (a chest's prize on its way to it).
    bool IsButtonShown() const { return m_ButtonShown; }
    // Sets the flag and tells the lists through the changed signal.
    void SetButtonShown(bool shown);
    // Queues the booster's info window over the event window while one is open, else over the map
    // window; nothing without either.
    void ShowInfoWindow();

    // Finds or creates the saved state by id and rebuilds the running flag and the end from it.
    void BindState(CMapBoosterState& state);
    CMapBoosterState& GetState() const { return *m_State; }

    int32_t m_Title = 0;
    int32_t m_Descr = 0;
    ob::ShortString m_Image;
    ob::ShortString m_Banner;
    ob::ShortString m_Button;
    int32_t m_Duration = 0;

protected:
    CMapBoosterManager& m_Manager;

private:
    CMapBoosterState* m_State = nullptr;
    // Until the funds state is linked the booster keeps a state of its own.
    std::unique_ptr<CMapBoosterState> m_OwnState;
    int64_t m_End = 0;
    bool m_ButtonShown = true;
};

// Single-resource entry prices: the resource is chosen when it starts.
class CMapBoosterNullPrice final : public CMapBooster
{
public:
    CMapBoosterNullPrice(CMapBoosterManager& manager, const ob::core::CSettingsGroup& element);
    ~CMapBoosterNullPrice() override;

    void Activate() override;
    // Stores the player's resource with the largest weighted amount as "res".
    void ChooseResource();
    ob::ShortString GetResource() const;
    void BindNullState(CMapBoosterNullPriceState& state) { m_NullState = &state; }

private:
    CMapBoosterNullPriceState* m_NullState = nullptr;
    std::unique_ptr<CMapBoosterNullPriceState> m_OwnNullState;
};

// The event's energy boost: starting and ending it makes the running event send its start again.
class CMapBoosterEnergy final : public CMapBooster
{
public:
    using CMapBooster::CMapBooster;
    void Activate() override;
    void Stop() override;

private:
    void RestartEvent();
};

class CMapBoosterManager final : public IEconomyMapBoosters
{
public:
    // Reads the booster file through the file access points; a missing file or "boosters" element
    // gives no boosters. With a funds state, the saved states are found or created in it.
    explicit CMapBoosterManager(CFundsState* funds = nullptr);
    // The funds holder's manager; null before the funds exist.
    static CMapBoosterManager* Current();
    // From a document already read (its "boosters" child).
    CMapBoosterManager(const ob::core::CSettingsGroup& document, CFundsState* funds);
    ~CMapBoosterManager() override;

    // Links the funds state (kept, not owned): every booster's state is found or created by id.
    void BindState(CFundsState& funds);
    void BindFundsState(CFundsState& funds) override { BindState(funds); }

    // Stops every running booster whose end has come (wall clock, seconds).
    void Tick();

    std::shared_ptr<const MapBoosterRecord> FindActiveByType(int type) const override;
    std::shared_ptr<const MapBoosterRecord> FindBooster(std::string_view id) const override;
    std::shared_ptr<CMapBooster> FindActive(int type) const;
    std::shared_ptr<CMapBooster> Find(std::string_view id) const;

    // The entry price of a hidden-object scene under the running boosters.
    CFundRates ApplyHogPriceBoosters(const CFundRates& price) const;

    const std::vector<std::shared_ptr<CMapBooster>>& GetBoosters() const { return m_Boosters; }
    CSignal<>& GetChanged() { return m_Changed; }
    // The game window became active: the buttons of owned boosters that do not run show their arrow.
    void ShowHintArrows() const;
    CFundsState* GetFundsState() const { return m_Funds; }

private:
    void ListenForActivation();
    void Read(const ob::core::CSettingsGroup& document);

    CSignal<> m_Changed;
    // Checked by the activation listener, which the host may still call in the walk that drops it.
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
    std::vector<std::shared_ptr<CMapBooster>> m_Boosters;
    CFundsState* m_Funds = nullptr;
};

// What the map's side of IEconomyMap hands the funds holder.
std::shared_ptr<IEconomyMapBoosters> CreateMapBoosterManager();

} // namespace game
