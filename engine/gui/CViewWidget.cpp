/*
 * Shows content through a camera that can be zoomed and panned. ReadTemplate splits one element in
 * two: the view keeps the attributes, while a single child box receives the content and is laid
 * out at the content's size. Pinches and drags change only the camera; Update later turns its zoom
 * and position into the box's transform. The box is held both as a child and in m_Box, so the two
 * have to be replaced together, and a clone has to find its own box through BindParts.
 */
#include "engine/gui/CViewWidget.h"

#include "engine/gui/CLayoutBox.h"
#include "engine/gui/PartNames.h"
#include "engine/gui/StyleTemplates.h"
#include "engine/gui/TemplateValues.h"
#include "engine/gui/WidgetEventMask.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace ob::gui
{

namespace
{

// Attributes that place the view itself and so are kept off the box's element.
constexpr std::string_view kViewOnlyKeys[] = {"id", "x", "y", "anchor"};

// Width and height are not in the list because ReadTemplate overwrites them on the box's element
// after copying.
bool IsViewOnlyKey(std::string_view key)
{
    for (std::string_view k : kViewOnlyKeys)
        if (k == key)
            return true;
    return false;
}

// A whole number without decimals, anything else with three.
std::string SizeText(float value)
{
    // Large enough for any float: the biggest has 39 digits before the point. 640 gives "640" and
    // 12.5 gives "12.500".
    char text[64];
    if (std::isfinite(value) && value == std::floor(value))
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    else
        std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    return text;
}

// Missing numbers, and "nan" or "inf" (which no camera can use), read as 0.
float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

// "%f %f": numbers missing from the text give 0.
misc::FloatVector ParsePair(const std::string& text)
{
    // The scan stops at the first number it cannot read, so "5" gives 5 and 0. It also accepts
    // "nan" and "inf", hence the filter on the result.
    float a = 0.0f, b = 0.0f;
    std::sscanf(text.c_str(), "%f %f", &a, &b);
    return {Finite(a), Finite(b)};
}

// The name given here is the one BindParts searches for, so the two must stay the same.
WidgetPtr NewBox()
{
    WidgetPtr box(new CWidget(parts::kViewBox, 0, 0));
    box->SetTemplateIdApplies(false);
    return box;
}

// The controller attributes of one parameter record: kp, ki, kd and the tolerance.
void ReadControllerSettings(const core::CSettingsGroup& group, const char* const (&keys)[4],
                            misc::CPidParameters& params)
{
    ReadTemplateFloat(group, keys[0], params.kp);
    ReadTemplateFloat(group, keys[1], params.ki);
    ReadTemplateFloat(group, keys[2], params.kd);
    ReadTemplateFloat(group, keys[3], params.error);
}

// ReadControllerSettings picks the keys by position, so both arrays must keep the order kp, ki,
// kd, error.
constexpr const char* kScaleKeys[4] = {"scale_kp", "scale_ki", "scale_kd", "scale_error"};
constexpr const char* kMoveKeys[4] = {"move_kp", "move_ki", "move_kd", "move_error"};

} // namespace

// Fit mode 2 is the one "scale" selects in ReadViewSettings, so it applies until a template names
// another.
CViewWidget::CViewWidget(const ShortString& name) : CWidget(name, 0, 0), m_Box(NewBox())
{
    m_Camera.m_FitMode = 2;
    AddChild(m_Box);
}

// m_Box is not taken over from the source, since it would point at the source's child. BindParts
// sets it.
CViewWidget::CViewWidget(const CViewWidget& other) : CWidget(other), m_Camera(other.m_Camera) {}

CViewWidget::~CViewWidget()
{
    m_Box.reset();
}

misc::CRefPtr<CBaseWidget> CViewWidget::Clone()
{
    return misc::CRefPtr<CBaseWidget>(new CViewWidget(*this));
}

void CViewWidget::BindParts(CBaseWidget&)
{
    m_Box = FindChild(parts::kViewBox, false);
}

graphics::CViewCamera::Rect CViewWidget::ParseRect(const core::CSettingsGroup& group, const ShortString& key)
{
    graphics::CViewCamera::Rect rect;
    std::sscanf(group.GetAttributeValue(key).c_str(), "%f %f %f %f", &rect.x, &rect.y, &rect.width,
                &rect.height);
    for (float* value : {&rect.x, &rect.y, &rect.width, &rect.height})
        *value = Finite(*value);
    return rect;
}

// Runs once for the style and once for the element. Sizes, limits and the work area change only
// when their attribute is present, and an unknown scale_type keeps the mode, so a style's
// min_scale survives an element that has none.
void CViewWidget::ReadViewSettings(const core::CSettingsGroup& group)
{
    ReadControllerSettings(group, kScaleKeys, m_Camera.m_Zoom.params);
    ReadControllerSettings(group, kMoveKeys, m_Camera.m_Position.params);
    if (const core::SettingsAttribute* minimum = group.FindAttribute(ShortString("min_scale")))
        m_Camera.m_MinZoom = ParsePair(minimum->Value());
    if (const core::SettingsAttribute* maximum = group.FindAttribute(ShortString("max_scale")))
        m_Camera.m_MaxZoom = ParsePair(maximum->Value());
    const std::string& type = group.GetAttributeValue(ShortString("scale_type"));
    if (type == "fill")
        m_Camera.m_FitMode = 0;
    else if (type == "work-area")
        m_Camera.m_FitMode = 1;
    else if (type == "scale")
        m_Camera.m_FitMode = 2;
    const ShortString workArea("work_area");
    if (group.FindAttribute(workArea) != nullptr)
        m_Camera.m_WorkArea = ParseRect(group, workArea);
    if (const core::SettingsAttribute* content = group.FindAttribute(ShortString("content_size")))
        m_Camera.m_ContentSize = ParsePair(content->Value());
}

void CViewWidget::ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    // 1. The content is rebuilt from this element.
    DetachAllChildren();
    m_Box.reset();

    // 2-3. Camera settings: the style's, then the element's own.
    ReadViewSettings(FindStyleTemplate(templates, "view_widget", element));
    ReadViewSettings(element);

    // 4. The view's own base attributes, without its children.
    core::CSettingsGroup outer{ShortString(element.GetName().View())};
    for (const core::SettingsAttribute& attribute : element.GetAttributes())
        outer.AddAttribute(ShortString(attribute.Key().View()), attribute.Value());
    // Has to come before the view size is taken below, because the size attributes are applied
    // here. With the children passed along too, the content would be read by the view as well as
    // by the box.
    CWidget::ReadTemplate(outer, templates);

    // 5.
    m_Camera.m_ViewSize = GetSize();

    // 6. The box's element: the whole element without what places the view, sized to the content
    // and placed absolutely, so that neither the view's position nor its anchors apply to it.
    const core::SettingsGroupPtr copy = core::CSettingsGroup::MakeEmpty();
    element.Clone(*copy);
    const core::SettingsGroupPtr inner =
        boost::make_shared<core::CSettingsGroup>(ShortString(element.GetName().View()));
    for (const core::SettingsAttribute& attribute : element.GetAttributes())
        if (!IsViewOnlyKey(attribute.Key().View()))
            inner->AddAttribute(ShortString(attribute.Key().View()), attribute.Value());
    // These replace the view's own width and height copied by the loop above, so they must follow
    // it. A view 300 wide with content_size "1200 800" gets a box of 1200 by 800.
    inner->SetAttribute(ShortString("width"), SizeText(m_Camera.m_ContentSize.x));
    inner->SetAttribute(ShortString("height"), SizeText(m_Camera.m_ContentSize.y));
    inner->SetAttribute(ShortString("abs_pos"), "true");
    for (const core::SettingsGroupPtr& child : copy->GetChildren())
    {
        // A child does not carry its name; the index does. The match is by pointer, so the
        // children and the index must come from the same group, here the copy. A child without an
        // entry is added with an empty name.
        const auto named =
            std::find_if(copy->GetNamedIndex().begin(), copy->GetNamedIndex().end(),
                         [&](const core::CSettingsGroup::NamedEntry& e) { return e.second == child; });
        inner->AddGroup(
            named != copy->GetNamedIndex().end() ? ShortString(named->first.View()) : ShortString(), child);
    }

    // 7-8. The box reads the content widgets and joins the view and its layout box.
    m_Box = NewBox();
    m_Box->ReadTemplate(*inner, templates);
    AddChild(m_Box);
    if (const LayoutBoxPtr& box = GetLayoutBox())
        box->AddChildBox(m_Box->GetLayoutBox());

    // 9.
    m_Camera.FitContent(true);
}

bool CViewWidget::OnGesture28(const misc::IntVector& point, float scale, float b, int32_t state,
                              bool broadcast)
{
    if (DispatchGesture28(point, scale, b, state, broadcast))
        return true;
    if (broadcast)
        return false;
    // The gesture reports its scale as a running total, while ZoomAt gets the step since the last
    // event. After 1.0, a scale of 1.5 zooms by 1.5, and a following 1.8 zooms by 1.2.
    if (state == 2)
    {
        const float factor = scale / m_LastPinchScale;
        // A zero or broken scale would leave the camera with a zoom it can never recover from.
        if (std::isfinite(factor) && factor > 0.0f)
            m_Camera.ZoomAt(factor, point);
    }
    // Stored in every state that gets this far, so the event before the first state 2 supplies the
    // base for its ratio.
    m_LastPinchScale = scale;
    return true;
}

bool CViewWidget::OnDrag(const misc::IntVector& point, float velocity, int32_t phase, bool broadcast)
{
    if (DispatchDrag(point, velocity, phase, broadcast))
        return true;
    if (broadcast)
        return false;
    const misc::FloatVector p{static_cast<float>(point.x), static_cast<float>(point.y)};
    // Last point minus current one: a drag from x 100 to 110 pans by -10, which moves the camera
    // left and the content right, along with the pointer.
    if (phase == kDragMoved)
        m_Camera.Pan({m_LastDragPoint.x - p.x, m_LastDragPoint.y - p.y});
    m_LastDragPoint = p;
    return true;
}

void CViewWidget::Update()
{
    m_Camera.Update();
    // Without a box this returns before the flag is cleared, so the change is still applied once a
    // box is there.
    if (!m_Box || !m_Camera.m_Changed)
        return;
    m_Camera.m_Changed = false;
    const misc::FloatVector zoom = m_Camera.m_Zoom.value;
    const misc::FloatVector position = m_Camera.m_Position.value;
    const misc::FloatVector view = m_Camera.m_ViewSize;
    misc::FloatMatrix transform;
    transform.m00 = zoom.x;
    transform.m11 = zoom.y;
    // Puts the camera position at the middle of the view. With a view 400 wide, zoom 2 and
    // position 150, the offset is 200 - 300 = -100, and content x 150 lands at 300 - 100 = 200.
    transform.m20 = view.x / 2.0f - position.x * zoom.x;
    transform.m21 = view.y / 2.0f - position.y * zoom.y;
    m_Box->SetTransform(transform);
}

} // namespace ob::gui
