#pragma once
// The map's column of service buttons (sales, chest, events, map boosters, downloads) as the map
// window drives it: filled once at construction, updated every frame, and the buttons map objects
// add and remove through the map screen. Its test double (testing/services): no buttons.

#include "Game/Services/ServiceRegistry.h"
#include "engine/graphics/Vectors.h"

#include <memory>
#include <optional>
#include <string>

namespace ob::gui
{
class CBaseWidget;
class CWindow;
} // namespace ob::gui

namespace game
{

class IMapServicesList
{
public:
    virtual ~IMapServicesList() = default;
    static std::shared_ptr<IMapServicesList> CreateDouble();
    inline static const CServiceDeclaration<IMapServicesList> kServiceDeclaration{};

    virtual void Fill(ob::gui::CWindow& window) = 0;
    virtual void Update() = 0;
    // A button for a key object, ordered by its layer (larger first).
    virtual void AddServiceButton(const void* key, const std::string& buttonName, int order) = 0;
    virtual void RemoveServiceButton(const void* key) = 0;
    // The map window goes: the list forgets it.
    virtual void Clear() = 0;
    // A point in the window's coordinates lies over the column (the map is not dragged through it).
    virtual bool IsPointOver(const ob::misc::IntVector& point) = 0;
    // The window's "pressed" events of the column (arrows, sale and download buttons); true when taken.
    virtual bool OnEvent(const char* name, ob::gui::CBaseWidget* sender) = 0;
    // Screen position of the key object's button; without one, of the column; none without a column.
    virtual std::optional<ob::misc::FloatVector> GetButtonPosition(const void* /*key*/)
    {
        return std::nullopt;
    }
    // The key object's button shows its "arrow" child, its clips played from the start.
    virtual void ShowButtonArrow(const void* /*key*/) {}
};

} // namespace game
