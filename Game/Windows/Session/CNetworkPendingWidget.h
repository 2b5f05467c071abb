#pragma once
// game::CNetworkPendingWidget: what a window lays over itself while a network request runs
// ("network_pending_widget" of the asset "disconnect_window_new"). It swallows the pointer: a
// press or release goes to every child of the overlay, hit or not, and nothing below it; its
// cancel button's press goes to the owning window, which cancels the request itself.

#include "Game/Windows/Base/CWindow.h"
#include "engine/gui/CWidget.h"

namespace game
{

class CNetworkPendingWidget : public ob::gui::CWidget
{
public:
    explicit CNetworkPendingWidget(CWindow& owner);

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    bool OnMouseDown(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                     bool broadcast) override;
    bool OnMouseUp(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                   bool broadcast) override;
    bool OnDoubleClick(const ob::misc::IntVector&, uint32_t, bool) override { return true; }
    bool OnTap(const ob::misc::IntVector&, bool) override { return true; }
    bool OnDoubleTap(const ob::misc::IntVector&, bool) override { return true; }
    bool OnGesture26(const ob::misc::IntVector&, int32_t, bool) override { return true; }
    bool OnDrag(const ob::misc::IntVector&, float, int32_t, bool) override { return true; }

private:
    // Plain: the owner holds the overlay as its child. Events reach it only while it is still the
    // overlay's parent (a window's end clears its children's parent).
    CWindow* m_Owner;
};

// Registers the overlay as what CWindow::ShowNetworkPending shows.
void RegisterNetworkPendingOverlay();

} // namespace game
