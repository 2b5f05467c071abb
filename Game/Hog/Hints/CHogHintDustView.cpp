/*
 * Shows a draggable dust cloud and shadows the asked objects it passes over. Update drives each
 * frame: it first ages the shadows, then moves the phase on, then updates the cloud and the
 * particle emitters, so the phase checks see this frame's shadow states. Drag input and camera
 * changes go through MoveCloud and SelectObjects between frames. Both sides share m_Centre,
 * m_Dragging and the records in m_Objects. The cloud, its centre and the panel limits are in
 * screen points, while the records hold scene coordinates, so the search origin is converted
 * before the two are compared.
 */
#include "Game/Hog/Hints/CHogHintDustView.h"

#include "Game/Hog/CHogView.h"
#include "Game/Hog/Hints/HintViewHelpers.h"
#include "Game/Hog/HogObjects.h"
#include "Game/Hog/IHogWindow.h"
#include "Game/Misc/Misc.h"

#include "engine/core/CTimeSystem.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CViewCamera.h"
#include "engine/gui/CBaseWidget.h"
#include "qe/CSceneObject.h"

#include <algorithm>
#include <cmath>

namespace game
{

using ob::misc::FloatVector;
using ob::misc::IntVector;

// Sets up the cloud, the emitters and the panel limits. The records are not built here; the first
// Update collects them.
CHogHintDustView::CHogHintDustView(const ParamsT& params) : CHogHintView(params)
{
    m_Cloud.Load(ob::ShortString(kStartClip));
    m_Cloud.ResumeAll();
    const FloatVector screen = ScreenSize();
    m_Centre = m_LastCentre =
        m_LastPointer = {static_cast<int32_t>(screen.x) / 2, static_cast<int32_t>(screen.y) / 2};
    m_SearchOrigin = {m_Centre.x + kSearchOffsetX, m_Centre.y + kSearchOffsetY};
    // Ten percent of the screen width is the smallest shadow mark: a width of 2732 gives 273.2.
    m_MinMark = screen.x * 10.0f * 0.01f;
    // The offset is a percentage of half the cloud's size, so a 400 by 300 cloud puts the emitter
    // 3.6 left of its centre and 14.7 above it. It is taken once, from the start clip, and kept
    // when PlayCloud changes the clip.
    m_EmitterOffset = {-1.8f * m_Cloud.m_Size.x * 0.5f * 0.01f, -9.8f * m_Cloud.m_Size.y * 0.5f * 0.01f};
    m_Cloud.SetPosition({static_cast<float>(m_Centre.x), static_cast<float>(m_Centre.y)});
    for (size_t i = 0; i < 4; ++i)
    {
        m_Particles[i] = std::make_unique<ob::graphics::CParticleSystem>(
            ob::core::CTimeSystem::Instance().CreateTimer(nullptr));
        m_Particles[i]->Load(ob::ShortString(kParticles[i]));
        m_Particles[i]->m_Desc.m_EmiterSize[0] = 50.0f;
        m_Particles[i]->m_Desc.m_EmiterSize[1] = 50.0f;
    }
    const IntVector search = HintPanelCorner(m_Window, "search_panel", "dust");
    const IntVector buttons = HintPanelCorner(m_Window, "buttons_panel", "dust");
    m_SearchLimitY = search.y + 95;
    m_ButtonsLimitX = buttons.x + 45;
    m_ButtonsLimitY = buttons.y + 95;
    m_EffectShown = true;
}

CHogHintDustView::~CHogHintDustView() = default;

// Without a scene view a fixed size stands in, so the cloud can still be centred and clamped.
FloatVector CHogHintDustView::ScreenSize() const
{
    return m_SceneView != nullptr ? m_SceneView->GetCamera().m_ViewSize : FloatVector{2732.0f, 1536.0f};
}

const CHogHintDustView::SelObjectT* CHogHintDustView::GetRecord(const qe::CSceneObject* object) const
{
    // The map is keyed by non-const pointers; the cast serves the lookup alone and nothing is
    // changed through it.
    const auto it = m_Objects.find(const_cast<qe::CSceneObject*>(object));
    return it != m_Objects.end() ? it->second.get() : nullptr;
}

void CHogHintDustView::MoveCloud(const IntVector& pointer)
{
    // The raw pointer is kept, before offset and clamping, so that OnCameraChanged can replay the
    // same move.
    m_LastPointer = pointer;
    const int32_t x = pointer.x + m_GrabOffset.x;
    const int32_t y = pointer.y + m_GrabOffset.y;
    const FloatVector screen = ScreenSize();
    IntVector to{std::clamp(x, 0, static_cast<int32_t>(screen.x)),
                 std::clamp(y, 0, static_cast<int32_t>(screen.y))};
    // The screen is split at m_ButtonsLimitX and each side has its own lowest height, so at most
    // one of the two limits applies. Both tests use the unclamped position.
    if (y > m_SearchLimitY && x < m_ButtonsLimitX)
        to.y = m_SearchLimitY;
    if (y > m_ButtonsLimitY && x >= m_ButtonsLimitX)
        to.y = m_ButtonsLimitY;
    const auto dx = static_cast<float>(to.x - m_Centre.x);
    const auto dy = static_cast<float>(to.y - m_Centre.y);
    m_Centre = to;
    m_SearchOrigin = {m_Centre.x + kSearchOffsetX, m_Centre.y + kSearchOffsetY};
    // The speed becomes the particle emission. A move of a fifth of the screen width in one call
    // gives the full 500: at width 2732 a fifth is 546, so a 100 point move gives about 92. The
    // lower bound of 1 keeps the division valid on a tiny screen.
    const int32_t fifth = std::max(static_cast<int32_t>(screen.x) / 5, 1);
    m_MoveSpeed = std::clamp(std::sqrt(dx * dx + dy * dy) * 500.0f / static_cast<float>(fifth), 5.0f, 500.0f);
}

void CHogHintDustView::SelectObjects()
{
    if (m_SceneView == nullptr)
        return;
    const FloatVector origin = m_SceneView->ScreenToScene(m_SearchOrigin);
    const HintRect search{static_cast<int32_t>(origin.x), static_cast<int32_t>(origin.y), kSearchSize,
                          kSearchSize};
    for (auto& [object, record] : m_Objects)
    {
        // The state test skips objects that already have a shadow, and the active flag skips those
        // whose shadow has faded back to kNone.
        if (!record->active || record->state != SelObjectT::kNone)
            continue;
        const HintRect own{record->rect[0], record->rect[1], record->rect[2], record->rect[3]};
        const HintRect overlap = IntersectHintRects(search, own);
        const int64_t area = int64_t{overlap.width} * overlap.height;
        // Two thresholds serve small and large objects. A 60 by 60 object needs more than 600 of
        // overlap, a sixth of its own area. A 600 by 400 object would need 40000, more than the
        // whole 14400 of the search square, so there the second test decides, at about 2400.
        if (area > int64_t{own.width} * own.height / 6 ||
            static_cast<float>(area) > static_cast<float>(kSearchSize * kSearchSize) * 0.16666667f)
            Select(*record);
    }
}

void CHogHintDustView::Select(SelObjectT& record)
{
    record.state = SelObjectT::kAppearing;
    record.time = 0;
    record.clip.ClearAll();
    record.clip.Load(ob::ShortString(kShadowClip));
    record.clip.ResumeAll();
    PlaceClipOnObject(record.clip, record.object);
    // The length is shared by all records, which works because each shadow uses the same clip.
    // UpdateObjects reads it to end the appearing state.
    m_ShadowLength = GetClipLength(record.clip);
    ob::diag::CLog::Instance().Write("hint", 1, "The dust shadows '%s'",
                                     record.object != nullptr ? record.object->GetName().c_str() : "");
}

// Swaps the record's clip for the fading one, placed from the stored position and mark size, so
// the scene object itself is not read. Clearing the active flag is final: nothing sets it again.
void CHogHintDustView::FadeShadow(SelObjectT& record)
{
    record.state = SelObjectT::kFading;
    record.active = false;
    record.time = 0;
    record.clip.ClearAll();
    record.clip.Load(ob::ShortString(kShadowFadeClip));
    record.clip.ResumeAll();
    record.clip.SetPosition({static_cast<float>(record.position.x), static_cast<float>(record.position.y)});
    record.clip.SetScale({static_cast<float>(record.markSize.x), static_cast<float>(record.markSize.y)});
    m_FadeLength = GetClipLength(record.clip);
}

// Adds records for newly asked objects and leaves existing ones untouched, so repeated calls
// cannot reset a running shadow. Records are never erased, which is how an object already shadowed
// is remembered.
void CHogHintDustView::RefreshObjects(const std::vector<qe::CSceneObject*>& asked)
{
    for (qe::CSceneObject* object : asked)
    {
        if (object == nullptr || m_Objects.count(object) != 0)
            continue;
        qe::CSceneObject* part = GetHogObjectPart(object);
        if (part == nullptr)
            part = object;
        auto record = std::make_shared<SelObjectT>();
        record->object = object;
        const FloatVector at = part->GetPosition();
        const FloatVector size = part->GetSize();
        record->position = {static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)};
        const auto w = static_cast<int32_t>(size.x);
        const auto h = static_cast<int32_t>(size.y);
        // The mark is a square of 1.5 times the longer side, but not below m_MinMark. With a
        // minimum of 273.2, a 100 by 80 part gets 273 and a 300 by 200 part gets 450.
        const auto mark =
            static_cast<int32_t>(std::max(m_MinMark, m_MarkFactor * static_cast<float>(std::max(w, h))));
        record->markSize = {mark, mark};
        const int32_t left = record->position.x - w / 2;
        const int32_t top = record->position.y - h / 2;
        record->rect[0] = left;
        record->rect[1] = top;
        // Width and height come from the halved sides, so odd sizes lose one: a width of 81 is
        // stored as 80.
        record->rect[2] = record->position.x + w / 2 - left;
        record->rect[3] = record->position.y + h / 2 - top;
        m_Objects.emplace(object, std::move(record));
    }
}

void CHogHintDustView::UpdateObjects()
{
    const std::vector<qe::CSceneObject*> asked = AskedSingleObjects(m_Mechanics);
    // Once the cloud dissolves no new records are added, so the set that Update waits for stops
    // growing.
    if (m_Phase == kStart || m_Phase == kIdle)
        RefreshObjects(asked);
    const int32_t d = FrameStepMs();
    for (auto& [object, record] : m_Objects)
    {
        // An object no longer asked for starts its fade before the timers run, so this frame's
        // step already counts towards it.
        if (record->active && std::find(asked.begin(), asked.end(), object) == asked.end())
            FadeShadow(*record);
        if (record->state == SelObjectT::kAppearing)
        {
            record->time += d;
            if (record->time > m_ShadowLength)
                record->state = SelObjectT::kShown;
        }
        else if (record->state == SelObjectT::kFading)
        {
            record->time += d;
            if (record->time > m_FadeLength)
            {
                record->state = SelObjectT::kNone;
                record->clip.ClearAll();
            }
        }
        if (record->state != SelObjectT::kNone)
            record->clip.Update();
    }
}

// The old clip must be cleared before the new one is loaded, and the position set again for the
// new content.
void CHogHintDustView::PlayCloud(const char* name)
{
    m_Cloud.ClearAll();
    m_Cloud.Load(ob::ShortString(name));
    m_Cloud.ResumeAll();
    m_Cloud.SetPosition({static_cast<float>(m_Centre.x), static_cast<float>(m_Centre.y)});
}

void CHogHintDustView::Update()
{
    const int32_t d = FrameStepMs();
    UpdateObjects();
    if (m_Phase == kStart)
    {
        m_PhaseTime += d;
        // m_PhaseTime serves both the start and the dissolve, which is why it is set to zero when
        // the dissolve begins.
        if (m_PhaseTime > kStartMs)
        {
            m_Phase = kIdle;
            PlayCloud(kIdleClip);
        }
    }
    else if (m_Phase == kDissolve)
    {
        m_PhaseTime += d;
        // With no records all_of is true, so an empty round moves on as soon as the dissolve time
        // has passed.
        if (m_PhaseTime > kDissolveMs &&
            std::all_of(m_Objects.begin(), m_Objects.end(),
                        [](const auto& entry) { return entry.second->state == SelObjectT::kNone; }))
            m_Phase = kEnding;
    }
    if (m_Phase == kEnding && std::all_of(std::begin(m_Particles), std::end(m_Particles),
                                          [](const auto& p) { return p->LiveCount() == 0; }))
        m_Finished = true;
    // This applies only to a hint with a timer; one without it stays until Finish is called. The
    // check comes after the switch to idle, so if both fall in one frame the finish clip replaces
    // the idle one.
    if ((m_Phase == kStart || m_Phase == kIdle) && HasTimer() && m_Lifetime == 0)
    {
        PlayCloud(kFinishClip);
        m_Phase = kDissolve;
        ob::diag::CLog::Instance().Write("hint", 1, "The dust settles");
        // Dropping the drag here makes later OnDragMove calls return false, as that method does
        // not check the phase.
        m_Dragging = false;
        m_PhaseTime = 0;
        if (ob::gui::CBaseWidget* button = m_Window != nullptr ? m_Window->GetPressedHintButton() : nullptr)
            if (const ob::gui::WidgetPtr timer = button->FindChild(ob::ShortString("timer_image"), true))
                timer->SetFlags(ob::gui::kWidgetHidden);
    }
    m_Cloud.SetPosition({static_cast<float>(m_Centre.x), static_cast<float>(m_Centre.y)});
    m_Cloud.Update();

    // Emission needs a real change of centre since the last Update, so holding the cloud still
    // stops the stream.
    const bool moving =
        m_Dragging && m_Phase != kDissolve && (m_Centre.x != m_LastCentre.x || m_Centre.y != m_LastCentre.y);
    const float strength = moving ? m_MoveSpeed : 0.0f;
    for (auto& system : m_Particles)
    {
        system->SetEmission(strength);
        system->SetEmitterPosition(static_cast<float>(m_Centre.x) + m_EmitterOffset.x,
                                   static_cast<float>(m_Centre.y) + m_EmitterOffset.y);
        const ob::core::CTimer* timer = system->GetTimer();
        // The systems are updated at zero emission too; the live particles must run out before the
        // view can finish.
        system->Update(timer != nullptr ? timer->m_Delta : 0);
    }
    // This has to follow the movement test above, or the cloud would always seem at rest.
    m_LastCentre = m_Centre;
}

void CHogHintDustView::Draw(ob::graphics::CRenderer& renderer)
{
    // Shadows need the scene transform and are skipped without it. The cloud and particles are
    // drawn after it is popped, in screen points and over the shadows.
    if (PushSceneTransform(renderer))
    {
        for (auto& [object, record] : m_Objects)
            if (record->state != SelObjectT::kNone)
                record->clip.Draw(renderer);
        renderer.PopTransform();
    }
    m_Cloud.Draw(renderer);
    for (auto& system : m_Particles)
        system->Draw(renderer);
}

bool CHogHintDustView::HitsCloud(const IntVector& point) const
{
    const FloatVector scale = m_Cloud.m_Size;
    // A cloud of zero size cannot be hit, and the test also keeps a zero factor out of the
    // divisions below.
    if (scale.x == 0.0f || scale.y == 0.0f)
        return false;
    const float fx = m_Cloud.m_Rect.w != 0.0f ? scale.x / m_Cloud.m_Rect.w : 1.0f;
    const float fy = m_Cloud.m_Rect.h != 0.0f ? scale.y / m_Cloud.m_Rect.h : 1.0f;
    // Turns the screen point into the clip's own coordinates, counted from its corner. With a size
    // of 400 over a rect width of 200 the factor is 2, so a point 50 right of the centre becomes
    // (50 + 200) / 2 = 125.
    const FloatVector local{(static_cast<float>(point.x - m_Centre.x) + scale.x / 2.0f) / fx,
                            (static_cast<float>(point.y - m_Centre.y) + scale.y / 2.0f) / fy};
    return IsClipHit(m_Cloud, local);
}

bool CHogHintDustView::OnDragBegin(const IntVector& point)
{
    if ((m_Phase != kStart && m_Phase != kIdle) || !HitsCloud(point))
        return false;
    // The offset keeps the cloud from jumping to the pointer: a centre at 500 grabbed at 480 gives
    // 20, and MoveCloud adds it back.
    m_GrabOffset = {m_Centre.x - point.x, m_Centre.y - point.y};
    m_Dragging = true;
    MoveCloud(point);
    return true;
}

bool CHogHintDustView::OnDragMove(const IntVector& point)
{
    if (!m_Dragging)
        return false;
    MoveCloud(point);
    SelectObjects();
    return true;
}

bool CHogHintDustView::OnDragEnd(const IntVector&)
{
    m_Dragging = false;
    return true;
}

// The cloud stays put on the screen while the scene moves beneath it, so other objects may now lie
// under the search square.
void CHogHintDustView::OnCameraChanged()
{
    MoveCloud(m_LastPointer);
    SelectObjects();
}

} // namespace game
