#pragma once
// ob::misc::anim::CTextObject: the clip object of type "text": a localised text laid out with a
// bitmap font in a box ("bnd"), optionally over a nine-slice background ("bk"), drawn onto the
// object's quad. When the text changes the box grows to fit it (it never shrinks), and the quad and
// every keypoint quad are resized about the anchor the text flags choose.

#include "engine/WChar.h"
#include "engine/misc/anim/CClipObject.h"

#include <array>
#include <memory>
#include <string>

namespace ob::graphics
{
class CTexture;
struct CFont;
} // namespace ob::graphics

namespace ob::misc::anim
{

// Text flags ("tx_fl").
enum TextFlags : int32_t
{
    kTextAnchorLeft = 0x40,
    kTextAnchorCenter = 0x80,
    kTextAnchorRight = 0x100,
    kTextAnchorTop = 0x200,
    kTextAnchorMiddle = 0x400,
    kTextAnchorBottom = 0x800,
    kTextWrap = 0x1000,
    kTextDefaultFlags = 0x1492,
};

// The text renderer's flags of text flags: bits 0..5 moved up by 5, wrap as renderer bit 0x8.
uint32_t TextRendererFlags(int32_t textFlags);
// Resizes quad by (sx, sy) about the anchors of flags; the point the position marks within the quad
// stays where it was relative to the fixed edges.
void ResizeAnchored(OrientedRect& quad, int32_t flags, float sx, float sy);

class CTextObject : public CClipObject
{
public:
    using ImagePtr = std::shared_ptr<ob::graphics::CTexture>;
    using Rect = std::array<float, 4>; // x, y, width, height

    CTextObject() = default;
    CTextObject(const CTextObject& other) = default;
    CTextObject& operator=(const CTextObject&) = delete;
    ~CTextObject() override = default;

    void SetText(const WString& text);
    void SetTextAnsi(const std::string& text);
    // Keeps the current font when the name is unknown; no new layout.
    void SetFont(const ob::ShortString& name);
    void SetBounds(const Rect& rect);
    void Layout();

    const WString& GetDisplayText() const { return m_DisplayText; }
    const std::string& GetSourceText() const { return m_SourceText; }
    const Rect& GetBounds() const { return m_Bounds; }
    int32_t GetTextFlags() const { return m_TextFlags; }
    void SetTextFlags(int32_t flags) { m_TextFlags = flags; }
    const std::shared_ptr<ob::graphics::CFont>& GetFont() const { return m_Font; }
    void SetFontObject(std::shared_ptr<ob::graphics::CFont> font) { m_Font = std::move(font); }
    const ImagePtr& GetBackground() const { return m_Background; }

    uint32_t CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& name) override;
    void Draw(ob::graphics::CRenderer& renderer) override;
    FloatVector GetPosition() const override { return m_Position; }
    void SetCorners(const Corners& corners) override { m_Corners = corners; }
    Corners GetCorners() const override { return m_Corners; }
    void ResetSize() override;
    void SetRotation(float angle) override { m_Rotation = angle; }
    float GetRotation() const override { return m_Rotation; }
    void SetColor(const Color& color) override { m_Color = color; }
    Color GetColor() const override { return m_Color; }
    void SetAdditive(bool additive) override { m_Additive = additive; }
    bool IsAdditive() const override { return m_Additive; }
    int32_t GetFlipFlags() const override { return m_FlipFlags; }
    void SetFlipFlags(int32_t flags) override { m_FlipFlags = flags; }
    int32_t GetPlayFlags() const override { return 0; }
    void SetPlayFlags(int32_t) override {}
    OrientedRect GetTransform() const override;
    void Load(const ClipRecordView& record, LoadPathHelper* paths) override;
    const char* GetTypeName() const override { return "text"; }
    CClipObject* Clone() const override { return new CTextObject(*this); }
    bool PrepareResources() override;
    void SetPositionRaw(const FloatVector& position) override { m_Position = position; }

private:
    void ResizeQuads(float sx, float sy);

    FloatVector m_Position;
    Corners m_Corners{};
    float m_Rotation = 0.0f;
    Color m_Color{255, 255, 255, 255};
    uint8_t m_Additive = 0;
    int32_t m_FlipFlags = 0;
    std::shared_ptr<ob::graphics::CFont> m_Font; // shared with the fonts factory, which may let go first
    std::string m_SourceText;
    WString m_DisplayText;
    int32_t m_TextFlags = kTextDefaultFlags;
    Rect m_Bounds{};
    std::array<float, 4> m_Insets{5.0f, 5.0f, 5.0f, 5.0f};
    ImagePtr m_Background;
    Color m_BackgroundColor{255, 255, 255, 255};
};

} // namespace ob::misc::anim
