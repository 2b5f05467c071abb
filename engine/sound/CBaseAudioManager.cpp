/*
 * Keeps the playing sounds in a map from handle to instance and turns calls by handle or name into
 * operations on an instance or its description. Play finds the description in the catalog, creates
 * and starts an instance, then counts its priority; Update later drives it and removes it once it
 * is finished. Stopping only marks or fades a sound, so its entry outlives the call until Update,
 * Remove or the destructor erases it. The priority counts must match the map's entries, which is
 * why started sounds leave through Remove while the manager lives. Without a catalog no name
 * resolves and nothing plays.
 */
#include "engine/sound/CBaseAudioManager.h"

#include "engine/sound/SoundGroups.h"

#include <cmath>
#include <vector>

namespace ob::sound
{

CBaseAudioManager::CBaseAudioManager(ob::core::CTimeSystem& time)
    : m_TimeGroup(time.CreateTimeGroup("BaseAudioManager")), m_SourceProvider(&PoolSourceProvider())
{
    // This global is shared, so the manager constructed last provides the group. The destructor
    // clears it only if it still points to its own group.
    g_SoundTimeGroup = m_TimeGroup;
}

CBaseAudioManager::~CBaseAudioManager()
{
    StopAll(0.0f);
    // The entries are cleared without Remove, since the priority levels are dropped next and no
    // remaining sound needs a refresh.
    m_Sounds.clear();
    m_Priorities.clear();
    m_Groups.clear();
    if (g_SoundTimeGroup == m_TimeGroup)
        g_SoundTimeGroup = nullptr;
}

bool CBaseAudioManager::IsAvailable() const
{
    return m_IsAvailable;
}

// Counts map entries, so paused sounds are included, as are finished ones that Update has not yet
// removed.
int32_t CBaseAudioManager::GetPlayingCount() const
{
    return static_cast<int32_t>(m_Sounds.size());
}

void CBaseAudioManager::SetMasterVolume(float volume)
{
    m_MasterVolume = ClampSoundVolume(volume);
    RefreshAll();
}

float CBaseAudioManager::GetMasterVolume() const
{
    return m_MasterVolume;
}

void CBaseAudioManager::AddGroup(const ob::ShortString& group)
{
    // emplace leaves an existing entry alone, so adding a group again does not reset its volume to
    // 100.
    m_Groups.emplace(group, 100.0f);
}

bool CBaseAudioManager::IsPlaying(int32_t handle) const
{
    return m_Sounds.count(handle) != 0;
}

bool CBaseAudioManager::SoundExists(const ob::ShortString& name)
{
    return FindType(name) != nullptr;
}

bool CBaseAudioManager::StartSound(int32_t handle, float pan, float volume, int32_t priority,
                                   int32_t repeatCount, float)
{
    CSoundImpl* sound = FindHandle(handle);
    return sound != nullptr && sound->Start(pan, volume, priority, repeatCount);
}

int32_t CBaseAudioManager::PlaySoundInGroup(const ob::ShortString& name, const ob::ShortString& group,
                                            float pan, float volume, int32_t priority, int32_t repeatCount,
                                            float unused)
{
    return Play(name, &group, pan, volume, priority, repeatCount, unused);
}

// Shared path of both play calls; a null group leaves the instance's group as constructed. It
// returns 0 when the name is empty or unknown, when the description refuses to play, or when
// starting fails.
int32_t CBaseAudioManager::Play(const ob::ShortString& name, const ob::ShortString* group, float pan,
                                float volume, int32_t priority, int32_t repeatCount, float unused)
{
    if (name.Empty())
        return 0;
    CSoundType* type = FindType(name);
    if (type == nullptr || !type->AllowsPlay())
        return 0;
    const int32_t handle = NextHandle();
    auto sound = std::make_unique<CSoundImpl>(*type, *this);
    CSoundImpl* raw = sound.get();
    // The instance must be in the map before it starts, because StartSound looks it up by handle.
    // Its group is also set before that, so it is in place when Start runs.
    m_Sounds.emplace(handle, std::move(sound));
    if (group != nullptr)
        raw->m_Group = GetSoundGroupId(*group);
    if (!StartSound(handle, pan, volume, priority, repeatCount, unused))
    {
        // A plain erase is right here: the priority has not been counted yet, and Remove would
        // take one off a level that never got it. The handle stays used up, so if 7 fails the next
        // sound gets 8.
        m_Sounds.erase(handle);
        return 0;
    }
    // A sound started while the manager's time group (or an ancestor) is paused starts paused,
    // once per level, so that each resume of those levels undoes one pause.
    int levels = 0;
    // The counters are added up to the root: a manager group paused twice under a parent paused
    // once gives three pauses.
    for (const ob::core::CTimeGroup* g = m_TimeGroup; g != nullptr; g = g->m_Parent)
        levels += g->m_PauseCounter;
    for (int i = 0; i < levels; ++i)
        raw->Pause();
    // Counts the priority the instance holds after starting, not the argument, which may be -2 for
    // the description's value.
    OnPriorityStarted(raw->m_Priority);
    return handle;
}

int32_t CBaseAudioManager::PlaySound(const ob::ShortString& name, float pan, float volume, int32_t priority,
                                     int32_t repeatCount, float unused)
{
    return Play(name, nullptr, pan, volume, priority, repeatCount, unused);
}

bool CBaseAudioManager::Pause(int32_t handle, bool pause)
{
    CSoundImpl* sound = FindHandle(handle);
    if (sound == nullptr)
        return false;
    if (pause)
        sound->Pause();
    else
        sound->Resume();
    return true;
}

// Checks each sound's state first, so repeated pause calls do not stack up. Resuming undoes one
// pause per call, even for a sound paused on several levels. PauseAll makes no such check and adds
// or removes one level on each sound.
void CBaseAudioManager::PauseGroup(const ob::ShortString& group, bool pause)
{
    for (auto& [handle, sound] : m_Sounds)
    {
        if (!InGroup(*sound, group))
            continue;
        if (pause && !sound->IsPaused())
            sound->Pause();
        else if (!pause && sound->IsPaused())
            sound->Resume();
    }
}

void CBaseAudioManager::PauseAll(bool pause)
{
    for (auto& entry : m_Sounds)
        Pause(entry.first, pause);
}

bool CBaseAudioManager::IsPaused(int32_t handle) const
{
    const CSoundImpl* sound = FindHandle(handle);
    return sound != nullptr && sound->IsPaused();
}

// The result tells whether the description was found, not whether an instance was playing.
bool CBaseAudioManager::StopByName(const ob::ShortString& name, float fade)
{
    CSoundType* type = FindType(name);
    if (type == nullptr)
        return false;
    for (auto& [handle, sound] : m_Sounds)
        if (sound->m_Type == type)
            Stop(handle, fade);
    return true;
}

// Fades the volume to 0 over the same time the stop takes. The entry is not erased here, which is
// what lets StopAll and StopByName call this while walking the map. A sound already finished
// answers false.
bool CBaseAudioManager::Stop(int32_t handle, float fade)
{
    CSoundImpl* sound = FindHandle(handle);
    if (sound == nullptr || sound->m_IsFinished)
        return false;
    sound->SetVolume(0.0f, fade, 0.0f);
    sound->Stop(fade);
    return true;
}

void CBaseAudioManager::StopAll(float fade)
{
    for (auto& entry : m_Sounds)
        Stop(entry.first, fade);
}

void CBaseAudioManager::StopGroup(const ob::ShortString& group, float fade)
{
    for (auto& [handle, sound] : m_Sounds)
        if (InGroup(*sound, group))
            sound->Stop(fade);
}

bool CBaseAudioManager::ChangeVolume(int32_t handle, float delta, float duration, float delay)
{
    CSoundImpl* sound = FindHandle(handle);
    if (sound == nullptr)
        return false;
    sound->ChangeVolume(delta, duration, delay);
    return true;
}

bool CBaseAudioManager::ChangeVolume(const ob::ShortString& name, float delta, float duration, float delay)
{
    CSoundType* type = FindType(name);
    if (type == nullptr)
        return false;
    type->ChangeVolume(delta, duration, delay);
    return true;
}

bool CBaseAudioManager::SetVolume(int32_t handle, float volume, float duration, float delay)
{
    CSoundImpl* sound = FindHandle(handle);
    if (sound == nullptr)
        return false;
    sound->SetVolume(volume, duration, delay);
    return true;
}

bool CBaseAudioManager::SetVolume(const ob::ShortString& name, float volume, float duration, float delay)
{
    CSoundType* type = FindType(name);
    if (type == nullptr)
        return false;
    type->SetVolume(volume, duration, delay);
    return true;
}

// Gives the instance's own volume, without the group, master or priority share. GetDescribedVolume
// gives its description's volume instead.
float CBaseAudioManager::GetVolume(int32_t handle) const
{
    const CSoundImpl* sound = FindHandle(handle);
    return sound != nullptr ? sound->m_Volume : 0.0f;
}

float CBaseAudioManager::GetVolume(const ob::ShortString& name)
{
    const CSoundType* type = FindType(name);
    return type != nullptr ? type->m_Volume : 0.0f;
}

float CBaseAudioManager::GetDescribedVolume(int32_t handle) const
{
    const CSoundImpl* sound = FindHandle(handle);
    return sound != nullptr ? sound->m_Type->m_Volume : 0.0f;
}

void CBaseAudioManager::SetGroupVolume(const ob::ShortString& group, float volume)
{
    // The index operator creates the group if AddGroup never did, so a volume can be set in
    // advance. All sounds are refreshed, not only the group's members.
    m_Groups[group] = ClampSoundVolume(volume);
    RefreshAll();
}

// A group without an entry counts as full volume, and asking for it does not create one.
float CBaseAudioManager::GetGroupVolume(const ob::ShortString& group) const
{
    auto it = m_Groups.find(group);
    return it != m_Groups.end() ? it->second : 100.0f;
}

bool CBaseAudioManager::SetPriority(int32_t handle, int32_t priority)
{
    CSoundImpl* sound = FindHandle(handle);
    if (sound == nullptr)
        return false;
    // The old level must be released before the priority is overwritten. Moving a sound from 5 to
    // 8 lowers the count of level 5 by one and raises that of level 8, and each step refreshes
    // lower sounds if that level starts or stops attenuating.
    OnPriorityStopped(sound->m_Priority);
    sound->SetPriority(priority);
    OnPriorityStarted(sound->m_Priority);
    return true;
}

bool CBaseAudioManager::SetPriority(const ob::ShortString& name, int32_t priority)
{
    CSoundType* type = FindType(name);
    if (type == nullptr)
        return false;
    type->SetPriority(priority);
    return true;
}

int32_t CBaseAudioManager::GetPriority(int32_t handle) const
{
    const CSoundImpl* sound = FindHandle(handle);
    return sound != nullptr ? sound->m_Priority : 0;
}

int32_t CBaseAudioManager::GetPriority(const ob::ShortString& name)
{
    const CSoundType* type = FindType(name);
    return type != nullptr ? type->m_Priority : 0;
}

bool CBaseAudioManager::SetRepeatCount(int32_t handle, int32_t count)
{
    CSoundImpl* sound = FindHandle(handle);
    if (sound == nullptr)
        return false;
    sound->SetRepeatCount(count);
    return true;
}

bool CBaseAudioManager::SetRepeatCount(const ob::ShortString& name, int32_t count)
{
    CSoundType* type = FindType(name);
    if (type == nullptr)
        return false;
    type->SetRepeatCount(count);
    return true;
}

int32_t CBaseAudioManager::GetRepeatCount(int32_t handle) const
{
    const CSoundImpl* sound = FindHandle(handle);
    return sound != nullptr ? sound->m_RepeatCount : 0;
}

int32_t CBaseAudioManager::GetRepeatCount(const ob::ShortString& name)
{
    const CSoundType* type = FindType(name);
    return type != nullptr ? type->m_RepeatCount : 0;
}

bool CBaseAudioManager::SetPan(int32_t handle, float pan, float duration, float delay)
{
    CSoundImpl* sound = FindHandle(handle);
    if (sound == nullptr)
        return false;
    sound->SetPan(pan, duration, delay);
    return true;
}

bool CBaseAudioManager::SetPan(const ob::ShortString& name, float pan, float duration, float delay)
{
    CSoundType* type = FindType(name);
    if (type == nullptr)
        return false;
    type->SetPan(pan, duration, delay);
    return true;
}

float CBaseAudioManager::GetPan(int32_t handle) const
{
    const CSoundImpl* sound = FindHandle(handle);
    return sound != nullptr ? sound->m_Pan : 0.0f;
}

float CBaseAudioManager::GetPan(const ob::ShortString& name)
{
    const CSoundType* type = FindType(name);
    return type != nullptr ? type->m_Pan : 0.0f;
}

bool CBaseAudioManager::SetFactor(int32_t handle, float value)
{
    CSoundImpl* sound = FindHandle(handle);
    if (sound == nullptr)
        return false;
    sound->SetFactor(value);
    return true;
}

bool CBaseAudioManager::SetFactor(const ob::ShortString& name, float value)
{
    CSoundType* type = FindType(name);
    if (type == nullptr)
        return false;
    type->SetFactor(value);
    return true;
}

float CBaseAudioManager::GetFactor(int32_t handle) const
{
    return FindHandle(handle) != nullptr ? 1.0f : 0.0f;
}

float CBaseAudioManager::GetFactor(const ob::ShortString& name)
{
    return FindType(name) != nullptr ? 1.0f : 0.0f;
}

void CBaseAudioManager::SetPriorityAttenuation(int32_t priority, float attenuation)
{
    auto it = m_Priorities.find(priority);
    if (it == m_Priorities.end())
    {
        // A zero attenuation for an unknown level changes no sum, so no entry is made. Otherwise
        // the new level starts with count 0 and has no effect until a sound of that priority
        // plays.
        if (attenuation == 0.0f)
            return;
        m_Priorities.emplace(priority, PriorityLevel{0, attenuation});
    }
    else
    {
        if (it->second.m_Attenuation == attenuation)
            return;
        it->second.m_Attenuation = attenuation;
    }
    ApplyPriorityAttenuation(priority);
}

bool CBaseAudioManager::SetConcurrentPlayDelay(const ob::ShortString& name, float delay)
{
    CSoundType* type = FindType(name);
    if (type == nullptr)
        return false;
    type->m_ConcurrentDelay = delay;
    return true;
}

double CBaseAudioManager::GetLength(int32_t handle) const
{
    const CSoundImpl* sound = FindHandle(handle);
    return sound != nullptr ? sound->m_Type->m_Length : 0.0;
}

double CBaseAudioManager::GetLength(const ob::ShortString& name)
{
    const CSoundType* type = FindType(name);
    return type != nullptr ? type->m_Length : 0.0;
}

// The source reports seconds and the result is in milliseconds. Once the position exceeds the
// length it is reduced to the current pass: with a length of 2000, 5000 becomes 5000 - 2 * 2000 =
// 1000. A length of 0 skips this and avoids the division.
double CBaseAudioManager::GetPlayPosition(int32_t handle) const
{
    const CSoundImpl* sound = FindHandle(handle);
    if (sound == nullptr || sound->m_Source == nullptr)
        return 0.0;
    double position = sound->m_Source->GetPosition() * 1000.0;
    const double length = sound->m_Type->m_Length;
    if (length > 0.0 && length < position)
        position -= std::floor(position / length) * length;
    return position;
}

// Takes seconds, whereas GetPlayPosition answers in milliseconds. A known sound without a source
// answers true although nothing is moved.
bool CBaseAudioManager::SetPlayPosition(int32_t handle, float seconds)
{
    CSoundImpl* sound = FindHandle(handle);
    if (sound == nullptr)
        return false;
    if (sound->m_Source != nullptr)
        sound->m_Source->SetPosition(seconds);
    return true;
}

// Adds up the levels strictly above the given priority that have sounds, each once however many
// play. With level 3 at -20 (one sound), 5 at -30 (two sounds) and 7 at -50 (none), priority 2
// gets -50 and priority 3 gets -30.
float CBaseAudioManager::GetAttenuation(int32_t priority) const
{
    float sum = 0.0f;
    for (auto it = m_Priorities.upper_bound(priority); it != m_Priorities.end(); ++it)
        if (it->second.m_Count != 0)
            sum += it->second.m_Attenuation;
    return sum;
}

bool CBaseAudioManager::Update()
{
    for (auto it = m_Sounds.begin(); it != m_Sounds.end();)
    {
        CSoundImpl& sound = *it->second;
        // Finished sounds are removed at the start of their turn, so one that finishes later in
        // this pass stays in the map until the next Update.
        if (sound.m_IsFinished)
        {
            it = Remove(it);
            continue;
        }
        // The source's state is updated first because the IsStopped test below relies on it.
        if (sound.m_Source != nullptr)
            sound.m_Source->UpdateState();
        // A paused sound is left out, so a source that reports stopped during a pause is not taken
        // for the end of the sound.
        if (sound.m_PauseCount == 0 && sound.m_Source != nullptr && sound.m_Source->IsStopped())
            sound.OnPlayEnded();
        // The source is tested again because OnPlayEnded may have left the sound without one; such
        // a sound has nothing more to play and is stopped without a fade.
        if (sound.m_Source == nullptr)
            sound.Stop(0.0f);
        sound.StepRamps();
        ++it;
    }
    return true;
}

ob::core::CTimeGroup* CBaseAudioManager::GetTimeGroup() const
{
    return m_TimeGroup;
}

const ob::ShortString* CBaseAudioManager::GetSoundName(const CSoundType* type)
{
    return (m_Catalog != nullptr && type != nullptr) ? m_Catalog->GetSoundName(type) : nullptr;
}

// Unlike StopAll, this empties the map before it returns instead of leaving the entries to the
// next Update.
void CBaseAudioManager::ReleaseAll()
{
    StopAll(0.0f);
    for (auto it = m_Sounds.begin(); it != m_Sounds.end();)
        it = Remove(it);
}

// Instances point to their description through m_Type, so they must all be gone before the
// description is. The first loop stops them without a fade, the second erases them at once.
void CBaseAudioManager::OnSoundTypeReleased(CSoundType* type)
{
    for (auto& [handle, sound] : m_Sounds)
        if (sound->m_Type == type)
            Stop(handle, 0.0f);
    for (auto it = m_Sounds.begin(); it != m_Sounds.end();)
        it = it->second->m_Type == type ? Remove(it) : std::next(it);
}

void CBaseAudioManager::OnPriorityStarted(int32_t priority)
{
    auto it = m_Priorities.find(priority);
    if (it == m_Priorities.end())
    {
        // A level made here has attenuation 0, so no other sound changes and no refresh is needed.
        m_Priorities.emplace(priority, PriorityLevel{1, 0.0f});
        return;
    }
    // Only the step from 0 to 1 matters, since GetAttenuation tests whether a level has sounds,
    // not how many. A second sound of the same priority changes no volume.
    if (++it->second.m_Count == 1 && it->second.m_Attenuation != 0.0f)
        ApplyPriorityAttenuation(priority);
}

void CBaseAudioManager::OnPriorityStopped(int32_t priority)
{
    auto it = m_Priorities.find(priority);
    if (it == m_Priorities.end())
        return;
    // The mirror of the start: lower sounds are refreshed only when the level's last sound goes.
    if (--it->second.m_Count == 0 && it->second.m_Attenuation != 0.0f)
        ApplyPriorityAttenuation(priority);
}

// Sounds at or above this priority are skipped, because GetAttenuation adds only levels strictly
// higher than the sound's own.
void CBaseAudioManager::ApplyPriorityAttenuation(int32_t priority)
{
    for (auto& entry : m_Sounds)
        if (entry.second->m_Priority < priority)
            entry.second->Refresh();
}

// Increments before returning, so the first handle is 1 and 0 stays free to mean no sound.
int32_t CBaseAudioManager::NextHandle()
{
    return ++m_LastHandle;
}

CSoundImpl* CBaseAudioManager::FindHandle(int32_t handle) const
{
    auto it = m_Sounds.find(handle);
    return it != m_Sounds.end() ? it->second.get() : nullptr;
}

CBaseAudioManager::Sounds::iterator CBaseAudioManager::Remove(Sounds::iterator it)
{
    // The priority is copied first because erasing destroys the instance. Erasing comes before
    // OnPriorityStopped so that its refresh reaches only the sounds that remain; that call erases
    // nothing, so the returned iterator stays valid.
    const int32_t priority = it->second->m_Priority;
    it = m_Sounds.erase(it);
    OnPriorityStopped(priority);
    return it;
}

// Not const, because the catalog may load a description on first use. The getters that take a name
// are not const for the same reason.
CSoundType* CBaseAudioManager::FindType(const ob::ShortString& name)
{
    if (name.Empty() || m_Catalog == nullptr)
        return nullptr;
    return m_Catalog->FindSound(name);
}

void CBaseAudioManager::RefreshAll()
{
    for (auto& entry : m_Sounds)
        entry.second->Refresh();
}

// Goes from the instance's stored id back to the name and compares the text, so the group passed
// in needs no id lookup.
bool CBaseAudioManager::InGroup(const CSoundImpl& sound, const ob::ShortString& group) const
{
    return GetSoundGroupName(sound.m_Group).View() == group.View();
}

} // namespace ob::sound
