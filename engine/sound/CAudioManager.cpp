/*
 * Builds the single audio manager on first request and links it to the resource layer through
 * callbacks that hold its pointer. Playing itself is left to the base class; this code adds the
 * OpenAL start and stop, the per-frame message check and a periodic statistics file. The
 * destructor undoes the links first, then empties the sound map, and shuts OpenAL down last.
 */
#include "engine/sound/CAudioManager.h"

#include "engine/core/CGameConfig.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CSoundsFactory.h"
#include "engine/sound/SoundGroups.h"
#include "engine/sound/SoundsFactoryCatalog.h"
#include "engine/sound/openal/OpenAlDevice.h"
#include "os/clock.h"

#include <cstdio>
#include <map>
#include <string>

namespace ob::sound
{

namespace
{

CAudioManager* g_Instance = nullptr;

constexpr uint64_t kStatisticsPeriodMs = 5000;

} // namespace

CAudioManager* CAudioManager::Instance()
{
    return Create(ob::core::CTimeSystem::Instance());
}

// The time system counts only on the call that constructs the manager. If StartOpenAl fails, the
// manager still exists and IsAvailable() answers false.
CAudioManager* CAudioManager::Create(ob::core::CTimeSystem& time)
{
    if (g_Instance == nullptr)
    {
        g_Instance = new CAudioManager(time);
        g_Instance->m_IsAvailable = StartOpenAl(true);
    }
    return g_Instance;
}

void CAudioManager::DestroyInstance()
{
    delete g_Instance;
    g_Instance = nullptr;
}

bool CAudioManager::Exists()
{
    return g_Instance != nullptr;
}

CAudioManager::CAudioManager(ob::core::CTimeSystem& time) : CBaseAudioManager(time)
{
    // What the resource layer below reaches of the sound system: the release of all sounds, the
    // instances of a description that goes, and the group ids of sound descriptions it reads.
    SetCatalog(&SoundsFactoryCatalog());
    ob::res::CResourceManager::SetAudioReleaseAllHook([this] { ReleaseAll(); });
    ob::res::SoundServices services;
    services.released = [this](CSoundType* type) { OnSoundTypeReleased(type); };
    ob::res::CSoundsFactory::SetSoundServices(std::move(services));
    RegisterSoundGroupLookup();
}

CAudioManager::~CAudioManager()
{
    // Both callbacks capture this, so they are replaced with empty ones before any state they
    // would reach is taken down.
    ob::res::CResourceManager::SetAudioReleaseAllHook({});
    ob::res::CSoundsFactory::SetSoundServices({});
    StopAll(0.0f);
    // The instances must go while OpenAL still runs, because they give their sources back to the
    // pool. The base destructor then finds an empty map.
    for (auto it = m_Sounds.begin(); it != m_Sounds.end();)
        it = Remove(it);
    // The pool with its streaming thread, then the context and the device.
    ShutdownOpenAl();
    if (g_Instance == this)
        g_Instance = nullptr;
}

bool CAudioManager::Update()
{
    CBaseAudioManager::Update();
    // A device switch that found no device left its message for the main thread.
    ShowPendingAudioMessage();
    if (ob::core::CGameConfig::Instance().m_Debug >= 3)
    {
        // The first pass only records the start time. With a start at 1000 ms, a frame at 6000
        // writes nothing and one at 6001 does.
        const uint64_t now = m_StatClock != nullptr ? m_StatClock->NowMs() : os::MonotonicMs();
        if (!m_StatStarted)
        {
            m_StatStarted = true;
            m_StatTick = now;
        }
        else if (now - m_StatTick > kStatisticsPeriodMs)
        {
            m_StatTick = now;
            WriteStatistics();
        }
    }
    return true;
}

void CAudioManager::WriteStatistics()
{
    const std::string fileName = "sound_stat_" + std::to_string(static_cast<unsigned>(m_StatCounter));
    // After 255 the counter wraps to 0, and mode "w" then overwrites the oldest file. It advances
    // even when opening fails.
    m_StatCounter = static_cast<uint8_t>(m_StatCounter + 1);
    std::FILE* file = std::fopen(fileName.c_str(), "w");
    if (file == nullptr)
        return;
    std::map<const CSoundType*, int> counts;
    for (const auto& entry : m_Sounds)
        ++counts[entry.second->m_Type];
    if (m_Catalog != nullptr)
    {
        m_Catalog->ForEachSound(
            [&](const ob::ShortString& name, CSoundType& type)
            {
                auto it = counts.find(&type);
                if (it == counts.end() || it->second == 0)
                    return;
                const std::string text(name.View());
                std::fprintf(file, "%20s %i\n", text.c_str(), it->second);
            });
    }
    std::fclose(file);
}

} // namespace ob::sound
