/*
 * Forwards the combo lesson's calls to one CTutorial and places overlay areas through
 * CTutorialWidget's align methods. The adapter holds just a reference to the tutorial, so the
 * pending and passed flags live there and several adapters over one tutorial would agree. Its
 * class is hidden in the unnamed namespace, and callers get it as an interface pointer from the
 * factory at the end.
 */
#include "Game/Tutorial/HogWindowTutorial.h"

#include "Game/Tutorial/CTutorial.h"
#include "Game/Tutorial/CTutorialWidget.h"

#include <string>

namespace game
{

namespace
{

// A string_view need not end in a zero while c_str() must, so the text is copied into a
// std::string first.
ob::ShortString Name(std::string_view text)
{
    return ob::ShortString(std::string(text).c_str());
}

class CHogWindowTutorial final : public IHogWindowTutorial
{
public:
    explicit CHogWindowTutorial(CTutorial& tutorial) : m_Tutorial(tutorial) {}

    bool IsComboPassed() override { return m_Tutorial.IsComboPassed(); }
    bool IsComboTutorial() override { return m_Tutorial.IsComboPending(); }
    void SetComboTutorial(bool on) override { m_Tutorial.SetComboPending(on); }
    void OnHogObjectFound(ob::gui::CBaseWidget& window, std::string_view objectName,
                          const ob::misc::FloatVector& screenPoint,
                          std::function<void(bool paused)> pauseRound) override
    {
        // The clip widget that ShowComboTutorial returns is dropped here: the round follows the
        // lesson through pauseRound, which gets true at the start and false after the last clip.
        m_Tutorial.ShowComboTutorial(window, objectName, screenPoint, std::move(pauseRound));
    }
    void PlaceAreaOnSceneObject(ITutorialWidget& widget, std::string_view area, std::string_view clip,
                                const qe::CScene& scene, std::string_view objectName,
                                const ob::misc::FloatVector& origin) override
    {
        // A widget of another type makes the cast null, and the call then does nothing.
        if (auto* overlay = dynamic_cast<CTutorialWidget*>(&widget))
            overlay->AlignToObjectInScene(Name(area), Name(clip), scene, Name(objectName), origin);
    }
    void PlaceAreaOnObject(ITutorialWidget& widget, std::string_view area, std::string_view clip,
                           const qe::CSceneObject& object, const ob::misc::FloatVector& origin) override
    {
        if (auto* overlay = dynamic_cast<CTutorialWidget*>(&widget))
            overlay->AlignToObjectPosition(Name(area), Name(clip), object, origin);
    }
    void PlaceAreaOnWidget(ITutorialWidget& widget, std::string_view area, std::string_view clip,
                           const ob::gui::CBaseWidget& target) override
    {
        if (auto* overlay = dynamic_cast<CTutorialWidget*>(&widget))
            overlay->AlignToWidget(Name(area), Name(clip), target);
    }

private:
    CTutorial& m_Tutorial;
};

} // namespace

std::shared_ptr<IHogWindowTutorial> MakeHogWindowTutorial(CTutorial& tutorial)
{
    return std::make_shared<CHogWindowTutorial>(tutorial);
}

} // namespace game
