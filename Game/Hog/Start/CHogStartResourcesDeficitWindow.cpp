/*
 * Prices the missing gold, food and wood in gems and sells them as one purchase. The constructor
 * fixes m_Price and m_Priced together, and Buy later charges the one and grants the other, so the
 * two must stay in step. A buy press checks the gems, may pass through a confirmation window, and
 * ends in Buy, where the payment itself decides again. Running short only sets a flag; Update acts
 * on it once the window is pending removal.
 */
#include "Game/Hog/Start/CHogStartResourcesDeficitWindow.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Hog/Start/CHogStartWindow.h"
#include "Game/Map/CMap.h"
#include "Game/Services/IGameSession.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/PurchaseWindows.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"

#include <cmath>
#include <string>
#include <string_view>

namespace game
{
namespace
{

constexpr char kTemplate[] = "buy_in_addition_window";
constexpr const char* kRows[] = {"gold", "food", "wood"};

} // namespace

// For example, 7 at 0.3 is about 2.1 and costs 3 gems. Single precision matters at whole numbers:
// 10 at 0.1 rounds to exactly 1 as a float and costs 1, while the same float price multiplied in
// double lies just above 1 and would cost 2.
int32_t DeficitPrice(int32_t quantity, float unitPrice)
{
    const float product = static_cast<float>(quantity) * unitPrice;
    return static_cast<int32_t>(std::trunc(std::ceil(product)));
}

CHogStartResourcesDeficitWindow::CHogStartResourcesDeficitWindow(const ResourceList& missing)
    : m_Missing(missing)
{
    LoadWindowTemplate(kTemplate, kTemplate);
    for (const char* row : kRows)
    {
        ob::gui::CBaseWidget* widget = FindChildWidget(*this, row);
        const CGameResource* resource = FindResource(m_Missing, ob::ShortString(row));
        // A resource that is absent or not above 0 loses its row and adds neither to the price nor
        // to the grant.
        if (resource == nullptr || resource->GetCount() <= 0)
        {
            MarkWidgetRemoved(widget);
            continue;
        }
        if (widget != nullptr)
            SetChildText(*widget, "count", ToWStringInt(resource->GetCount()));
        // Each row is rounded up by itself before it is added: two rows worth 2.1 gems each cost 3
        // + 3 = 6, not 5. A row is priced even if the layout has no widget for it.
        m_Price += DeficitPrice(resource->GetCount(), resource->GetPrice());
        m_Priced.push_back(*resource);
    }
    SetChildText(*this, "price", ToWStringInt(m_Price));
}

void CHogStartResourcesDeficitWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || name == nullptr || std::string_view(name) != "pressed")
        return;
    const std::string_view senderName = sender->GetName().View();
    if (senderName == "find_button")
    {
        // The first entry in the caller's order decides where the map goes, not the order of the
        // rows. Without a map or a missing resource the window still closes with the find result.
        if (CMap* map = CMap::Current(); map != nullptr && !m_Missing.empty())
            map->GoToResourceSource(std::string(m_Missing.front().GetName().View()));
        SetResult(kResultFind);
        PlayCloseEffect();
    }
    else if (senderName == "buy_button")
    {
        const CFundsHolder* holder = CFundsHolder::Instance();
        const int32_t gems = holder != nullptr ? holder->GetGems() : 0;
        // This early check spares the player a confirmation that could not be paid. It does not
        // replace the check in Buy, since the gems can change while the confirmation is open.
        if (gems < m_Price)
        {
            OnTooFewGems();
            return;
        }
        if (Service<IGameSession>()->GetProofPurchase())
        {
            CPurchaseConfirmWindow* confirm = OpenCenteredWindow<CPurchaseConfirmWindow>(*this, m_Price);
            // The answer comes after this function has returned, when the window may be gone, so
            // the callback holds a weak token and looks at it before calling Buy. An answer other
            // than kResultBuy leaves the window open and unpaid.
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
    else if (senderName == "close_button")
    {
        SetResult(kResultClosed);
        PlayCloseEffect();
    }
}

void CHogStartResourcesDeficitWindow::Buy()
{
    CFundsHolder* holder = CFundsHolder::Instance();
    const ResourceList& granted = m_Priced;
    // The grant is handed to the payment as a callback instead of being run after it, so charging
    // and granting stay one operation. The callback borrows m_Priced by reference, and without a
    // holder no payment is attempted.
    const CGemPayment payment =
        holder != nullptr ? holder->PayGems(m_Price, [holder, &granted] { holder->AddResources(granted); })
                          : CGemPayment{};
    if (!payment.paid)
    {
        OnTooFewGems();
        return;
    }
    SetResult(kResultBought);
    PlayCloseEffect();
}

void CHogStartResourcesDeficitWindow::OnTooFewGems()
{
    // Only a flag is set, so pressing again adds nothing, and no second window opens over this one
    // while it is still in use.
    m_BankOnClose = true;
}

void CHogStartResourcesDeficitWindow::Update()
{
    CWindow::Update();
    if (!m_BankOnClose || !HasFlags(ob::gui::kWidgetPendingRemoval))
        return;
    // Clearing the flag before opening the bank keeps a further Update from opening it a second
    // time.
    m_BankOnClose = false;
    // The owner is still linked here; once it drops this window it is not.
    if (ob::gui::CWindow* owner = GetOwner())
        OpenCenteredWindow<CCrystalsBankWindow>(*owner);
}

CHogStartResourcesDeficitWindow* OpenResourcesDeficitWindow(const ResourceList& missing,
                                                            ob::gui::CWindow& parent)
{
    const ob::misc::CRefPtr<CHogStartResourcesDeficitWindow> window =
        ob::misc::MakeRef<CHogStartResourcesDeficitWindow>(missing);
    LayOut(*window);
    // A parent or window that is pending removal counts as having no size. Otherwise half the
    // difference centres it: a 600 by 400 window in a 1000 by 700 parent goes to (200, 150).
    const ob::misc::FloatVector outer =
        parent.HasFlags(ob::gui::kWidgetPendingRemoval) ? ob::misc::FloatVector{} : parent.GetSize();
    const ob::misc::FloatVector inner =
        window->HasFlags(ob::gui::kWidgetPendingRemoval) ? ob::misc::FloatVector{} : window->GetSize();
    window->SetPosition((outer.x - inner.x) / 2.0f, (outer.y - inner.y) / 2.0f);
    parent.ShowModal(window);
    // The local reference ends here, so the caller gets a plain pointer that does not keep the
    // window alive.
    return window.get();
}

} // namespace game
