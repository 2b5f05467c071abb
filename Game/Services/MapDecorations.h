#pragma once
// The map window's chest and decorations as the map window drives them: the chest initialised after
// the camera is restored; the decor store and the decor quest created with the window and freed
// with it; the decor panel (a child of the window, one of the HUD slider's items); the decor quest's
// frame steps; the decor mode and the panel's selection. The inert default has no chest, no store,
// no quest and no panel.

#include "Game/Services/ServiceRegistry.h"
#include "engine/gui/CWidget.h"

#include <memory>
#include <string>

namespace ob::gui
{
class CWindow;
}

namespace game
{

class CMapState;

class IMapDecorations
{
public:
    virtual ~IMapDecorations() = default;
    static std::shared_ptr<IMapDecorations> CreateDouble();
    inline static const CServiceDeclaration<IMapDecorations> kServiceDeclaration{};

    // The current map's chest ("chest"), initialised; nothing without one.
    virtual void InitChest() = 0;
    // The decor store (it reads its file), then the decor quest over the map state's decor quest.
    virtual void CreateStore(ob::gui::CWindow& window, CMapState* state) = 0;
    // The decor panel over the store, named "decor_panel_widget"; null without one. The window adds
    // it as a child and then calls InitPanel.
    virtual ob::gui::WidgetPtr CreatePanel() = 0;
    virtual void InitPanel() = 0;
    // The decor quest's countdown, action runner, progress, timer label and pending drops.
    virtual void UpdateQuest() = 0;
    virtual void SetDecorMode(bool on) = 0;
    // The panel's selection; empty selects none.
    virtual void SelectDecor(const std::string& name) = 0;
    // The window goes: the store is freed, then the quest.
    virtual void Destroy() = 0;
};

} // namespace game
