#pragma once
// game::CHogHintDustView: the dust hint's view in single-object rounds. A cloud of dust shows in the
// middle of the screen; the player drags it over the scene (no inertia, held above the HUD panels),
// and each asked object it passes closely enough over gets a shadow, once. Particles stream from the
// cloud while it moves. At the end of the lifetime the cloud dissolves; the view ends once every
// shadow has faded (a shadow fades when its object is found) and the last particle has died. Screen
// points are the scene view's screen; the shadows live in the scene.

#include "Game/Hog/CHogHintView.h"

#include "engine/misc/anim/CClip.h"
#include "engine/misc/anim/CParticleSystem.h"

#include <map>
#include <memory>

namespace game
{

class CHogHintDustView final : public CHogHintView
{
public:
    static constexpr char kStartClip[] = "hint_dust02_start";
    static constexpr char kIdleClip[] = "hint_dust02_idle";
    static constexpr char kFinishClip[] = "hint_dust02_finish";
    static constexpr char kShadowClip[] = "hint_dust_shadow";
    static constexpr char kShadowFadeClip[] = "hint_dust_shadow_finish";
    static constexpr const char* kParticles[4] = {"f02_hint_dust", "f02_hint_dust01_2", "f02_hint_dust_02",
                                                  "f02_hint_dust_02_2"};
    static constexpr int32_t kStartMs = 500;
    static constexpr int32_t kDissolveMs = 800;
    // The catching rectangle, from the cloud's centre.
    static constexpr int32_t kSearchOffsetX = -45;
    static constexpr int32_t kSearchOffsetY = -95;
    static constexpr int32_t kSearchSize = 120;

    enum Phase : int32_t
    {
        kStart = 0,
        kIdle = 1,
        kDissolve = 2,
        kEnding = 3,
    };

    // One per object asked for while the cloud was about: 0 none, 1 shadow appearing, 2 shadow shown,
    // 3 shadow fading. A faded record stays inactive, so an object is shadowed at most once.
    struct SelObjectT
    {
        enum : int32_t
        {
            kNone = 0,
            kAppearing = 1,
            kShown = 2,
            kFading = 3,
        };
        qe::CSceneObject* object = nullptr;
        ob::misc::IntVector position;
        ob::misc::IntVector markSize;
        int32_t rect[4] = {0, 0, 0, 0}; // left, top, width, height
        ob::misc::anim::CClip clip;
        int32_t state = kNone;
        bool active = true;
        int32_t time = 0;
    };

    explicit CHogHintDustView(const ParamsT& params);
    ~CHogHintDustView() override;

    void OnCameraChanged() override;
    void Draw(ob::graphics::CRenderer& renderer) override;
    bool OnDragBegin(const ob::misc::IntVector& point) override;
    bool OnDragMove(const ob::misc::IntVector& point) override;
    // Always consumed, so that a drag that began on the scene does not end there.
    bool OnDragEnd(const ob::misc::IntVector& point) override;
    void Finish() override { m_Finished = true; }
    void Update() override;
    void SetPaused(bool) override {}

    // The cloud follows the pointer with the grab offset, held on the screen and above the panels.
    void MoveCloud(const ob::misc::IntVector& pointer);
    // Shadows every untouched asked object the catching rectangle covers by more than a sixth.
    void SelectObjects();

    int32_t GetPhase() const { return m_Phase; }
    const ob::misc::IntVector& GetCentre() const { return m_Centre; }
    float GetMoveSpeed() const { return m_MoveSpeed; }
    const ob::graphics::CParticleSystem& GetParticles(size_t index) const { return *m_Particles[index]; }
    // The record of the object; null when it has none.
    const SelObjectT* GetRecord(const qe::CSceneObject* object) const;

private:
    void RefreshObjects(const std::vector<qe::CSceneObject*>& asked);
    void UpdateObjects();
    void Select(SelObjectT& record);
    void FadeShadow(SelObjectT& record);
    void PlayCloud(const char* name);
    bool HitsCloud(const ob::misc::IntVector& point) const;
    ob::misc::FloatVector ScreenSize() const;

    std::map<qe::CSceneObject*, std::shared_ptr<SelObjectT>> m_Objects;
    ob::misc::IntVector m_Centre, m_LastCentre, m_LastPointer, m_GrabOffset;
    ob::misc::anim::CClip m_Cloud;
    int32_t m_SearchLimitY = 0;
    int32_t m_ButtonsLimitX = 0;
    int32_t m_ButtonsLimitY = 0;
    int32_t m_Phase = kStart;
    bool m_Dragging = false;
    float m_MoveSpeed = 0.0f;
    int32_t m_PhaseTime = 0;
    int32_t m_ShadowLength = 3000;
    int32_t m_FadeLength = 3000;
    float m_MinMark = 0.0f;
    float m_MarkFactor = 1.5f;
    ob::misc::FloatVector m_EmitterOffset;
    std::unique_ptr<ob::graphics::CParticleSystem> m_Particles[4];
    ob::misc::IntVector m_SearchOrigin;
};

} // namespace game
