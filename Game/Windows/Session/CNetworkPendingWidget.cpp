/*
 * Builds the overlay that covers a window during a network request and routes input through it.
 * Pointer presses and releases are passed to the children and then reported as handled, while the
 * cancel button's press is forwarded to the owning window. RegisterNetworkPendingOverlay gives
 * CWindow the function that creates one overlay per call, so it has to run before a window needs
 * one.
 */
#include "Game/Windows/Session/CNetworkPendingWidget.h"

#include "Game/Windows/Base/WindowParts.h"
#include "engine/diag/CLog.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"

#include <string_view>
#include <vector>

namespace game
{

CNetworkPendingWidget::CNetworkPendingWidget(CWindow& owner)
    : ob::gui::CWidget(ob::ShortString(""), 0, 0), m_Owner(&owner)
{
    // The asset is loaded first because the template below belongs to it. If the template cannot
    // be applied, a message is shown and construction still completes.
    if (ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance())
        manager->LoadAsset(ob::ShortString("disconnect_window_new"));
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    if (factory == nullptr || !factory->ApplyTemplate(ob::ShortString("network_pending_widget"), this))
        ob::diag::ShowMessage(1, "game",
                              "Widget template 'network_pending_widget' of asset "
                              "'disconnect_window_new' is missing or does not read");
    LayOut(*this);
}

void CNetworkPendingWidget::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    if (name == nullptr || sender == nullptr || std::string_view(name) != "pressed" ||
        sender->GetName().View() != "network_pending_cancel_button")
        return;
    // m_Owner does not keep the window alive, so it is compared with the current parent before it
    // is used; a detached overlay drops the press.
    if (GetParent() == m_Owner)
        m_Owner->OnEvent(name, sender);
}

namespace
{

// Every child, front to back, in its own coordinates; each is held while it handles the event.
template <typename Handler>
void ToEveryChild(const ob::gui::CBaseWidget& overlay, const ob::misc::IntVector& point, Handler handler)
{
    // A local copy of the list, so a handler that adds or removes children does not disturb the
    // loop.
    const std::vector<ob::gui::WidgetPtr> children = overlay.GetChildren();
    for (const ob::gui::WidgetPtr& child : children)
        handler(*child, child->ParentToLocal(point));
}

} // namespace

bool CNetworkPendingWidget::OnMouseDown(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                                        bool broadcast)
{
    ToEveryChild(*this, point,
                 [&](ob::gui::CBaseWidget& child, const ob::misc::IntVector& local)
                 { child.OnMouseDown(local, button, modifiers, broadcast); });
    // True whatever the children returned: their own results are dropped, so the event counts as
    // handled even when no child was hit.
    return true;
}

bool CNetworkPendingWidget::OnMouseUp(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                                      bool broadcast)
{
    ToEveryChild(*this, point,
                 [&](ob::gui::CBaseWidget& child, const ob::misc::IntVector& local)
                 { child.OnMouseUp(local, button, modifiers, broadcast); });
    return true;
}

void RegisterNetworkPendingOverlay()
{
    CWindow::SetNetworkPendingCreator([](CWindow& window) -> ob::gui::WidgetPtr
                                      { return ob::misc::MakeRef<CNetworkPendingWidget>(window); });
}

} // namespace game
