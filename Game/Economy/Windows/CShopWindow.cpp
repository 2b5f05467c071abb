/*
 * Shows the shop catalogue as rows of offer widgets and turns a press on one of them into a gem
 * purchase. Init loads the window template, and ReadTemplate creates the offer widgets from the
 * catalogue while that template is read; the counters, the funds signal and the final positions
 * follow. A press checks the gems, may ask for confirmation and then reaches Buy, which ends in
 * the bargain window or the crystals bank. The window and its widgets work on the shared funds
 * holder, whose change signal keeps the counters current.
 */
#include "Game/Economy/Windows/CShopWindow.h"

#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Services/IGameSession.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/PurchaseWindows.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"

#include <string_view>

namespace game
{
namespace
{

// The rows from top to bottom. ReadTemplate looks up just these names, so a category with another
// id gets no widgets.
constexpr const char* kRows[] = {"food", "gold", "wood"};

// A missing attribute counts as 0, so a template may leave out any offset or gap.
float FloatAttribute(const ob::core::CSettingsGroup& element, const char* key)
{
    return element.FindAttribute(ob::ShortString(key)) != nullptr ? element.GetFloat(ob::ShortString(key))
                                                                  : 0.0f;
}

} // namespace

// ---- CShopItemWidget ----

CShopItemWidget::CShopItemWidget(const CShopItem& offer, CShopWindow& shopWindow)
    : ob::gui::CWidget(ob::ShortString(), 0, 0), m_Offer(offer), m_ShopWindow(&shopWindow)
{
    if (ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance())
        manager->LoadAsset(ob::ShortString("shop_item_widget"));
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    if (factory == nullptr || !factory->ApplyTemplate(ob::ShortString("shop_item_widget"), this))
        ob::diag::ShowMessage(1, "Shop", "Widget template 'shop_item_widget' is missing or does not read");
    TileImageToBox(*this, "back");
    SetPartText(*this, "amount", ToWStringInt(m_Offer.amount));
    SetPartText(*this, "price_label", ToWStringInt(m_Offer.price));
    // An offer of 100 with a bonus of 20 shows "100" and "+20". Without a bonus these parts keep
    // the hidden state the template gave them.
    if (m_Offer.bonus > 0)
    {
        if (ob::gui::CBaseWidget* discont = FindChildWidget(*this, "discont"))
        {
            if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(discont))
                label->SetText(u"+" + ToWStringInt(m_Offer.bonus));
            discont->ClearFlags(ob::gui::kWidgetHidden);
        }
        for (const ob::gui::WidgetPtr& child : GetChildren())
            if (child->GetName().View() == "discont_image")
                child->ClearFlags(ob::gui::kWidgetHidden);
    }
}

CShopItemWidget::~CShopItemWidget() = default;

void CShopItemWidget::OnEvent(const char* name, ob::gui::CBaseWidget*)
{
    if (std::string_view(name) != "pressed")
        return;
    LoadShopCatalogue();
    const CFundsHolder* holder = CFundsHolder::Instance();
    // A missing holder counts as too few gems. The exact price is enough: 15 gems pass for a price
    // of 15.
    if (holder == nullptr || holder->GetGems() < m_Offer.price)
    {
        m_ShopWindow->OpenCrystalsBank();
        return;
    }
    if (Service<IGameSession>()->GetProofPurchase())
    {
        CPurchaseConfirmWindow* confirm =
            OpenCenteredWindow<CPurchaseConfirmWindow>(*m_ShopWindow, m_Offer.price);
        // The answer comes later, when this widget may be gone. The token expires with m_Alive, so
        // it is tested before Buy touches any member.
        confirm->closed.Connect(this,
                                [this, alive = std::weak_ptr<int>(m_Alive)](int result)
                                {
                                    if (!alive.expired() && result == CPurchaseConfirmWindow::kResultBuy)
                                        Buy();
                                });
        return;
    }
    Buy();
}

void CShopItemWidget::Buy()
{
    LoadShopCatalogue();
    const CGemPayment payment = BuyShopItem(m_Offer);
    if (!payment.paid)
    {
        // The gems fell short while the confirmation was open.
        m_ShopWindow->OpenCrystalsBank();
        return;
    }
    // Shows the same sum that BuyShopItem granted, for example 100 + 20 = 120.
    OpenCenteredWindow<CBargainWindow>(*m_ShopWindow, m_Offer.image, m_Offer.amount + m_Offer.bonus);
}

// ---- CShopWindow ----

CShopWindow::~CShopWindow()
{
    // The connected handler holds a plain pointer to this window, so it must not outlive it. The
    // holder is looked up again because it may have gone before the window.
    if (m_Following)
        if (CFundsHolder* holder = CFundsHolder::Instance())
            holder->GetFundsChanged().Disconnect(this);
}

void CShopWindow::Init()
{
    LoadWindowTemplate("shop_window", "shop_window");
    event.Connect(this,
                  [this](CWindow*, const char* name, ob::gui::CBaseWidget* sender)
                  {
                      if (sender == nullptr || std::string_view(name) != "pressed")
                          return;
                      const std::string_view senderName = sender->GetName().View();
                      if (senderName == "close_button")
                          PlayCloseEffect();
                      else if (senderName == "add_gems")
                          OpenCrystalsBank();
                  });
    // The signal reports only later changes, so the counters need this first fill.
    UpdateCounters();
    if (CFundsHolder* holder = CFundsHolder::Instance())
    {
        holder->GetFundsChanged().Connect(this, [this] { UpdateCounters(); });
        m_Following = true;
    }
    ob::gui::CBaseWidget* container = FindChildWidget(*this, "main_container");
    if (container != nullptr)
        container->ClearFlags(ob::gui::kWidgetDisabled);
    LayOut(*this);
    if (container != nullptr)
    {
        // ReadTemplate placed the offers without regard to the container. An offer at x 10 with
        // the container at 40 moves to 50. The shift adds to the current position, so it must run
        // once, and after LayOut.
        const float dx = container->GetPosition().x;
        for (const ob::gui::WidgetPtr& child : GetChildren())
            if (child->GetName().View() == "shop_item_widget")
                child->SetPosition(child->GetPosition().x + dx, child->GetPosition().y);
    }
}

void CShopWindow::ReadTemplate(const ob::core::CSettingsGroup& element,
                               const ob::core::CSettingsGroup& templates)
{
    CWindow::ReadTemplate(element, templates);
    const float left = FloatAttribute(element, "left_offset");
    const float dx = FloatAttribute(element, "dx");
    const float dy = FloatAttribute(element, "dy");
    float y = FloatAttribute(element, "top_offset");
    const ShopCatalogue& catalogue = GetShopCatalogue();
    // With a left offset of 10, a dx of 5 and widgets 100 wide, the offers of a row stand at x 10,
    // 115 and 220.
    for (const char* row : kRows)
    {
        float x = left;
        float rowHeight = 0.0f;
        if (const auto it = catalogue.find(std::string_view(row)); it != catalogue.end())
            for (const CShopItem& offer : it->second)
            {
                const ob::misc::CRefPtr<CShopItemWidget> widget =
                    ob::misc::MakeRef<CShopItemWidget>(offer, *this);
                widget->SetPosition(x, y);
                x += dx + widget->GetSize().x;
                // The last offer sets the height of the whole row, so the next row clears this one
                // only if the offers are equally high.
                rowHeight = widget->GetSize().y;
                LayOut(*widget);
                AddChild(widget);
            }
        // A row without offers has height 0 but still moves the next one down by dy.
        y += rowHeight + dy;
    }
}

void CShopWindow::UpdateCounters()
{
    // Without a holder the counters show 0 instead of keeping old text.
    const CFundsHolder* holder = CFundsHolder::Instance();
    SetPartText(*this, "gems_count", ToWStringInt(holder != nullptr ? holder->GetGems() : 0));
    for (const char* name : {"food", "wood", "gold"})
    {
        const int32_t quantity =
            holder != nullptr ? holder->GetResource(ob::ShortString(name)).GetCount() : 0;
        SetPartText(*this, (std::string("resources_") + name).c_str(), ToWStringInt(quantity));
    }
}

void CShopWindow::OpenCrystalsBank()
{
    OpenCenteredWindow<CCrystalsBankWindow>(*this);
}

// Init comes before LayOut and CenterOver because it fills the window they arrange. The local
// reference ends on return, so the caller gets a pointer it does not own and must not use once the
// window has been let go.
CShopWindow* OpenShopWindow(ob::gui::CWindow& parent)
{
    const ob::misc::CRefPtr<CShopWindow> window = ob::misc::MakeRef<CShopWindow>();
    window->Init();
    LayOut(*window);
    CenterOver(*window, parent);
    parent.ShowModal(window);
    return window.get();
}

} // namespace game
