/*
 * Carries one instance from its first source through repeats, pauses and ramps to its end. Start
 * takes a source and plays it, Refresh re-applies the gain and notices a source that ran out, and
 * OnPlayEnded then restarts or finishes. Finishing only sets state: the source stays held until
 * ReleaseSource, which Start and the destructor call. The description's running count rises in
 * Start and at the last Resume, and falls at the first Pause, before a repeat and at the end.
 */
#include "engine/sound/CSoundImpl.h"

#include "engine/sound/CBaseAudioManager.h"
#include "engine/sound/SoundGroups.h"
#include "engine/sound/openal/CAlSourcePool.h"

namespace ob::sound
{

namespace
{

class CPoolSourceProvider final : public ISoundSourceProvider
{
public:
    ISoundSource* Acquire(const void* data, uint32_t size) override
    {
        CAlSourcePool* pool = CAlSourcePool::Instance();
        return pool != nullptr ? pool->Acquire(data, size) : nullptr;
    }
    void Release(ISoundSource* source) override
    {
        // The cast holds because Acquire hands out sources of CAlSourcePool; no other kind may be
        // passed back here.
        if (source != nullptr)
            static_cast<CAlSource*>(source)->Release();
    }
};

void AddPauseLevel(CSoundRamp& ramp)
{
    if (ramp.m_Timer)
        ramp.m_Timer->m_Paused = static_cast<uint8_t>(ramp.m_Timer->m_Paused + 1);
}

void DropPauseLevel(CSoundRamp& ramp)
{
    // Stops at 0: a ramp made during a pause did not get the levels added before it, and the
    // uint8_t would wrap to 255.
    if (ramp.m_Timer && ramp.m_Timer->m_Paused > 0)
        ramp.m_Timer->m_Paused = static_cast<uint8_t>(ramp.m_Timer->m_Paused - 1);
}

} // namespace

ISoundSourceProvider& PoolSourceProvider()
{
    static CPoolSourceProvider provider;
    return provider;
}

// Copying the base clones the timers of the description's ramps. The manager must outlive the
// instance, as the destructor releases the source through it.
CSoundImpl::CSoundImpl(CSoundType& type, CBaseAudioManager& manager)
    : CBaseSound(type), m_Type(&type), m_Manager(&manager)
{
    m_IsFinished = false;
}

CSoundImpl::~CSoundImpl()
{
    ReleaseSource();
}

void CSoundImpl::ReleaseSource()
{
    if (m_Source != nullptr)
    {
        m_Manager->SourceProvider().Release(m_Source);
        m_Source = nullptr;
    }
}

void CSoundImpl::ChangeVolume(float delta, float duration, float delay)
{
    CBaseSound::ChangeVolume(delta, duration, delay);
    Refresh();
}

void CSoundImpl::SetPriority(int32_t priority)
{
    CBaseSound::SetPriority(priority);
    Refresh();
}

void CSoundImpl::SetPan(float pan, float duration, float delay)
{
    CBaseSound::SetPan(pan, duration, delay);
    Refresh();
}

void CSoundImpl::SetFactor(float)
{
    Refresh();
}

// Volume 80, attenuation -50, group 50 and master 100 give 80 × 50 × 50 × 100 / 1,000,000 = 20.
int32_t CSoundImpl::GetEffectiveVolume() const
{
    const double attenuation = m_Manager->GetAttenuation(m_Priority);
    const double group = m_Manager->GetGroupVolume(GetSoundGroupName(m_Group));
    const double master = m_Manager->GetMasterVolume();
    // volume × (1 + a/100) × group/100 × master/100, as one product over one divisor: whole-number
    // volumes then give exact results instead of losing a unit to rounding before the cut.
    double v = static_cast<double>(m_Volume) * (100.0 + attenuation) * group * master / 1.0e6;
    if (v < 0.0)
        v = 0.0;
    if (v > 100.0)
        v = 100.0;
    return static_cast<int32_t>(v);
}

void CSoundImpl::ApplyGain()
{
    m_Source->SetGain(static_cast<float>(GetEffectiveVolume()) * 0.01f);
}

bool CSoundImpl::Start(float pan, float volume, int32_t priority, int32_t repeatCount)
{
    // Given back first, so that a repeat can still get a source when the pool has no other one
    // free.
    ReleaseSource();
    const void* data = m_Type->DataPointer();
    const uint32_t size = m_Type->DataSize();
    if (data == nullptr || size == 0)
        return false;
    m_Source = m_Manager->SourceProvider().Acquire(data, size);
    if (m_Source == nullptr)
        return false;
    if (m_Type->m_Length < 0.0)
    {
        // Seconds to milliseconds: 2.5 becomes 2500. A result of 0 or less is stored as 0, so the
        // length is not measured again.
        const double length = m_Source->GetLength() * 1000.0;
        m_Type->m_Length = length > 0.0 ? length : 0.0;
    }
    // The base version, because the override calls Refresh, which would take a source that is not
    // yet playing for one that has ended.
    CBaseSound::SetPan(pan, 0.0f, 0.0f);
    // Set directly, since SetVolume would clear the volume ramps copied from the description.
    if (volume != kKeepValueF)
        m_Volume = ClampSoundVolume(volume);
    if (priority != kKeepValue)
        m_Priority = priority < 0 ? 0 : priority;
    CBaseSound::SetRepeatCount(repeatCount);
    ++m_Type->m_Instances;
    m_Type->StampPlay();
    ApplyGain();
    m_Source->SetLooping(m_RepeatCount == kEndlessRepeat);
    m_Source->Play();
    m_PauseCount = 0;
    return true;
}

void CSoundImpl::Refresh()
{
    if (m_Source == nullptr)
    {
        Stop(0.0f);
        return;
    }
    ApplyGain();
    if (m_PauseCount == 0 && m_Source->IsStopped())
        OnPlayEnded();
}

void CSoundImpl::OnPlayEnded()
{
    if (m_IsFinished)
    {
        Stop(0.0f);
        return;
    }
    if (m_RepeatCount == kEndlessRepeat)
        return;
    // A count of 3 goes to 2, 1 and 0: two restarts, then the stop, so three plays in all.
    m_RepeatCount = static_cast<uint8_t>(m_RepeatCount - 1);
    if (m_RepeatCount == 0)
    {
        Stop(0.0f);
        return;
    }
    // Start counts the instance again; without this drop every repeat would raise the count by
    // one.
    m_Type->DropInstance();
    Start(kKeepValueF, kKeepValueF, kKeepValue, kKeepValue);
}

void CSoundImpl::Stop(float fade)
{
    if (fade == 0.0f)
    {
        // Pause has already taken a paused sound off the count, and an earlier Stop a finished
        // one.
        if (!m_IsFinished && m_PauseCount == 0)
            m_Type->DropInstance();
        m_IsFinished = true;
        SetRepeatCount(0);
        return;
    }
    CSoundRamp ramp;
    // There is no change to apply, but the end differs from the start, so IsIdle is false and
    // StepRamps watches the end time.
    ramp.m_Start = ramp.m_Last = ramp.Now();
    ramp.m_End = ramp.m_Start + fade;
    ramp.m_Change = 0.0f;
    m_StopRamp = std::move(ramp);
}

void CSoundImpl::Pause()
{
    if (m_Source == nullptr)
        return;
    if (m_PauseCount == 0)
        m_Type->DropInstance();
    for (CSoundRamp& ramp : m_VolumeRamps)
        AddPauseLevel(ramp);
    // The stop ramp gets no pause level, so a scheduled stop can come due while the sound is
    // paused.
    AddPauseLevel(m_PanRamp);
    if (++m_PauseCount == 1)
        m_Source->Pause();
}

void CSoundImpl::Resume()
{
    if (m_Source == nullptr || m_PauseCount == 0)
        return;
    if (!m_Type->AllowsPlay())
    {
        // The pause count is still above 0 here, so Stop does not drop the instance a second time.
        Stop(0.0f);
        return;
    }
    for (CSoundRamp& ramp : m_VolumeRamps)
        DropPauseLevel(ramp);
    DropPauseLevel(m_PanRamp);
    if (--m_PauseCount == 0)
    {
        ++m_Type->m_Instances;
        m_Type->StampPlay();
        m_Source->Resume();
    }
}

void CSoundImpl::StepRamps()
{
    const bool hadVolumeRamps = !m_VolumeRamps.empty();
    for (auto it = m_VolumeRamps.begin(); it != m_VolumeRamps.end();)
    {
        bool complete = false;
        // A ramp of -50 over 1000 ms, first stepped after 250 ms, gives -12.5. Without duration
        // and delay, ChangeVolume adds no ramp to the list being walked.
        const float increment = it->Step(complete);
        it = complete ? m_VolumeRamps.erase(it) : std::next(it);
        // Through the slot: the gain follows each step.
        ChangeVolume(increment, 0.0f, 0.0f);
    }
    bool panStepped = false;
    if (!m_PanRamp.IsIdle())
    {
        bool complete = false;
        const float increment = m_PanRamp.Step(complete);
        // Clamped before the call, as a sum of exactly -2 would be taken for the keep value.
        SetPan(ClampSoundPan(m_Pan + increment), 0.0f, 0.0f);
        if (complete)
            m_PanRamp = CSoundRamp();
        panStepped = true;
    }
    if (!m_StopRamp.IsIdle())
    {
        m_StopRamp.m_Last = m_StopRamp.Now();
        if (m_StopRamp.m_Last >= m_StopRamp.m_End)
        {
            Stop(0.0f);
            return;
        }
    }
    if (hadVolumeRamps || panStepped)
        Refresh();
}

} // namespace ob::sound
