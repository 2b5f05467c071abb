#pragma once
// game::CHogHintSphereView: the sphere hint's view in rounds whose HUD shows silhouettes in slots.
// From the pressed hint button particle trails fly to a few shuffled filled slots; on arrival the
// HUD flashes and glows that slot until its object is found or the lifetime ends (then the
// highlights fade over the HUD's fade). The trails are drawn above the HUD by game::CFrontWidget,
// which the view adds to the window and unlinks when it ends. The view never draws in the scene.

#include "Game/Hog/CHogHintView.h"

#include "engine/gui/CWidget.h"
#include "engine/misc/anim/CParticleSystem.h"

#include <memory>
#include <vector>

namespace game
{

class CHogHintSphereView;
class CHogHudShapes;

class CFrontWidget : public ob::gui::CWidget
{
public:
    explicit CFrontWidget(CHogHintSphereView* view);
    void Draw(ob::graphics::CRenderer& renderer) override;
    // The view goes: nothing more is drawn.
    void Forget() { m_View = nullptr; }

private:
    CHogHintSphereView* m_View;
};

class CHogHintSphereView final : public CHogHintView
{
public:
    // The HUD's slot row: the panel's width, a cell, the gap between cells and the row's offsets.
    static constexpr float kPanelWidth = 1418.0f;
    static constexpr float kCell = 150.0f;
    static constexpr float kGap = 20.0f;
    static constexpr float kOffsetX = 60.0f;
    static constexpr float kOffsetY = 70.0f;
    // Pixels per ms: the logical screen's width x 0.0005.
    static constexpr float kSpeed = 2732.0f * 0.0005f;

    struct Flight
    {
        size_t slot = 0;
        std::unique_ptr<ob::graphics::CParticleSystem> particles[2];
        ob::misc::FloatVector start;
        ob::misc::FloatVector goal;
        ob::misc::FloatVector position;
        ob::misc::FloatVector direction;
        int32_t duration = 0;
        bool arrived = false;
    };

    explicit CHogHintSphereView(const ParamsT& params);
    ~CHogHintSphereView() override;

    void OnCameraChanged() override {}
    void Draw(ob::graphics::CRenderer&) override {}
    bool OnDragBegin(const ob::misc::IntVector&) override { return false; }
    bool OnDragMove(const ob::misc::IntVector&) override { return false; }
    bool OnDragEnd(const ob::misc::IntVector&) override { return false; }
    bool OnTap(const ob::misc::IntVector&, int32_t) override { return false; }
    void SetPaused(bool) override {}
    // Every shown highlight fades; the view is finished.
    void Finish() override;
    void Update() override;

    const std::vector<Flight>& GetFlights() const { return m_Flights; }
    int32_t GetPhase() const { return m_Phase; }
    CFrontWidget* GetFront() const { return m_Front.get(); }

private:
    void SetUpFlights();
    void FadeHighlights();
    bool AnyHighlight() const;
    void End();

    CHogHudShapes* m_Hud = nullptr;
    ob::gui::WidgetPtr m_PanelList;
    ob::misc::CRefPtr<CFrontWidget> m_Front;
    std::vector<Flight> m_Flights;
    int32_t m_Phase = 0;
    int32_t m_FlightTime = 0;
    ob::misc::FloatVector m_Start;
    int32_t m_Level = 0;
};

} // namespace game
