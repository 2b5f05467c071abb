/*
 * Moves widgets in and out of a window, swaps alternative child widgets and times pointer activity
 * in a rectangle. The slider and the rub area are small state machines: outside calls set a state,
 * and Update advances it by the time system's clock, so neither progresses unless Update is
 * called. The slider's queued callbacks run from the Update that completes a slide. The state
 * widget has no clock: it builds its alternatives while reading its template and swaps them in
 * SetState.
 */
#include "Game/Windows/Widgets/CWidgetSlider.h"

#include "engine/core/CTimeSystem.h"
#include "engine/diag/CLog.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "engine/res/CGuiFactory.h"

#include <algorithm>
#include <cmath>

namespace game
{

using ob::gui::CBaseWidget;
using ob::gui::WidgetPtr;

namespace
{

ob::core::CTimeSystem& TimeOf(ob::core::CTimeSystem* system)
{
    return system ? *system : ob::core::CTimeSystem::Instance();
}

} // namespace

// The queue is tested afresh on each pass, so the loop ends only when no callback has added
// another. One that always queues itself again would keep it running.
void RunQueuedCallbacks(CallbackQueue& queue)
{
    while (!queue.empty())
    {
        // Taken out first: the callback may queue more behind it.
        std::function<void()> callback = std::move(queue.front());
        // The entry is off the queue before it is called, so a nested run started by the callback
        // goes on with the next entry instead of repeating this one.
        queue.pop_front();
        if (callback)
            callback();
    }
}

// ---- CWidgetSlider ----

bool CWidgetSlider::AddItem(const ob::ShortString& name, float dx, float dy)
{
    if (m_Window == nullptr)
        return false;
    WidgetPtr widget = m_Window->FindChild(name, true);
    if (!widget)
        return false;
    auto item = std::make_shared<ItemT>();
    item->widget = widget;
    // Every position starts where the widget stands now. This class does not write home again, so
    // a slide in ends at the place the widget had when it was added.
    item->added = item->home = item->current = item->atReset = item->lastSet = widget->GetPosition();
    item->size = widget->GetSize();
    item->velocity = {dx, dy};
    m_Items.push_back(std::move(item));
    return true;
}

// Needed before a slide out: with the initial zero bounds an item at x = 10 would count as outside
// at once. A window size of (800, 600) gives left 0, top 0, width 800, height 600; a negative
// width of -100 gives left -100 and width 100, so m_Width and m_Height are never negative.
void CWidgetSlider::Reset()
{
    if (m_Window != nullptr)
    {
        const ob::misc::FloatVector size = m_Window->GetSize();
        m_Left = std::min(size.x, 0.0f);
        m_Top = std::min(size.y, 0.0f);
        m_Width = std::max(size.x, 0.0f) - m_Left;
        m_Height = std::max(size.y, 0.0f) - m_Top;
    }
    for (const auto& item : m_Items)
    {
        item->atReset = item->current;
        item->size = item->widget->GetSize();
    }
}

void CWidgetSlider::SetPinned(bool pinned, const ob::ShortString& name)
{
    for (const auto& item : m_Items)
        if (item->widget->GetName().Equals(name))
            item->pinned = pinned;
}

void CWidgetSlider::Place(ItemT& item)
{
    item.widget->SetPosition(item.current.x, item.current.y);
    item.lastSet = item.current;
}

void CWidgetSlider::Update()
{
    const float dt = static_cast<float>(TimeOf(m_TimeSystem).FrameDelta());
    if (m_State == kSlidingOut)
    {
        // Starts true, so a slider with no items, or with pinned ones only, is hidden on its first
        // Update. An unpinned item with zero velocity inside the bounds keeps the slide from
        // completing.
        bool allOutside = true;
        for (const auto& item : m_Items)
        {
            if (item->pinned)
                continue;
            item->current.x += item->velocity.x * dt;
            item->current.y += item->velocity.y * dt;
            Place(*item);
            const float x = item->current.x;
            const float y = item->current.y;
            // Outside means wholly past one edge, and touching it is enough. With bounds 0 to 800,
            // an item 100 wide is outside at x = -100 and at x = 800. It keeps moving until the
            // last item is out as well.
            const bool outside = m_Left >= x + item->size.x || m_Top >= y + item->size.y ||
                                 x >= m_Left + m_Width || y >= m_Top + m_Height;
            allOutside = allOutside && outside;
        }
        if (allOutside)
        {
            // Set before the callbacks run, so a callback that starts a new slide does not have
            // its state overwritten.
            m_State = kHidden;
            RunQueuedCallbacks(m_Queue);
        }
    }
    else if (m_State == kSlidingIn)
    {
        bool allHome = true;
        for (const auto& item : m_Items)
        {
            item->current.x -= item->velocity.x * dt;
            item->current.y -= item->velocity.y * dt;
            // The offset from home is compared with the velocity: once the two no longer point the
            // same way, home is reached or passed. With velocity (2, 0) and an offset of 10, 8 >=
            // 12 fails and the item keeps moving; at offset -1, 3 >= 1 holds and it snaps home. A
            // pinned item that never left is pushed past home and snapped back in the same step.
            const float ox = item->current.x - item->home.x;
            const float oy = item->current.y - item->home.y;
            const float vx = item->velocity.x;
            const float vy = item->velocity.y;
            // Reached or passed home along its direction.
            if (std::hypot(ox - vx, oy - vy) >= std::hypot(ox + vx, oy + vy))
                item->current = item->home;
            else
                allHome = false;
            Place(*item);
        }
        if (allHome)
        {
            m_State = kShown;
            RunQueuedCallbacks(m_Queue);
        }
    }
}

// ---- CStateWidget ----

CStateWidget::CStateWidget() : CWidget(ob::ShortString(), 0, 0u)
{
    SetAnchors(ob::gui::kAnchorLeft | ob::gui::kAnchorTop);
}

CStateWidget::CStateWidget(const ob::ShortString& templateName) : CStateWidget()
{
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    if (factory != nullptr)
        factory->ApplyTemplate(templateName, this);
}

CStateWidget::CStateWidget(const CStateWidget& other) : CWidget(other) {}

CStateWidget::~CStateWidget() = default;

ob::misc::CRefPtr<CBaseWidget> CStateWidget::Clone()
{
    return ob::misc::CRefPtr<CBaseWidget>(new CStateWidget(*this));
}

// Only the first child of a "state" element is used, and its element name is the widget type.
// Skipped elements take no index: if the second of three has an unknown type, the third becomes
// state 1.
void CStateWidget::ReadTemplate(const ob::core::CSettingsGroup& element,
                                const ob::core::CSettingsGroup& templates)
{
    CWidget::ReadTemplate(element, templates);
    m_States.clear();
    ob::gui::CWidgetTypeFactory& registry = ob::gui::WidgetTypeRegistry::Instance();
    for (const ob::core::SettingsGroupPtr& child : element.GetChildren())
    {
        if (!child->GetName().Equals(ob::ShortString("state")))
            continue;
        const ob::core::CSettingsGroup* first = child->GetFirstChild();
        if (first == nullptr)
        {
            ob::diag::ShowMessage(1, "Widgets", "State widget '%s': a \"state\" element has no widget",
                                  GetName().c_str());
            continue;
        }
        const ob::ShortString type(first->GetName().View());
        if (!registry.IsRegistered(type))
        {
            ob::diag::ShowMessage(1, "Widgets", "State widget '%s': unknown widget type '%s' in a state",
                                  GetName().c_str(), type.c_str());
            continue;
        }
        WidgetPtr state(registry.CreateObject(type));
        state->ReadTemplate(*first, templates);
        m_States.push_back(state);
    }
    SetState(0);
}

void CStateWidget::SetState(int32_t index)
{
    // Checked before anything changes, so a bad index leaves the shown child and m_Current as they
    // were.
    if (index < 0 || static_cast<size_t>(index) >= m_States.size())
    {
        // An empty state list asks for state 0 after every template read; only a real miss is logged.
        if (!m_States.empty() || index != 0)
            ob::diag::ShowMessage(1, "Widgets", "State widget '%s' has no state %d (it has %d)",
                                  GetName().c_str(), index, static_cast<int>(m_States.size()));
        return;
    }
    m_Current = index;
    // Removes every child, not just the previous state's widget. m_States still holds the detached
    // widget, so it can be shown again later.
    DetachAllChildren();
    const WidgetPtr& state = m_States[static_cast<size_t>(index)];
    AddChild(state);
    const ob::misc::FloatVector size = state->GetSize();
    SetSize(size.x, size.y);
}

// ---- CRubArea ----

void CRubArea::SetRect(float left, float top, float width, float height)
{
    m_Left = left;
    m_Top = top;
    m_Width = width;
    m_Height = height;
}

// The Update that leaves kStarting only notes the time. With 16 ms frames and a start at 1000, the
// next 16 Updates add 256 ms, and the one at 1256 ends the window because 256 > 250. kJustEnded
// then lasts until the following Update, which gives the owner one step in which to notice it.
// m_ActiveTime is not cleared here and adds up over windows until SetActiveTime.
void CRubArea::Update()
{
    ob::core::CTimeSystem& time = TimeOf(m_TimeSystem);
    const int32_t now = time.CurrentTime();
    switch (m_State)
    {
    case kStarting:
        m_State = kActive;
        m_StartTime = now;
        break;
    case kActive:
        // Added before the window test, so the frame that ends the activity is counted too.
        m_ActiveTime += time.FrameDelta();
        if (now - m_StartTime > kWindowMs)
            m_State = kJustEnded;
        break;
    case kJustEnded:
        m_State = kIdle;
        break;
    default:
        break;
    }
}

bool CRubArea::OnPointer(const ob::misc::IntVector& point)
{
    const float px = static_cast<float>(point.x);
    const float py = static_cast<float>(point.y);
    const float xs[4] = {m_Left, m_Left + m_Width, m_Left + m_Width, m_Left};
    const float ys[4] = {m_Top, m_Top, m_Top + m_Height, m_Top + m_Height};
    // Cross product of the point against edge i (corner i to corner i + 1).
    auto cross = [&](int i)
    {
        const int j = (i + 1) % 4;
        return (xs[j] - xs[i]) * (py - ys[i]) - (ys[j] - ys[i]) * (px - xs[i]);
    };
    // The point is inside when all four cross products have the same sign, so each of the others
    // is multiplied by this one. For a 100 by 50 rectangle at (0, 0) and the point (10, 20) they
    // are 2000, 4500, 3000 and 500. At x = 0 this one is 0, so every product fails the 0.001 limit
    // and the border is outside. A negative width or height flips the signs together and still
    // works.
    const float last = cross(3);
    const bool inside = cross(0) * last >= 0.001f && cross(1) * last >= 0.001f && cross(2) * last >= 0.001f;
    if (inside)
        m_State = m_State == kIdle ? kStarting : kActive;
    return true;
}

} // namespace game
