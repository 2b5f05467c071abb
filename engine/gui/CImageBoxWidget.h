#pragma once
// ob::gui::CImageBoxWidget: a framed container. Its template children sit inside its insets and a
// frame image, drawn as a tiled nine-part grid stretched over the whole widget, lies over them. A
// press on the box raises "on_mouse_down" and is kept from the children; moves and wheel turns are
// swallowed.

#include "engine/graphics/CImage.h"
#include "engine/gui/CWidget.h"

namespace ob::gui
{

class CImageBoxWidget : public CWidget
{
public:
    // The frame from the image asset name (possibly empty); sized to the frame. The two trailing
    // arguments are not used.
    CImageBoxWidget(const ShortString& imageName, const ShortString& name, int32_t unused1 = 0,
                    uint32_t unused2 = 0);
    CImageBoxWidget(const CImageBoxWidget& other);
    ~CImageBoxWidget() override;

    // The base resize, then the frame covers (0, 0, width, height), a 0 extent taking the image's.
    void SetSize(float width, float height, bool arrangeAbsolute) override;
    void SetSize(float width, float height) override;
    bool OnMouseMove(const misc::IntVector& point, uint32_t modifiers, bool broadcast) override;
    bool OnMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                     bool broadcast) override;
    bool OnMouseWheel(const misc::IntVector& point, int32_t notches, uint32_t modifiers,
                      bool broadcast) override;
    // "insets" of the "imagebox_template" style, "frame_image", the size (0 extents from the
    // frame), then the concrete widget's attributes.
    void ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    bool Prefetch() override;
    // The children, then the frame over them.
    void Draw(graphics::CRenderer& renderer) override;
    misc::CRefPtr<CBaseWidget> Clone() override;
    uint32_t CollectDependencies(std::vector<ShortString>& names, const ShortString& id) override;

    const graphics::CImage& GetFrame() const { return m_Frame; }

private:
    void FitFrame();

    graphics::CImage m_Frame;
};

} // namespace ob::gui
