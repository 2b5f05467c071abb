#pragma once
// ob::misc::anim::CImageObject: the clip object of type "image": a still or animated picture drawn
// onto the object's quad. The world quad (flips applied) is cached and recomputed only after a
// change larger than the tolerances (0.1 for position and corners, 0.001 for the rotation), so
// keypoints that barely move the object cost nothing. An animated image runs on the object's frame
// time, which the time system's frame delta advances and Resume restarts.

#include "engine/misc/anim/CClipObject.h"

#include <memory>

namespace ob::graphics
{
class CTexture;
}

namespace ob::misc::anim
{

class CImageObject : public CClipObject
{
public:
    using ImagePtr = std::shared_ptr<ob::graphics::CTexture>;

    CImageObject();
    CImageObject(const CImageObject& other) = default;
    CImageObject& operator=(const CImageObject&) = delete;
    ~CImageObject() override = default;

    uint32_t CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& name) override;
    void Draw(ob::graphics::CRenderer& renderer) override;
    void UpdateFrame() override;
    ob::ShortString GetResourceName() const override;
    FloatVector GetPosition() const override { return m_Position; }
    void SetCorners(const Corners& corners) override;
    Corners GetCorners() const override { return m_Corners; }
    void ResetSize() override;
    void SetRotation(float angle) override;
    float GetRotation() const override { return m_Rotation; }
    void SetColor(const Color& color) override { m_Color = color; }
    Color GetColor() const override { return m_Color; }
    void SetAdditive(bool additive) override { m_Additive = additive; }
    bool IsAdditive() const override { return m_Additive; }
    int32_t GetFlipFlags() const override { return m_FlipFlags; }
    void SetFlipFlags(int32_t flags) override;
    int32_t GetPlayFlags() const override { return 0; }
    void SetPlayFlags(int32_t) override {}
    OrientedRect GetTransform() const override;
    void Load(const ClipRecordView& record, LoadPathHelper* paths) override;
    const char* GetTypeName() const override { return "image"; }
    CClipObject* Clone() const override { return new CImageObject(*this); }
    void Resume() override;
    bool PrepareResources() override;
    void SetPositionRaw(const FloatVector& position) override;

    // ---- for the clip's pixel test and for owners ----
    const ImagePtr& GetImage() const { return m_Image; }
    void SetImage(ImagePtr image) { m_Image = std::move(image); }
    int32_t GetFrameTime() const { return m_FrameTime; }
    // The animation frame shown now (0 for a still image).
    int32_t CurrentFrame() const;
    // The cached world quad, brought up to date.
    const Corners& WorldQuad();

private:
    ImagePtr m_Image;
    FloatVector m_Position;
    Corners m_Corners{};
    float m_Rotation = 0.0f;
    Color m_Color{255, 255, 255, 255};
    int32_t m_FrameTime = 0;
    Corners m_WorldQuad{};
    uint8_t m_FlipFlags = 0;
    uint8_t m_Additive = 0;
    uint8_t m_GeometryChanged = 0;
};

} // namespace ob::misc::anim
