#pragma once
// game::CHogHintTorchView: the torch hint's view. The player drags a torch over the scene; every
// round object that is not (or no longer) to be found and that the flame touches catches fire: a
// combustion clip plays over it while it fades out for good. The torch cannot go below the HUD
// panels. At the end of the lifetime (or on Finish) the torch dissolves, and the view ends once the
// dissolve has played and the last fire is out. Screen points are the scene view's screen.

#include "Game/Hog/CHogHintView.h"

#include "engine/misc/anim/CClip.h"

#include <memory>
#include <vector>

namespace game
{

// True when the circle touches the segment from a to b (within its radius of some point of it).
bool CircleTouchesSegment(const ob::misc::FloatVector& centre, float radius, const ob::misc::FloatVector& a,
                          const ob::misc::FloatVector& b);

class CHogHintTorchView final : public CHogHintView
{
public:
    static constexpr char kShowClip[] = "torch_show_full_upgr_1";
    static constexpr char kIdleClip[] = "torch_upgr_1";
    static constexpr char kDissolveClip[] = "torch_disslove_upgr_1";
    static constexpr char kCombustionClip[] = "torch_combustion";
    static constexpr int32_t kBurnMs = 1000;

    enum Phase : int32_t
    {
        kShow = 0,
        kBurning = 1,
        kDissolve = 2,
        kEnding = 3,
    };

    explicit CHogHintTorchView(const ParamsT& params);
    ~CHogHintTorchView() override;

    void OnCameraChanged() override;
    void Draw(ob::graphics::CRenderer& renderer) override;
    bool OnDragBegin(const ob::misc::IntVector& point) override;
    bool OnDragMove(const ob::misc::IntVector& point) override;
    bool OnDragEnd(const ob::misc::IntVector& point) override;
    bool OnTap(const ob::misc::IntVector&, int32_t) override { return false; }
    // Starts the dissolve; the view ends once it has played and every fire is out.
    void Finish() override;
    void Update() override;
    void SetPaused(bool) override {}

    // The torch follows the pointer with the grab offset, held on the screen and above the panels.
    void MoveTorch(const ob::misc::IntVector& pointer);
    // Sets on fire every burnable object the flame touches, each once.
    void BurnCheck();

    int32_t GetPhase() const { return m_Phase; }
    const ob::misc::IntVector& GetPosition() const { return m_Position; }
    bool IsDragging() const { return m_Dragging; }
    ob::misc::anim::CClip& GetTorchClip() { return m_Torch; }
    size_t GetBurningCount() const { return m_Burning.size(); }
    bool IsBurning(const qe::CSceneObject* object) const;

private:
    struct Burnable
    {
        qe::CSceneObject* object = nullptr;
        qe::CSceneObject* part = nullptr;
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    };
    struct Burning
    {
        qe::CSceneObject* object = nullptr;
        std::unique_ptr<ob::misc::anim::CClip> clip;
        float elapsed = 0.0f;
        float duration = static_cast<float>(kBurnMs);
        bool done = false;
    };

    void Play(const char* clip);
    void StartDissolve();
    void SetOnFire(const Burnable& burnable);
    bool AllFiresOut() const;
    ob::misc::FloatVector ScreenSize() const;

    ob::misc::anim::CClip m_Torch;
    ob::misc::IntVector m_Position;
    ob::misc::IntVector m_LastPointer;
    ob::misc::IntVector m_GrabOffset;
    bool m_Dragging = false;
    ob::misc::FloatVector m_FlameOffset{-175.0f, -425.0f};
    ob::misc::FloatVector m_FlameSize{300.0f, 300.0f};
    ob::misc::FloatVector m_Flame;
    int32_t m_SearchLimitY = 0;
    int32_t m_ButtonsLimitX = 0;
    int32_t m_ButtonsLimitY = 0;
    std::vector<Burnable> m_Burnable;
    std::vector<Burning> m_Burning;
    int32_t m_Phase = kShow;
    int32_t m_PhaseTime = 0;
    int32_t m_ShowLength = 0;
    int32_t m_DissolveLength = 800;
};

} // namespace game
