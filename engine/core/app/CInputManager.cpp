/*
 * Translates window messages into calls on the GUI root and into touches for the gesture
 * recognizers. OnWindowMessage converts the point, works out the modifiers and calls a sender,
 * which delivers to the root; for the left button and moves it then passes the raw window point to
 * m_Recognizers. Recognized gestures come back through OnTap, OnDoubleTap and OnDrag, which
 * convert their points themselves. FrameStep is the once-a-frame side: it advances the
 * recognizers, swaps in a pending root and updates the widget tree. The viewport fields are shared
 * by all conversions, so SetViewport has to follow every change of the drawn area.
 */
#include "engine/core/app/CInputManager.h"

#include "engine/core/app/CCursorManager.h"
#include "engine/gui/CToolTipHelperWidget.h"
#include "engine/gui/CWindow.h"
#include "engine/gui/KeyCodes.h"

#include <algorithm>

namespace ob::gui
{

namespace
{

// Rounds toward zero, so 3.9 becomes 3 and -0.5 becomes 0.
int32_t Truncate(float v)
{
    return static_cast<int32_t>(v);
}

} // namespace

namespace
{

// The manager whose root GetTopWindow follows: the latest one made.
CInputManager* s_TopWindowSource = nullptr;

// Engine windows hide and show on a root hand-over; other roots may implement IRootWindow.
void HideRoot(CBaseWidget* root)
{
    // CWindow is tried first, so a root is hidden through one interface at most.
    if (auto* window = dynamic_cast<CWindow*>(root))
        window->Hide();
    else if (auto* other = dynamic_cast<IRootWindow*>(root))
        other->Hide();
}

void ShowRoot(CBaseWidget* root)
{
    if (auto* window = dynamic_cast<CWindow*>(root))
        window->Show();
    else if (auto* other = dynamic_cast<IRootWindow*>(root))
        other->Show();
}

} // namespace

CInputManager::CInputManager(core::CSystemIntegration* shell) : m_Shell(shell), m_Recognizers(this, shell)
{
    s_TopWindowSource = this;
    core::SetRootWindowSource([this] { return m_Root.get(); });
}

CInputManager::~CInputManager()
{
    // A newer manager may have taken over as the source; destroying an older one must not
    // disconnect it. When this one is the source, the callback has to go because it captures this.
    if (s_TopWindowSource == this)
    {
        s_TopWindowSource = nullptr;
        core::SetRootWindowSource(nullptr);
    }
}

void CInputManager::SetShell(core::CSystemIntegration* shell)
{
    // The recognizers keep their own shell pointer, so both are changed together.
    m_Shell = shell;
    m_Recognizers.SetShell(shell);
}

void CInputManager::SetViewport(float left, float top, float width, float height, float scaleX, float scaleY)
{
    m_ViewLeft = left;
    m_ViewTop = top;
    m_ViewWidth = width;
    m_ViewHeight = height;
    m_ScaleX = scaleX;
    m_ScaleY = scaleY;
}

void CInputManager::DropRoots()
{
    // The roots are released without the Hide call that a hand-over in FrameStep makes.
    m_Root.reset();
    m_PendingRoot.reset();
}

CCursorManager& CInputManager::Cursors()
{
    return m_Cursors != nullptr ? *m_Cursors : CCursorManager::Instance();
}

void CInputManager::FrameStep()
{
    // The recognizers run before the hand-over, so a gesture completed in this step still goes to
    // the outgoing root.
    m_Recognizers.Update();
    if (m_PendingRoot)
    {
        if (m_Root)
            HideRoot(m_Root.get());
        // The pending slot is emptied before ShowRoot, so a root that asks for a successor while
        // being shown is not wiped out; the successor takes over in the next step.
        m_Root = m_PendingRoot;
        m_PendingRoot.reset();
        ShowRoot(m_Root.get());
    }
    if (m_Root)
    {
        // A root pending removal is let go here, while a disabled one stays in place and merely
        // misses its update.
        if (m_Root->HasFlags(kWidgetPendingRemoval))
            m_Root.reset();
        else if (!m_Root->HasFlags(kWidgetDisabled))
            m_Root->UpdateTree();
    }
}

misc::IntVector CInputManager::WindowToSource(int32_t x, int32_t y) const
{
    // The view's origin is truncated before the subtraction, as in ReplayTouch. With origin 100
    // and scale 2, window x = 301 gives 100.5 and so 100. The scales must not be zero.
    return {Truncate((static_cast<float>(x) - static_cast<float>(Truncate(m_ViewLeft))) / m_ScaleX),
            Truncate((static_cast<float>(y) - static_cast<float>(Truncate(m_ViewTop))) / m_ScaleY)};
}

misc::IntVector CInputManager::ScreenToGui(const misc::IntVector& point) const
{
    if (!m_Root)
        return point;
    return m_Root->ParentToLocal(WindowToSource(point.x, point.y));
}

bool CInputManager::RootAccepts(const RootPtr& root) const
{
    return root && !root->HasFlags(kWidgetDisabled | kWidgetPendingRemoval);
}

template <typename F> void CInputManager::DeliverTwice(F deliver)
{
    for (bool broadcast : {false, true})
    {
        // The root may be swapped or disabled by the first delivery: look again each time.
        const RootPtr root = m_Root;
        if (!RootAccepts(root))
            return;
        deliver(*root, broadcast);
    }
}

template <typename F> void CInputManager::DeliverOnce(F deliver)
{
    // The local copy keeps the check and the delivery on the same root even if the handler
    // replaces m_Root.
    const RootPtr root = m_Root;
    if (RootAccepts(root))
        deliver(*root);
}

void CInputManager::OnMouseMove(const misc::IntVector& p, uint32_t modifiers)
{
    DeliverTwice([&](CBaseWidget& root, bool b) { root.OnMouseMove(p, modifiers, b); });
}

void CInputManager::OnMouseDown(const misc::IntVector& p, int32_t button, uint32_t modifiers)
{
    DeliverTwice([&](CBaseWidget& root, bool b) { root.OnMouseDown(p, button, modifiers, b); });
}

void CInputManager::OnMouseUp(const misc::IntVector& p, int32_t button, uint32_t modifiers)
{
    DeliverTwice([&](CBaseWidget& root, bool b) { root.OnMouseUp(p, button, modifiers, b); });
}

void CInputManager::OnDoubleClick(const misc::IntVector& p, uint32_t modifiers)
{
    DeliverTwice([&](CBaseWidget& root, bool b) { root.OnDoubleClick(p, modifiers, b); });
}

void CInputManager::OnMouseWheel(const misc::IntVector& p, int32_t notches, uint32_t modifiers)
{
    DeliverTwice([&](CBaseWidget& root, bool b) { root.OnMouseWheel(p, notches, modifiers, b); });
}

void CInputManager::OnKeyDown(int32_t key, uint32_t modifiers, int64_t keyData)
{
    // The fixed false is the hit-test phase; keys get no broadcast phase.
    DeliverOnce([&](CBaseWidget& root)
                { root.OnKeyDown(key, modifiers, static_cast<intptr_t>(keyData), false); });
}

void CInputManager::OnKeyUp(int32_t key, uint32_t modifiers, int64_t keyData)
{
    DeliverOnce([&](CBaseWidget& root)
                { root.OnKeyUp(key, modifiers, static_cast<intptr_t>(keyData), false); });
}

void CInputManager::OnChar(uint16_t character, uint32_t modifiers, int64_t keyData)
{
    DeliverOnce([&](CBaseWidget& root)
                { root.OnChar(character, modifiers, static_cast<intptr_t>(keyData), false); });
}

void CInputManager::OnTap(const misc::IntVector& p)
{
    // The conversion sits inside the delivery, so each phase maps the window point through the
    // root that is current at that moment.
    DeliverTwice([&](CBaseWidget& root, bool b) { root.OnTap(ScreenToGui(p), b); });
}

void CInputManager::OnDoubleTap(const misc::IntVector& p)
{
    DeliverTwice([&](CBaseWidget& root, bool b) { root.OnDoubleTap(ScreenToGui(p), b); });
}

void CInputManager::OnDrag(const misc::IntVector& p, float speed, int32_t phase)
{
    DeliverTwice([&](CBaseWidget& root, bool b) { root.OnDrag(ScreenToGui(p), speed, phase, b); });
}

void CInputManager::Press()
{
    // Capture is taken for the first button and kept until the last one is up, so that releases
    // outside the window still arrive. Left down gives 1 and captures, right down gives 2, left up
    // gives 1, right up gives 0 and lets go.
    ++m_CaptureCount;
    if (m_CaptureCount == 1 && m_Shell != nullptr)
        m_Shell->SetCapture(true);
}

void CInputManager::Release()
{
    // A release without its press (pressed outside the window) keeps 0, so the next press
    // captures instead of releasing.
    if (m_CaptureCount <= 0)
        return;
    --m_CaptureCount;
    if (m_CaptureCount == 0 && m_Shell != nullptr)
        m_Shell->SetCapture(false);
}

uint32_t CInputManager::MouseModifiers(uint64_t keys) const
{
    uint32_t modifiers = 0;
    if (keys & os::kMkShift)
        modifiers |= 1;
    if (keys & os::kMkControl)
        modifiers |= 2;
    // Mouse messages carry Shift and Control in their key flags but not Alt, so Alt is asked of
    // the shell. The bits add up: Shift with Alt gives 5.
    if (m_Shell != nullptr && m_Shell->IsKeyDown(os::kVkMenu))
        modifiers |= 4;
    return modifiers;
}

uint32_t CInputManager::KeyModifiers() const
{
    // Key messages carry no modifier flags at all, so the shell is the single source here, and
    // without it no modifier is reported.
    if (m_Shell == nullptr)
        return 0;
    uint32_t modifiers = 0;
    if (m_Shell->IsKeyDown(os::kVkShift))
        modifiers |= 1;
    if (m_Shell->IsKeyDown(os::kVkControl))
        modifiers |= 2;
    if (m_Shell->IsKeyDown(os::kVkMenu))
        modifiers |= 4;
    return modifiers;
}

void CInputManager::ReplayTouch(int32_t phase, const misc::IntVector& point, int32_t time)
{
    // The root stands at the source's origin, as the replay's own cursor placing assumes.
    const int32_t x = Truncate(static_cast<float>(point.x) * m_ScaleX) + Truncate(m_ViewLeft);
    // This reverses WindowToSource: with scale 1.5 and origin 20, source 100 becomes window 170.
    // The recognizers expect window pixels because OnTap and the other gesture senders convert
    // back.
    const int32_t y = Truncate(static_cast<float>(point.y) * m_ScaleY) + Truncate(m_ViewTop);
    if (phase == 0)
        m_Recognizers.TouchesBegan(Touch(x, y), time);
    else if (phase == 1)
        m_Recognizers.TouchesMoved(Touch(x, y), time);
    else
        m_Recognizers.TouchesEnded(Touch(x, y), time);
}

int32_t CInputManager::TouchTime() const
{
    // Presses, moves and releases take their time from the message itself, so a delay in handling
    // them does not stretch a gesture.
    return m_Shell != nullptr ? static_cast<int32_t>(m_Shell->GetLastMessageTime()) : 0;
}

void CInputManager::OnWindowMessage(uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (m_ReplayPlaying && m_ReplayPlaying())
        return;
    // The coordinates are signed: with the mouse captured, a pointer left of or above the client
    // area gives negative values, which an unsigned read would turn into large positive ones.
    const int32_t x = os::SignedLoWord(lparam);
    const int32_t y = os::SignedHiWord(lparam);
    switch (message)
    {
    // Windows sends the system variants for keys pressed while Alt is held and for F10; both kinds
    // are handled alike.
    case os::kWmKeyDown:
    case os::kWmSysKeyDown:
        OnKeyDown(EngineKeyFromVirtualKey(static_cast<int32_t>(wparam)), KeyModifiers(), lparam);
        return;
    case os::kWmKeyUp:
    case os::kWmSysKeyUp:
        OnKeyUp(EngineKeyFromVirtualKey(static_cast<int32_t>(wparam)), KeyModifiers(), lparam);
        return;
    case os::kWmChar:
        OnChar(static_cast<uint16_t>(wparam), KeyModifiers(), lparam);
        return;
    case os::kWmMouseMove:
    {
        const float right = m_ViewLeft + m_ViewWidth;
        const float bottom = m_ViewTop + m_ViewHeight;
        const float fx = static_cast<float>(x);
        const float fy = static_cast<float>(y);
        // In a window the point is only clamped to the drawn area and still delivered. In full
        // screen a point in the bars moves the real pointer back, and neither the root nor the
        // recognizers see this message.
        const bool outside = m_Fullscreen && m_Fullscreen() &&
                             (fx < m_ViewLeft || fx > right || fy < m_ViewTop || fy > bottom);
        const int32_t cx = Truncate(std::clamp(fx, m_ViewLeft, std::max(m_ViewLeft, right)));
        const int32_t cy = Truncate(std::clamp(fy, m_ViewTop, std::max(m_ViewTop, bottom)));
        if (outside)
        {
            // The pointer goes back onto the drawn area: the next move message brings it in.
            if (m_Shell != nullptr)
            {
                // The clamped point is in client pixels, while SetCursorPos works in screen
                // coordinates.
                core::WinPoint p{cx, cy};
                m_Shell->ClientToScreen(p);
                m_Shell->SetCursorPos(p);
            }
            return;
        }
        // The order matters: SetPosition resets the code to the pointer, handlers reached by
        // OnMouseMove can choose another, and Apply shows the result. Applying earlier would show
        // the code from before the handlers ran.
        Cursors().SetPosition(WindowToSource(cx, cy));
        OnMouseMove(ScreenToGui({cx, cy}), MouseModifiers(wparam));
        Cursors().Apply();
        m_Recognizers.TouchesMoved(Touch(cx, cy), TouchTime());
        return;
    }
    case os::kWmLButtonDown:
        Press();
        OnMouseDown(ScreenToGui({x, y}), 0, MouseModifiers(wparam));
        // The root sees the press before the recognizers do, and the touch keeps its window
        // pixels.
        m_Recognizers.TouchesBegan(Touch(x, y), TouchTime());
        return;
    case os::kWmLButtonUp:
        Release();
        OnMouseUp(ScreenToGui({x, y}), 0, MouseModifiers(wparam));
        m_Recognizers.TouchesEnded(Touch(x, y), TouchTime());
        return;
    case os::kWmLButtonDblClk:
        // Windows sends the double click in place of the second button-down, so it has to count as
        // a press to match the release that follows.
        Press();
        OnDoubleClick(ScreenToGui({x, y}), MouseModifiers(wparam));
        m_Recognizers.TouchesBegan(Touch(x, y), TouchTime());
        return;
    // For the right and middle buttons a double click is delivered as an ordinary press, so quick
    // clicking loses none. These buttons do not feed the recognizers.
    case os::kWmRButtonDown:
    case os::kWmRButtonDblClk:
        Press();
        OnMouseDown(ScreenToGui({x, y}), 1, MouseModifiers(wparam));
        return;
    case os::kWmRButtonUp:
        Release();
        OnMouseUp(ScreenToGui({x, y}), 1, MouseModifiers(wparam));
        return;
    case os::kWmMButtonDown:
    case os::kWmMButtonDblClk:
        Press();
        OnMouseDown(ScreenToGui({x, y}), 2, MouseModifiers(wparam));
        return;
    case os::kWmMButtonUp:
        Release();
        OnMouseUp(ScreenToGui({x, y}), 2, MouseModifiers(wparam));
        return;
    case os::kWmMouseWheel:
    {
        // Unlike the other mouse messages, the wheel message gives its point in screen
        // coordinates, so it is converted to client pixels first.
        core::WinPoint p{x, y};
        if (m_Shell != nullptr)
            m_Shell->ScreenToClient(p);
        // The high word is the signed wheel movement, 120 to a notch: 240 gives 2, -120 gives -1,
        // and 60 gives 0. The low word holds the key flags.
        const int32_t delta = static_cast<int16_t>(os::HiWord(static_cast<int64_t>(wparam)));
        OnMouseWheel(ScreenToGui({p.x, p.y}), delta / 120,
                     MouseModifiers(os::LoWord(static_cast<int64_t>(wparam))));
        return;
    }
    default:
        return;
    }
}

} // namespace ob::gui
