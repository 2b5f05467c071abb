/*
 * Supplies a round tutorial that draws no areas and reacts to no found object, but does remember
 * one flag. The combo setting reads back as it was last written, while the answer that the combo
 * was passed stays fixed.
 */
#include "Game/Services/HogWindowTutorial.h"

namespace game
{
namespace
{

class CNoHogWindowTutorial final : public IHogWindowTutorial
{
public:
    // True regardless of m_Combo, so code that sets the combo tutorial can see both answers as
    // true at once.
    bool IsComboPassed() override { return true; }
    bool IsComboTutorial() override { return m_Combo; }
    void SetComboTutorial(bool on) override { m_Combo = on; }
    // The callback is dropped uncalled, so nothing may depend on it running after an object is
    // found.
    void OnHogObjectFound(ob::gui::CBaseWidget&, std::string_view, const ob::misc::FloatVector&,
                          std::function<void(bool)>) override
    {
    }
    void PlaceAreaOnSceneObject(ITutorialWidget&, std::string_view, std::string_view, const qe::CScene&,
                                std::string_view, const ob::misc::FloatVector&) override
    {
    }
    void PlaceAreaOnObject(ITutorialWidget&, std::string_view, std::string_view, const qe::CSceneObject&,
                           const ob::misc::FloatVector&) override
    {
    }
    void PlaceAreaOnWidget(ITutorialWidget&, std::string_view, std::string_view,
                           const ob::gui::CBaseWidget&) override
    {
    }

private:
    bool m_Combo = false;
};

} // namespace

std::shared_ptr<IHogWindowTutorial> IHogWindowTutorial::CreateDouble()
{
    return std::make_shared<CNoHogWindowTutorial>();
}

} // namespace game
