#pragma once
// game::StandardEntityInfoWindow ("entity_info_window"): what a tapped entity of the standard event
// needs at its current level, up to three requirements ("eventfire" first, then event artefacts)
// with the amounts the player holds. "apply_button" pays the level and closes with 1 once the
// paid fire has flown to the HUD, which lets the event send "destroy-entity"; "goto_button" points
// at the hidden-object places the requirement comes from.

#include "Game/Windows/Base/CWindow.h"

#include <memory>
#include <unordered_map>

namespace game
{

class CFundElement;
class CStandardEvent;
class CStandardEventEntity;
struct StandardEntityLevelData;

class StandardEntityInfoWindow : public CWindow
{
public:
    static constexpr const char* kLayout = "entity_info_window";
    static constexpr int kSlots = 3;

    // The window keeps the event (and with it the entity and its description) alive.
    StandardEntityInfoWindow(std::shared_ptr<CStandardEvent> event, CStandardEventEntity& entity);
    ~StandardEntityInfoWindow() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    void Show() override;

    const StandardEntityLevelData* GetLevel() const { return m_Level; }
    bool IsApplied() const { return m_Applied; }

private:
    using ElementMap = std::unordered_map<const ob::gui::CBaseWidget*, const CFundElement*>;

    // Steps 6 and 7 of the window: every requirement into its slot with the amount held, the rest
    // of the slots closed.
    void FillSlots();
    void FillSlot(int index, const CFundElement& element, int32_t held);
    void Apply();
    void GoTo(const CFundElement& element);

    std::shared_ptr<CStandardEvent> m_Event;
    CStandardEventEntity& m_Entity;
    ElementMap m_Icons;
    ElementMap m_ArtefactButtons;
    ElementMap m_GotoButtons;
    ElementMap m_RequestButtons;
    const StandardEntityLevelData* m_Level = nullptr;
    // Paid: whatever closes the window then, the entity is the player's to destroy.
    bool m_Applied = false;
};

} // namespace game
