#pragma once
// The map's column of service buttons (sales, chest, events, map boosters, downloads) as the map
// window drives it: filled once at construction, updated every frame, and the buttons map objects
// add and remove through the map screen. Inert: no buttons.

#include <memory>
#include <string>

namespace ob::gui
{
class CWindow;
}

namespace game
{

class IMapServicesList
{
public:
    virtual ~IMapServicesList() = default;
    static std::shared_ptr<IMapServicesList> CreateInert();

    virtual void Fill(ob::gui::CWindow& window) = 0;
    virtual void Update() = 0;
    // A button for a key object, ordered by its layer (larger first).
    virtual void AddServiceButton(const void* key, const std::string& buttonName, int order) = 0;
    virtual void RemoveServiceButton(const void* key) = 0;
    // The map window goes: the list forgets it.
    virtual void Clear() = 0;
};

} // namespace game
