/*
 * The constructor decides from the owned count and the booster's packs whether the player can go
 * on, buy or only leave, and Update counts the clip's length down to an automatic close. A press
 * on the buy button runs through Purchase, which checks the gems and may ask for confirmation, to
 * Buy, which pays and closes with result 1. Windows opened over this one pause the countdown, and
 * their closed handlers resume it unless the purchase goes through. A negative m_TimerLeft means
 * that no countdown is running.
 */
#include "Game/Hog/Purchase/CPurchaseFreezingWindow.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/CHogBooster.h"
#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Hog/Purchase/HogPurchaseParts.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/EventSpendContext.h"
#include "Game/Services/IGameSession.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/Statistics.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/PurchaseWindows.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Common/WidgetHelpers.h"

#include "engine/diag/CLog.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CLabelWidget.h"

#include <algorithm>

namespace game
{

using hog_purchase::SetText;

namespace
{

const ob::ShortString kBooster(kFreezeBoosterId);

void HideAndRemove(const ob::gui::CBaseWidget& root, const char* name)
{
    if (ob::gui::CBaseWidget* widget = FindChildWidget(root, name))
        widget->SetFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetPendingRemoval);
}

void SetButtonDisabled(const ob::gui::CBaseWidget& root, const char* name, bool disabled)
{
    if (auto* button = dynamic_cast<ob::gui::CButtonWidget*>(FindChildWidget(root, name)))
        button->SetDisabled(disabled);
}

} // namespace

CPurchaseFreezingWindow::CPurchaseFreezingWindow(int found, bool isEvent)
{
    const CHogBooster* booster = hog_purchase::FindBooster(kBooster);
    // front() is read only after this test, so a booster without packs leaves m_Price at 0 and
    // m_CanBuy false, which also blocks the press in OnEvent.
    m_CanBuy = booster != nullptr && !booster->GetPacks().empty();
    if (m_CanBuy)
        m_Price = booster->GetPacks().front().price;
    else
        ob::diag::ShowMessage(1, "game", "'%s' is not sold in any pack: the time purchase offers no buy",
                              kFreezeBoosterId);
    LoadWindowTemplate(kTemplate, kTemplate);
    // One of the two icons goes: "icon_green" in an event round, "icon" in the others.
    HideAndRemove(*this, isEvent ? "icon_green" : "icon");
    SetText(*this, "boosters_count", ToWStringInt(hog_purchase::PlayerCount(kBooster)));
    SetText(*this, "found_label", ToWStringInt(found));
    // With none owned there is nothing to go on with, so the ok button is disabled and marked for
    // removal, and the buy button appears if a pack is sold. With one owned, the buy button keeps
    // the template's state.
    if (hog_purchase::PlayerCount(kBooster) <= 0)
    {
        SetButtonDisabled(*this, "ok_button", true);
        if (ob::gui::CBaseWidget* ok = FindChildWidget(*this, "ok_button"))
            ok->SetFlags(ob::gui::kWidgetPendingRemoval);
        if (m_CanBuy)
        {
            hog_purchase::SetShown(*this, "buy_button", true);
            SetButtonDisabled(*this, "buy_button", false);
            if (ob::gui::CBaseWidget* buy = FindChildWidget(*this, "buy_button"))
                SetText(*buy, "price_label", ToWStringInt(m_Price));
        }
    }
    if (!m_CanBuy)
    {
        hog_purchase::SetShown(*this, "buy_button", false);
        SetButtonDisabled(*this, "buy_button", true);
    }
    m_TimerClip = ob::misc::CRefPtr<ob::gui::CClipWidget>(
        dynamic_cast<ob::gui::CClipWidget*>(FindChildWidget(*this, "timer_clip")));
    // The clip's length in milliseconds is the time to decide. Without the clip the value is -1,
    // and the window stays until a button closes it.
    m_TimerLeft = m_TimerClip ? GetClipLength(m_TimerClip->GetClip()) : -1;
}

void CPurchaseFreezingWindow::Update()
{
    CWindow::Update();
    if (m_TimerPaused || m_TimerLeft < 0)
        return;
    // A negative frame step counts as 0, and a step longer than the rest takes only the rest: 84
    // left and a step of 100 give 0, not -16. Falling below zero here would look like no countdown
    // and the window would not close.
    m_TimerLeft -= std::min(m_TimerLeft, std::max(GetFrameStepMs(), 0));
    if (m_TimerLeft == 0)
    {
        // Set to -1 so that later updates, while the close effect plays, do not start it again. No
        // result is set, so the opener gets 0.
        m_TimerLeft = -1;
        PlayCloseEffect();
    }
}

void CPurchaseFreezingWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    const std::string_view senderName = sender->GetName().View();
    if (senderName == "close_button")
        PlayCloseEffect();
    else if (senderName == "ok_button")
    {
        // The owned booster is not spent here; the result only tells the opener that the round
        // goes on.
        SetResult(1);
        PlayCloseEffect();
    }
    else if (senderName == "buy_button" && m_CanBuy)
        Purchase();
}

void CPurchaseFreezingWindow::PauseTimer(bool paused)
{
    // The flag stops the counting in Update and is set even without a clip. Pausing the clip's
    // objects keeps the picture in step with the number.
    m_TimerPaused = paused;
    if (!m_TimerClip)
        return;
    for (ob::misc::anim::CClipObject* object : m_TimerClip->GetClip().Objects())
        if (paused)
            object->Pause();
        else
            object->Resume();
}

void CPurchaseFreezingWindow::OpenBank()
{
    // Pausing is a flag, not a counter. When a confirmed purchase fails, the countdown is already
    // paused and is paused again here, and the single resume on the bank's closing is enough.
    PauseTimer(true);
    CCrystalsBankWindow* bank = OpenCenteredWindow<CCrystalsBankWindow>(*this);
    bank->closed.Connect(this,
                         [this, alive = std::weak_ptr<int>(m_Alive)](int)
                         {
                             if (!alive.expired())
                                 PauseTimer(false);
                         });
}

void CPurchaseFreezingWindow::Purchase()
{
    if (hog_purchase::PlayerGems() < m_Price)
    {
        OpenBank();
        return;
    }
    if (!Service<IGameSession>()->GetProofPurchase())
    {
        Buy();
        return;
    }
    PauseTimer(true);
    CPurchaseConfirmWindow* confirm = OpenCenteredWindow<CPurchaseConfirmWindow>(*this, m_Price);
    confirm->closed.Connect(this,
                            [this, alive = std::weak_ptr<int>(m_Alive)](int result)
                            {
                                if (alive.expired())
                                    return;
                                // After a yes there is no resume here: Buy either closes the
                                // window or opens the bank, whose closing resumes the countdown.
                                if (result == CPurchaseConfirmWindow::kResultBuy)
                                    Buy();
                                else
                                    PauseTimer(false);
                            });
}

void CPurchaseFreezingWindow::Buy()
{
    CFundsHolder* holder = CFundsHolder::Instance();
    CHogBooster* booster = hog_purchase::FindBooster(kBooster);
    // One booster, granted only once the whole price is taken: the round never goes on unpaid.
    const CGemPayment payment =
        holder != nullptr && booster != nullptr
            ? holder->PayGems(m_Price, [booster] { booster->SetCount(booster->GetCount() + 1); })
            : CGemPayment{};
    // Reached when the gems fell below the price after the check in Purchase, for example while
    // the confirmation was open.
    if (!payment.paid)
    {
        OpenBank();
        return;
    }
    const std::shared_ptr<IStatistics> statistics = Service<IStatistics>();
    std::string event;
    std::string stage;
    if (Service<IEventSpendContext>()->GetEventStage(event, stage))
    {
        statistics->SendGemsSpentDetailed(event, stage, kStatisticsItem, payment.earned, payment.bought);
        statistics->SendGemsSpentDetailed(event, "all", kStatisticsItem, payment.earned, payment.bought);
    }
    else
        statistics->SendBoosterGemsSpent(kStatisticsItem, payment.earned, payment.bought);
    // Set only after the payment, since 1 lets the round go on.
    SetResult(1);
    PlayCloseEffect();
}

} // namespace game
