/*
 * Runs a top-level window: it routes input, keeps the keyboard focus, and draws and updates its
 * background, tool tip and modal child. Input goes to the modal child while there is one;
 * otherwise keys go to the focused widget and pointer events to the children, and an unclaimed
 * press may start dragging the window. The modal child is held by reference and points back
 * through m_Owner, a link that is set and cleared together with the hold. The tool tip parts are
 * not added as children, so drawing, updating, prefetching and dependency collection each handle
 * them explicitly.
 */
#include "engine/gui/CWindow.h"

#include "engine/TextConv.h"
#include "engine/graphics/CRenderPipelineControl.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/StyleTemplates.h"
#include "engine/gui/TemplateValues.h"
#include "engine/gui/WidgetEffectRegistry.h"
#include "engine/sound/CAudioManager.h"

#include <algorithm>
#include <string>

namespace ob::gui
{

namespace
{

// BindParts looks the background up by this name, so every place that creates a background must
// give it the same one.
constexpr const char* kBackgroundName = "__ob_window_background";

// One source shared by all windows. As a function-local static it is constructed on first use, so
// it can be set during static initialisation too. While it is empty, a dragged window is not held
// to the screen.
std::function<misc::FloatVector()>& ScreenSource()
{
    static std::function<misc::FloatVector()> source;
    return source;
}

// The effect registered under the name, or none.
EffectPtr CreateWidgetEffect(const WString& name)
{
    // The name is checked first, so an unregistered one gives an empty pointer and Create is not
    // called for it.
    WidgetEffectRegistry& registry = WidgetEffectRegistry::Instance();
    return registry.IsRegistered(name) ? registry.Create(name) : EffectPtr();
}

std::function<int32_t(const ShortString&)>& SoundPlayer()
{
    static std::function<int32_t(const ShortString&)> player;
    return player;
}

// The hidden flag is not part of the test, so hiding a modal child does not by itself stop input
// from reaching it.
bool Usable(const CBaseWidget& widget)
{
    return !widget.HasFlags(kWidgetDisabled | kWidgetPendingRemoval);
}

// One axis of the tile-step snapping: the target extent, and whether it differs.
bool SnapAxis(int32_t extent, int32_t corners, int32_t step, int32_t& target)
{
    // The extent beyond the corners is rounded up to a whole number of steps. With extent 105,
    // corners 40 and step 16 the middle is 65, which leaves 1 over, so the target is 40 + 16 * (4
    // + 1) = 120. The target is filled in even when nothing changes, because the caller passes
    // both axes on together. A step of 0 turns snapping off and also keeps the remainder from
    // dividing by zero.
    target = extent;
    if (step == 0)
        return false;
    const int32_t middle = extent - corners;
    if (middle % step == 0)
        return false;
    target = corners + step * (middle / step + 1);
    return true;
}

} // namespace

CWindow::CWindow() : CBaseWindow(ShortString()) {}

// Settings are copied and the tool tip parts are deep-cloned, so the copy can move and hide its
// own tip. The owner, the modal child, the focus and the background pointer are not taken over;
// BindParts finds the background again.
CWindow::CWindow(const CWindow& other)
    : CBaseWindow(other), res::CPackagesHolder(), m_Moveable(other.m_Moveable),
      m_ShowEffect(other.m_ShowEffect), m_HideEffect(other.m_HideEffect), m_OpenSound(other.m_OpenSound),
      m_CloseSound(other.m_CloseSound), m_TileStepX(other.m_TileStepX), m_TileStepY(other.m_TileStepY)
{
    std::copy(std::begin(other.m_ToolTipInsets), std::end(other.m_ToolTipInsets), m_ToolTipInsets);
    if (other.m_ToolTipBackground)
        m_ToolTipBackground =
            misc::CRefPtr<CWidget>(dynamic_cast<CWidget*>(other.m_ToolTipBackground->DeepClone().get()));
    if (other.m_ToolTipLabel)
        m_ToolTipLabel =
            misc::CRefPtr<CWidget>(dynamic_cast<CWidget*>(other.m_ToolTipLabel->DeepClone().get()));
}

CWindow::~CWindow()
{
    // The modal child may outlive us through other holders; it must not reach a dead owner.
    if (m_ModalChild && m_ModalChild->m_Owner == this)
        m_ModalChild->m_Owner = nullptr;
}

void CWindow::SetLogicalScreenSource(std::function<misc::FloatVector()> source)
{
    ScreenSource() = std::move(source);
}

void CWindow::SetSoundPlayer(std::function<int32_t(const ShortString&)> player)
{
    SoundPlayer() = std::move(player);
}

// The insets are four numbers in the order left, right, top, bottom. They count only with a
// background; without one, or with a null array, all four become 0. The label starts hidden and
// appears through ShowToolTip.
void CWindow::SetToolTipParts(const WidgetPtr& label, const WidgetPtr& background, const int32_t insets[4])
{
    m_ToolTipLabel = label;
    m_ToolTipBackground = background;
    for (int i = 0; i < 4; ++i)
        m_ToolTipInsets[i] = background && insets ? insets[i] : 0;
    if (m_ToolTipLabel)
        m_ToolTipLabel->AssignFlags(kWidgetHidden);
}

int32_t CWindow::PlayNamedSound(const ShortString& name)
{
    // An installed player replaces the audio manager completely, and its return value is passed on
    // as the handle. With neither player nor manager the result is 0.
    if (SoundPlayer())
        return SoundPlayer()(name);
    // Sounds go to the application's manager; a window never starts the audio system itself.
    if (!sound::CAudioManager::Exists())
        return 0;
    return sound::CAudioManager::Instance()->PlaySound(name, -2.0f, -2.0f, -2, -2, -2.0f);
}

misc::FloatVector CWindow::GetAbsolutePosition(bool throughOwners) const
{
    // Without owners the window is the origin, so a child widget's position summed up to here is
    // in window coordinates. With owners, the positions of the whole chain of owning windows are
    // added, which gives the position the drag code compares with the screen.
    if (!throughOwners)
        return {0.0f, 0.0f};
    misc::FloatVector base{0.0f, 0.0f};
    if (m_Owner)
        base = m_Owner->GetAbsolutePosition(true);
    const misc::FloatVector position = GetPosition();
    return {base.x + position.x, base.y + position.y};
}

void CWindow::SetSize(float width, float height)
{
    // The size is stored first and then corrected: if an axis does not fit its tile step, the
    // method calls itself with the snapped size. In that second pass the remainder is 0 on both
    // axes, which ends the recursion. Without a background there is no corner size to work from,
    // so the size stays as given.
    CBaseWidget::SetSize(width, height);
    if ((m_TileStepX == 0 && m_TileStepY == 0) || !m_Background)
        return;
    const misc::IntVector image = BackgroundImageSize();
    // Two thirds of the image count as corners and only the rest is repeated. The division comes
    // first and drops the remainder: an image 50 wide gives 50 / 3 = 16 and so 32.
    const int32_t ew = image.x / 3 * 2;
    const int32_t eh = image.y / 3 * 2;
    const misc::FloatVector size = GetSize();
    int32_t targetW = 0;
    int32_t targetH = 0;
    const bool changedW = SnapAxis(static_cast<int32_t>(size.x), ew, m_TileStepX, targetW);
    const bool changedH = SnapAxis(static_cast<int32_t>(size.y), eh, m_TileStepY, targetH);
    if (changedW || changedH)
        SetSize(static_cast<float>(targetW), static_cast<float>(targetH));
}

misc::IntVector CWindow::BackgroundImageSize() const
{
    // The image's own size wins once it has a resource; until then the stored numbers stand in, so
    // size calculations also work before or without a loaded image.
    if (const auto* image = dynamic_cast<const CImageWidget*>(m_Background.get());
        image && image->GetImage().Resource())
        return image->GetImageSize();
    return {m_BackgroundImageW, m_BackgroundImageH};
}

misc::FloatVector CWindow::GetNaturalSize()
{
    if (!m_Background)
        return {0.0f, 0.0f};
    const misc::IntVector image = BackgroundImageSize();
    return {static_cast<float>(image.x), static_cast<float>(image.y)};
}

void CWindow::SetBackgroundImageSize(int32_t width, int32_t height)
{
    m_BackgroundImageW = width;
    m_BackgroundImageH = height;
    // A background is made only when there is none; an existing one keeps its size and just the
    // fallback numbers change. Anchors 0xF set all four edge bits, so OnParentResized stretches it
    // with the window.
    if (!m_Background)
    {
        m_Background = misc::MakeRef<CImageWidget>(ShortString(kBackgroundName));
        m_Background->SetTemplateIdApplies(false);
        m_Background->SetAnchors(0xF);
        m_Background->SetSize(static_cast<float>(width), static_cast<float>(height));
        AddChild(m_Background);
    }
}

bool CWindow::IsInMyTree(const CWidget& widget) const
{
    // Still linked below this window and not on its way out.
    const CBaseWidget* node = &widget;
    // The climb tests for this window before it tests the flag, so the window's own pending
    // removal does not count, but that of the widget or of a parent in between does. A widget that
    // has been unlinked runs out of parents and gives false.
    while (node)
    {
        if (node == this)
            return true;
        if (node->HasFlags(kWidgetPendingRemoval))
            return false;
        node = node->GetParent();
    }
    return false;
}

CWidget* CWindow::GetFocusedWidget()
{
    // Focus is checked when it is asked for, not when a widget is removed. The stored reference
    // keeps a removed widget alive until the next call here drops it, so use this method rather
    // than the field.
    if (m_FocusedWidget && !IsInMyTree(*m_FocusedWidget))
        m_FocusedWidget.reset();
    return m_FocusedWidget.get();
}

void CWindow::RequestFocus(CWidget* widget)
{
    // Going through GetFocusedWidget means a widget that has left the tree is not told that it
    // lost the focus. Null clears the focus, and asking again for the same widget does nothing.
    CWidget* old = GetFocusedWidget();
    if (old == widget)
        return;
    if (old && Usable(*old))
        old->SetFocused(false);
    if (widget && Usable(*widget))
        widget->SetFocused(true);
    // A widget that is not usable is stored as well but gets no SetFocused call; the key slots
    // test it again before each key.
    m_FocusedWidget = WidgetPtr(widget);
}

// Events climbing from the widgets end here, as the window does not pass them to its owner.
void CWindow::OnEvent(const char*, CBaseWidget*) {}

bool CWindow::ModalChildTakesInput() const
{
    // Narrower than the test in the input slots: they swallow input whenever a modal child is
    // held, while this is true only if that child would really be given it.
    return m_ModalChild && Usable(*m_ModalChild);
}

// ---- Keyboard ----

#define OB_WINDOW_KEY_SLOT(Slot, ArgType)                                                                    \
    bool CWindow::Slot(ArgType value, uint32_t modifiers, intptr_t systemData, bool flag)                    \
    {                                                                                                        \
        if (m_ModalChild)                                                                                    \
        {                                                                                                    \
            const WindowPtr child = m_ModalChild;                                                            \
            if (Usable(*child))                                                                              \
                child->Slot(value, modifiers, systemData, flag);                                             \
            return true;                                                                                     \
        }                                                                                                    \
        bool handled = false;                                                                                \
        if (CWidget* focused = GetFocusedWidget(); focused && Usable(*focused))                              \
        {                                                                                                    \
            const WidgetPtr keep(focused);                                                                   \
            handled = focused->Slot(value, modifiers, systemData, flag);                                     \
        }                                                                                                    \
        CBaseWidget::Slot(value, modifiers, systemData, flag);                                               \
        return handled;                                                                                      \
    }

// While a modal child is held, the slots return true even if it is not usable, so keys do not fall
// through to the widgets below. Otherwise the focused widget goes first and its answer is the
// result; the base slot runs afterwards either way and its answer is dropped. The local references
// keep the receiver alive if its handler closes the window or moves the focus.
OB_WINDOW_KEY_SLOT(OnChar, uint16_t)
OB_WINDOW_KEY_SLOT(OnKeyDown, int32_t)
OB_WINDOW_KEY_SLOT(OnKeyUp, int32_t)

#undef OB_WINDOW_KEY_SLOT

// ---- Pointer ----

bool CWindow::OnMouseMove(const misc::IntVector& point, uint32_t modifiers, bool broadcast)
{
    // A running drag comes before the modal child, so the window follows the pointer until the
    // button is released. The point is in window coordinates, so its distance from the grab point
    // is how far the window still has to move, and m_DragStart stays fixed during the drag.
    if (m_Dragging)
    {
        const misc::FloatVector a = GetAbsolutePosition(true);
        const misc::FloatVector size = GetSize();
        const float dx = static_cast<float>(point.x - m_DragStart.x);
        const float dy = static_cast<float>(point.y - m_DragStart.y);
        float nx = a.x + dx;
        float ny = a.y + dy;
        if (ScreenSource())
        {
            const misc::FloatVector screen = ScreenSource()();
            // The two bounds are ordered first because the limit is negative when the window is
            // larger than the screen, and std::clamp needs lo <= hi. On a screen 800 wide, a
            // window of 300 may stand from 0 to 500 and one of 1000 from -200 to 0.
            auto clampAxis = [](float v, float limit)
            {
                const float lo = std::min(0.0f, limit);
                const float hi = std::max(0.0f, limit);
                return std::clamp(v, lo, hi);
            };
            nx = clampAxis(nx, screen.x - size.x);
            ny = clampAxis(ny, screen.y - size.y);
        }
        // The clamping was done in absolute coordinates, but the position is relative to the
        // owner, so only the difference is applied. A window 300 wide at absolute 450, dragged by
        // 80 on a screen of 800, is held at 500 and its position grows by 50.
        const misc::FloatVector position = GetPosition();
        SetPosition(position.x + (nx - a.x), position.y + (ny - a.y));
        return true;
    }
    if (m_ModalChild)
    {
        const WindowPtr child = m_ModalChild;
        if (Usable(*child))
            child->OnMouseMove(child->ParentToLocal(point), modifiers, broadcast);
        return true;
    }
    return DispatchMouseMove(point, modifiers, broadcast);
}

bool CWindow::OnMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers, bool broadcast)
{
    // The point is converted to the child's coordinates before it is passed on. The press counts
    // as handled whether or not the child was usable, which is what makes the child modal.
    if (m_ModalChild)
    {
        const WindowPtr child = m_ModalChild;
        if (Usable(*child))
            child->OnMouseDown(child->ParentToLocal(point), button, modifiers, broadcast);
        return true;
    }
    if (DispatchMouseDown(point, button, modifiers, broadcast))
        return true;
    // A broadcast press reaches the children but must not start a drag. From here on, only a press
    // inside the window's rectangle that no child has taken can do so, and the result is true only
    // if a drag begins.
    if (broadcast)
        return false;
    m_DragStart = point;
    const misc::FloatVector size = GetSize();
    const bool inside = point.x >= 0 && point.y >= 0 && static_cast<float>(point.x) < size.x &&
                        static_cast<float>(point.y) < size.y;
    m_Dragging = inside && m_Moveable;
    return m_Dragging;
}

bool CWindow::OnMouseUp(const misc::IntVector& point, int32_t button, uint32_t modifiers, bool broadcast)
{
    // Cleared before anything else, so releasing any button ends the drag even when a modal child
    // takes the event.
    m_Dragging = false;
    if (m_ModalChild)
    {
        const WindowPtr child = m_ModalChild;
        if (Usable(*child))
            child->OnMouseUp(child->ParentToLocal(point), button, modifiers, broadcast);
        return true;
    }
    return DispatchMouseUp(point, button, modifiers, broadcast);
}

// The other pointer slots: the modal child takes them, else the children's dispatch.
#define OB_WINDOW_POINTER_SLOT(Slot, Dispatch, Params, Args)                                                 \
    bool CWindow::Slot Params                                                                                \
    {                                                                                                        \
        if (m_ModalChild)                                                                                    \
        {                                                                                                    \
            const WindowPtr child = m_ModalChild;                                                            \
            if (Usable(*child))                                                                              \
            {                                                                                                \
                const misc::IntVector local = child->ParentToLocal(point);                                   \
                child->Slot Args;                                                                            \
            }                                                                                                \
            return true;                                                                                     \
        }                                                                                                    \
        const misc::IntVector& local = point;                                                                \
        return Dispatch Args;                                                                                \
    }

// As in the mouse methods above, a held modal child takes the event and the result is true even if
// it is not usable. The macro names the point "local" in both branches, so one argument list
// serves the child's slot and the window's own dispatch.
OB_WINDOW_POINTER_SLOT(OnDoubleClick, DispatchDoubleClick,
                       (const misc::IntVector& point, uint32_t modifiers, bool broadcast),
                       (local, modifiers, broadcast))
OB_WINDOW_POINTER_SLOT(OnMouseWheel, DispatchMouseWheel,
                       (const misc::IntVector& point, int32_t notches, uint32_t modifiers, bool broadcast),
                       (local, notches, modifiers, broadcast))
OB_WINDOW_POINTER_SLOT(OnTap, DispatchTap, (const misc::IntVector& point, bool broadcast), (local, broadcast))
OB_WINDOW_POINTER_SLOT(OnDoubleTap, DispatchDoubleTap, (const misc::IntVector& point, bool broadcast),
                       (local, broadcast))
OB_WINDOW_POINTER_SLOT(OnGesture26, DispatchGesture26,
                       (const misc::IntVector& point, int32_t value, bool broadcast),
                       (local, value, broadcast))
OB_WINDOW_POINTER_SLOT(OnGesture27, DispatchGesture27,
                       (const misc::IntVector& point, int32_t value, bool broadcast),
                       (local, value, broadcast))
OB_WINDOW_POINTER_SLOT(OnGesture28, DispatchGesture28,
                       (const misc::IntVector& point, float a, float b, int32_t value, bool broadcast),
                       (local, a, b, value, broadcast))
OB_WINDOW_POINTER_SLOT(OnGesture29, DispatchGesture29,
                       (const misc::IntVector& point, float a, float b, int32_t value, bool broadcast),
                       (local, a, b, value, broadcast))
OB_WINDOW_POINTER_SLOT(OnDrag, DispatchDrag,
                       (const misc::IntVector& point, float velocity, int32_t phase, bool broadcast),
                       (local, velocity, phase, broadcast))

#undef OB_WINDOW_POINTER_SLOT

// ---- Template ----

void CWindow::ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& t = FindStyleTemplate(templates, "window", element);

    // The style's packages come first, then the element's. They are handled before the background
    // is created, since its image size is read straight away to size the window. Loading also runs
    // when nothing was added but the holder is not loaded yet.
    const std::string packages = t.GetAttributeString(ShortString("packages")) + " " +
                                 element.GetAttributeString(ShortString("packages"));
    if (AddPackages(packages.c_str()) || !IsLoaded())
        LoadPackages(false);

    // A missing sound attribute empties the stored name, whereas a missing effect attribute below
    // leaves the earlier effect name in place.
    m_OpenSound.Assign(CutTemplateName(t.GetAttributeString(ShortString("open_sound"))));
    m_CloseSound.Assign(CutTemplateName(t.GetAttributeString(ShortString("close_sound"))));
    if (const auto* a = t.FindAttribute(ShortString("show_effect")))
        m_ShowEffect = Utf8ToWide(a->Value());
    if (const auto* a = t.FindAttribute(ShortString("hide_effect")))
        m_HideEffect = Utf8ToWide(a->Value());

    ReadTemplateInt(t, "tile_step_x", m_TileStepX);
    ReadTemplateInt(t, "tile_step_y", m_TileStepY);

    WidgetInsets insets;
    if (const core::CSettingsGroup* box = t.FindGroup(ShortString("insets")))
    {
        insets.left = TemplateFloat("left", box->GetAttributeString(ShortString("left")));
        insets.top = TemplateFloat("top", box->GetAttributeString(ShortString("top")));
        insets.right = TemplateFloat("right", box->GetAttributeString(ShortString("right")));
        insets.bottom = TemplateFloat("bottom", box->GetAttributeString(ShortString("bottom")));
    }
    SetInsets(insets);

    // Read from the element, not from the style. Any value other than "true" switches dragging
    // off; without the attribute the setting stays as it was.
    if (const auto* a = element.FindAttribute(ShortString("moveable")))
        m_Moveable = a->Value() == "true";

    // The old background is taken out first, so reading a template a second time does not leave
    // two of them among the children.
    if (m_Background)
        RemoveChild(m_Background);
    const std::string backgroundName = t.GetAttributeString(ShortString("background"));
    auto background = backgroundName.empty()
                          ? misc::MakeRef<CImageWidget>(ShortString(kBackgroundName))
                          : misc::MakeRef<CImageWidget>(ShortString(CutTemplateName(backgroundName)),
                                                        ShortString(kBackgroundName));
    background->SetTemplateIdApplies(false);
    // The field must be set before the SetSize call below, which snaps to the tile steps only when
    // there is a background.
    m_Background = background;
    const misc::IntVector imageSize = background->GetImageSize();
    m_BackgroundImageW = imageSize.x;
    m_BackgroundImageH = imageSize.y;

    if (!t.GetAttributeString(ShortString("label_template")).empty())
        ReadToolTip(t, templates);

    const misc::FloatVector natural = background->GetSize();
    SetSize(natural.x, natural.y);
    // The size is read back because snapping may have enlarged it. The background gets this final
    // size before it becomes a child; from then on its four anchors keep it matched to the window.
    const misc::FloatVector size = GetSize();
    background->SetSize(size.x, size.y);
    background->SetAnchors(0xF);
    background->GetImage().m_Flags = graphics::CImage::kFlagTiled | graphics::CImage::kFlagSnap;
    AddChild(m_Background);

    // The base attributes come last, when the natural size is set and the background is already a
    // child.
    CBaseWidget::ReadTemplate(element, templates);
}

void CWindow::ReadToolTip(const core::CSettingsGroup& t, const core::CSettingsGroup& templates)
{
    // Replaces any earlier tool tip with a hidden label read from the window's style. The
    // background and its insets are cleared first, so a style without a background does not
    // inherit those of the previous one.
    auto label = misc::MakeRef<CLabelWidget>();
    m_ToolTipLabel = label;
    label->ReadTemplate(t, templates);
    label->SetJustification(0, -1);
    label->FitSizeToText();
    label->AssignFlags(kWidgetHidden);
    label->SetInsets(WidgetInsets{});

    m_ToolTipBackground.reset();
    for (int32_t& inset : m_ToolTipInsets)
        inset = 0;
    const std::string backgroundName = t.GetAttributeString(ShortString("tool_tip_background"));
    if (!backgroundName.empty())
    {
        auto background =
            misc::MakeRef<CImageWidget>(ShortString(CutTemplateName(backgroundName)), ShortString());
        background->GetImage().m_Flags = graphics::CImage::kFlagTiled;
        m_ToolTipBackground = background;

        if (const core::CSettingsGroup* insets = t.FindGroup(ShortString("tool_tip_background_insets")))
        {
            // This order fixes the meaning of the four slots: Update and ShowToolTip read 0 and 1
            // as left and right, 2 and 3 as top and bottom.
            static const char* const kKeys[4] = {"left", "right", "top", "bottom"};
            for (size_t i = 0; i < 4; ++i)
                m_ToolTipInsets[i] = static_cast<int32_t>(
                    TemplateFloat(kKeys[i], insets->GetAttributeString(ShortString(kKeys[i]))));
        }
        const std::string justification = t.GetAttributeString(ShortString("label_justification"));
        // The words are searched for anywhere in the text, and "left" and "top" win over their
        // opposites. "bottom right" gives 1 and 1, "top" alone gives 0 and -1, and an empty text
        // gives 0 and 0.
        auto has = [&](const char* word) { return justification.find(word) != std::string::npos; };
        label->SetJustification(has("left")    ? -1
                                : has("right") ? 1
                                               : 0,
                                has("top")      ? -1
                                : has("bottom") ? 1
                                                : 0);
        const bool multiLine = t.GetAttributeString(ShortString("multi_string_flag")) == "true";
        label->SetMultiLine(multiLine);
        if (multiLine)
            label->SetSize(TemplateFloat("label_width", t.GetAttributeString(ShortString("label_width"))),
                           0.0f);
    }
    const std::string color = t.GetAttributeString(ShortString("tool_tip_color"));
    if (!color.empty())
        label->SetColor(misc::ParseColor(color));
    const std::string backgroundColor = t.GetAttributeString(ShortString("tool_tip_bkcolor"));
    if (!backgroundColor.empty())
        label->SetBackgroundColor(misc::ParseColor(backgroundColor));
}

void CWindow::OnTemplateRead() {}

bool CWindow::Prefetch()
{
    // The tool tip parts are prefetched here because they are not among the window's children.
    if (m_ToolTipBackground)
        m_ToolTipBackground->Prefetch();
    if (m_ToolTipLabel)
        m_ToolTipLabel->Prefetch();
    return true;
}

// ---- Drawing and upkeep ----

void CWindow::Draw(graphics::CRenderer& renderer)
{
    // The hidden flag covers only the window's own content; the modal child and the tool tip are
    // still drawn.
    if (!HasFlags(kWidgetHidden))
        CBaseWidget::Draw(renderer);
    // An effect that is still active is ended here, so it does not spill over to the modal child
    // and the tool tip. These follow in this order, which puts the tip on top.
    if (graphics::CRenderPipelineControl* effect = GetRenderEffect(); effect && effect->m_Active)
        effect->End(renderer);
    if (m_ModalChild)
    {
        const WindowPtr child = m_ModalChild;
        child->Render(renderer);
    }
    if (m_ToolTipLabel && !m_ToolTipLabel->HasFlags(kWidgetHidden))
    {
        if (m_ToolTipBackground)
            m_ToolTipBackground->Render(renderer);
        m_ToolTipLabel->Render(renderer);
    }
}

void CWindow::Update()
{
    if (m_ToolTipBackground && m_ToolTipLabel)
    {
        // The frame follows the box around the label's corners, so it also fits when the corners
        // are not in a fixed order. Positive insets pull the frame inwards and negative ones push
        // it out: corners from 100 to 200 with left and right at -8 give x = 92 and width 100 + 16
        // = 116. The casts cut the results to whole numbers.
        const auto corners = m_ToolTipLabel->GetCorners();
        float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
        for (const auto& c : corners)
        {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
        const int32_t left = m_ToolTipInsets[0], right = m_ToolTipInsets[1];
        const int32_t top = m_ToolTipInsets[2], bottom = m_ToolTipInsets[3];
        m_ToolTipBackground->SetPosition(static_cast<float>(static_cast<int32_t>(left + minX)),
                                         static_cast<float>(static_cast<int32_t>(top + minY)));
        m_ToolTipBackground->SetSize(static_cast<float>(static_cast<int32_t>(maxX - minX - (left + right))),
                                     static_cast<float>(static_cast<int32_t>(maxY - minY - (top + bottom))));
    }
    // Done before the child's update, so a child marked for removal is normally let go without
    // another update. If its Hide returns false it stays, is updated as usual and is asked again
    // next time.
    if (m_ModalChild && m_ModalChild->HasFlags(kWidgetPendingRemoval))
        CloseModalChild();
    if (m_ModalChild)
    {
        const WindowPtr child = m_ModalChild;
        child->UpdateTree();
    }
}

misc::CRefPtr<CBaseWidget> CWindow::Clone()
{
    // A window is not copied through the widget interface and gives an empty pointer here;
    // CloneWindow makes the copy.
    return {};
}

void CWindow::BindParts(CBaseWidget&)
{
    m_Background = FindChild(ShortString(kBackgroundName));
}

// ---- Modality, showing, hiding ----

void CWindow::ShowModal(const WindowPtr& window)
{
    if (!window)
        return;
    // The previous child is hidden and replaced whatever its Hide returns, unlike in
    // CloseModalChild. Its owner link is cleared only if it still points here. Showing the window
    // that is already modal hides it, links it again and shows it.
    if (m_ModalChild)
    {
        const WindowPtr old = m_ModalChild;
        old->Hide();
        if (old->m_Owner == this)
            old->m_Owner = nullptr;
    }
    m_ModalChild = window;
    // The owner is set before Show, so the child's absolute position already includes this window
    // when it opens.
    window->m_Owner = this;
    window->Show();
}

void CWindow::CloseModalChild()
{
    if (!m_ModalChild)
        return;
    // The local reference keeps the child alive through Hide and the reset. If Hide returns false,
    // both the hold and the owner link stay, and input still goes to the child.
    const WindowPtr child = m_ModalChild;
    if (child->Hide())
    {
        if (child->m_Owner == this)
            child->m_Owner = nullptr;
        m_ModalChild.reset();
    }
}

void CWindow::Show()
{
    // The handle of the opening sound is kept, 0 when nothing could play it. The effect name is
    // used up once an effect has been made from it, so a second Show runs none unless a name is
    // set again. A name that is not registered stays and is tried at the next Show.
    m_LastOpenHandle = PlayNamedSound(m_OpenSound);
    if (!m_ShowEffect.empty())
    {
        if (EffectPtr effect = CreateWidgetEffect(m_ShowEffect))
        {
            AttachEffect(effect);
            m_ShowEffect.clear();
        }
    }
}

bool CWindow::Hide()
{
    // Mirrors Show with the closing sound and effect. The result true tells CloseModalChild that
    // it may let the window go.
    m_LastCloseHandle = PlayNamedSound(m_CloseSound);
    if (!m_HideEffect.empty())
    {
        if (EffectPtr effect = CreateWidgetEffect(m_HideEffect))
        {
            AttachEffect(effect);
            m_HideEffect.clear();
        }
    }
    return true;
}

WindowPtr CWindow::CloneWindow()
{
    return WindowPtr(new CWindow(*this));
}

uint32_t CWindow::CollectDependencies(std::vector<ShortString>& names, const ShortString& id)
{
    // The tool tip parts and the two sounds are added here because a walk over the children would
    // not find them; empty sound names are left out. The result is the base class's alone.
    if (m_Background)
        m_Background->CollectDependencies(names, id);
    if (m_ToolTipBackground)
        m_ToolTipBackground->CollectDependencies(names, id);
    if (m_ToolTipLabel)
        m_ToolTipLabel->CollectDependencies(names, id);
    if (!m_OpenSound.Empty())
        names.push_back(m_OpenSound);
    if (!m_CloseSound.Empty())
        names.push_back(m_CloseSound);
    return CBaseWidget::CollectDependencies(names, id);
}

void CWindow::SetSounds(std::string_view open, std::string_view close)
{
    // Names are cut as in ReadTemplate, so both ways of setting a sound store the same form.
    m_OpenSound.Assign(CutTemplateName(open));
    m_CloseSound.Assign(CutTemplateName(close));
}

void CWindow::SetEffectNames(const WString& show, const WString& hide)
{
    m_ShowEffect = show;
    m_HideEffect = hide;
}

void CWindow::SetTileSteps(int32_t x, int32_t y)
{
    // The steps are only stored; the current size is not snapped until the next SetSize.
    m_TileStepX = x;
    m_TileStepY = y;
}

// ---- Tool tips ----

void CWindow::ShowToolTip(const misc::IntVector& point, const WString& text)
{
    if (!m_ToolTipLabel)
        return;
    // The text must be set before the natural size is asked for, since that size is what the label
    // is given and what the placement below works with.
    if (auto* label = dynamic_cast<CLabelWidget*>(m_ToolTipLabel.get()))
        label->SetText(text);
    m_ToolTipLabel->ClearFlags(kWidgetHidden | kWidgetDisabled);
    const misc::FloatVector natural = m_ToolTipLabel->GetNaturalSize();
    m_ToolTipLabel->SetSize(natural.x, natural.y);
    const misc::FloatVector labelSize = m_ToolTipLabel->GetSize();
    // The label is centred on the point horizontally and its top edge lies at the point.
    float x = static_cast<float>(point.x) - labelSize.x / 2.0f;
    float y = static_cast<float>(point.y);
    const bool framed = static_cast<bool>(m_ToolTipBackground);
    const float left = framed ? static_cast<float>(m_ToolTipInsets[0]) : 0.0f;
    const float right = framed ? static_cast<float>(m_ToolTipInsets[1]) : 0.0f;
    const float top = framed ? static_cast<float>(m_ToolTipInsets[2]) : 0.0f;
    const float bottom = framed ? static_cast<float>(m_ToolTipInsets[3]) : 0.0f;
    // The frame, not the label, is kept inside the window, and the label's position is derived
    // from it afterwards. With a window 300 wide, a label of 100, left and right insets of -8 and
    // the point at 280, x is 230 and the frame runs from 222 to 338. It is moved back to 300 - 116
    // = 184, which puts the label at 184 + 8 = 192.
    float bx = x + left;
    float by = y + top;
    const float bw = labelSize.x - (left + right);
    const float bh = labelSize.y - (top + bottom);
    const misc::FloatVector window = GetSize();
    if (bx < 0.0f)
        bx = 0.0f;
    else if (bx + bw > window.x)
        bx = window.x - bw;
    if (by < 0.0f)
        by = 0.0f;
    else if (by + bh > window.y)
        by = window.y - bh;
    x = bx - left;
    y = by - top;
    // Only the label is moved here; the background takes its place from the label's corners at the
    // next Update.
    m_ToolTipLabel->SetPosition(x, y);
}

void CWindow::HideToolTip()
{
    // Hiding the label is enough, as Draw looks at the label's flag before it draws either part.
    if (m_ToolTipLabel)
        m_ToolTipLabel->AssignFlags(kWidgetHidden);
}

} // namespace ob::gui
