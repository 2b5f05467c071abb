/*
 * The window copies what it shows out of the booster when it is built, fills the template once,
 * and afterwards reacts to funds changes and button presses. A press on a pack button goes to Buy,
 * which compares the price with the player's gems and, if the session asks for it, waits for a
 * confirmation window. Both routes end in CompletePurchase, which takes the gems, grants the
 * boosters, sends the statistics and shows the bargain notice. Gems and booster count are read
 * from the funds holder at each refresh, so the window keeps no balance of its own.
 */
#include "Game/Hog/Purchase/CHogBoosterPurchaseWindow.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Hog/Purchase/HogPurchaseParts.h"
#include "Game/Services/EventSpendContext.h"
#include "Game/Services/IGameSession.h"
#include "Game/Services/QuestManager.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/Statistics.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/PurchaseWindows.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"

#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"

#include <string>

namespace game
{

using hog_purchase::PlayerCount;
using hog_purchase::PlayerGems;
using hog_purchase::SetText;

namespace
{

// Does nothing when the widget is missing or is not an image. ApplyStretch comes after SetImage,
// so it works with the new picture.
void SetImage(const ob::gui::CBaseWidget& root, const char* name, const ob::ShortString& image)
{
    if (auto* widget = dynamic_cast<ob::gui::CImageWidget*>(FindChildWidget(root, name)))
    {
        widget->SetImage(image);
        widget->ApplyStretch();
    }
}

} // namespace

CHogBoosterPurchaseWindow::CHogBoosterPurchaseWindow(const CHogBooster& booster, bool forChest,
                                                     bool forDecorQuest)
    : m_BoosterName(booster.GetName()), m_Packs(booster.GetPacks()), m_Title(booster.GetTitle()),
      m_Description(booster.GetDescription()), m_Image(booster.GetImage()), m_ForChest(forChest),
      m_ForDecorQuest(forDecorQuest)
{
    LoadWindowTemplate(kTemplate, kTemplate);
    Fill();
    // The handler holds a bare this and is registered under this as its key, which is how the
    // destructor finds it again.
    if (CFundsHolder* holder = CFundsHolder::Instance())
        holder->GetFundsChanged().Connect(this, [this] { RefreshCounters(); });
}

CHogBoosterPurchaseWindow::~CHogBoosterPurchaseWindow()
{
    // The holder is looked up again instead of being kept, since it may be gone by now. While it
    // lives, the handler has to be removed, or the next funds change would call into a destroyed
    // window.
    if (CFundsHolder* holder = CFundsHolder::Instance())
        holder->GetFundsChanged().Disconnect(this);
}

void CHogBoosterPurchaseWindow::Fill()
{
    RefreshCounters();
    FitLabelBoxToText(*this, "title_image");
    SetText(*this, "title_label", hog_purchase::StringById(m_Title));
    SetText(*this, "descr", hog_purchase::StringById(m_Description));
    SetImage(*this, "hint_icon", m_Image);
    // Group names count from one and button names from zero: index 0 fills "pack_1", whose button
    // is "0". A pack whose group the template lacks is skipped, and the rest are still filled.
    for (size_t index = 0; index < m_Packs.size(); ++index)
    {
        const HogBoosterPack& pack = m_Packs[index];
        ob::gui::CBaseWidget* group = FindChildWidget(*this, ("pack_" + std::to_string(index + 1)).c_str());
        if (group == nullptr)
            continue;
        SetText(*group, "buying_amount", ToWStringInt(pack.quantity));
        if (pack.bonus != 0)
            SetText(*group, "bonus", u"+" + ToWStringInt(pack.bonus));
        if (ob::gui::CBaseWidget* button = FindChildWidget(*group, std::to_string(index).c_str()))
            SetText(*button, "price_label", ToWStringInt(pack.price));
        SetImage(*group, "pack_icon", pack.image);
    }
}

void CHogBoosterPurchaseWindow::RefreshCounters()
{
    SetText(*this, "crystals_value", ToWStringInt(PlayerGems()));
    SetText(*this, "circle_value", ToWStringInt(PlayerCount(m_BoosterName)));
}

void CHogBoosterPurchaseWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    const std::string_view senderName = sender->GetName().View();
    if (senderName == "close_button")
    {
        SetResult(1);
        PlayCloseEffect();
    }
    else if (senderName == "add_resource_button")
        OpenCenteredWindow<CCrystalsBankWindow>(*this);
    else if (senderName.size() == 1 && senderName[0] >= '0' && senderName[0] <= '9')
    {
        // One digit is the whole name, so a press can reach packs 0 to 9 only. With two packs, "1"
        // buys the second and "2" is ignored.
        const size_t pack = static_cast<size_t>(senderName[0] - '0');
        if (pack < m_Packs.size())
            Buy(pack);
    }
}

void CHogBoosterPurchaseWindow::Buy(size_t pack)
{
    // Buy is public, so it checks the index itself and does not rely on the check in OnEvent.
    if (pack >= m_Packs.size())
        return;
    const int32_t price = m_Packs[pack].price;
    // Having exactly the price is enough: 30 gems pass for a pack of 30, 29 open the bank.
    if (PlayerGems() < price)
    {
        OpenCenteredWindow<CCrystalsBankWindow>(*this);
        return;
    }
    if (Service<IGameSession>()->GetProofPurchase())
    {
        CPurchaseConfirmWindow* confirm = OpenCenteredWindow<CPurchaseConfirmWindow>(*this, price);
        // The pack is captured by index, which stays valid because m_Packs does not change after
        // construction. The weak copy of m_Alive expires with the window, so a late answer does
        // not touch a destroyed one. An answer other than kResultBuy buys nothing.
        confirm->closed.Connect(this,
                                [this, pack, alive = std::weak_ptr<int>(m_Alive)](int result)
                                {
                                    if (!alive.expired() && result == CPurchaseConfirmWindow::kResultBuy)
                                        CompletePurchase(pack);
                                });
        return;
    }
    CompletePurchase(pack);
}

void CHogBoosterPurchaseWindow::CompletePurchase(size_t index)
{
    const HogBoosterPack pack = m_Packs[index];
    // The bonus is granted on top of the quantity: 3 and a bonus of 1 give 4.
    const int32_t total = pack.quantity + pack.bonus;
    CFundsHolder* holder = CFundsHolder::Instance();
    CHogBooster* booster = hog_purchase::FindBooster(m_BoosterName);
    // The grant runs only once the whole price is taken, so no short payment keeps the boosters.
    const CGemPayment payment = holder != nullptr && booster != nullptr
                                    ? holder->PayGems(pack.price, [booster, total]
                                                      { booster->SetCount(booster->GetCount() + total); })
                                    : CGemPayment{};
    // Payment can fail even though Buy has checked the gems, because they may drop while the
    // confirmation is open. A missing holder or booster skips PayGems and leaves a default
    // payment.
    if (!payment.paid)
    {
        OpenCenteredWindow<CCrystalsBankWindow>(*this);
        return;
    }
    SendStatistics(pack, payment);
    OpenCenteredWindow<CBargainWindow>(*this, pack.image, total);
}

// The first matching case wins: a running event hides the chest and decor flags, and the chest
// flag hides the decor one. An event is reported twice, once for its stage and once under "all".
void CHogBoosterPurchaseWindow::SendStatistics(const HogBoosterPack& pack, const CGemPayment& payment) const
{
    const std::shared_ptr<IStatistics> statistics = Service<IStatistics>();
    const std::string_view item = pack.id.View();
    std::string event;
    std::string stage;
    if (Service<IEventSpendContext>()->GetEventStage(event, stage))
    {
        statistics->SendGemsSpentDetailed(event, stage, item, payment.earned, payment.bought);
        statistics->SendGemsSpentDetailed(event, "all", item, payment.earned, payment.bought);
    }
    else if (m_ForChest)
    {
        statistics->SendItemGemsSpent(item, payment.earned, payment.bought);
        statistics->SendGemsSpent("all", "chests", item, payment.earned, payment.bought);
    }
    else if (m_ForDecorQuest)
        statistics->SendBoosterGemsSpent(item, payment.earned, payment.bought);
    else
        statistics->SendHogBoostersGemsSpent(Service<IQuestManager>()->GetCurrentStoryQuestId(), item,
                                             payment.earned, payment.bought);
}

} // namespace game
