#pragma once
// What the conditions need to show the player where they are fulfilled: the current map's buildings
// as copies (never pointers into the map, so a map rebuilt meanwhile harms nothing), the map
// window's camera moves and house panel, the map's pointers and searches, message boxes and the
// collection windows. The map window installs it while it exists; the inert default has no map: no
// buildings, nothing moves or opens, and no callback ever runs.

#include "Game/Services/ServiceRegistry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game
{

// A building of the current map as the guidance reads it.
struct GuidanceBuilding
{
    std::string name;
    // The configuration id: a house's type, a goal house's type.
    std::string type;
    bool clusterOpen = false;
    // Enabled in its saved state, its cluster open and its own trigger absent or complete.
    bool usable = false;
    int level = 0; // the saved "level" (houses and goal houses)
    int state = 0; // the saved "state" (2: upgrading)
    bool occupied = false;
    std::string icon;
    std::string occupierIcon;
    std::string boostIcon;
    // The string number of the title ("name_id"); 0 without one.
    int titleId = 0;
    // Hidden-object entries: the search mode its scene plays, the kind of hint it accepts.
    int hintKind = 0;
    // The raw "quest_descr" text (a "$" id is localized by the caller).
    std::u16string questDescription;
};

class IConditionGuidance
{
public:
    enum class Kind
    {
        House,
        GoalHouse,
        Blocker,
        HogEntry,
    };
    // Where a message box opens: over the map window, over the top window, or over the top window
    // and centred on the screen.
    enum class MessageOver
    {
        MapWindow,
        TopWindow,
        ScreenCentre,
    };

    virtual ~IConditionGuidance() = default;

    // The map's buildings of the kind, in map order.
    virtual std::vector<GuidanceBuilding> GetBuildings(Kind kind) = 0;
    // Any building of the map by name.
    virtual std::optional<GuidanceBuilding> FindBuilding(const std::string& name) = 0;
    // The icon of the building's level entry of that number; empty without one.
    virtual std::string GetLevelIcon(const std::string& building, int level) = 0;

    // The map window's camera slides the named building to the screen centre (then the callback).
    virtual void FocusObject(const std::string& building) = 0;
    virtual void FocusObjectThen(const std::string& building, std::function<void()> arrived) = 0;
    // The house panel over the named house, and an arrow over one of the panel's parts.
    virtual void ShowHouseWidget(const std::string& house) = 0;
    virtual void ShowArrowHint(const std::string& part) = 0;
    // Arrows on every named building but the last; the camera to the last; nothing for none.
    virtual void PointAtBuildings(const std::vector<std::string>& buildings) = 0;
    virtual void GoToArtefactSource(const std::string& artefact) = 0;
    virtual void GoToResourceSource(const std::string& resource) = 0;
    // The blocker of that name, else the goal house, points the player to the artefact.
    virtual void SetPointedArtefact(const std::string& building, const std::string& artefact) = 0;

    // A message box with an OK button and no title; closed runs once when it has closed.
    virtual void ShowMessage(const std::u16string& text, MessageOver over, std::function<void()> closed) = 0;
    // The artefact collections window over the map window, focused on the artefact.
    virtual void ShowArtefactCollections(const std::string& artefact) = 0;
    // The hint collections window on the tab, with the hint selected.
    virtual void ShowHintCollections(int tab, const std::string& hint) = 0;

    static std::shared_ptr<IConditionGuidance> CreateDouble();
    inline static const CServiceDeclaration<IConditionGuidance> kServiceDeclaration{};
};

} // namespace game
