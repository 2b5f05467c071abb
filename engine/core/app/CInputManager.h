#pragma once
// ob::gui::CInputManager: turns the window's mouse and keyboard messages into calls on the GUI root
// window and feeds the left button and the pointer to the gesture recognizers as single-finger
// touches. It holds the root window (a pending one takes over at the next frame step), the mapping
// from window pixels to the GUI's source units (written by the renderer) and the capture count.
//
// Pointer events reach the root twice, phase 0 (hit test) then phase 1 (broadcast); keys once with
// 0. Before every delivery the root must exist and be neither disabled nor pending removal.
//
// Main thread only.

#include "engine/core/app/CSystemIntegration.h"
#include "engine/core/app/GestureRecognizers.h"
#include "engine/gui/CBaseWidget.h"

#include <functional>

namespace ob::gui
{

class CCursorManager;

// What a root window does when it is handed over: the outgoing root hides, the new one shows. The
// engine's windows implement it; a root without it is handed over silently.
class IRootWindow
{
public:
    virtual ~IRootWindow() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class CInputManager : public gestures::IGestureEvents
{
public:
    using RootPtr = misc::CRefPtr<CBaseWidget>;

    // shell may be given later; cursors defaults to CCursorManager::Instance on first use.
    explicit CInputManager(core::CSystemIntegration* shell = nullptr);
    ~CInputManager() override;

    void SetShell(core::CSystemIntegration* shell);
    void SetCursors(CCursorManager* cursors) { m_Cursors = cursors; }
    // True while an input replay plays: every real message is then ignored.
    void SetReplayQuery(std::function<bool()> playing) { m_ReplayPlaying = std::move(playing); }
    // True while the renderer is in full screen (the pointer is kept out of the bars).
    void SetFullscreenQuery(std::function<bool()> fullscreen) { m_Fullscreen = std::move(fullscreen); }
    // The drawn (letterboxed) area in window pixels and the window pixels per source unit.
    void SetViewport(float left, float top, float width, float height, float scaleX, float scaleY);

    // The next root, taken over by the next frame step.
    void SetPendingRoot(const RootPtr& root) { m_PendingRoot = root; }
    const RootPtr& GetRoot() const { return m_Root; }
    const RootPtr& GetPendingRoot() const { return m_PendingRoot; }
    // Drops the current, then the pending root (the application's shutdown).
    void DropRoots();

    // Gesture updates, the root hand-over, the root's widget tree update.
    void FrameStep();
    void OnWindowMessage(uint32_t message, uint64_t wparam, int64_t lparam);
    // Window pixels to the root's coordinates; unchanged without a root.
    misc::IntVector ScreenToGui(const misc::IntVector& point) const;
    // Window pixels to source units (the cursor's position).
    misc::IntVector WindowToSource(int32_t x, int32_t y) const;

    // Senders; points in root coordinates.
    void OnMouseMove(const misc::IntVector& point, uint32_t modifiers);
    void OnMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers);
    void OnMouseUp(const misc::IntVector& point, int32_t button, uint32_t modifiers);
    void OnDoubleClick(const misc::IntVector& point, uint32_t modifiers);
    void OnMouseWheel(const misc::IntVector& point, int32_t notches, uint32_t modifiers);
    void OnKeyDown(int32_t key, uint32_t modifiers, int64_t keyData);
    void OnKeyUp(int32_t key, uint32_t modifiers, int64_t keyData);
    void OnChar(uint16_t character, uint32_t modifiers, int64_t keyData);
    // A replayed left press (phase 0), move (1) or release (2) at a point in root coordinates: as
    // the window's message does, it reaches the gesture recognizers as a touch (in window pixels,
    // timed by the replay), so that replayed clicks make taps too.
    void ReplayTouch(int32_t phase, const misc::IntVector& point, int32_t time);
    // Gesture senders; points in window pixels.
    void OnTap(const misc::IntVector& point) override;
    void OnDoubleTap(const misc::IntVector& point) override;
    void OnDrag(const misc::IntVector& point, float speed, int32_t phase) override;

    gestures::CGestureRecognizerList& Recognizers() { return m_Recognizers; }
    int32_t CaptureCount() const { return m_CaptureCount; }
    // Losing focus forgets every press.
    void ResetCaptureCount() { m_CaptureCount = 0; }

    float m_ViewLeft = 0.0f;
    float m_ViewTop = 0.0f;
    float m_ViewWidth = 0.0f;
    float m_ViewHeight = 0.0f;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;

private:
    bool RootAccepts(const RootPtr& root) const;
    // Delivers to the root twice (phase 0, then 1), checking it before each delivery.
    template <typename F> void DeliverTwice(F deliver);
    template <typename F> void DeliverOnce(F deliver);
    void Press();
    void Release();
    uint32_t MouseModifiers(uint64_t keys) const;
    uint32_t KeyModifiers() const;
    CCursorManager& Cursors();
    gestures::TouchPoints Touch(int32_t x, int32_t y) const { return {misc::IntVector{x, y}}; }
    int32_t TouchTime() const;

    core::CSystemIntegration* m_Shell = nullptr;
    CCursorManager* m_Cursors = nullptr;
    std::function<bool()> m_ReplayPlaying;
    std::function<bool()> m_Fullscreen;
    RootPtr m_PendingRoot;
    RootPtr m_Root;
    int32_t m_CaptureCount = 0;
    gestures::CGestureRecognizerList m_Recognizers;
};

} // namespace ob::gui
