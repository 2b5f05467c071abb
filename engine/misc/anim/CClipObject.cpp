/*
 * Runs the timeline of a clip node, turning its object time into setter calls, sounds and listener
 * calls. Update skips an unchanged time, else Evaluate serves stopped and single-key objects
 * itself and leaves the others to Walk; both end in Apply and the sound and event handlers.
 * m_LastTime links the frames: a running object counts the keypoints up to it as passed, so Play,
 * Resume and Stop set it one tick before their start and a keypoint right there still counts.
 * Started sounds go into one list keyed by object pointer, through which pausing, stopping, muting
 * and destruction reach them.
 */
#include "engine/misc/anim/CClipObject.h"

#include "engine/misc/anim/CPathObject.h"
#include "engine/sound/CAudioManager.h"
#include "engine/sound/CBaseSound.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace ob::misc::anim
{

namespace
{

ob::core::CTimeSystem* g_TimeSystem = nullptr;
ob::sound::CBaseAudioManager* g_AudioManager = nullptr;
bool g_AudioOverridden = false;

// Angle in radians, turning +x towards +y: (1, 0) by pi/2 gives (0, 1).
FloatVector Rotate(const FloatVector& p, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// t - 1 with 32-bit wrap-around, as the clock itself wraps.
int32_t Before(int32_t t)
{
    return static_cast<int32_t>(static_cast<uint32_t>(t) - 1u);
}

float Lerp(float a, float b, float f)
{
    return a + (b - a) * f;
}

// The cast cuts the fraction off: 0 to 255 at 0.5 gives 127.
int16_t LerpChannel(int16_t a, int16_t b, float f)
{
    return static_cast<int16_t>(static_cast<float>(a) + static_cast<float>(b - a) * f);
}

} // namespace

// The object pointers are plain keys without ownership. An object has to take its entries out
// before it dies, or the list keeps a dangling key that a new object at the same address would
// match.
std::vector<std::pair<CClipObject*, int32_t>> CClipObject::s_Sounds;

// ---- transform ----

FloatVector ClipTransform::Apply(const FloatVector& p) const
{
    if (m_Identity)
        return p;
    // The offset is added before scaling and the translation after rotation: with x 10, offset -5,
    // scale 2, angle 0 and translation 100 the result is (10 - 5) * 2 + 100 = 110.
    const FloatVector scaled{(p.x + m_OffsetX) * m_ScaleX, (p.y + m_OffsetY) * m_ScaleY};
    const FloatVector r = Rotate(scaled, m_Angle);
    return {r.x + m_TranslateX, r.y + m_TranslateY};
}

Corners ClipTransform::TransformCorners(const Corners& corners, float objectAngle) const
{
    if (m_Identity)
        return corners;
    Corners out{};
    for (size_t i = 0; i < 4; ++i)
    {
        // The scale acts along the parent's axes, so the corner is turned into them and back
        // again. With scale x 2 and an object angle of pi/2, corner (0, 10) becomes (-10, 0), then
        // (-20, 0), then (0, 20): an object lying on its side grows along its own y.
        const FloatVector r = Rotate(corners[i], objectAngle);
        out[i] = Rotate({r.x * m_ScaleX, r.y * m_ScaleY}, -objectAngle);
    }
    return out;
}

// ---- path parameters ----

float WrapPathParam(float k)
{
    float a = std::fabs(k);
    // The small margin keeps a parameter that rounding pushed just over 1 at the end of the path;
    // a plain floor would throw it back to the start.
    if (a > 1.001f)
        a -= std::floor(a);
    return k >= 0.0f ? a : 1.0f - a;
}

float InterpolatePathParam(float ka, float kb, float f, bool closed)
{
    ka = WrapPathParam(ka);
    kb = WrapPathParam(kb);
    if (!closed)
        return ka + (kb - ka) * f;
    // Both distances are measured round the loop. From 0.9 to 0.1, forward is 0.1 + 0.1 = 0.2 and
    // backward 0.8, so the result runs up from 0.9 to 1.1, which wraps to 0.1. From 0.1 to 0.9 it
    // runs down to -0.1, which wraps to 0.9.
    const float forward = (kb < ka || kb > 1.001f) ? (1.0f - ka) + kb : kb - ka;
    const float backward = (kb < 0.0f || ka < kb) ? (1.0f - kb) + ka : ka - kb;
    const float k = backward <= forward ? ka - backward * f : ka + forward * f;
    return WrapPathParam(k);
}

// ---- process-wide sources ----

void CClipObject::SetTimeSystem(ob::core::CTimeSystem* time)
{
    // Objects keep the pointer they got at construction, so a time system set here must outlive
    // every object made while it was set.
    g_TimeSystem = time;
}

ob::core::CTimeSystem& CClipObject::TimeSystem()
{
    return g_TimeSystem != nullptr ? *g_TimeSystem : ob::core::CTimeSystem::Instance();
}

void CClipObject::SetAudioManager(ob::sound::CBaseAudioManager* audio)
{
    // Destructors of clip objects still ask this manager about their sounds, so it has to be reset
    // with null before it is destroyed.
    g_AudioManager = audio;
    g_AudioOverridden = audio != nullptr;
}

ob::sound::CBaseAudioManager* CClipObject::AudioManager()
{
    if (g_AudioOverridden)
        return g_AudioManager;
    // Clips never bring up the sound system themselves: without a manager no sound point plays.
    return ob::sound::CAudioManager::Exists() ? ob::sound::CAudioManager::Instance() : nullptr;
}

// ---- life cycle ----

CClipObject::CClipObject() : m_TimeSystem(&TimeSystem())
{
    m_Frame.m_Color = Color{255, 255, 255, 255};
    // Makes the object time start at 0.
    m_BaseTime = m_TimeSystem->CurrentTime();
}

// m_FromKey and m_ToKey are indices, so they stay right for the copied keypoints. m_Path and the
// listener are copied as pointers: the copy uses the original's path until SetPath gives it
// another.
CClipObject::CClipObject(const CClipObject& other)
    : ob::res::IAssetDependencies(other), m_Path(other.m_Path), m_Record(other.m_Record),
      m_UserFlags(other.m_UserFlags), m_Muted(other.m_Muted), m_Visible(other.m_Visible),
      m_State(other.m_State), m_RepeatMode(other.m_RepeatMode), m_Direction(other.m_Direction),
      m_LastTime(other.m_LastTime), m_Keys(other.m_Keys), m_FromKey(other.m_FromKey), m_ToKey(other.m_ToKey),
      m_Frame(other.m_Frame), m_Timer(other.m_Timer), m_BaseTime(other.m_BaseTime),
      m_KeyPointListener(other.m_KeyPointListener), m_SoundPoints(other.m_SoundPoints),
      m_Events(other.m_Events), m_Snap(other.m_Snap), m_TimeSystem(other.m_TimeSystem)
{
}

CClipObject::~CClipObject()
{
    ForgetFinishedSounds();
    StopTrackedSounds();
    // m_Timer gives its timer back to the time system.
}

uint32_t CClipObject::CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString&)
{
    for (const SoundPoint& point : m_SoundPoints)
        if (!point.m_Id.Empty())
            names.push_back(point.m_Id);
    return 0;
}

OrientedRect CClipObject::GetTransform() const
{
    OrientedRect rect;
    rect.m_Position = GetPosition();
    rect.m_Corners = GetCorners();
    rect.m_Rotation = GetRotation();
    return rect;
}

bool CClipObject::HitTest(const FloatVector& point) const
{
    return GetTransform().Contains(point);
}

// Replaces the record's values but leaves the clock, play state, m_LastTime, muting and listener
// as they were. Old sounds are stopped first, while the object still holds the data that started
// them.
void CClipObject::Load(const ClipRecordView& record, LoadPathHelper* paths)
{
    StopSounds();
    ClipNode node;
    if (!record.Read(node))
        node = ClipNode(); // clip data is checked before use; a record that does not read gives nothing
    m_Keys = std::move(node.m_Keys);
    m_SoundPoints = std::move(node.m_Sounds);
    m_Events = std::move(node.m_Events);
    // The indices refer to the old keypoints and would point past the end of a shorter new list.
    m_FromKey = m_ToKey = -1;
    m_Record = record;
    m_Snap = node.m_Snap;

    SetPosition(node.m_Position);
    SetCorners(node.m_Corners);
    SetRotation(node.m_Angle);
    SetColor(node.m_Color);
    SetAdditive(node.m_Additive);
    SetFlipFlags(node.m_Flip);
    m_UserFlags = node.m_UserFlags;
    m_Visible = node.m_Visible;
    // A value outside the known modes leaves the current mode in place; the direction below is
    // treated the same way.
    if (node.m_RepeatMode >= 0 && node.m_RepeatMode <= 2)
        m_RepeatMode = static_cast<uint8_t>(node.m_RepeatMode);
    if (node.m_Direction >= 0 && node.m_Direction <= 1)
        m_Direction = static_cast<uint8_t>(node.m_Direction);
    // Bound after SetPosition above, so an object without a path so far stores the record's
    // position unsnapped; snapping begins with the next SetPosition or Apply.
    if (!node.m_Path.Empty())
        SetPath(paths != nullptr ? paths->FindPath(node.m_Path) : nullptr);
}

// ---- clock and play states ----

int32_t CClipObject::GetObjectTime() const
{
    if (m_Timer)
        return m_Timer->m_Elapsed;
    // Subtraction in unsigned arithmetic keeps the difference right when the clock wraps, where
    // signed overflow would be undefined. SetObjectTime is the inverse: time 300 set at clock 1000
    // gives base 700, and at clock 1250 the object time is 550.
    return static_cast<int32_t>(static_cast<uint32_t>(m_TimeSystem->CurrentTime()) -
                                static_cast<uint32_t>(m_BaseTime));
}

void CClipObject::SetObjectTime(int32_t time)
{
    if (m_Timer)
        m_Timer->m_Elapsed = time;
    else
        m_BaseTime = static_cast<int32_t>(static_cast<uint32_t>(m_TimeSystem->CurrentTime()) -
                                          static_cast<uint32_t>(time));
}

void CClipObject::EnsureOwnTimer()
{
    if (m_Timer)
        return;
    // Read before the timer is assigned, because GetObjectTime switches to the timer as soon as
    // there is one. Carrying the value over keeps the object time from jumping.
    const int32_t now = GetObjectTime();
    m_Timer.Assign(m_TimeSystem->CreateTimer(nullptr));
    m_Timer->m_Elapsed = now;
}

void CClipObject::Play(int32_t time, bool apply, const ClipTransform& transform)
{
    if (m_Keys.empty())
        return;
    SetObjectTime(time);
    // Keypoints before the start time count as passed and the one exactly there does not:
    // Play(500) stores 499, so a key at 400 stays silent and a key at 500 is applied with its
    // sound. State and timer pause are not touched; Resume sets the object running.
    m_LastTime = Before(time);
    if (apply)
        Evaluate(transform);
}

void CClipObject::Seek(int32_t time, bool apply, const ClipTransform& transform)
{
    if (m_Keys.empty())
        return;
    // Unlike Play, m_LastTime stays, so a running object seeking from 50 to 250 passes the
    // keypoints in between, with their sounds and events, at its next evaluation.
    SetObjectTime(time);
    if (apply)
        Evaluate(transform);
}

void CClipObject::Resume()
{
    if (m_State == kPaused)
    {
        ForgetFinishedSounds();
        PauseTrackedSounds(false);
    }
    // m_Paused is a count: one level is taken off, and the clock stays halted if more remain.
    if (m_Timer && m_Timer->m_Paused != 0)
        --m_Timer->m_Paused;
    m_LastTime = Before(GetObjectTime());
    m_State = kRunning;
}

void CClipObject::Pause()
{
    // Sounds are paused before the keypoint check, so this also works for an object whose
    // keypoints are gone. The state changes only with keypoints.
    ForgetFinishedSounds();
    PauseTrackedSounds(true);
    if (m_Keys.empty())
        return;
    // The shared clock cannot be halted for one object, so pausing needs an own timer.
    EnsureOwnTimer();
    if (m_Timer->m_Paused == 0)
        m_Timer->m_Paused = 1;
    m_State = kPaused;
}

void CClipObject::Stop()
{
    StopSounds();
    if (m_Keys.empty())
        return;
    EnsureOwnTimer();
    m_Timer->m_Elapsed = 0;
    if (m_Timer->m_Paused == 0)
        m_Timer->m_Paused = 1;
    m_LastTime = -1;
    m_State = kStopped;
}

void CClipObject::Update(const ClipTransform& transform)
{
    // While the clock stands still, as in a pause, this also keeps keypoints and sounds from being
    // handled twice.
    if (m_LastTime == GetObjectTime())
        return;
    Evaluate(transform);
}

int32_t CClipObject::GetLength() const
{
    if (m_Keys.empty())
        return 0;
    // Computed in 64 bits because doubling a late last keypoint can exceed the 32-bit range; the
    // result is clamped.
    int64_t length = m_Keys.back().m_Time;
    if (m_RepeatMode == 2)
        length *= 2;
    return static_cast<int32_t>(std::clamp<int64_t>(length, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

void CClipObject::SetPosition(const FloatVector& position)
{
    FloatVector p = position;
    if (m_Snap && m_Path != nullptr)
    {
        FloatVector offset;
        p = m_Path->GetPointAt(m_Path->FindNearestParam(p, offset));
    }
    SetPositionRaw(p);
}

void CClipObject::SetMuted(bool muted)
{
    // Without this check a repeated SetMuted(false) would set the volume of playing sounds back to
    // the described one.
    if (muted == m_Muted)
        return;
    m_Muted = muted;
    ForgetFinishedSounds();
    MuteTrackedSounds(muted);
}

// ---- evaluation ----

void CClipObject::Evaluate(const ClipTransform& transform)
{
    // A stopped object is looked up directly by time, without passing keypoints, so a seek shows
    // the right frame in either direction. A running one goes through Walk.
    const int32_t n = static_cast<int32_t>(m_Keys.size());
    if (n == 0)
        return;
    const int32_t now = GetObjectTime();

    if (m_State == kStopped)
    {
        // Array order; direction and repeat mode do not matter here.
        bool applied = false;
        if (n == 1)
        {
            Apply(m_Keys[0], transform);
            applied = true;
        }
        else if (now > m_Keys[n - 1].m_Time)
        {
            Interpolate(n - 1, n - 1, 0.5f); // the last keypoint with its play flags cleared
            Apply(m_Frame, transform);
            applied = true;
        }
        else
        {
            for (int32_t i = 0; i + 1 < n; ++i)
            {
                const int32_t t0 = m_Keys[i].m_Time;
                const int32_t t1 = m_Keys[i + 1].m_Time;
                // A time on a shared keypoint belongs to the earlier segment. With interpolating
                // keys at 0, 100 and 200, time 100 gives segment 0 with f = 1, hence the second
                // key's values. A time before the first keypoint matches nothing and leaves the
                // object unchanged.
                if (t0 <= now && now <= t1)
                {
                    float f = 0.0f;
                    if (m_Keys[i].m_Interpolate)
                        f = t1 == t0 ? 1.0f
                                     : static_cast<float>(static_cast<double>(int64_t{now} - t0) /
                                                          static_cast<double>(int64_t{t1} - t0));
                    Interpolate(i, i + 1, f);
                    Apply(m_Frame, transform);
                    applied = true;
                    break;
                }
            }
        }
        if (applied)
        {
            // With -1 only entries whose own m_Key is -1 are found; sounds and events tied to a
            // keypoint time wait for the object to run.
            HandleSoundPoints(-1, 0);
            HandleKeyPointEvents(-1);
        }
        m_LastTime = now;
        return;
    }

    if (n == 1)
    {
        // One keypoint has nothing to move between, so it is applied once, when m_LastTime is -1
        // as Play(0) and Stop leave it.
        if (m_LastTime == -1)
        {
            Apply(m_Keys[0], transform);
            HandleSoundPoints(0, 0);
            HandleKeyPointEvents(0);
        }
        m_LastTime = now;
        return;
    }
    Walk(now, transform);
}

void CClipObject::Walk(int32_t now, const ClipTransform& transform)
{
    // cur is the next keypoint in play direction and base the object time at which it is reached;
    // the first one is reached at 0. Playing keys 0, 100, 300 backwards reaches 300 at time 0, 100
    // at 200 and 0 at 300.
    const int32_t n = static_cast<int32_t>(m_Keys.size());
    int32_t first = 0;
    int32_t last = n - 1;
    int32_t dir = 1;
    if (m_Direction == 1)
    {
        std::swap(first, last);
        dir = -1;
    }
    const auto t = [this](int32_t i) { return static_cast<int64_t>(m_Keys[i].m_Time); };

    // A cycle that adds no time (all keys at one time, or keys running backwards) has no defined
    // repeat: such an object plays once.
    const int64_t length = GetLength();
    const int64_t span = t(n - 1) - t(0);
    int mode = m_RepeatMode;
    // Beyond that, a length of 0 would be a division by zero below, and a base that never grows
    // would keep the loops from ending.
    if (mode != 0 && (length <= 0 || span <= 0))
        mode = 0;

    int64_t base = 0;
    if (m_LastTime != -1 && mode != 0)
    {
        // Jumps to the cycle of the last evaluation instead of walking from 0: with length 300 and
        // m_LastTime 730, base starts at 600.
        base = (m_LastTime / length) * length;
        // Whole cycles between the cycle start and the last evaluation end where they began.
        const int64_t cycle = mode == 2 ? 2 * span : span;
        if (m_LastTime - base > cycle)
            base += ((m_LastTime - base) / cycle) * cycle;
    }

    // Steps cur on by one keypoint; false when a play-once object is at its end.
    int32_t cur = first;
    const auto advance = [&]() -> bool
    {
        if (cur == last)
        {
            if (mode == 0)
                return false;
            if (mode == 1)
            {
                cur = first; // the first key lies at the same time as the last
                return true;
            }
            // Turning round moves straight on to the neighbour, so the end keypoint is passed once
            // per turn.
            std::swap(first, last);
            dir = -dir;
        }
        const int32_t next = cur + dir;
        base += (t(next) - t(cur)) * dir;
        cur = next;
        return true;
    };

    // Skip what the last evaluation passed already.
    while (base <= m_LastTime)
        if (!advance())
            return; // ended before

    // Pass the keypoints reached since.
    while (base <= now)
    {
        // Every keypoint reached is applied in order, even several in one long frame, so no play
        // flags, sound or event is skipped. With a key at 100 and now at 130, its sound point gets
        // a lateness of 30.
        Apply(m_Keys[cur], transform);
        HandleSoundPoints(m_Keys[cur].m_Time, now - base);
        HandleKeyPointEvents(m_Keys[cur].m_Time);
        if (!advance())
        {
            m_LastTime = now;
            return;
        }
    }

    // Between two keypoints.
    const int32_t prev = cur - dir;
    // Out of range when the first keypoint still lies ahead, as with a negative object time.
    if (prev >= 0 && prev < n)
    {
        const int64_t spanOfSegment = std::llabs(t(cur) - t(prev));
        const int64_t start = base - spanOfSegment;
        // At now == start the keypoint's own Apply has already set these values. A keypoint
        // without m_Interpolate holds its values until the next one.
        if (now != start && m_Keys[prev].m_Interpolate)
        {
            float f = spanOfSegment == 0 ? 1.0f
                                         : static_cast<float>(static_cast<double>(now - start) /
                                                              static_cast<double>(spanOfSegment));
            // A seek backwards lands before the segment: hold its start.
            f = std::clamp(f, 0.0f, 1.0f);
            Interpolate(prev, cur, f);
            Apply(m_Frame, transform);
            HandleSoundPoints(-1, 0);
            HandleKeyPointEvents(-1);
        }
    }
    m_LastTime = now;
}

void CClipObject::Interpolate(int32_t from, int32_t to, float f)
{
    // Fills m_Frame except for its time and interpolate flag, which stay as they were. Angles run
    // straight from a to b, not the shorter way round: 6.0 to 0.2 turns back through 3.1.
    const KeyPoint& a = m_Keys[from];
    const KeyPoint& b = m_Keys[to];
    KeyPoint& out = m_Frame;
    out.m_Position = {Lerp(a.m_Position.x, b.m_Position.x, f), Lerp(a.m_Position.y, b.m_Position.y, f)};
    for (size_t i = 0; i < 4; ++i)
        out.m_Corners[i] = {Lerp(a.m_Corners[i].x, b.m_Corners[i].x, f),
                            Lerp(a.m_Corners[i].y, b.m_Corners[i].y, f)};
    out.m_Angle = Lerp(a.m_Angle, b.m_Angle, f);
    if (m_Path != nullptr)
        out.m_PathParam = InterpolatePathParam(a.m_PathParam, b.m_PathParam, f, m_Path->IsClosed());
    out.m_Color = {LerpChannel(a.m_Color.r, b.m_Color.r, f), LerpChannel(a.m_Color.g, b.m_Color.g, f),
                   LerpChannel(a.m_Color.b, b.m_Color.b, f), LerpChannel(a.m_Color.a, b.m_Color.a, f)};
    // Play flags pass only right at a keypoint.
    if (f <= 0.999f)
    {
        out.m_FlipFlags = a.m_FlipFlags;
        out.m_PlayFlags = f < 0.001f ? a.m_PlayFlags : 0;
    }
    else
    {
        out.m_FlipFlags = b.m_FlipFlags;
        out.m_PlayFlags = b.m_PlayFlags;
    }
    m_FromKey = from;
    m_ToKey = to;
}

void CClipObject::Apply(const KeyPoint& key, const ClipTransform& transform)
{
    FloatVector p = (m_Snap && m_Path != nullptr) ? m_Path->GetPointAt(key.m_PathParam) : key.m_Position;
    p = transform.Apply(p);
    // The raw setter is needed here: SetPosition would snap the point to the path again and undo
    // the transform.
    SetPositionRaw(p);
    SetCorners(transform.TransformCorners(key.m_Corners, key.m_Angle));
    SetRotation(transform.m_Identity ? key.m_Angle : key.m_Angle + transform.m_Angle);
    SetColor(key.m_Color);
    SetFlipFlags(key.m_FlipFlags);
    SetPlayFlags(key.m_PlayFlags);
}

void CClipObject::HandleSoundPoints(int32_t keyTime, int64_t lateness)
{
    // A sound point passed while muted is dropped; unmuting later does not start it.
    if (m_Muted)
        return;
    // The first match wins, so one keypoint time starts at most one sound.
    const auto it =
        std::find_if(m_SoundPoints.begin(), m_SoundPoints.end(),
                     [keyTime](const SoundPoint& p) { return p.m_Key == keyTime && !p.m_Id.Empty(); });
    if (it == m_SoundPoints.end())
        return;
    ob::sound::CBaseAudioManager* audio = AudioManager();
    if (audio == nullptr)
        return;
    const double late = static_cast<double>(lateness);
    double length = audio->GetLength(it->m_Id);
    if (length != -1.0 && length <= late)
        return; // it would be over already
    const float keep = ob::sound::kKeepValueF;
    const int32_t handle =
        audio->PlaySound(it->m_Id, keep, keep, ob::sound::kKeepValue, ob::sound::kKeepValue, keep);
    if (handle == 0)
        return;
    // A length of -1 means not known by id; the started sound is asked again through its handle.
    if (length == -1.0)
        length = audio->GetLength(handle);
    if (length <= 0.001)
        return; // plays on, untracked
    if (late <= length)
    {
        const double into = std::fmod(late, length);
        // Lengths and lateness are in milliseconds, the play position in seconds: 250 ms late
        // starts the sound at 0.25, in step with the animation.
        if (into != 0.0)
            audio->SetPlayPosition(handle, static_cast<float>(into / 1000.0));
        TrackSound(handle);
    }
    else
        audio->Stop(handle, 0.0f);
}

void CClipObject::HandleKeyPointEvents(int32_t keyTime)
{
    if (m_KeyPointListener == nullptr)
        return;
    for (const KeyPointEvent& event : m_Events)
        if (event.m_Key == keyTime && !event.m_Id.Empty())
        {
            // Called in the middle of an evaluation that goes on using m_Keys, so the listener
            // must not destroy or reload this object.
            m_KeyPointListener->OnKeyPoint(event.m_Id);
            return;
        }
}

// ---- tracked sounds ----

void CClipObject::RemoveTracked(size_t index)
{
    // Moves the last entry into the gap, so order is not kept. Loops that remove must look at the
    // same index again.
    s_Sounds[index] = s_Sounds.back();
    s_Sounds.pop_back();
}

void CClipObject::TrackSound(int32_t handle)
{
    s_Sounds.emplace_back(this, handle);
    ForgetFinishedSounds();
}

void CClipObject::ForgetFinishedSounds()
{
    ob::sound::CBaseAudioManager* audio = AudioManager();
    for (size_t i = 0; i < s_Sounds.size();)
    {
        // Without an audio manager all entries of this object are dropped.
        if (s_Sounds[i].first == this && (audio == nullptr || !audio->IsPlaying(s_Sounds[i].second)))
            RemoveTracked(i);
        else
            ++i;
    }
}

void CClipObject::StopTrackedSounds()
{
    ob::sound::CBaseAudioManager* audio = AudioManager();
    for (size_t i = 0; i < s_Sounds.size();)
    {
        if (s_Sounds[i].first == this)
        {
            if (audio != nullptr)
                audio->Stop(s_Sounds[i].second, 0.0f);
            RemoveTracked(i);
        }
        else
            ++i;
    }
}

void CClipObject::PauseTrackedSounds(bool pause)
{
    ob::sound::CBaseAudioManager* audio = AudioManager();
    if (audio == nullptr)
        return;
    for (const auto& [object, handle] : s_Sounds)
        if (object == this)
            audio->Pause(handle, pause);
}

void CClipObject::MuteTrackedSounds(bool mute)
{
    ob::sound::CBaseAudioManager* audio = AudioManager();
    if (audio == nullptr)
        return;
    // Muting sets the volume to 0 instead of stopping, so the sound runs on and is heard at the
    // right place once unmuted.
    for (const auto& [object, handle] : s_Sounds)
        if (object == this)
            audio->SetVolume(handle, mute ? 0.0f : audio->GetDescribedVolume(handle), 0.0f, 0.0f);
}

void CClipObject::StopSounds()
{
    ForgetFinishedSounds();
    StopTrackedSounds();
}

} // namespace ob::misc::anim
