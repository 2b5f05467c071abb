#pragma once
// game::CHogHintTotemView: the totem hint's view in single-object rounds. The screen darkens and a
// totem shows in its middle; the player drags it where they want help and lets go (or the lifetime
// runs out and it goes off where it stands). A ring then grows from its centre and marks every asked
// object it reaches; a ring that reaches none marks "obj_count" asked objects picked at random. The
// marks fade once their objects are found, and the view ends when all have faded. Taps are not judged
// and the camera stays at home until the ring starts (camera: until it has faded). Screen points are
// the scene view's screen; the marks live in the scene.

#include "Game/Hog/CHogHintView.h"
#include "Game/Windows/Common/CDragHandler.h"
#include "Game/Windows/Rewards/CBlackoutClip.h"

#include "engine/graphics/CImage.h"
#include "engine/misc/anim/CClip.h"
#include "qe/actions/CAction.h"

#include <vector>

namespace game
{

class CHogHintTotemView final : public CHogHintView, public CDragHandler::CDraggable
{
public:
    static constexpr char kOnClip[] = "totem_on";
    static constexpr char kOffClip[] = "totem_off";
    static constexpr char kEnergyClip[] = "totem_energy";
    static constexpr char kBlackoutClip[] = "totem_blackout";
    static constexpr char kRingClip[] = "totem_ring";
    static constexpr char kSelectionClip[] = "totem_selection";
    static constexpr int32_t kRingFadeMs = 500;

    enum Phase : int32_t
    {
        kIntro = 0,
        kWaiting = 1,
        kDragging = 2,
        kEnergy = 3,
        kRing = 4,
    };

    explicit CHogHintTotemView(const ParamsT& params);
    ~CHogHintTotemView() override;

    // The marks live in the scene and are drawn under its camera: nothing to re-place.
    void OnCameraChanged() override {}
    void Draw(ob::graphics::CRenderer& renderer) override;
    bool OnDragBegin(const ob::misc::IntVector& point) override;
    bool OnDragMove(const ob::misc::IntVector& point) override;
    bool OnDragEnd(const ob::misc::IntVector& point) override;
    void Finish() override { m_Finished = true; }
    void Update() override;
    void SetPaused(bool paused) override;

    // The image's top-left; refused while its centre would lie on a HUD panel, and per axis when more
    // than half of the image would leave the screen.
    void MoveTo(const ob::misc::IntVector& position) override;
    ob::misc::IntVector GetPosition() const override { return m_Position; }

    // The energy, then at once the ring, from where the totem stands.
    void StartEnergy();

    int32_t GetPhase() const { return m_Phase; }
    ob::misc::IntVector GetImageSize() const;
    ob::misc::IntVector GetCentre() const;
    int32_t GetRingRadius() const { return m_RingRadius; }
    int32_t GetRingDuration() const { return m_RingDuration; }
    int32_t GetClipTime() const { return m_ClipTime; }
    const std::vector<MarkT>& GetMarks() const { return m_Marks; }
    const CBlackoutClip& GetBlackout() const { return m_Blackout; }

private:
    static void OnRingDone(void* self, qe::actions::CAction& action);
    void StartRing();
    void Mark(qe::CSceneObject* object);
    ob::misc::FloatVector ScreenSize() const;
    int32_t Level() const;

    int32_t m_Phase = kIntro;
    ob::graphics::CImage m_Image;
    ob::misc::anim::CClip m_EffectClip;
    ob::misc::anim::CClip m_OffClip;
    int32_t m_ClipTime = 0;
    int32_t m_RingDuration = 0;
    ob::misc::IntVector m_Position;
    CDragHandler m_Drag{this, 0.0f};
    qe::actions::CActionRunner m_Actions;
    int32_t m_RingRadius = 0;
    int32_t m_RingHalfSize = 0;
    CBlackoutClip m_Blackout;
    std::vector<MarkT> m_Marks;
    int32_t m_ObjCount = 0;
    bool m_CameraRestored = false;
};

} // namespace game
