#pragma once
// The leaf kinds of scene object: images, clips, videos, areas, and the two markers that bracket
// objects drawn through an image mask. Each reads its record's kind section, binds its asset when
// its scene opens, draws at a centre position with size, rotation, colour and flips, and answers hit
// tests.

#include "engine/graphics/Color.h"
#include "engine/misc/anim/CClip.h"
#include "qe/CSceneObject.h"
#include "qe/ParsePoint.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ob::core
{
class CSettingsGroup;
}

namespace ob::graphics
{
class CTexture;
class CVideo;
class CRenderMaskEffect;
} // namespace ob::graphics

namespace qe
{

// The length of an engine clip in milliseconds, reached through the hook the game registers with
// RegisterEngineHooks; -1 unset.
void SetClipLengthHook(ClipLengthHook hook);
int32_t GetClipLength(const ob::misc::anim::CClip& clip);

// Whether the "debug_render" attribute of the configuration's "settings" group is exactly "true"
// (read once from the game configuration).
bool DebugRender();
bool ReadDebugRender(const ob::core::CSettingsGroup* configurationRoot);
// Tests set the remembered value (-1 reads the setting again at the next use).
void SetDebugRenderForTest(int value);

class CImageObject : public CSceneObject
{
public:
    explicit CImageObject(CScene* scene);
    CImageObject(const CImageObject& other) = default;

    uint32_t CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& name) override;
    void Update() override;
    bool HitTest(const ob::misc::IntVector& point) override;
    int GetType() const override { return kTypeImage; }
    CSceneObject* Clone() const override { return new CImageObject(*this); }
    void SetPosition(float x, float y) override { m_Position = {x, y}; }
    ob::misc::FloatVector GetPosition() const override { return m_Position; }
    ob::misc::FloatVector GetSize() const override { return m_Size; }
    void SetSize(float width, float height) override { m_Size = {width, height}; }
    float GetAngle() const override { return m_Angle; }
    void SetAngle(float radians) override { m_Angle = radians; }
    bool LoadResources() override;
    void ReleaseResources() override { m_Image.reset(); }
    void DrawImpl(ob::graphics::CRenderer& renderer) override;

    virtual ob::graphics::CTexture* GetImage() const { return m_Image.get(); }
    virtual ob::graphics::CTexture* GetMaskImage() const { return m_Image.get(); }
    virtual bool SetImageId(const ob::ShortString& id);
    virtual bool SetImage(std::shared_ptr<ob::graphics::CTexture> image);

    void ReadRecord(const ObjectRecord& record);
    // The animation's total duration over the speed, in whole milliseconds; 0 without one.
    int32_t GetAnimationLength() const;

    std::shared_ptr<ob::graphics::CTexture> m_Image; // shared with the graphics factory
    ob::misc::FloatVector m_Position;
    ob::misc::FloatVector m_Size;
    float m_Angle = 0.0f;
    ob::misc::Color m_Color;
    uint8_t m_FlipFlags = 0; // 1 horizontal, 2 vertical
    int32_t m_AnimationTime = 0;
    float m_AnimationSpeed = 1.0f;
    uint8_t m_AnimationPaused = 0;
    ob::ShortString m_ImageId;

protected:
    int32_t CurrentFrame() const;
};

class CClipObject : public CSceneObject
{
public:
    enum ClipFlags : uint8_t
    {
        kUseAlpha = 1,
        kPlaying = 2,
        kPrepared = 4,
    };

    explicit CClipObject(CScene* scene);
    CClipObject(const CClipObject& other);

    uint32_t CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& name) override;
    void Update() override;
    bool HitTest(const ob::misc::IntVector& point) override;
    int GetType() const override { return kTypeClip; }
    CSceneObject* Clone() const override { return new CClipObject(*this); }
    void SetPosition(float x, float y) override;
    ob::misc::FloatVector GetPosition() const override { return m_Clip.m_Position; }
    ob::misc::FloatVector GetSize() const override { return m_Clip.m_Size; }
    void SetSize(float width, float height) override;
    float GetAngle() const override { return m_Clip.m_Rotation; }
    void SetAngle(float radians) override;
    void SaveState(CSceneObjectState& state) const override;
    bool LoadState(const CSceneObjectState& state) override;
    bool LoadResources() override;
    void ReleaseResources() override;
    void DrawImpl(ob::graphics::CRenderer& renderer) override;

    void ReadRecord(const ObjectRecord& record);
    void Play();
    void Stop();
    bool IsPlaying() const { return (m_ClipFlags & kPlaying) != 0; }

    ob::misc::anim::CClip m_Clip;
    uint8_t m_ClipFlags = 0;
    ClipSection m_ClipRecord;

private:
    void PrepareIfNeeded();
    std::unique_ptr<std::vector<ob::misc::anim::CClipObject*>> m_PartLoader;
    size_t m_PartIndex = 0;
};

// A clip object's length in milliseconds: 0 for none, or while its clip has no length yet.
int32_t ClipObjectLength(const CClipObject* clip);
// Shows the clip object at its own alpha and plays it; hides and stops it. Null does nothing.
void ShowAndPlay(CClipObject* clip);
void HideAndStop(CClipObject* clip);

class CVideoObject : public CSceneObject
{
public:
    enum VideoFlags : uint16_t
    {
        kPlayOnOpen = 2,
        kFlipH = 4,
        kFlipV = 8,
    };

    explicit CVideoObject(CScene* scene);
    CVideoObject(const CVideoObject& other) = default;

    uint32_t CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& name) override;
    void Update() override;
    bool HitTest(const ob::misc::IntVector& point) override;
    int GetType() const override { return kTypeVideo; }
    CSceneObject* Clone() const override { return new CVideoObject(*this); }
    void SetPosition(float x, float y) override { m_Position = {x, y}; }
    ob::misc::FloatVector GetPosition() const override { return m_Position; }
    ob::misc::FloatVector GetSize() const override { return m_Size; }
    void SetSize(float width, float height) override { m_Size = {width, height}; }
    float GetAngle() const override { return m_Angle; }
    void SetAngle(float radians) override { m_Angle = radians; }
    void SaveState(CSceneObjectState& state) const override;
    bool LoadState(const CSceneObjectState& state) override;
    bool LoadResources() override { return true; }
    void ReleaseResources() override {}
    void DrawImpl(ob::graphics::CRenderer& renderer) override;

    void ReadRecord(const ObjectRecord& record);
    void Start();
    // The scene's stop: the player is dropped; play on open stays only for looping videos.
    void StopForScene();
    bool IsLooping() const { return !m_VideoRecord.IsNull() && m_VideoRecord.Loop(); }
    bool IsRunning() const { return m_Player != nullptr; }

    // Owned by the videos factory, which may let it go (a trim, a released package): every use
    // checks that the factory still holds it for the video's id, and forgets it otherwise.
    ob::graphics::CVideo* m_Player = nullptr;
    uint16_t m_VideoFlags = 0;
    VideoSection m_VideoRecord;
    ob::misc::FloatVector m_Position;
    ob::misc::FloatVector m_Size;
    float m_Angle = 0.0f;
    ob::misc::Color m_Color;

private:
    ob::graphics::CVideo* LivePlayer();
    ob::ShortString m_VideoId;
};

class CAreaObject : public CSceneObject
{
public:
    explicit CAreaObject(CScene* scene);
    CAreaObject(const CAreaObject& other) = default;

    uint32_t CollectDependencies(std::vector<ob::ShortString>&, const ob::ShortString&) override { return 0; }
    void Update() override {}
    bool HitTest(const ob::misc::IntVector& point) override;
    int GetType() const override { return kTypeArea; }
    CSceneObject* Clone() const override { return new CAreaObject(*this); }
    void SetPosition(float x, float y) override;
    ob::misc::FloatVector GetPosition() const override;
    ob::misc::FloatVector GetSize() const override;
    void SetSize(float, float) override {}
    float GetAngle() const override { return 0.0f; }
    void SetAngle(float) override {}
    bool LoadResources() override { return true; }
    void ReleaseResources() override {}
    void DrawImpl(ob::graphics::CRenderer& renderer) override;

    void ReadRecord(const ObjectRecord& record);

    AreaSection m_AreaRecord;
    std::vector<ob::misc::FloatVector> m_Points;
};

class CMaskBeginObject : public CImageObject
{
public:
    explicit CMaskBeginObject(CScene* scene);
    CMaskBeginObject(const CMaskBeginObject& other);
    ~CMaskBeginObject() override;

    bool HitTest(const ob::misc::IntVector&) override { return false; }
    CSceneObject* Clone() const override { return new CMaskBeginObject(*this); }
    bool LoadResources() override;
    void ReleaseResources() override;
    void DrawImpl(ob::graphics::CRenderer& renderer) override;
    bool SetImageId(const ob::ShortString& id) override;
    bool SetImage(std::shared_ptr<ob::graphics::CTexture> image) override;

    ob::graphics::CRenderMaskEffect* GetMaskEffect() const { return m_MaskEffect.get(); }

private:
    void PointEffectAtImage();
    std::unique_ptr<ob::graphics::CRenderMaskEffect> m_MaskEffect;
};

class CMaskEndObject : public CImageObject
{
public:
    explicit CMaskEndObject(CScene* scene) : CImageObject(scene) {}

    bool HitTest(const ob::misc::IntVector&) override { return false; }
    CSceneObject* Clone() const override { return new CMaskEndObject(*this); }
    void DrawImpl(ob::graphics::CRenderer& renderer) override;
};

// Registers "mask_begin" and "mask_end" (once per process).
void RegisterMaskObjectTypes();

} // namespace qe
