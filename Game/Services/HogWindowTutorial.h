#pragma once
// What the hidden-object window needs of the tutorial in the first rounds: the combo lesson of the
// scene "hidden_square" (its saved "combo_passed", the round's unsaved lesson flag and the lesson's
// step after a find) and the areas the tutorial overlay of "hidden_witch" puts over scene objects.
// Its test double (testing/services): the lesson counts as passed and no area is placed.

#include "Game/Services/ServiceRegistry.h"
#include "engine/graphics/Vectors.h"

#include <functional>
#include <memory>
#include <string_view>

namespace ob::gui
{
class CBaseWidget;
}
namespace qe
{
class CScene;
class CSceneObject;
} // namespace qe

namespace game
{

class ITutorialWidget;

class IHogWindowTutorial
{
public:
    virtual ~IHogWindowTutorial() = default;
    static std::shared_ptr<IHogWindowTutorial> CreateDouble();
    inline static const CServiceDeclaration<IHogWindowTutorial> kServiceDeclaration{};

    virtual bool IsComboPassed() = 0;
    virtual bool IsComboTutorial() = 0;
    virtual void SetComboTutorial(bool on) = 0;
    // The lesson shows its clips over the window next to the next object to find (a screen point).
    // pauseRound(true) runs before and pauseRound(false) after them.
    virtual void OnHogObjectFound(ob::gui::CBaseWidget& window, std::string_view objectName,
                                  const ob::misc::FloatVector& screenPoint,
                                  std::function<void(bool paused)> pauseRound) = 0;
    // Moves the overlay's area (and its clip, when named) over the object; origin is the view's
    // top-left corner in scene coordinates.
    virtual void PlaceAreaOnSceneObject(ITutorialWidget& widget, std::string_view area, std::string_view clip,
                                        const qe::CScene& scene, std::string_view objectName,
                                        const ob::misc::FloatVector& origin) = 0;
    virtual void PlaceAreaOnObject(ITutorialWidget& widget, std::string_view area, std::string_view clip,
                                   const qe::CSceneObject& object, const ob::misc::FloatVector& origin) = 0;
    // Moves the overlay's area (and its clip) to the middle of one of the window's widgets.
    virtual void PlaceAreaOnWidget(ITutorialWidget& widget, std::string_view area, std::string_view clip,
                                   const ob::gui::CBaseWidget& target) = 0;
};

} // namespace game
