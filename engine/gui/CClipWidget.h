#pragma once
// ob::gui::CClipWidget: one animation clip played inside a widget. The clip is loaded by id from
// the template, sized to the widget, updated every frame and drawn with its origin at the widget's
// centre; with "use_alpha" hit tests also ask the clip's pixels. Registry type "clip_widget".
//
// "autoplay" (default true) decides what restarting means: the clip runs from its start, or it
// sits still on its first frame. Attaching an autoplay widget to a parent restarts it, so a widget
// re-attached later plays again from the start. Main thread only.

#include "engine/gui/CWidget.h"
#include "engine/misc/anim/CClip.h"

#include <memory>
#include <vector>

namespace ob::gui
{

class CClipWidget : public CWidget
{
public:
    // Empty clip, autoplay, layer 0, event mask 0.
    explicit CClipWidget(const ShortString& name);
    // The widget fields, a copy of the clip and the flags; no prefetch work list.
    CClipWidget(const CClipWidget& other);
    ~CClipWidget() override;

    // The base resize, then the widget's size becomes the clip's display size.
    void SetSize(float width, float height, bool arrangeAbsolute) override;
    void SetSize(float width, float height) override;
    // (0, 0) with "fixed_size", else the clip's natural width and height.
    misc::FloatVector GetNaturalSize() override;
    // "clip", "autoplay", "fixed_size", "use_alpha", the natural size, Restart, then the concrete
    // widget's reader last, so a template "width" and "height" replace the natural size.
    void ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    bool HitTest(const misc::IntVector& point) override;
    void SetParent(CBaseWidget* parent) override;
    // One clip object prepares its resources per call: false until every one has, then true once.
    bool Prefetch() override;
    void Draw(graphics::CRenderer& renderer) override;
    void Update() override;
    misc::CRefPtr<CBaseWidget> Clone() override;
    void BindParts(CBaseWidget& source) override;
    uint32_t CollectDependencies(std::vector<ShortString>& names, const ShortString& id) override;

    // ---- Added after the slots of CWidget ----
    // Autoplay: the clip starts over and runs. Otherwise: it stops on its first frame.
    virtual void Restart();

    // Loads the clip by id; false (nothing resized or restarted) when there is no such clip.
    // Otherwise the widget takes the natural size and restarts.
    bool SetClip(const ShortString& id);

    misc::anim::CClip& GetClip() { return m_Clip; }
    const misc::anim::CClip& GetClip() const { return m_Clip; }
    bool IsAutoplay() const { return m_Autoplay; }
    void SetAutoplay(bool autoplay) { m_Autoplay = autoplay; }
    bool IsFixedSize() const { return m_FixedSize; }
    bool UsesAlpha() const { return m_UseAlpha; }
    void SetUseAlpha(bool useAlpha) { m_UseAlpha = useAlpha; }

private:
    struct PrefetchList
    {
        std::vector<misc::anim::CClipObject*> objects;
        size_t cursor = 0;
        bool done = false;
    };

    void StopRootObjects();
    void ResumeRootObjects();

    misc::anim::CClip m_Clip;
    bool m_Autoplay = true;
    bool m_FixedSize = false;
    bool m_UseAlpha = false;
    std::unique_ptr<PrefetchList> m_PrefetchList;
};

} // namespace ob::gui
