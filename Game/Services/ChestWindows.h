#pragma once
// The chest's own windows as the chest model opens them: the start, time-out, chest and appear windows
// and the offline notice. The chest windows install the real ones; the inert default opens nothing
// and never reports a close, so the chest stays where it is.
//
// Each window reaches the chest through the pointer it is given and the chest's alive token: a window
// left open after the chest has gone does nothing.

#include "Game/Services/ServiceRegistry.h"

#include <functional>
#include <memory>
#include <string>

namespace game
{

class CChest;

class IChestWindows
{
public:
    using Closed = std::function<void(int result)>;

    virtual ~IChestWindows() = default;
    // Centred on the screen, over the event window when one is open, else over the map window.
    // Result 1: the player wants to see the chest.
    virtual void OpenStartWindow(CChest& chest, Closed closed) = 0;
    // Over the event window when one is open, else the map window. Non-zero: an extension was paid.
    virtual void OpenTimeoutWindow(CChest& chest, Closed closed) = 0;
    // Queued on the map window, centred in it.
    virtual void OpenChestWindow(CChest& chest) = 0;
    // Centred over the map window; closes by itself after its clips.
    virtual void OpenAppearWindow(Closed closed) = 0;
    // The info window titled "$2431" with the image and the text "$5163".
    virtual void OpenOfflineInfo(const std::string& image, Closed closed) = 0;

    static std::shared_ptr<IChestWindows> CreateDouble();
    inline static const CServiceDeclaration<IChestWindows> kServiceDeclaration{};
};

} // namespace game
