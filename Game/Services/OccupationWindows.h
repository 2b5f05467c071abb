#pragma once
// What the occupation window needs of the map screen and its windows: the artefact info and the
// artefact collections windows, opened over a window with a callback for their close, and the map
// window hidden and shown again. The inert default opens nothing and has no map window.

#include "Game/Services/ServiceRegistry.h"

#include <functional>
#include <memory>
#include <string>

namespace ob::gui
{
class CWindow;
}

namespace game
{

class IOccupationWindows
{
public:
    virtual ~IOccupationWindows() = default;
    // Opens the artefact info window (the artefact's name and 0) over parent; closed gets its
    // result when it closes. False when none was opened (closed is then never called).
    virtual bool OpenArtefactInfo(ob::gui::CWindow& parent, const std::string& artefact,
                                  std::function<void(int)> closed) = 0;
    // Opens the artefact collections window for the artefact over parent, as above.
    virtual bool OpenArtefactCollections(ob::gui::CWindow& parent, const std::string& artefact,
                                         std::function<void(int)> closed) = 0;
    // Hides the map window (flag 1) or clears that flag, with its hook; nothing without one.
    virtual void SetMapWindowHidden(bool hidden) = 0;

    static std::shared_ptr<IOccupationWindows> CreateDouble();
    inline static const CServiceDeclaration<IOccupationWindows> kServiceDeclaration{};
};

} // namespace game
