#pragma once
// game::CHogHintJinoLampView: the lamp hint's view in single-object rounds. A magic lamp shows over a
// darkened screen; rubbing its middle, a tap anywhere, or the end of the lifetime makes it dissolve
// and send a smoke trail to each of the first asked objects. Each trail ends in a selection on its
// object, which dissolves once the player finds it; the view ends when every selection is done. Taps
// are not judged and the camera stays at home until the lamp dissolves. Screen points are the scene
// view's screen; the lamp and the trails live in the scene.

#include "Game/Hog/CHogHintView.h"
#include "Game/Windows/Widgets/CWidgetSlider.h"

#include "engine/misc/anim/CClip.h"
#include "engine/misc/anim/CParticleSystem.h"

#include <map>
#include <memory>

namespace game
{

class CHogHintJinoLampView final : public CHogHintView
{
public:
    static constexpr char kShowClip[] = "lamp_hint02_show";
    static constexpr char kIdleClip[] = "lamp_hint02_usually";
    static constexpr char kDissolveClip[] = "lamp_hint02_disslove";
    static constexpr char kRubClip[] = "lamp_hint02_trenie";
    static constexpr char kBackClip[] = "lamp_hint_back";
    static constexpr char kSelectionClip[] = "lamp_hint_selection";
    static constexpr char kSelectionDissolveClip[] = "lamp_hint_selection_disslove";
    static constexpr const char* kParticles[3] = {"f02_hint_lamp_smoke03", "f02_hint_lamp_smoke03_ad",
                                                  "f02_hint_lamp_sim"};
    static constexpr float kLampScale = 2.5f;
    // Percent of the lamp taken off each side for the rub rectangle.
    static constexpr float kRubInset = 30.0f;
    static constexpr int32_t kLampHeightPercent = 50;
    static constexpr int32_t kRubLength = 1;
    static constexpr int32_t kBackFadeMs = 500;
    static constexpr int32_t kShowMs = 500;
    static constexpr int32_t kSelectionMinMs = 1000;

    enum Phase : int32_t
    {
        kShow = 0,
        kIdle = 1,
        kDissolve = 2,
        kSettle = 3,
        kTimedOut = 4,
    };

    struct SelectionT
    {
        enum : int32_t
        {
            kFlying = 0,
            kShown = 1,
            kDissolving = 2,
            kDone = 3,
        };
        qe::CSceneObject* object = nullptr;
        ob::misc::anim::CClip clip;
        std::unique_ptr<ob::graphics::CParticleSystem> particles[3];
        ob::misc::FloatVector position, start, goal, hintSize, direction;
        int32_t distance = 0;
        int32_t state = kFlying;
        int32_t timeLeft = 0;
    };

    explicit CHogHintJinoLampView(const ParamsT& params);
    ~CHogHintJinoLampView() override;

    void OnCameraChanged() override {}
    void Draw(ob::graphics::CRenderer& renderer) override;
    bool OnDragBegin(const ob::misc::IntVector& point) override;
    bool OnDragMove(const ob::misc::IntVector& point) override;
    bool OnDragEnd(const ob::misc::IntVector& point) override;
    // In the show and idle phases a tap anywhere releases the lamp.
    bool OnTap(const ob::misc::IntVector& point, int32_t flags) override;
    void Finish() override { m_Finished = true; }
    void Update() override;
    void SetPaused(bool paused) override;

    int32_t GetPhase() const { return m_Phase; }
    const ob::misc::IntVector& GetLampPosition() const { return m_LampPosition; }
    // The rub rectangle in the scene: left, top, width, height.
    const ob::misc::FloatVector& GetRubCorner() const { return m_RubCorner; }
    const ob::misc::FloatVector& GetRubSize() const { return m_RubSize; }
    float GetSpeed() const { return m_Speed; }
    const std::map<qe::CSceneObject*, std::shared_ptr<SelectionT>>& GetSelections() const
    {
        return m_Selections;
    }

private:
    void Layout();
    void PlayLamp(const char* clip);
    void Release();
    void UpdateSelections();

    ob::misc::anim::CClip m_Lamp;
    ob::misc::anim::CClip m_RubClip;
    ob::misc::anim::CClip m_BackClip;
    CRubArea m_Rub;
    ob::misc::FloatVector m_RubCorner, m_RubSize;
    int32_t m_DissolveLength = 7000;
    int32_t m_ObjectsAllowed = 0;
    int32_t m_Phase = kShow;
    int32_t m_PhaseTime = 0;
    // Since the release; the trails fly by it, in the settle phase too.
    int32_t m_FlightTime = 0;
    ob::misc::IntVector m_LampPosition;
    ob::misc::IntVector m_LampSize;
    float m_Speed = 0.0f;
    std::map<qe::CSceneObject*, std::shared_ptr<SelectionT>> m_Selections;
};

} // namespace game
