/*
 * Builds two windows from templates and turns button presses into result codes. Each constructor
 * loads its template first and then fills the named parts. Each OnEvent maps the pressed widget's
 * name to a result and only then starts the close effect. The confirmation window also keeps its
 * check box in step with the game session.
 */
#include "Game/Windows/Base/PurchaseWindows.h"

#include "Game/Services/IGameSession.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/WindowParts.h"
#include "engine/gui/CCheckboxWidget.h"

#include <string_view>

namespace game
{

namespace
{

bool Is(const char* text, std::string_view expected)
{
    // The null test must come first: building a string_view from a null pointer is undefined.
    return text != nullptr && std::string_view(text) == expected;
}

} // namespace

CBargainWindow::CBargainWindow(const ob::ShortString& image, int amount)
{
    LoadWindowTemplate("bargain_window", "bargain_window");
    SetPartImage(*this, "icon", image);
    SetPartText(*this, "value", ToWStringInt(amount));
    SetPartImage(*this, "frame", ob::ShortString("063_emerald"));
    // Runs last, so the box arranges parts that already have their text and images.
    LayOut(*this);
}

void CBargainWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || !Is(name, "pressed"))
        return;
    const std::string_view button = sender->GetName().View();
    if (button == "ok_button")
        SetResult(1);
    else if (button == "close_button")
        SetResult(0);
    else
        return;
    PlayCloseEffect();
}

CPurchaseConfirmWindow::CPurchaseConfirmWindow(int price)
{
    LoadWindowTemplate("purchase_confirm_window", "purchase_confirm_window");
    m_Checkbox = FindWindowPart<ob::gui::CCheckboxWidget>(*this, "check_purchase_confirm");
    // Passing false keeps this first setting from raising "check_changed", which would save the
    // session merely because the window opened.
    if (m_Checkbox != nullptr)
        m_Checkbox->ApplyCheckState(Service<IGameSession>()->GetProofPurchase(), false);
    const ob::WString text = ToWStringInt(price);
    SetPartText(*this, "price_label", text);
    SetPartText(*this, "crystals", text);
}

void CPurchaseConfirmWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    if (Is(name, "check_changed"))
    {
        const std::shared_ptr<IGameSession> session = Service<IGameSession>();
        // Without a check box in the template m_Checkbox is null, so a null sender would equal it;
        // the first test prevents that dereference.
        if (sender != nullptr && sender == m_Checkbox)
            session->SetProofPurchase(m_Checkbox->IsChecked());
        session->SaveLocalState();
        return;
    }
    if (sender == nullptr || !Is(name, "pressed"))
        return;
    const std::string_view button = sender->GetName().View();
    if (button == "buy_button")
        SetResult(kResultBuy);
    else if (button == "no_button")
        SetResult(kResultNo);
    else
        return;
    PlayCloseEffect();
}

} // namespace game
