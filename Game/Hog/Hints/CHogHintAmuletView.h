#pragma once
// game::CHogHintAmuletView: the amulet hint's view in pairs rounds. An amulet with a blue and a red gem
// shows in the middle of the screen; it picks one of the asked pairs, marks it on the pairs HUD and
// points a blue ray from its left gem at the pair's left object and a red one from its right gem at
// the right object. The player may drag it; an object under it glows instead of being pointed at.
// Each completed pointed-out pair leads to the next, until "obj_count" pairs have been shown; then the
// amulet breaks and the view ends. Screen points are the scene view's screen.

#include "Game/Hog/CHogHintView.h"
#include "Game/Windows/Common/CDragHandler.h"

#include "engine/graphics/FloatMatrix.h"
#include "engine/misc/anim/CClip.h"

#include <vector>

namespace game
{

class CHogMechPairsObjects;

// Where a ray of the clip's size is drawn: rotated by the angle about its origin with its far end at
// length from it. transform maps the ray's own space (x along the ray from the origin) to the screen;
// the clip rectangle, in that space, spans from the origin to the end, the clip's height high.
struct AmuletRayPlacement
{
    ob::misc::FloatMatrix transform;
    ob::misc::FloatVector clipCentre;
    ob::misc::FloatVector quad[4];
};
AmuletRayPlacement PlaceAmuletRay(const ob::misc::FloatVector& origin, float angle, float length,
                                  const ob::misc::FloatVector& clipSize);

class CHogHintAmuletView final : public CHogHintView, public CDragHandler::CDraggable
{
public:
    static constexpr char kShowClip[] = "amulet_show";
    static constexpr char kReadyClip[] = "hint_amulet";
    static constexpr char kBreakClip[] = "amulet_break";
    static constexpr const char* kRayClips[2] = {"hint_amulet_ray_blue_2", "hint_amulet_ray_red_2"};
    static constexpr const char* kGemBreakClips[2] = {"amulet_break_upgr_only_almaz_blue",
                                                      "amulet_break_upgr_only_almaz_red"};
    static constexpr const char* kGlowClips[2] = {"amulet_glow_blue", "amulet_glow_red"};
    static constexpr char kShineClip[] = "glass_shine_object";
    // The gems' distance from the amulet's centre.
    static constexpr int32_t kGemOffset = 69;

    enum Phase : int32_t
    {
        kIntro = 0,
        kReady = 1,
        kDragging = 2,
        kBreaking = 3,
    };

    struct ShownClipT
    {
        ob::misc::anim::CClip clip;
        bool shown = false;
    };

    explicit CHogHintAmuletView(const ParamsT& params);
    ~CHogHintAmuletView() override;

    void OnCameraChanged() override { MoveTo(m_Position); }
    void Draw(ob::graphics::CRenderer& renderer) override;
    bool OnDragBegin(const ob::misc::IntVector& point) override;
    bool OnDragMove(const ob::misc::IntVector& point) override;
    bool OnDragEnd(const ob::misc::IntVector& point) override;
    bool OnTap(const ob::misc::IntVector& point, int32_t flags) override;
    // Clears the hinted pair; finished.
    void Finish() override;
    void Update() override;
    void SetPaused(bool) override {}

    // The centre, per axis only on the screen; rays, glows and shines follow.
    void MoveTo(const ob::misc::IntVector& position) override;
    ob::misc::IntVector GetPosition() const override { return m_Position; }

    int32_t GetPhase() const { return m_Phase; }
    int32_t GetChosenPair() const { return m_ChosenPair; }
    int32_t GetPairsLeft() const { return m_PairsLeft; }
    const std::vector<qe::CSceneObject*>& GetPairObjects() const { return m_PairObjects; }
    bool IsGlowShown(size_t i) const { return m_Glows[i].shown; }
    bool IsShineShown(size_t i) const { return m_Shines[i].shown; }
    float GetRayReach() const { return m_Rays[0].m_Size.x; }
    // The amulet's clip of the phase (its pictures decide what lies on it).
    ob::misc::anim::CClip& AmuletClip() { return m_Amulet; }
    // The ray's origin, angle and distance to its object's screen point.
    ob::misc::FloatVector RayOrigin(size_t i) const;
    float RayAngle(size_t i) const;
    float RayDistance(size_t i) const;

private:
    CHogMechPairsObjects* Pairs() const;
    void OnPairFound(int32_t titleId);
    void ChoosePair();
    void NextPair();
    void StartReady();
    void StartBreak();
    void SetHintedPair(int32_t titleId);
    bool HitsAmulet(const ob::misc::FloatVector& point) const;
    ob::misc::FloatVector ObjectPoint(size_t i) const;
    ob::misc::FloatVector ScreenSize() const;
    void DrawRay(ob::graphics::CRenderer& renderer, size_t i);
    int32_t Level() const;

    int32_t m_Phase = kIntro;
    int32_t m_ClipTime = 0;
    CDragHandler m_Drag{this, 0.0f};
    ob::misc::anim::CClip m_Amulet;
    ob::misc::anim::CClip m_Rays[2];
    ob::misc::anim::CClip m_GemBreaks[2];
    ShownClipT m_Glows[2];
    ob::misc::IntVector m_Position;
    int32_t m_ChosenPair = 0;
    ShownClipT m_Shines[2];
    std::vector<qe::CSceneObject*> m_PairObjects;
    int32_t m_PairsLeft = 0;
    bool m_Connected = false;
};

} // namespace game
