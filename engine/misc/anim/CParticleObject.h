#pragma once
// ob::misc::anim::CParticleObject: the clip object of type "particle". It puts a particle system into
// a clip, so that keypoints move, turn, scale, colour and switch the effect like any other node. The
// effect runs on the system's own timer, not on the object's clip clock: play flags (1 start,
// 2 restart, 4 stop and clear) and Resume pause and release that timer.

#include "engine/misc/anim/CClipObject.h"
#include "engine/misc/anim/CParticleSystem.h"

#include <memory>

namespace ob::misc::anim
{

class CParticleObject : public CClipObject
{
public:
    // The smallest extent the natural size counts as, per axis.
    static constexpr float kMinExtent = 50.0f;

    CParticleObject();
    CParticleObject(const CParticleObject& other);
    ~CParticleObject() override;

    uint32_t CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& name) override;
    void Draw(ob::graphics::CRenderer& renderer) override;
    void UpdateFrame() override;
    ob::ShortString GetResourceName() const override { return m_Particles->m_Desc.m_Id; }
    FloatVector GetPosition() const override { return m_Position; }
    void SetCorners(const Corners& corners) override;
    Corners GetCorners() const override;
    void ResetSize() override;
    void SetRotation(float angle) override;
    float GetRotation() const override { return m_Rotation; }
    void SetColor(const Color& color) override { m_Color = color; }
    Color GetColor() const override { return m_Color; }
    void SetAdditive(bool additive) override;
    bool IsAdditive() const override;
    int32_t GetFlipFlags() const override { return m_FlipFlags; }
    void SetFlipFlags(int32_t flags) override { m_FlipFlags = flags; }
    int32_t GetPlayFlags() const override { return m_PlayFlags; }
    void SetPlayFlags(int32_t flags) override;
    void ReloadResources() override;
    void Load(const ClipRecordView& record, LoadPathHelper* paths) override;
    const char* GetTypeName() const override { return "particle"; }
    CClipObject* Clone() const override { return new CParticleObject(*this); }
    void Resume() override;
    bool PrepareResources() override;
    void SetPositionRaw(const FloatVector& position) override;

    // Restarts the effect: Reset, Load of the name (unless empty), Advance by the warm-up; then the
    // description's emission and emitter size become the base emission and the natural size.
    void SetParticle(const ob::ShortString& name);

    ob::graphics::CParticleSystem& System() { return *m_Particles; }
    const ob::graphics::CParticleSystem& System() const { return *m_Particles; }
    int32_t GetWarmUp() const { return m_WarmUp; }
    FloatVector GetScale() const { return m_Scale; }
    FloatVector GetNaturalSize() const { return m_NaturalSize; }
    float GetBaseEmission() const { return m_BaseEmission; }
    bool ScalesParticles() const { return m_ScaleParticles; }
    bool EmitterFollows() const { return m_EmitterFollows; }
    void SetWarmUp(int32_t ms) { m_WarmUp = ms; }
    void SetScaleParticles(bool on) { m_ScaleParticles = on; }
    void SetEmitterFollows(bool on) { m_EmitterFollows = on; }

private:
    void PauseSystem();
    void ReleaseSystem();

    std::unique_ptr<ob::graphics::CParticleSystem> m_Particles;
    float m_Rotation = 0.0f;
    Color m_Color{255, 255, 255, 255};
    int32_t m_WarmUp = 0;
    FloatVector m_Scale{1.0f, 1.0f};
    FloatVector m_NaturalSize{0.0f, 0.0f};
    float m_BaseEmission = 0.0f;
    int32_t m_FlipFlags = 0;
    int32_t m_PlayFlags = 0;
    FloatVector m_Position{0.0f, 0.0f};
    bool m_ScaleParticles = false;
    bool m_EmitterFollows = true;
};

} // namespace ob::misc::anim
