/*
 * Drives the event tutorial from a request for a step to its stored result. RequestStep compares
 * the step's table index with the stored stage; Show then puts a widget over the parent, and the
 * widget's Update runs the fades frame by frame. Once faded out, the widget calls back into
 * Finish, which stores the stage first and then picks the next step from the queue. Saved state,
 * server, statistics and root window are reached through m_Env, and the widget callbacks carry a
 * weak copy of m_Generation so that Release can silence them.
 */
#include "Game/Events/Windows/CEventTutorial.h"

#include "Game/Events/CEventClient.h"
#include "Game/Events/Running/CEventsSchedule.h"
#include "Game/Online/CStatistics.h"
#include "Game/State/Classes/CTutorialState.h"
#include "Game/State/Root/CGameState.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/gui/CToolTipHelperWidget.h"

#include <algorithm>
#include <utility>

namespace game
{

namespace
{

// Climbs the owner chain to the window that has no owner; a null window gives null back.
ob::gui::CWindow* RootOf(ob::gui::CWindow* window)
{
    while (window != nullptr && window->GetOwner() != nullptr)
        window = window->GetOwner();
    return window;
}

} // namespace

EventTutorialEnvironment MakeGameEventTutorialEnvironment()
{
    // The functions look their singletons up on every call and keep no pointer, so a game state or
    // schedule that comes or goes later is noticed.
    EventTutorialEnvironment env;
    env.state = []() -> CTutorialState*
    {
        CGameState* state = CGameState::Get();
        return state != nullptr ? &state->m_TutorialState : nullptr;
    };
    // By the game's own rules: a first start stores nothing before its introduction is done.
    env.saveGame = []
    {
        if (CGameState* state = CGameState::Get())
            state->SaveIfAllowed(false);
    };
    env.scheduleId = []
    {
        CEventsSchedule* schedule = CEventsSchedule::Active();
        return schedule != nullptr ? schedule->GetFrontScheduleId() : std::string();
    };
    env.eventId = []
    {
        CEventsSchedule* schedule = CEventsSchedule::Active();
        return schedule != nullptr ? schedule->GetFrontEventId() : std::string();
    };
    env.reportStep = [](const std::string& scheduleId, const std::string& step)
    { CEventClient::Instance().SetTutorialStep(scheduleId, step)->SetMaxAttempts(3); };
    env.sendStatistics = [](const std::string& category, const std::string& step, bool started)
    { CStatistics::SendTutorialEvent(category, step, started); };
    env.rootWindow = [] { return RootOf(ob::core::GetTopWindow()); };
    return env;
}

// ---- widget ----

CEventTutorialWidget::CEventTutorialWidget(ob::gui::CBaseWidget& parent, std::function<void()> done,
                                           std::function<void()> abandoned)
    : CClipWidget(ob::ShortString("event_tutorial_widget")), m_Owner(&parent), m_Done(std::move(done)),
      m_Abandoned(std::move(abandoned))
{
    ob::misc::Color color;
    color.a = 0;
    SetColor(color);
}

CEventTutorialWidget::~CEventTutorialWidget()
{
    // The done callback is let go unrun; the tutorial only learns that no step shows any more.
    m_Done = nullptr;
    // Emptied before the call, so it can run only once. After Finish it is already null, and a
    // finished step is not reported as abandoned too.
    if (std::function<void()> abandoned = std::exchange(m_Abandoned, nullptr))
        abandoned();
}

// While the clip is fading in or out the touch is swallowed and changes nothing. At full
// visibility a touch anywhere dismisses the step, but only one on the clip is consumed; one beside
// it is passed on to what lies beneath.
bool CEventTutorialWidget::Input(const ob::misc::IntVector& point)
{
    if (m_Visible != kFadeMs)
        return true;
    m_Dismissed = true;
    return HitTest(point);
}

bool CEventTutorialWidget::OnMouseDown(const ob::misc::IntVector& point, int32_t, uint32_t, bool)
{
    return Input(point);
}

bool CEventTutorialWidget::OnMouseUp(const ob::misc::IntVector& point, int32_t, uint32_t, bool)
{
    return Input(point);
}

bool CEventTutorialWidget::OnDoubleClick(const ob::misc::IntVector& point, uint32_t, bool)
{
    return Input(point);
}

bool CEventTutorialWidget::OnTap(const ob::misc::IntVector& point, bool)
{
    return Input(point);
}

bool CEventTutorialWidget::OnDoubleTap(const ob::misc::IntVector& point, bool)
{
    return Input(point);
}

bool CEventTutorialWidget::OnGesture28(const ob::misc::IntVector& point, float, float, int32_t, bool)
{
    return Input(point);
}

bool CEventTutorialWidget::OnDrag(const ob::misc::IntVector&, float, int32_t, bool)
{
    return true;
}

void CEventTutorialWidget::Finish()
{
    // Held: the callback may show the next step and the parent may let go of this one.
    const ob::misc::CRefPtr<ob::gui::CWidget> self(this);
    // Set before the callback runs: Update may come again before the widget is removed, and this
    // flag keeps it from finishing twice.
    m_Finished = true;
    if (GetParent() == m_Owner)
        SetFlags(ob::gui::kWidgetPendingRemoval);
    m_Abandoned = nullptr;
    if (std::function<void()> done = std::exchange(m_Done, nullptr))
        done();
}

// Moves m_Visible between 0 and kFadeMs by the frame's time. With 16 ms frames it reaches 144
// after nine and is capped at 150 on the tenth. A dismissed step ignores covering windows and
// fades out to the end.
void CEventTutorialWidget::Update()
{
    const int32_t step = std::max(0, GetFrameStepMs());
    if (!m_Dismissed)
    {
        if (m_Visible < kFadeMs && !m_Suspended)
            m_Visible = std::min(m_Visible + step, kFadeMs);
    }
    else
    {
        m_Visible = std::max(m_Visible - step, 0);
        if (m_Visible == 0)
        {
            if (!m_Finished)
                Finish();
            return;
        }
    }
    if (ob::core::GetTopWindow() == m_Owner)
    {
        // The fade-in above has already been passed this frame, so it starts again from 0 on the
        // next one.
        if (!m_Dismissed)
            m_Suspended = false;
    }
    else if (!m_Dismissed && !m_Suspended)
    {
        // Hidden at once while another window covers the parent; it fades in again later.
        m_Suspended = true;
        m_Visible = 0;
    }
    ob::misc::Color color;
    // Scales milliseconds to alpha: 75 of 150 gives 75 * 255 / 150 = 127.
    color.a = static_cast<int16_t>(m_Visible * 255 / kFadeMs);
    SetColor(color);
    CClipWidget::Update();
}

// ---- controller ----

CEventTutorial& CEventTutorial::Instance()
{
    static CEventTutorial tutorial;
    return tutorial;
}

CEventTutorial::CEventTutorial() : m_Env(MakeGameEventTutorialEnvironment()) {}

void CEventTutorial::SetEnvironment(EventTutorialEnvironment environment)
{
    // Replaced before Release, so that whatever the released windows set off already uses the new
    // environment.
    m_Env = std::move(environment);
    Release();
}

// Giving m_Generation a new object expires the copies held by earlier widgets. Such a widget stays
// in its parent, but its callbacks no longer touch this object.
void CEventTutorial::Release()
{
    m_Showing = false;
    m_Widget = nullptr;
    m_Generation = std::make_shared<char>();
    // Moved out first: a released window's closing may ask for another step.
    std::deque<Request> pending;
    pending.swap(m_Pending);
}

int CEventTutorial::IndexOf(std::string_view name)
{
    for (size_t i = 0; i < kEventTutorialSteps.size(); ++i)
        if (name == kEventTutorialSteps[i].name)
            return static_cast<int>(i);
    return -1;
}

// Without a game state this is -1 as well, so the first step then counts as the next.
int CEventTutorial::GetStep() const
{
    CTutorialState* state = m_Env.state ? m_Env.state() : nullptr;
    return state != nullptr ? state->m_EventTutorialStage.Get() : -1;
}

void CEventTutorial::StoreStep(int index)
{
    CTutorialState* state = m_Env.state ? m_Env.state() : nullptr;
    if (state == nullptr)
        return;
    state->m_EventTutorialStage.Set(index);
    if (m_Env.saveGame)
        m_Env.saveGame();
}

// A request made while a step shows is queued unchecked, and Finish judges it later. Otherwise a
// step out of turn is dropped: with 1 stored, "stage_2a" (2) shows and "stage_2b" (3) does not.
void CEventTutorial::RequestStep(ob::gui::CWindow& parent, const std::string& name)
{
    if (m_Showing)
    {
        m_Pending.push_back({name, ob::gui::WindowPtr(&parent)});
        return;
    }
    const int index = IndexOf(name);
    if (index >= 0 && index == GetStep() + 1)
        Show(index, parent);
}

void CEventTutorial::AdvanceIfNext(const std::string& name)
{
    const int index = IndexOf(name);
    if (index >= 0 && index == GetStep() + 1)
        StoreStep(index);
}

// An unknown name has index -1 and so never passes a stored step of -1 or more.
void CEventTutorial::AdvanceTo(const std::string& name)
{
    const int index = IndexOf(name);
    if (index > GetStep())
        StoreStep(index);
}

void CEventTutorial::Show(int index, ob::gui::CWindow& parent)
{
    const std::string scheduleId = m_Env.scheduleId ? m_Env.scheduleId() : std::string();
    const std::string eventId = m_Env.eventId ? m_Env.eventId() : std::string();
    // Leaves before m_Showing is set, so the step stays unfinished and can be requested again once
    // an event runs.
    if (scheduleId.empty() || eventId.empty())
        return;
    const EventTutorialStep& step = kEventTutorialSteps[static_cast<size_t>(index)];
    const std::weak_ptr<char> generation = m_Generation;
    auto widget = ob::misc::MakeRef<CEventTutorialWidget>(
        parent,
        [this, generation, index]
        {
            if (!generation.expired())
                Finish(index);
        },
        [this, generation]
        {
            // The parent went before the step was touched: the step counts as not shown.
            if (generation.expired())
                return;
            m_Showing = false;
            m_Widget = nullptr;
        });
    parent.AddChild(widget);
    widget->SetClipName(eventId + "_" + step.clipSuffix);
    widget->SetClip(ob::ShortString(widget->GetClipName().c_str()));
    const ob::misc::FloatVector size = widget->GetNaturalSize();
    widget->SetSize(size.x, size.y);
    const ob::misc::FloatVector outer = parent.GetSize();
    const ob::misc::FloatVector inner = widget->GetSize();
    // Centres the clip in the parent: 400 wide in 1000 gives x = 300.
    float x = (outer.x - inner.x) / 2.0f;
    float y = (outer.y - inner.y) / 2.0f;
    if (*step.target != '\0')
        if (ob::gui::CBaseWidget* target = FindChildWidget(parent, step.target))
        {
            const ob::misc::FloatVector at = target->GetPosition(true);
            const ob::misc::FloatVector targetSize = target->GetSize();
            const ob::misc::IntVector screen = GetScreenSize();
            // Shifts the clip by the distance of the target's centre from the screen's centre.
            // With parent and screen 1000 wide, a target at 700 that is 100 wide adds 750 - 500 =
            // 250, so the clip above moves from 300 to 550 and its centre lies at 750.
            x += at.x + targetSize.x / 2.0f - 0.5f * static_cast<float>(screen.x);
            y += at.y + targetSize.y / 2.0f - 0.5f * static_cast<float>(screen.y);
        }
    widget->SetPosition(x, y);
    m_Widget = widget.get();
    m_Showing = true;
    if (m_Env.sendStatistics)
        m_Env.sendStatistics("event_" + scheduleId, step.name, true);
}

void CEventTutorial::Finish(int index)
{
    // Cleared first, because the RequestStep calls below would otherwise queue the next step
    // instead of showing it.
    m_Showing = false;
    m_Widget = nullptr;
    StoreStep(index);
    const EventTutorialStep& step = kEventTutorialSteps[static_cast<size_t>(index)];
    const std::string scheduleId = m_Env.scheduleId ? m_Env.scheduleId() : std::string();
    if (step.report && !scheduleId.empty() && m_Env.reportStep)
        m_Env.reportStep(scheduleId, step.name);
    // The first queued request for the next step shows; requests for steps already passed (or not
    // in the table) go, and later ones wait their turn.
    const int next = GetStep() + 1;
    // After "stage_2a" (2), next is 3: a queued "stage_1b" (1) or unknown name (-1) goes,
    // "stage_2b" (3) is taken and "stage_3a" (4) stays.
    std::erase_if(m_Pending, [next](const Request& request) { return IndexOf(request.name) < next; });
    const auto found = std::find_if(m_Pending.begin(), m_Pending.end(),
                                    [next](const Request& request) { return IndexOf(request.name) == next; });
    if (found != m_Pending.end())
    {
        // Copied because the erase destroys the queued entry, while its name and window are still
        // needed.
        const Request request = *found;
        m_Pending.erase(found);
        if (request.parent && !request.parent->HasFlags(ob::gui::kWidgetPendingRemoval))
            RequestStep(*request.parent, request.name);
    }
    // The first step leads straight to the second over the root window. If the queue has just
    // shown that step, this request is queued and the next Finish discards it as passed.
    if (index == IndexOf("stage_1a"))
        if (ob::gui::CWindow* root = m_Env.rootWindow ? m_Env.rootWindow() : nullptr)
            RequestStep(*root, "stage_1b");
    if (!scheduleId.empty() && m_Env.sendStatistics)
        m_Env.sendStatistics("event_" + scheduleId, step.name, false);
}

} // namespace game
