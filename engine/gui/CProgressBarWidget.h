#pragma once
// ob::gui::CProgressBarWidget: a fraction between 0 and 1 shown as a frame image with a fill image
// revealed from the left. The fill image is always laid out over the whole bar and its part widget
// clips it (flag 0x4) to progress x width, so the fill's look never squashes as the value changes.
// Both parts are children named "__ob_progress_bar_widget_frame" and
// "__ob_progress_bar_widget_progress" that no template renames; the fill is added after the frame
// and drawn over it.

#include "engine/gui/CImageWidget.h"

namespace ob::gui
{

class CProgressBarWidget : public CWidget
{
public:
    explicit CProgressBarWidget(const ShortString& name = ShortString());
    // Copies the widget fields and the progress, but no parts: a deep clone's BindParts finds its
    // own cloned children.
    CProgressBarWidget(const CProgressBarWidget& other);
    ~CProgressBarWidget() override;

    // The base resize, the frame to the same size, then UpdateBar.
    void SetSize(float width, float height, bool arrangeAbsolute) override;
    void SetSize(float width, float height) override;
    // "frame" and "progress" images, the concrete widget's attributes, then the size (a 0 extent
    // from the fill image).
    void ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    misc::CRefPtr<CBaseWidget> Clone() override;
    void BindParts(CBaseWidget& source) override;
    uint32_t CollectDependencies(std::vector<ShortString>& names, const ShortString& id) override;

    // Callers pass values already within [0, 1].
    void SetProgress(float fraction);
    float GetProgress() const { return m_Progress; }
    // Copies of both handles, each fitted to its part and drawn as a nine-part frame; UpdateBar.
    void SetImages(const graphics::CImage& frame, const graphics::CImage& fill);
    // The fill part progress x width wide, its image over the whole bar.
    void UpdateBar();

    const ImageWidgetPtr& GetFrameImage() const { return m_FrameImage; }
    const ImageWidgetPtr& GetFillImage() const { return m_FillImage; }

private:
    void Resized();

    ImageWidgetPtr m_FrameImage;
    ImageWidgetPtr m_FillImage;
    float m_Progress = 0.0f;
};

} // namespace ob::gui
