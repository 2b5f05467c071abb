#pragma once
// ob::gui::CBaseWidget: the base of every widget and window. It owns the retained widget tree: its
// children (always CWidgets) in a list ordered by descending layer, front of the list = top-most;
// the parent link; geometry (position, template position, size, a 3x3 transform), a colour that
// modulates the subtree, a flag word, insets, the layout box, attached widget effects and an
// optional render effect wrapped around its drawing.
//
// Ownership: children and effects are counted references; the parent and the clone source are
// plain links. A widget clears its children's parent links when it is destroyed, so a child kept
// alive elsewhere never reaches a dead parent. Removal is deferred: RemoveChild marks the child
// (flag 0x8) and the parent's next UpdateTree unlinks it, so handlers may remove widgets, themselves
// included, while the tree is being walked.
//
// The virtual operations below, in this order, are the vocabulary every widget and window uses.
// Main thread only; nothing is locked.

#include "engine/ObString.h"
#include "engine/WChar.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/core/SettingsStrings.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/FloatMatrix.h"
#include "engine/graphics/Vectors.h"
#include "engine/gui/CEffect.h"
#include "engine/misc/CRefCountedObj.h"
#include "engine/res/CXmlAssetDesc.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace ob::graphics
{
class CRenderer;
class CRenderPipelineControl;
} // namespace ob::graphics

namespace ob::gui
{

class CWidget;
using WidgetPtr = misc::CRefPtr<CWidget>;

// Bits of the flag word.
enum WidgetFlags : uint32_t
{
    kWidgetHidden = 0x1,
    kWidgetDisabled = 0x2,
    kWidgetClipChildren = 0x4,   // clip the subtree to the widget rectangle
    kWidgetPendingRemoval = 0x8, // terminal: unlinked at the parent's next UpdateTree
    kWidgetSubPixel = 0x10,      // the position is not truncated when rendering
};

struct WidgetInsets
{
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class CBaseWidget : public misc::CRefCountedObj, public res::IAssetDependencies
{
public:
    class CLayoutBox;
    using LayoutBoxPtr = std::shared_ptr<CLayoutBox>;

    explicit CBaseWidget(const ShortString& name);
    // The base of every Clone: geometry, colour, flags, insets and settings are copied; the copy has
    // no children, layout box, parent or clone source; the render effect is cloned; each effect that
    // gives a clone is carried over (OnCloned with its source, then OnAttach with the copy).
    CBaseWidget(const CBaseWidget& other);
    CBaseWidget& operator=(const CBaseWidget&) = delete;

    // Deletes the render effect, releases the effects, the layout box and the children (after
    // clearing the parent link of each child that still points here).
    ~CBaseWidget() override;

    // ---- Virtual operations, in slot order ----
    virtual void SetPosition(const misc::FloatVector& position);
    virtual void SetPosition(float x, float y);
    virtual void SetBasePosition(const misc::FloatVector& position);
    virtual void ResetBasePosition();
    virtual misc::FloatVector GetAbsolutePosition(bool throughOwners) const = 0;
    // Stores the size, lays out the layout box (absolute boxes too when arrangeAbsolute is set) and,
    // when the size read through GetSize changed, tells every child OnParentResized with the old size.
    virtual void SetSize(float width, float height, bool arrangeAbsolute);
    virtual void SetSize(float width, float height);
    virtual misc::FloatVector GetNaturalSize();
    virtual void SetTransform(const misc::FloatMatrix& transform);
    virtual void SetColor(const misc::Color& color);
    virtual void RequestFocus(CWidget* widget);
    virtual void OnEvent(const char* name, CBaseWidget* sender);
    virtual void MarkChildrenUnsorted(CWidget* child);
    virtual void OnHiddenChanged(bool hidden);
    virtual void OnDisabledChanged(bool disabled);
    // Input. Points are in this widget's own coordinates; each slot answers whether it handled the
    // event. systemData is the platform message's extra word, passed on unchanged.
    virtual bool OnChar(uint16_t character, uint32_t modifiers, intptr_t systemData, bool flag);
    virtual bool OnKeyDown(int32_t key, uint32_t modifiers, intptr_t systemData, bool flag);
    virtual bool OnKeyUp(int32_t key, uint32_t modifiers, intptr_t systemData, bool flag);
    virtual bool OnMouseMove(const misc::IntVector& point, uint32_t modifiers, bool broadcast);
    virtual bool OnMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                             bool broadcast);
    virtual bool OnMouseUp(const misc::IntVector& point, int32_t button, uint32_t modifiers, bool broadcast);
    virtual bool OnDoubleClick(const misc::IntVector& point, uint32_t modifiers, bool broadcast);
    virtual bool OnMouseWheel(const misc::IntVector& point, int32_t notches, uint32_t modifiers,
                              bool broadcast);
    virtual bool OnTap(const misc::IntVector& point, bool broadcast);
    virtual bool OnDoubleTap(const misc::IntVector& point, bool broadcast);
    virtual bool OnGesture26(const misc::IntVector& point, int32_t value, bool broadcast);
    virtual bool OnGesture27(const misc::IntVector& point, int32_t value, bool broadcast);
    virtual bool OnGesture28(const misc::IntVector& point, float a, float b, int32_t value, bool broadcast);
    virtual bool OnGesture29(const misc::IntVector& point, float a, float b, int32_t value, bool broadcast);
    virtual bool OnDrag(const misc::IntVector& point, float velocity, int32_t phase, bool broadcast);
    // Base attributes: "id", "x", "y", "color", the layout box and the child widgets,
    // "tool_tip_text", "disabled", "hidden", "render_effect". A number that does not convert throws
    // CTemplateValueError (TemplateValues.h) with the fields before it kept.
    virtual void ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates);
    // Inside [0, width) x [0, height) of the size read through GetSize, truncated.
    virtual bool HitTest(const misc::IntVector& point);
    // Applies the named GUI template to this widget; false when no loaded GUI asset holds it.
    virtual bool LoadTemplate(const ShortString& name);
    virtual void SetParent(CBaseWidget* parent);
    virtual void ClearParent();
    virtual bool Prefetch();
    // The "debug_render" outline, then the children back to front (hidden ones skipped).
    virtual void Draw(graphics::CRenderer& renderer);
    virtual void Update();
    virtual misc::CRefPtr<CBaseWidget> Clone() = 0;
    // Called on a deep clone with its source, so that the clone re-finds its named parts.
    virtual void BindParts(CBaseWidget& source);

    // Asks every child, in list order, for its dependencies; 0x80000000 at the first that fails.
    uint32_t CollectDependencies(std::vector<ShortString>& names, const ShortString& id) override;

    // ---- Pointer dispatch: the base bodies of OnMouseMove to OnDrag ----
    // A slot override calls these to pass the event on to the children. The hit-test pass
    // (broadcast false) offers it front to back to every enabled child under the point until one
    // takes it; the broadcast pass (true) reaches every child whose subtree asks for it. Disabled
    // children and children pending removal get nothing (InputDispatch.cpp).
    bool DispatchMouseMove(const misc::IntVector& point, uint32_t modifiers, bool broadcast);
    bool DispatchMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers, bool broadcast);
    bool DispatchMouseUp(const misc::IntVector& point, int32_t button, uint32_t modifiers, bool broadcast);
    bool DispatchDoubleClick(const misc::IntVector& point, uint32_t modifiers, bool broadcast);
    bool DispatchMouseWheel(const misc::IntVector& point, int32_t notches, uint32_t modifiers,
                            bool broadcast);
    bool DispatchTap(const misc::IntVector& point, bool broadcast);
    bool DispatchDoubleTap(const misc::IntVector& point, bool broadcast);
    bool DispatchGesture26(const misc::IntVector& point, int32_t value, bool broadcast);
    bool DispatchGesture27(const misc::IntVector& point, int32_t value, bool broadcast);
    bool DispatchGesture28(const misc::IntVector& point, float a, float b, int32_t value, bool broadcast);
    bool DispatchGesture29(const misc::IntVector& point, float a, float b, int32_t value, bool broadcast);
    bool DispatchDrag(const misc::IntVector& point, float velocity, int32_t phase, bool broadcast);

    // ---- Tree ----
    // Inserts the child by layer (a layer of 0 takes the automatic layer: that of the front-most
    // child whose layer is not -1, else 1) in front of the children of equal layer, and becomes its
    // parent. Null, or a child already in the list, changes nothing.
    void AddChild(const WidgetPtr& child);
    // Marks a direct child for removal (true); anything else is ignored (false).
    bool RemoveChild(const WidgetPtr& child);
    // Unlinks the children marked for removal now instead of at the next UpdateTree, for composite
    // widgets that replace their parts and must not hold two parts of one name.
    void PurgeRemovedChildrenNow() { PurgeRemovedChildren(); }
    // All direct children (front first) are compared before any descent; descents go depth-first
    // in list order.
    WidgetPtr FindChild(const ShortString& name, bool recursive = false) const;
    WidgetPtr FindChildRecursive(const ShortString& name) const;
    // Clears every child's parent link, empties the list and drops the layout box.
    void DetachAllChildren();
    const std::vector<WidgetPtr>& GetChildren() const { return m_Children; }
    CBaseWidget* GetParent() const { return m_Parent; }

    // Per frame: purge removed children, drop finished effects, update the effects, the children and
    // (unless disabled) the widget itself, then re-sort the children when a layer changed.
    void UpdateTree();
    // Draws the widget and its subtree with its transform, colour, clip and effects.
    void Render(graphics::CRenderer& renderer);

    // ---- Flags: hidden and disabled changes run their hooks first, which still see the old word ----
    void SetFlags(uint32_t bits);
    void ClearFlags(uint32_t bits);
    void AssignFlags(uint32_t value);
    uint32_t GetFlags() const { return m_Flags; }
    bool HasFlags(uint32_t bits) const { return (m_Flags & bits) != 0; }

    // ---- Geometry ----
    // The stored size, or (0, 0) while pending removal.
    misc::FloatVector GetSize() const;
    // position; with absolute and a parent, the parent's absolute position plus position.
    misc::FloatVector GetPosition(bool absolute = false) const;
    const misc::FloatVector& GetBasePosition() const { return m_BasePosition; }
    const misc::FloatMatrix& GetTransform() const { return m_Transform; }
    const misc::Color& GetColor() const { return m_Color; }
    const WidgetInsets& GetInsets() const { return m_Insets; }
    void SetInsets(const WidgetInsets& insets) { m_Insets = insets; }
    // Parent coordinates to local ones through the inverse of the transform, rounded half away from 0.
    misc::IntVector ParentToLocal(const misc::IntVector& point) const;
    // The corners (0,0), (w,0), (w,h), (0,h) of the stored size in parent coordinates.
    std::array<misc::FloatVector, 4> GetCorners() const;

    // ---- Name, effects, layout, cloning ----
    const core::CInternString& GetName() const { return m_Name; }
    // Interned, at most 87 bytes cut at a character boundary.
    void SetName(std::string_view name);
    void AttachEffect(const EffectPtr& effect);
    const std::vector<EffectPtr>& GetEffects() const { return m_Effects; }
    graphics::CRenderPipelineControl* GetRenderEffect() const { return m_RenderEffect.get(); }
    // Replaces (and deletes) the render effect; null leaves none.
    void SetRenderEffect(std::unique_ptr<graphics::CRenderPipelineControl> effect);
    // Adds a tool-tip widget covering this one.
    void SetToolTipText(const WString& text);
    const LayoutBoxPtr& GetLayoutBox() const { return m_LayoutBox; }
    void SetLayoutBox(LayoutBoxPtr box) { m_LayoutBox = std::move(box); }
    CBaseWidget* GetCloneSource() const { return m_CloneSource; }
    bool GetTemplateIdApplies() const { return m_TemplateIdApplies; }
    void SetTemplateIdApplies(bool applies) { m_TemplateIdApplies = applies; }
    bool AreChildrenUnsorted() const { return m_ChildrenUnsorted; }
    // Clone, clone source, the layout box tree with its widgets, BindParts.
    misc::CRefPtr<CBaseWidget> DeepClone();

    // The "debug_render" setting is read from the engine configuration on the first Draw and kept
    // for the process; tests forget the kept answer with this.
    static void ForgetDebugRenderSetting();

protected:
    // The resize shared by both SetSize forms (it calls no SetSize slot).
    void Resize(float width, float height, bool arrangeAbsolute);

private:
    struct RenderEffectDeleter
    {
        void operator()(graphics::CRenderPipelineControl* control) const;
    };

    // Where the widget meets its layout box (CBaseWidgetLayout.cpp).
    void ArrangeLayoutBox(bool arrangeAbsolute);
    void RemoveFromLayoutBox(CWidget& child);
    void ReadLayoutBox(const core::CSettingsGroup& element, const core::CSettingsGroup& templates);
    void DropLayoutBox();
    void CloneLayoutBoxInto(CBaseWidget& clone);
    // The render effect steps of ReadTemplate and of copy construction (CBaseWidgetEffects.cpp).
    void ReadRenderEffect(const std::string& name);
    void CopyRenderEffectFrom(const CBaseWidget& other);
    // Steps 6 and 10 of Render: Begin, and End while the control is still active.
    void BeginRenderEffect(graphics::CRenderer& renderer);
    void EndRenderEffect(graphics::CRenderer& renderer);
    void PurgeRemovedChildren();
    void DrawDebugOutline(graphics::CRenderer& renderer);

    core::CInternString m_Name;
    misc::FloatVector m_Position;
    misc::FloatVector m_BasePosition;
    misc::FloatVector m_Size;
    misc::FloatMatrix m_Transform;
    misc::Color m_Color;
    uint32_t m_Flags = 0;
    WidgetInsets m_Insets;
    std::vector<WidgetPtr> m_Children;
    LayoutBoxPtr m_LayoutBox;
    bool m_ChildrenUnsorted = false;
    std::vector<EffectPtr> m_Effects;
    CBaseWidget* m_Parent = nullptr;
    CBaseWidget* m_CloneSource = nullptr;
    bool m_TemplateIdApplies = true;
    std::unique_ptr<graphics::CRenderPipelineControl, RenderEffectDeleter> m_RenderEffect;
};

using BaseWidgetPtr = misc::CRefPtr<CBaseWidget>;

} // namespace ob::gui
