#pragma once
// game::CHogHintDandelionView: the dandelion hint's view in pairs rounds. The screen darkens and a
// dandelion shows in its middle; a tap on it, or the end of the lifetime, makes it dissolve and send
// two seeds to the two objects of the first pair still to be found, each with a trail, ending in a
// selection. Once both objects of the marked pair are found the seeds fly on to the next pair, up to
// "obj_count" pairs (at least one); then the selections fade and the view ends. Taps are not judged
// and the camera stays at home until the dissolve has played. Screen points are the scene view's
// screen; the seeds live in the scene.

#include "Game/Hog/CHogHintView.h"

#include "engine/misc/anim/CClip.h"

#include <vector>

namespace game
{

class CHogHintDandelionView final : public CHogHintView
{
public:
    static constexpr char kStartClip[] = "dand_start";
    static constexpr char kIdleClip[] = "dand_usually";
    static constexpr char kDissolveClip[] = "dand_disslove";
    static constexpr char kSelectionClip[] = "dand_selection";
    static constexpr char kTrailClip[] = "dand_trail";
    static constexpr int32_t kDarkAlpha = 160;
    static constexpr int32_t kSelectionFadeMs = 250;

    enum Phase : int32_t
    {
        kStart = 0,
        kIdle = 1,
        kDissolve = 2,
        kBrighten = 3,
        kMarking = 4,
        kEnding = 5,
    };

    struct SeedT
    {
        enum : int32_t
        {
            kFlying = 0,
            kArrived = 1,
            kResting = 2,
            kFading = 4,
        };
        // The hidden object the seed marks; the geometry is its mark's.
        qe::CSceneObject* target = nullptr;
        ob::misc::anim::CClip selection;
        ob::misc::anim::CClip trail;
        int32_t state = kResting;
        ob::misc::FloatVector position, start, goal, targetSize, hintSize, direction;
        int32_t distance = 0;
        int32_t arrivedTime = 0;
        int32_t fadeLeft = 0;
        bool selectionShown = false;
    };

    explicit CHogHintDandelionView(const ParamsT& params);
    ~CHogHintDandelionView() override;

    void OnCameraChanged() override {}
    void Draw(ob::graphics::CRenderer& renderer) override;
    bool OnDragBegin(const ob::misc::IntVector& point) override;
    bool OnDragMove(const ob::misc::IntVector& point) override;
    bool OnDragEnd(const ob::misc::IntVector& point) override;
    // In the idle phase a tap on the dandelion makes it dissolve.
    bool OnTap(const ob::misc::IntVector& point, int32_t flags) override;
    void Finish() override { m_Finished = true; }
    void Update() override;
    void SetPaused(bool) override {}

    int32_t GetPhase() const { return m_Phase; }
    int32_t GetDarkAlpha() const { return m_DarkAlpha; }
    int32_t GetPairsMarked() const { return m_PairsMarked; }
    int32_t GetPairsAllowed() const { return m_PairsAllowed; }
    float GetSeedSpeed() const { return m_SeedSpeed; }
    const ob::misc::FloatVector& GetSeedStart() const { return m_SeedStart; }
    const SeedT& GetSeed(size_t index) const { return m_Seeds[index]; }
    int32_t GetStartLength() const { return m_StartLength; }
    int32_t GetDissolveLength() const { return m_DissolveLength; }
    // Whether the screen point lies on the dandelion.
    bool HitsDandelion(const ob::misc::IntVector& point) const;

private:
    std::vector<std::vector<qe::CSceneObject*>> VisiblePairs() const;
    bool StillAsked(const qe::CSceneObject* object) const;
    void PlayClip(const char* name);
    void StartDissolve();
    void MarkNextPair();
    void Aim(SeedT& seed, qe::CSceneObject* object);
    void Aim(SeedT& seed);
    void End();
    void UpdateSeed(SeedT& seed, int32_t dt);
    ob::misc::FloatVector ScreenSize() const;

    ob::misc::anim::CClip m_Clip;
    int32_t m_Phase = kStart;
    int32_t m_PhaseTime = 0;
    // One clock for both seeds, grown by each flying seed's update.
    int32_t m_FlightTime = 0;
    float m_SeedSpeed = 0.0f;
    SeedT m_Seeds[2];
    int32_t m_StartLength = 1000;
    int32_t m_DissolveLength = 1000;
    int32_t m_BrightenLength = 1000;
    int32_t m_TrailFadeLength = 1000;
    int32_t m_PairsMarked = 0;
    int32_t m_PairsAllowed = 1;
    ob::misc::FloatVector m_SeedStart;
    int32_t m_DarkAlpha = 0;
};

} // namespace game
