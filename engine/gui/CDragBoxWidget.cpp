// The drag box as a widget: construction, copying, template reading and drawing. Dragging and
// snapping are in CDragBoxDrag.cpp.

#include "engine/gui/CDragBoxWidget.h"

#include "engine/graphics/CRenderer.h"
#include "engine/gui/CLayoutBox.h"
#include "engine/gui/StyleTemplates.h"
#include "engine/gui/TemplateValues.h"
#include "engine/gui/WidgetEventMask.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "engine/misc/ValueHelpers.h"

#include <boost/make_shared.hpp>

#include <string_view>

namespace ob::gui
{

namespace
{

const ShortString kInnerBoxTag("inner_box");
const ShortString kDebugDrawKey("debug_draw");
const ShortString kStickModeKey("stick_mode");

// Attributes of the frame element that the synthesised inner box does not take over.
constexpr std::string_view kFrameOnlyKeys[] = {"abs_pos", "width", "height", "x", "y", "id"};

bool IsFrameOnlyKey(std::string_view key)
{
    for (std::string_view k : kFrameOnlyKeys)
        if (k == key)
            return true;
    return false;
}

int32_t StickModeFromText(const std::string& text)
{
    if (text == "upleft")
        return CDragBoxWidget::kStickUpLeft;
    if (text == "downright")
        return CDragBoxWidget::kStickDownRight;
    if (text == "byway")
        return CDragBoxWidget::kStickByWay;
    return CDragBoxWidget::kStickNone; // "none", anything else, and no attribute at all
}

core::SettingsGroupPtr DeepCopy(const core::CSettingsGroup& group)
{
    core::SettingsGroupPtr copy = core::CSettingsGroup::MakeEmpty();
    group.Clone(*copy);
    return copy;
}

WidgetPtr NewPlainWidget()
{
    return WidgetPtr(new CWidget(ShortString(), 0, 0));
}

} // namespace

CDragBoxWidget::CDragBoxWidget(const ShortString& name) : CWidget(name, 0, kEventDrag) {}

CDragBoxWidget::CDragBoxWidget(const CDragBoxWidget& other)
    : CWidget(other), m_PidParameters(other.m_PidParameters), m_Offset(other.m_Offset),
      m_Threshold(other.m_Threshold), m_Anchor(other.m_Anchor), m_StickMode(other.m_StickMode),
      m_DebugDraw(other.m_DebugDraw), m_Scale(other.m_Scale), m_StopCallback(other.m_StopCallback),
      m_TimeSystem(other.m_TimeSystem)
{
}

CDragBoxWidget::~CDragBoxWidget()
{
    m_StopCallback = nullptr;
    m_Pid.reset();
}

misc::CRefPtr<CBaseWidget> CDragBoxWidget::Clone()
{
    return misc::CRefPtr<CBaseWidget>(new CDragBoxWidget(*this));
}

void CDragBoxWidget::ReadSettings(const core::CSettingsGroup& group)
{
    ReadTemplateFloat(group, "kp", m_PidParameters.kp);
    ReadTemplateFloat(group, "kd", m_PidParameters.kd);
    ReadTemplateFloat(group, "ki", m_PidParameters.ki);
    ReadTemplateFloat(group, "error", m_PidParameters.error);
    ReadTemplateUInt(group, "threshold", m_Threshold);
    ReadTemplateUInt(group, "anchor_limit", m_Anchor);
    if (const core::SettingsAttribute* debug = group.FindAttribute(kDebugDrawKey))
        m_DebugDraw = debug->Value() == "true";
    ReadTemplateFloat(group, "scale", m_Scale);
}

void CDragBoxWidget::ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    // A frame read again is rebuilt from scratch: the old inner box goes, so there is never a second
    // one beside it (which would make the frame its own content and stop the strip from moving).
    DetachAllChildren();
    m_State = kIdle;
    m_Pid.reset();

    // 1. The frame's own attributes and layout box, without the element's children.
    core::CSettingsGroup frame{ShortString(element.GetName().View())};
    for (const core::SettingsAttribute& attribute : element.GetAttributes())
        frame.AddAttribute(ShortString(attribute.Key().View()), attribute.Value());
    CWidget::ReadTemplate(frame, templates);

    // 2. The inner box's element: the one "inner_box" wraps, or one synthesised from the frame's
    // layout attributes; either way it takes the frame's other children.
    core::SettingsGroupPtr inner;
    const core::CSettingsGroup* wrapper = element.FindGroup(kInnerBoxTag);
    if (wrapper != nullptr)
    {
        const core::CSettingsGroup* first = wrapper->GetFirstChild();
        inner = first != nullptr ? DeepCopy(*first) : core::CSettingsGroup::MakeEmpty();
    }
    else
    {
        inner = boost::make_shared<core::CSettingsGroup>(ShortString(element.GetName().View()));
        for (const core::SettingsAttribute& attribute : element.GetAttributes())
            if (!IsFrameOnlyKey(attribute.Key().View()))
                inner->AddAttribute(ShortString(attribute.Key().View()), attribute.Value());
        inner->SetAttribute(ShortString("abs_pos"), "true");
        inner->SetAttribute(ShortString("width"), "0");
        inner->SetAttribute(ShortString("height"), "0");
        inner->SetAttribute(ShortString("x"), "0");
        inner->SetAttribute(ShortString("y"), "0");
        inner->SetAttribute(ShortString("id"), "box");
    }
    for (const core::SettingsGroupPtr& child : element.GetChildren())
    {
        if (child->GetName().Equals(kInnerBoxTag))
            continue;
        const ShortString tag(child->GetName().View());
        inner->AddGroup(tag, DeepCopy(*child));
    }

    // 3. The inner widget: a plain one for the synthesised element and for unknown tags.
    WidgetPtr box;
    const ShortString innerTag(inner->GetName().View());
    CWidgetTypeFactory& registry = WidgetTypeRegistry::Instance();
    if (inner->GetName() != element.GetName() && registry.IsRegistered(innerTag))
        box = WidgetPtr(registry.CreateObject(innerTag));
    if (!box)
        box = NewPlainWidget();

    // 4-5. The inner box reads its items and is laid out before and after joining the frame.
    box->ReadTemplate(*inner, templates);
    if (const LayoutBoxPtr layout = box->GetLayoutBox())
        layout->Layout();
    AddChild(box);
    if (const LayoutBoxPtr layout = box->GetLayoutBox())
        layout->Layout();

    // 6. The default snapping limit: half the frame's extent along the axis.
    m_Anchor = static_cast<uint32_t>(Along(GetSize())) / 2;

    // 7-8. Drag settings from the style, then the element; the stick mode from the element only.
    ReadSettings(FindStyleTemplate(templates, "drag_box", element));
    ReadSettings(element);
    m_StickMode = StickModeFromText(element.GetAttributeValue(kStickModeKey));

    // 9-10.
    misc::FloatMatrix scale;
    misc::MakeScaleMatrix(scale, m_Scale, m_Scale);
    SetTransform(scale);
    SetFlags(kWidgetClipChildren);
}

void CDragBoxWidget::Draw(graphics::CRenderer& renderer)
{
    if (m_DebugDraw)
    {
        const misc::FloatVector size = GetSize();
        const misc::FloatVector corners[4] = {{0.0f, 0.0f}, {size.x, 0.0f}, {size.x, size.y}, {0.0f, size.y}};
        for (int i = 0; i < 4; ++i)
            renderer.DrawLine(corners[i], corners[(i + 1) % 4], GetColor());
    }
    CWidget::Draw(renderer);
}

} // namespace ob::gui
