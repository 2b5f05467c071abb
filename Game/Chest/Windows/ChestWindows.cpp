/*
 * Builds the chest's windows and its list button from templates, keeps their timers and buttons
 * current, and turns presses into results or chest actions. The widgets that work on a chest hold
 * a raw pointer beside a weak alive token, and their later updates and presses test the token
 * before following the pointer. The host picks a parent window, connects the caller's callback to
 * the window's closed signal, positions the window and then queues it. Answers travel back as a
 * result number, 1 for go or paid and 0 for declined, while the requirements window acts on the
 * chest directly.
 */
#include "Game/Chest/Windows/ChestWindows.h"

#include "Game/Chest/CChest.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/Windows/CrystalsPurchase.h"
#include "Game/Map/Building.h"
#include "Game/Map/CMapBoosters.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/ChestScreen.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/diag/CLog.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CClipWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"

#include <algorithm>
#include <string_view>

namespace game
{

namespace
{

// A null sender answers false before name is read; with a sender, name must not be null, since it
// is turned into a string view.
bool IsPressed(const char* name, const ob::gui::CBaseWidget* sender)
{
    return sender != nullptr && std::string_view(name) == "pressed";
}

bool Named(const ob::gui::CBaseWidget* sender, const char* name)
{
    return sender != nullptr && sender->GetName().View() == name;
}

// Hidden and closed: such a child takes no part in the window.
void Drop(const ob::gui::CBaseWidget& root, const char* name)
{
    if (ob::gui::CBaseWidget* widget = FindChildWidget(root, name))
        widget->SetFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetPendingRemoval);
}

// A child the template does not have is skipped, so a template may leave out either part of a
// pair.
void SetShown(const ob::gui::CBaseWidget& root, const char* name, bool shown)
{
    ob::gui::CBaseWidget* widget = FindChildWidget(root, name);
    if (widget == nullptr)
        return;
    if (shown)
        widget->ClearFlags(ob::gui::kWidgetHidden);
    else
        widget->SetFlags(ob::gui::kWidgetHidden);
}

// The label's own template text with its first "%s" replaced.
void FillTemplateText(const ob::gui::CBaseWidget& root, const char* name, const ob::WString& with)
{
    // The replaced text is written back to the label, which uses up the placeholder, so this is
    // meant to run once per label: "Get %s now" with "Axe" becomes "Get Axe now", and a second
    // call would find no "%s". An empty replacement just removes the placeholder.
    if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(FindChildWidget(root, name)))
        label->SetText(ReplaceFirst(label->GetText(), u"%s", with));
}

ob::WString BoosterTitle(const CMapBooster* booster)
{
    // A title id of 0 counts as no title. Both that and a missing booster give an empty string, so
    // the constructors can fill their labels without testing first.
    return booster != nullptr && booster->m_Title != 0 ? MapString(booster->m_Title) : ob::WString();
}

ob::WString BoosterDescription(const CMapBooster* booster)
{
    return booster != nullptr && booster->m_Descr != 0 ? booster->GetDescription() : ob::WString();
}

// Applies the template to a widget that already exists. A missing factory and a failed template
// end in the same message, and the constructors ignore the result, so a widget whose template
// failed still exists but may lack its children; that is why the code here tests each child it
// looks up.
bool ReadChestTemplate(ob::gui::CBaseWidget& widget, const char* id, bool loadAsset)
{
    if (loadAsset)
        if (ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance())
            manager->LoadAsset(ob::ShortString(id));
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    if (factory != nullptr && factory->ApplyTemplate(ob::ShortString(id), &widget))
        return true;
    ob::diag::ShowMessage(1, "game", "Window template '%s' is missing or does not read", id);
    return false;
}

int64_t Now()
{
    return WallClockSeconds();
}

int32_t Seconds(int64_t value)
{
    // Clamping comes before the narrowing cast: a deadline 5 seconds past gives 0 and not -5, and
    // a span too long for 32 bits gives INT32_MAX instead of wrapping.
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX));
}

} // namespace

ob::gui::CBaseWidget* FindChestRequirements(const ob::gui::CBaseWidget& window)
{
    return FindChildWidget(window, "requirements");
}

// ---- appear window ----

CChestAppearWindow::CChestAppearWindow()
{
    ReadChestTemplate(*this, kTemplate, true);
    const ob::misc::IntVector screen = GetScreenSize();
    const ob::misc::FloatVector size = GetSize();
    // Half the difference between the window's size and the screen's, cut to whole units. A window
    // 2048 wide on a screen 1024 wide moves the clip right by 512; equal sizes leave it where the
    // template put it.
    m_OffsetX = static_cast<int32_t>((size.x - static_cast<float>(screen.x)) / 2.0f);
    m_OffsetY = static_cast<int32_t>((size.y - static_cast<float>(screen.y)) / 2.0f);
    if (ob::gui::CBaseWidget* clip = FindChildWidget(*this, "clip1"))
    {
        const ob::misc::FloatVector at = clip->GetPosition();
        clip->SetPosition(at.x + static_cast<float>(m_OffsetX), at.y + static_cast<float>(m_OffsetY));
    }
}

CChestAppearWindow::~CChestAppearWindow()
{
    // Listeners hear of the closing while the window is being destroyed, so they must not go on
    // using it. Emitting here covers every way the window can end, not just its own countdown.
    closed.Emit();
}

// Runs three countdowns from the frame step. For m_ClosingMs and m_AdvanceMs zero means not
// running, which is why they are set back to exactly 0 when they pass it; m_MinimumMs may go on
// below zero. With 16 ms frames, taps start to count at the 63rd frame (1008 ms) and the window
// advances by itself at the 188th (3008 ms).
void CChestAppearWindow::Update()
{
    ob::gui::CWindow::Update();
    const int32_t step = GetFrameStepMs();
    m_MinimumMs -= step;
    if (m_ClosingMs != 0)
    {
        m_ClosingMs -= step;
        if (m_ClosingMs <= 0)
        {
            m_ClosingMs = 0;
            SetFlags(ob::gui::kWidgetPendingRemoval);
        }
    }
    // This comes after the closing countdown, so a close that Advance starts here loses no time to
    // the current frame.
    if (m_AdvanceMs != 0)
    {
        m_AdvanceMs -= step;
        if (m_AdvanceMs <= 0)
        {
            m_AdvanceMs = 0;
            Advance();
        }
    }
}

bool CChestAppearWindow::Advance()
{
    // The change to the second clip happens once. Early input, input after the change and input
    // during removal are swallowed without effect, and the automatic advance after an earlier tap
    // also ends here.
    if (m_Advanced || m_ClosingMs != 0 || HasFlags(ob::gui::kWidgetPendingRemoval) || m_MinimumMs > 0)
        return true;
    auto* first = dynamic_cast<ob::gui::CClipWidget*>(FindChildWidget(*this, "clip1"));
    auto* second = dynamic_cast<ob::gui::CClipWidget*>(FindChildWidget(*this, "clip2"));
    int32_t length = 0;
    // clip1 itself switches to the second clip's id, so the length read afterwards is that of the
    // second clip. If a clip is missing or the switch fails, the length stays 0 and the window
    // still closes.
    if (first != nullptr && second != nullptr && first->SetClip(second->GetClip().m_Id))
        length = GetClipLength(first->GetClip());
    // A second clip of no length closes the window at the next frame.
    m_ClosingMs = std::max(length, 1);
    m_Advanced = true;
    return true;
}

// ---- button ----

CChestButtonWidget::CChestButtonWidget(CChest& chest)
    : ob::gui::CWidget(ob::ShortString(kTemplate), 0, 0u), m_Chest(&chest), m_Alive(chest.GetAliveToken())
{
    // Unlike the appear window, the button does not ask the resource manager to load an asset
    // first.
    ReadChestTemplate(*this, kTemplate, false);
    Refresh();
}

CChestButtonWidget::~CChestButtonWidget() = default;

void CChestButtonWidget::Refresh()
{
    // An expired token counts as not starting, so the chest is not touched and the timer part is
    // shown.
    const bool starting = !m_Alive.expired() && m_Chest->GetMode() == CChest::kStarting;
    SetShown(*this, "start", starting);
    SetShown(*this, "timer", !starting);
    m_TimerShown = !starting;
}

void CChestButtonWidget::Update()
{
    ob::gui::CWidget::Update();
    if (m_Alive.expired())
        return;
    // Compares what is shown with the chest's present mode, so the two parts are switched only
    // when the mode crosses kStarting and not on every frame.
    if (m_TimerShown != (m_Chest->GetMode() != CChest::kStarting))
        Refresh();
    // m_Timer holds the moment the time ends, so the time left is that moment minus now; once it
    // has passed, the label stays at zero.
    if (m_TimerShown && FindChildWidget(*this, "timer") != nullptr)
        SetPartText(*this, "timer", FormatHms(Seconds(m_Chest->GetState().m_Timer.Get() - Now())));
}

void CChestButtonWidget::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    ob::gui::CWidget::OnEvent(name, sender);
    if (IsPressed(name, sender) && Named(sender, "button"))
        clicked.Emit();
}

ob::gui::WidgetPtr MakeChestServiceButton(CChest& chest)
{
    const auto button = ob::misc::MakeRef<CChestButtonWidget>(chest);
    button->clicked.Connect(
        [target = &chest, alive = chest.GetAliveToken()]
        {
            if (!alive.expired())
                target->OpenStartWindow();
        });
    return button;
}

// ---- start window ----

CChestStartWindow::CChestStartWindow(CChest& chest) : m_Chest(&chest), m_Alive(chest.GetAliveToken())
{
    LoadWindowTemplate(kTemplate, kTemplate);
    const CMapBooster* booster = chest.GetPrizeBooster().get();
    SetPartText(*this, "title_label", u"$4981");
    FitLabelBoxToText(*this, "title_image");
    SetPartText(*this, "label_descr", BoosterDescription(booster));
    // The full play time is shown at first in days and hours; the first Update with a living chest
    // replaces it with the remaining time in hours, minutes and seconds.
    SetPartText(*this, "timer_time", FormatDaysHours(chest.GetPlayTime()));
    if (booster != nullptr)
        SetPartImage(*this, "image_chest_01", booster->m_Banner);
    // The time-out window uses the same template, so each window drops the parts that belong to
    // the other. This has to come before LayOut so that the dropped parts are already marked when
    // the window is arranged.
    Drop(*this, "timeout_chest_text");
    Drop(*this, "buttons_chest_buy");
    // Update uses this pointer just to know that the label exists; the text itself is set by name.
    m_TimerTime = FindChildWidget(*this, "timer_time");
    LayOut(*this);
}

CChestStartWindow::~CChestStartWindow() = default;

void CChestStartWindow::Update()
{
    CWindow::Update();
    if (m_Alive.expired() || m_TimerTime == nullptr)
        return;
    // The play time is the upper bound, so a clock set back cannot show more than the chest
    // offers: with 3600 seconds of play and a deadline 4000 seconds away, 3600 is shown. The play
    // time must not be negative, as the clamp needs its bounds in order.
    const int64_t left =
        std::clamp<int64_t>(m_Chest->GetState().m_Timer.Get() - Now(), 0, m_Chest->GetPlayTime());
    SetPartText(*this, "timer_time", FormatHms(Seconds(left)));
}

void CChestStartWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    // Handled here alone: the base's event signal stays silent for this window.
    if (!IsPressed(name, sender))
        return;
    // A press on some other widget also closes the window but leaves the result as it was.
    if (Named(sender, "close_button"))
        SetResult(0);
    else if (Named(sender, "go_button"))
        SetResult(1);
    PlayCloseEffect();
}

// ---- time-out window ----

CChestTimeoutWindow::CChestTimeoutWindow(CChest& chest) : m_Chest(&chest), m_Alive(chest.GetAliveToken())
{
    LoadWindowTemplate(kTemplate, kTemplate);
    const CMapBooster* booster = chest.GetPrizeBooster().get();
    SetPartText(*this, "title_label", u"$4990");
    FitLabelBoxToText(*this, "title_image");
    // Fills the booster's title into the template's own sentence, where the start window replaces
    // the whole description.
    FillTemplateText(*this, "label_descr1", BoosterTitle(booster));
    if (booster != nullptr)
        SetPartImage(*this, "image_chest_01", booster->m_Banner);
    SetPartText(*this, "price", ToWStringInt(chest.GetContinuePrice()));
    Drop(*this, "timer_chest_end");
    Drop(*this, "start_chest_text");
    Drop(*this, "button_chest_show");
    LayOut(*this);
}

CChestTimeoutWindow::~CChestTimeoutWindow() = default;

void CChestTimeoutWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (!IsPressed(name, sender))
        return;
    // Each press that is not on the accept button declines: the answer is 0 and the window closes.
    if (!Named(sender, "accept_button"))
    {
        SetResult(0);
        PlayCloseEffect();
        return;
    }
    // With the chest gone there is nothing to extend, so the press is ignored and the window stays
    // open.
    if (m_Alive.expired())
        return;
    // The result becomes 1 in m_Paid and not at the press, so the window stays open until the
    // purchase reports payment. The callbacks capture this and must not run after the window is
    // destroyed; m_Pay follows m_Chest without a test of its own, so m_Available has to answer
    // true first.
    CrystalsPurchase purchase;
    purchase.m_Price = m_Chest->GetContinuePrice();
    purchase.m_Available = [this] { return !m_Alive.expired(); };
    purchase.m_Pay = [this] { return m_Chest->PayExtension(); };
    purchase.m_Paid = [this]
    {
        SetResult(1);
        PlayCloseEffect();
    };
    BuyWithCrystals(*this, m_Self, std::move(purchase));
}

// ---- chest window ----

CChestWindow::CChestWindow(CChest& chest) : m_Chest(&chest), m_Alive(chest.GetAliveToken())
{
    LoadWindowTemplate(kTemplate, kTemplate);
    const CMapBooster* booster = chest.GetPrizeBooster().get();
    if (booster != nullptr)
        SetPartImage(*this, "icon", booster->m_Image);
    FillTemplateText(*this, "message1", BoosterTitle(booster));
    SetPartText(*this, "message2", BoosterDescription(booster));
    Refresh();
    // The window is also the key of this connection, which lets the destructor remove exactly its
    // own handler. Without that removal a later change of funds would call into a destroyed
    // window.
    if (CFundsHolder* holder = CFundsHolder::Instance())
        holder->GetFundsChanged().Connect(this, [this] { Refresh(); });
    LayOut(*this);
}

CChestWindow::~CChestWindow()
{
    if (CFundsHolder* holder = CFundsHolder::Instance())
        holder->GetFundsChanged().Disconnect(this);
}

// Rebuilds the rows from nothing and sets the button to match. It runs from the constructor and
// again on each funds change, so repeated calls must not pile rows up.
void CChestWindow::Refresh()
{
    if (m_Alive.expired())
        return;
    if (ob::gui::CBaseWidget* requirements = FindChestRequirements(*this))
    {
        // The children are copied first because RemoveChild changes the list that would otherwise
        // be walked.
        const std::vector<ob::gui::WidgetPtr> children = requirements->GetChildren();
        for (const ob::gui::WidgetPtr& child : children)
            requirements->RemoveChild(child);
        Service<IChestScreen>()->FillRequirements(*requirements, m_Chest->GetRequirements(), *this,
                                                  kSourceKind, m_Chest->GetName().c_str());
    }
    if (auto* ok = dynamic_cast<ob::gui::CButtonWidget*>(FindChildWidget(*this, "ok_button")))
        ok->SetDisabled(!Building::AreRequirementsCovered(m_Chest->GetRequirements()));
}

bool CChestWindow::IsChestTimeUp() const
{
    // A chest that has gone does not count as timed out, so Update leaves the window open and the
    // next press closes it.
    return !m_Alive.expired() && m_Chest->IsTimeUp();
}

void CChestWindow::Update()
{
    CWindow::Update();
    if (IsChestTimeUp() && !HasFlags(ob::gui::kWidgetPendingRemoval))
        PlayCloseEffect();
}

void CChestWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (!IsPressed(name, sender))
        return;
    // A vanished or timed-out chest turns each press into a close, so the accept button cannot pay
    // for a chest that can no longer be opened.
    if (m_Alive.expired() || IsChestTimeUp() || Named(sender, "cancel_button"))
    {
        PlayCloseEffect();
        return;
    }
    if (!Named(sender, "ok_button"))
        return;
    // Coverage is tested again at the press, because the button's state dates from the last
    // Refresh.
    if (!Building::AreRequirementsCovered(m_Chest->GetRequirements()))
        return;
    // The requirements are paid before the mode changes, so the chest enters kOpening with its
    // price already taken.
    Building::PayRequirements(m_Chest->GetRequirements());
    m_Chest->SetMode(CChest::kOpening);
    PlayCloseEffect();
}

// ---- host ----

namespace
{

// The event window while one is open, else the map window.
CWindow* FrontWindow()
{
    const auto screen = Service<IChestScreen>();
    CWindow* window = screen->GetEventWindow();
    return window != nullptr ? window : screen->GetMapWindow();
}

// Lays the window out before centring it, so that the centring works on the arranged window, and
// queues it last, once it is in place. Without centreOnScreen the window is centred over the map
// even when its parent is the event window; with no map it stays where the layout put it.
template <typename T> void Queue(const ob::misc::CRefPtr<T>& window, CWindow* parent, bool centreOnScreen)
{
    LayOut(*window);
    if (centreOnScreen)
    {
        const ob::misc::IntVector screen = GetScreenSize();
        CenterOnScreen(*window, screen.x, screen.y);
    }
    else if (CWindow* map = Service<IChestScreen>()->GetMapWindow())
        CenterOver(*window, *map);
    parent->QueueWindow(window);
}

} // namespace

void CChestWindowsHost::OpenStartWindow(CChest& chest, Closed closed)
{
    CWindow* parent = FrontWindow();
    // With no window to open over, the call ends without running closed. The same holds for the
    // time-out, appear and offline windows.
    if (parent == nullptr)
        return;
    auto window = ob::misc::MakeRef<CChestStartWindow>(chest);
    window->closed.Connect(std::move(closed));
    Queue(window, parent, true);
}

void CChestWindowsHost::OpenTimeoutWindow(CChest& chest, Closed closed)
{
    CWindow* parent = FrontWindow();
    if (parent == nullptr)
        return;
    auto window = ob::misc::MakeRef<CChestTimeoutWindow>(chest);
    window->closed.Connect(std::move(closed));
    Queue(window, parent, false);
}

void CChestWindowsHost::OpenChestWindow(CChest& chest)
{
    CWindow* map = Service<IChestScreen>()->GetMapWindow();
    // This window reports no result; it changes the chest's mode itself when the requirements are
    // paid.
    if (map != nullptr)
        Queue(ob::misc::MakeRef<CChestWindow>(chest), map, false);
}

void CChestWindowsHost::OpenAppearWindow(Closed closed)
{
    CWindow* map = Service<IChestScreen>()->GetMapWindow();
    if (map == nullptr)
        return;
    auto window = ob::misc::MakeRef<CChestAppearWindow>();
    // The appear window's signal carries no value, so the caller always gets 0. It is called
    // untested, so closed must hold something callable. The call comes from the window's
    // destructor.
    window->closed.Connect([closed = std::move(closed)] { closed(0); });
    CenterOver(*window, *map);
    map->QueueWindow(window);
}

void CChestWindowsHost::OpenOfflineInfo(const std::string& image, Closed closed)
{
    CWindow* parent = FrontWindow();
    if (parent == nullptr)
        return;
    auto window =
        ob::misc::MakeRef<CInfoWindow>(MapString(2431), ob::ShortString(image.c_str()), MapString(5163));
    window->closed.Connect(std::move(closed));
    Queue(window, parent, false);
}

void InstallChestWindows()
{
    // Installs without asking whether a service is already there, unlike
    // InstallChestWindowServices.
    InstallService<IChestWindows>(std::make_shared<CChestWindowsHost>());
}

} // namespace game
