/*
 * Models starting a round with no friends, no sales and no energy bank. Queries return empty
 * values, and the methods that would open a window return false and drop their handlers uncalled.
 * A caller must therefore act on the returned false, since no callback will tell it that the
 * window is done.
 */
#include "Game/Services/HogEventEnergyBank.h"
#include "Game/Services/HogFriends.h"
#include "Game/Services/HogFriendsHintWindow.h"
#include "Game/Services/HogStartSales.h"

namespace game
{
namespace
{

class CNoFriends final : public IHogFriends
{
public:
    void Rebuild() override {}
    std::vector<HogFriend> GetFriends() const override { return {}; }
    // Remains nullopt after SetLastHogFriend, because the name passed there is not kept.
    std::optional<HogFriend> GetLastHogFriend() const override { return std::nullopt; }
    void SetLastHogFriend(const std::string&) override {}
    // Zero means no wait is reported, even though there is no friend to ask.
    int64_t GetHogFriendCooldown() const override { return 0; }
    void ShowAvatar(const HogFriend&, CAvatarImageWidget&) const override {}
};

class CNoFriendsHintWindow final : public IHogFriendsHintWindow
{
public:
    // Neither the choice handler nor the second callback runs, whether or not a friend is
    // supplied.
    bool Open(ob::gui::CWindow&, const std::optional<HogFriend>&, const std::string&, ChoiceHandler,
              std::function<void()>) override
    {
        return false;
    }
};

class CNoSales final : public IHogStartSales
{
public:
    // An empty HogSalePtr stands for no matching sale, so check it before adding it to the list
    // for OpenSaleWindow.
    HogSalePtr FindSaleForResource(std::string_view) const override { return {}; }
    bool OpenSaleWindow(ob::gui::CWindow&, const std::vector<HogSalePtr>&, std::function<void(int)>) override
    {
        return false;
    }
};

class CNoEnergyBank final : public IHogEventEnergyBank
{
public:
    bool Open(ob::gui::CWindow&, std::function<void(int)>) override { return false; }
};

} // namespace

std::shared_ptr<IHogFriends> IHogFriends::CreateDouble()
{
    return std::make_shared<CNoFriends>();
}

std::shared_ptr<IHogFriendsHintWindow> IHogFriendsHintWindow::CreateDouble()
{
    return std::make_shared<CNoFriendsHintWindow>();
}

std::shared_ptr<IHogStartSales> IHogStartSales::CreateDouble()
{
    return std::make_shared<CNoSales>();
}

std::shared_ptr<IHogEventEnergyBank> IHogEventEnergyBank::CreateDouble()
{
    return std::make_shared<CNoEnergyBank>();
}

} // namespace game
