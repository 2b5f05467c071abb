#pragma once
// ob::sound::CSoundImpl: one playing instance of a sound. The audio manager makes it as a copy of
// the description and keeps it under a handle; it holds a source of the pool while it plays,
// restarts on a fresh source for every repeat, fades and stops on its ramps and keeps the
// description's instance count and last start time up to date. Main thread only.

#include "engine/sound/CBaseSound.h"
#include "engine/sound/CSoundType.h"
#include "engine/sound/ISoundSource.h"

#include <cstdint>

namespace ob::sound
{

class CBaseAudioManager;

// Where instances take their sources from: the OpenAL pool, or a test double.
class ISoundSourceProvider
{
public:
    virtual ~ISoundSourceProvider() = default;
    // A stopped source opened on the stream; null when none is free, without an audio context or
    // when the stream does not open.
    virtual ISoundSource* Acquire(const void* data, uint32_t size) = 0;
    // Gives a source back (it stops and drops its stream).
    virtual void Release(ISoundSource* source) = 0;
};

// The OpenAL source pool (CAlSourcePool::Instance()); none without a pool.
ISoundSourceProvider& PoolSourceProvider();

class CSoundImpl : public CBaseSound
{
public:
    CSoundImpl(CSoundType& type, CBaseAudioManager& manager);
    CSoundImpl(const CSoundImpl&) = delete;
    CSoundImpl& operator=(const CSoundImpl&) = delete;
    ~CSoundImpl() override;

    void ChangeVolume(float delta, float duration, float delay) override;
    void SetPriority(int32_t priority) override;
    void SetPan(float pan, float duration, float delay) override;
    void SetFactor(float value) override;

    // Takes a fresh source and plays; each value -2 keeps the current one. False without sound
    // data or source (the sound is then left without one).
    bool Start(float pan, float volume, int32_t priority, int32_t repeatCount);
    // Re-applies the gain; a source that stopped by itself ends the play; no source stops the sound.
    void Refresh();
    // The source stopped by itself: the next repeat on a fresh source, or the end.
    void OnPlayEnded();
    // 0 finishes now; another time finishes once it has passed (the sound plays on meanwhile).
    void Stop(float fade);
    void Pause();
    // One pause level less; against the description's limits the sound is stopped instead.
    void Resume();
    // Once per frame: volume ramps, the pan ramp, the scheduled stop.
    void StepRamps();
    // Own volume with priority attenuation, group and master volume: 0..100, cut toward zero.
    int32_t GetEffectiveVolume() const;

    bool IsPaused() const { return m_PauseCount != 0; }
    void ReleaseSource();

    ISoundSource* m_Source = nullptr;
    int32_t m_PauseCount = 0;
    CSoundType* m_Type = nullptr; // not owned

private:
    void ApplyGain();

    CBaseAudioManager* m_Manager = nullptr;
};

} // namespace ob::sound
