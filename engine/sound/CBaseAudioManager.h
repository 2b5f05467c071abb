#pragma once
// ob::sound::CBaseAudioManager: the engine's one entry point for sound. Sounds are played by name
// and reached through integer handles (1, 2, 3, ..., never reused in a run; 0 is no sound). The
// manager combines each sound's own volume with its group's volume, the master volume and the
// attenuation of higher priorities that are playing, and runs once per frame to finish, repeat and
// fade its sounds. Main thread only; nothing here takes a lock.
//
// In the play operations -2 for an optional value keeps the value of the sound's description.
// Operations that take a handle or a name come in pairs: the by-name form works on the
// description, so it affects instances started afterwards. Unknown handles and names: setters
// answer false, getters 0.

#include "engine/ObString.h"
#include "engine/core/CTimeSystem.h"
#include "engine/sound/CSoundImpl.h"
#include "engine/sound/CSoundType.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace ob::sound
{

// The descriptions by name, as the sounds factory keeps them.
class ISoundCatalog
{
public:
    virtual ~ISoundCatalog() = default;
    // The description of that name, loaded on first use; null for none.
    virtual CSoundType* FindSound(const ob::ShortString& name) = 0;
    // The name under which the description is kept; null when it is kept under none.
    virtual const ob::ShortString* GetSoundName(const CSoundType* type) = 0;
    // Every description held, in name order.
    virtual void
    ForEachSound(const std::function<void(const ob::ShortString& name, CSoundType& type)>& visit) = 0;
};

class CBaseAudioManager
{
public:
    struct PriorityLevel
    {
        int32_t m_Count = 0;
        float m_Attenuation = 0.0f; // percent of the own volume, normally negative
    };
    using Sounds = std::map<int32_t, std::unique_ptr<CSoundImpl>>;

    // The time group "BaseAudioManager" is made under the root group of `time`.
    explicit CBaseAudioManager(ob::core::CTimeSystem& time = ob::core::CTimeSystem::Instance());
    CBaseAudioManager(const CBaseAudioManager&) = delete;
    CBaseAudioManager& operator=(const CBaseAudioManager&) = delete;

    virtual ~CBaseAudioManager();
    virtual bool IsAvailable() const;
    virtual int32_t GetPlayingCount() const;
    virtual void SetMasterVolume(float volume);
    virtual float GetMasterVolume() const;
    virtual void AddGroup(const ob::ShortString& group);
    virtual bool IsPlaying(int32_t handle) const;
    virtual bool SoundExists(const ob::ShortString& name);
    virtual bool StartSound(int32_t handle, float pan, float volume, int32_t priority, int32_t repeatCount,
                            float unused);
    virtual int32_t PlaySoundInGroup(const ob::ShortString& name, const ob::ShortString& group, float pan,
                                     float volume, int32_t priority, int32_t repeatCount, float unused);
    virtual int32_t PlaySound(const ob::ShortString& name, float pan, float volume, int32_t priority,
                              int32_t repeatCount, float unused);
    virtual bool Pause(int32_t handle, bool pause);
    virtual void PauseGroup(const ob::ShortString& group, bool pause);
    virtual void PauseAll(bool pause);
    virtual bool IsPaused(int32_t handle) const;
    virtual bool StopByName(const ob::ShortString& name, float fade);
    virtual bool Stop(int32_t handle, float fade);
    virtual void StopAll(float fade);
    virtual void StopGroup(const ob::ShortString& group, float fade);
    virtual bool ChangeVolume(int32_t handle, float delta, float duration, float delay);
    virtual bool ChangeVolume(const ob::ShortString& name, float delta, float duration, float delay);
    virtual bool SetVolume(int32_t handle, float volume, float duration, float delay);
    virtual bool SetVolume(const ob::ShortString& name, float volume, float duration, float delay);
    virtual float GetVolume(int32_t handle) const;
    virtual float GetVolume(const ob::ShortString& name);
    virtual float GetDescribedVolume(int32_t handle) const;
    virtual void SetGroupVolume(const ob::ShortString& group, float volume);
    virtual float GetGroupVolume(const ob::ShortString& group) const;
    virtual bool SetPriority(int32_t handle, int32_t priority);
    virtual bool SetPriority(const ob::ShortString& name, int32_t priority);
    virtual int32_t GetPriority(int32_t handle) const;
    virtual int32_t GetPriority(const ob::ShortString& name);
    virtual bool SetRepeatCount(int32_t handle, int32_t count);
    virtual bool SetRepeatCount(const ob::ShortString& name, int32_t count);
    virtual int32_t GetRepeatCount(int32_t handle) const;
    virtual int32_t GetRepeatCount(const ob::ShortString& name);
    virtual bool SetPan(int32_t handle, float pan, float duration, float delay);
    virtual bool SetPan(const ob::ShortString& name, float pan, float duration, float delay);
    virtual float GetPan(int32_t handle) const;
    virtual float GetPan(const ob::ShortString& name);
    virtual bool SetFactor(int32_t handle, float value);
    virtual bool SetFactor(const ob::ShortString& name, float value);
    virtual float GetFactor(int32_t handle) const;
    virtual float GetFactor(const ob::ShortString& name);
    virtual void SetPriorityAttenuation(int32_t priority, float attenuation);
    virtual bool SetConcurrentPlayDelay(const ob::ShortString& name, float delay);
    virtual double GetLength(int32_t handle) const;
    virtual double GetLength(const ob::ShortString& name);
    virtual double GetPlayPosition(int32_t handle) const;
    virtual bool SetPlayPosition(int32_t handle, float seconds);
    virtual float GetAttenuation(int32_t priority) const;
    virtual bool Update();
    virtual ob::core::CTimeGroup* GetTimeGroup() const;
    virtual const ob::ShortString* GetSoundName(const CSoundType* type);
    virtual void ReleaseAll();
    virtual void OnSoundTypeReleased(CSoundType* type);
    virtual void OnPriorityStarted(int32_t priority);
    virtual void OnPriorityStopped(int32_t priority);
    virtual void ApplyPriorityAttenuation(int32_t priority);
    virtual int32_t NextHandle();

    // Where descriptions are found (the sounds factory) and sources come from (the pool); tests
    // put their own. Neither is owned.
    void SetCatalog(ISoundCatalog* catalog) { m_Catalog = catalog; }
    ISoundCatalog* GetCatalog() const { return m_Catalog; }
    void SetSourceProvider(ISoundSourceProvider* provider) { m_SourceProvider = provider; }
    ISoundSourceProvider& SourceProvider() const { return *m_SourceProvider; }

    // The sound behind a handle, or null (tests and tools).
    CSoundImpl* FindHandle(int32_t handle) const;
    const Sounds& GetSounds() const { return m_Sounds; }
    const std::map<int32_t, PriorityLevel>& GetPriorities() const { return m_Priorities; }

protected:
    // PlaySound, and PlaySoundInGroup with the group's name.
    int32_t Play(const ob::ShortString& name, const ob::ShortString* group, float pan, float volume,
                 int32_t priority, int32_t repeatCount, float unused);
    // Removes an entry: its instance gives the source back, then its priority stops counting.
    Sounds::iterator Remove(Sounds::iterator it);
    CSoundType* FindType(const ob::ShortString& name);
    void RefreshAll();
    bool InGroup(const CSoundImpl& sound, const ob::ShortString& group) const;

    bool m_IsAvailable = false;
    float m_MasterVolume = 100.0f;
    ob::core::CTimeGroup* m_TimeGroup = nullptr;
    Sounds m_Sounds;
    std::map<int32_t, PriorityLevel> m_Priorities;
    std::map<ob::ShortString, float> m_Groups;
    int32_t m_LastHandle = 0;

    ISoundCatalog* m_Catalog = nullptr;
    ISoundSourceProvider* m_SourceProvider = nullptr;
};

} // namespace ob::sound
