#pragma once
// ob::gui::CWidget: the concrete base of every widget inside a window (labels, buttons, game
// widgets; "box_widget" in templates is a plain CWidget). It adds the layer that orders siblings,
// the event mask that selects input, the anchors that hold it to its parent's edges on a resize,
// and the focus flag. Focus requests and named events travel up through it to the window.

#include "engine/gui/CBaseWidget.h"

namespace ob::gui
{

// Bits of the anchor word.
enum WidgetAnchors : uint32_t
{
    kAnchorLeft = 0x1,
    kAnchorRight = 0x2,
    kAnchorTop = 0x4,
    kAnchorBottom = 0x8,
};

class CWidget : public CBaseWidget
{
public:
    CWidget(const ShortString& name, int32_t layer, uint32_t eventMask);
    // Layer, event mask and anchors are copied; a copy is never focused.
    CWidget(const CWidget& other);

    // The parent's absolute position (with the same flag) plus position; position without a parent.
    misc::FloatVector GetAbsolutePosition(bool throughOwners) const override;
    // Passed up unchanged to the parent; nothing without one.
    void RequestFocus(CWidget* widget) override;
    void OnEvent(const char* name, CBaseWidget* sender) override;
    // The base attributes, then "layer".
    void ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    misc::CRefPtr<CBaseWidget> Clone() override;

    // ---- Slots added after those of the base ----
    virtual void SetFocused(bool focused);
    // Re-anchors the widget to its parent's new size, given the parent's old width and height. On
    // an axis whose old extent was 0 the proportional rule leaves the widget as it is.
    virtual void OnParentResized(float oldWidth, float oldHeight);

    int32_t GetLayer() const { return m_Layer; }
    // Stores a different layer and tells the parent to re-sort its children at its next update.
    void SetLayer(int32_t layer);
    uint32_t GetEventMask() const { return m_EventMask; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    uint32_t GetAnchors() const { return m_Anchors; }
    void SetAnchors(uint32_t anchors) { m_Anchors = anchors; }
    bool IsFocused() const { return m_Focused; }

private:
    int32_t m_Layer;
    uint32_t m_EventMask;
    uint32_t m_Anchors = kAnchorLeft | kAnchorTop;
    bool m_Focused = false;
};

} // namespace ob::gui
