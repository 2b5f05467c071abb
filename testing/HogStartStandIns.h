#pragma once
// Scripted stand-ins for the services the start windows of a round reach: the sales manager (sales
// by resource; the sale windows it was asked to open, which the test closes with the result it
// wants), the event energy bank (the same) and the persons registry (friends, the last hog friend,
// the cooldown). Header-only: tests that use them link game_services.

#include "Game/Services/HogEventEnergyBank.h"
#include "Game/Services/HogFriends.h"
#include "Game/Services/HogStartSales.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support
{

// The sales manager: sales by resource; the sale windows opened, closed by the test.
class HogStartScriptedSales final : public game::IHogStartSales
{
public:
    game::HogSalePtr FindSaleForResource(std::string_view resource) const override
    {
        for (const game::HogSalePtr& sale : sales)
            if (sale->resource == resource)
                return sale;
        return {};
    }
    bool OpenSaleWindow(ob::gui::CWindow&, const std::vector<game::HogSalePtr>& shown,
                        std::function<void(int)> onClosed) override
    {
        opened.push_back(shown.size());
        pending.push_back(std::move(onClosed));
        return true;
    }
    void Add(const std::string& resource)
    {
        auto sale = std::make_shared<game::HogSale>();
        sale->id = "sale_" + resource;
        sale->resource = resource;
        sales.push_back(sale);
    }
    std::vector<game::HogSalePtr> sales;
    std::vector<size_t> opened;
    std::vector<std::function<void(int)>> pending;
};

class HogStartScriptedEnergyBank final : public game::IHogEventEnergyBank
{
public:
    bool Open(ob::gui::CWindow&, std::function<void(int)> onClosed) override
    {
        pending.push_back(std::move(onClosed));
        return true;
    }
    std::vector<std::function<void(int)>> pending;
};

class HogStartScriptedFriends final : public game::IHogFriends
{
public:
    void Rebuild() override { ++rebuilds; }
    std::vector<game::HogFriend> GetFriends() const override { return friends; }
    std::optional<game::HogFriend> GetLastHogFriend() const override { return last; }
    void SetLastHogFriend(const std::string& guid) override { lastSet.push_back(guid); }
    int64_t GetHogFriendCooldown() const override { return cooldown; }
    // Records the friend and the widget (the widget's own code is the persons registry's).
    void ShowAvatar(const game::HogFriend& person, game::CAvatarImageWidget& widget) const override
    {
        avatars.push_back({person.guid, &widget});
    }

    std::vector<game::HogFriend> friends;
    std::optional<game::HogFriend> last;
    std::vector<std::string> lastSet;
    mutable std::vector<std::pair<std::string, const game::CAvatarImageWidget*>> avatars;
    int64_t cooldown = 3600;
    int rebuilds = 0;
};

} // namespace testing_support
