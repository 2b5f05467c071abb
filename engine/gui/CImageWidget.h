#pragma once
// ob::gui::CImageWidget: one image (possibly frame-animated) fitted into the widget's rectangle by
// one of four stretch rules. The rectangle is recomputed on every SetSize, SetImage and
// "stretch_type" reading and stays as it is in between, so an animated image keeps the rectangle
// of its first frame size. The image part of buttons, sliders, scroll bars and the progress bar.

#include "engine/graphics/CImage.h"
#include "engine/gui/CWidget.h"

#include <cstdint>

namespace ob::gui
{

class CImageWidget : public CWidget
{
public:
    enum StretchType : uint32_t
    {
        kStretchMaximum = 0,      // "maximum": the whole widget
        kStretchProportional = 1, // "proportional": as large as fits, aspect kept, centred
        kStretchOnlyDecrease = 2, // "only_decrease": proportional only when too large
        kStretchNo = 3,           // "no": own size, centred
    };

    // No image (the registry's widget).
    explicit CImageWidget(const ShortString& name = ShortString());
    // The graphics factory's image of that name; sized to the image, then fitted.
    CImageWidget(const ShortString& imageName, const ShortString& name);
    // A copy of the handle; the widget is disabled (it takes no input).
    CImageWidget(const graphics::CImage& image, const ShortString& name);
    CImageWidget(const CImageWidget& other);
    ~CImageWidget() override;

    // The base resize, then ApplyStretch.
    void SetSize(float width, float height, bool arrangeAbsolute) override;
    void SetSize(float width, float height) override;
    // "no": the rectangle's size; every other rule: (0, 0).
    misc::FloatVector GetNaturalSize() override;
    // The concrete widget's attributes, "image" (sized to the image, not fitted), the size (a 0
    // extent from the image), then "stretch_type" applied at once.
    void ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    // Loads the image's texture ahead of use.
    bool Prefetch() override;
    void Draw(graphics::CRenderer& renderer) override;
    misc::CRefPtr<CBaseWidget> Clone() override;
    uint32_t CollectDependencies(std::vector<ShortString>& names, const ShortString& id) override;

    // Points the handle at the named image (resetting its rectangle, timer, transform, scale and
    // colour), then ApplyStretch.
    void SetImage(const ShortString& imageName);
    // The frame size of an animated image, else the image size; (0, 0) without one.
    misc::IntVector GetImageSize() const;
    // Re-fits the image rectangle to the widget size by the stretch type.
    void ApplyStretch();

    graphics::CImage& GetImage() { return m_Image; }
    const graphics::CImage& GetImage() const { return m_Image; }
    uint32_t GetStretchType() const { return m_StretchType; }
    void SetStretchType(uint32_t type) { m_StretchType = type; }
    // "maximum", "proportional", "only_decrease", "no"; false for any other word.
    static bool ParseStretchType(const std::string& word, uint32_t& out);

private:
    graphics::CImage m_Image;
    uint32_t m_StretchType = kStretchMaximum;
};

using ImageWidgetPtr = misc::CRefPtr<CImageWidget>;

} // namespace ob::gui
