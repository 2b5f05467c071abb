#pragma once
// ob::misc::anim::CClipViewObject: the clip object of kind 4 ("clip"): another clip shown inside a
// clip. It owns the nested clip by value and maps its own placement slots onto the nested clip's
// placement (position, size from the corners, rotation, colour, additive, flips), so the parent's
// keypoints place the nested clip. Play and Seek reach the nested clip; Resume, Pause and Stop its
// root objects, so a clip tree runs as one.

#include "engine/misc/anim/CClip.h"
#include "engine/misc/anim/CClipObject.h"

namespace ob::misc::anim
{

class CClipViewObject : public CClipObject
{
public:
    CClipViewObject() = default;
    CClipViewObject(const CClipViewObject& other) = default;
    CClipViewObject& operator=(const CClipViewObject&) = delete;
    ~CClipViewObject() override = default;

    uint32_t CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& name) override;
    void Draw(ob::graphics::CRenderer& renderer) override;
    void UpdateFrame() override { m_Clip.Update(); }
    ob::ShortString GetResourceName() const override { return m_ClipId; }
    FloatVector GetPosition() const override { return m_Clip.m_Position; }
    void SetCorners(const Corners& corners) override;
    Corners GetCorners() const override;
    void ResetSize() override;
    void SetRotation(float angle) override { m_Clip.SetRotation(angle); }
    float GetRotation() const override { return m_Clip.m_Rotation; }
    void SetColor(const Color& color) override { m_Clip.m_Color = color; }
    Color GetColor() const override { return m_Clip.m_Color; }
    void SetAdditive(bool additive) override { m_Clip.m_Additive = additive; }
    bool IsAdditive() const override { return m_Clip.m_Additive; }
    int32_t GetFlipFlags() const override { return m_Clip.m_FlipFlags; }
    void SetFlipFlags(int32_t flags) override { m_Clip.m_FlipFlags = flags; }
    void AddFlipFlags(int32_t bits) override { m_Clip.m_FlipFlags |= bits; }
    void RemoveFlipFlags(int32_t bits) override { m_Clip.m_FlipFlags &= ~bits; }
    int32_t GetPlayFlags() const override { return 0; }
    void SetPlayFlags(int32_t) override {}
    void ReloadResources() override { m_Clip.ReloadResources(); }
    void Load(const ClipRecordView& record, LoadPathHelper* paths) override;
    const char* GetTypeName() const override { return "clip"; }
    CClipObject* Clone() const override { return new CClipViewObject(*this); }
    void SetMuted(bool muted) override;
    void StopSounds() override;
    void Play(int32_t time, bool apply, const ClipTransform& transform) override;
    void Seek(int32_t time, bool apply, const ClipTransform& transform) override;
    void Resume() override;
    void Pause() override;
    void Stop() override;
    bool PrepareResources() override { return true; }
    void SetPositionRaw(const FloatVector& position) override { m_Clip.SetPosition(position); }

    const ob::ShortString& GetClipId() const { return m_ClipId; }
    CClip& GetClip() { return m_Clip; }
    const CClip& GetClip() const { return m_Clip; }

private:
    ob::ShortString m_ClipId;
    CClip m_Clip;
};

} // namespace ob::misc::anim
