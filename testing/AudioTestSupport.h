#pragma once
// Doubles for tests that play sound through the audio manager: sources that play only when told, descriptions
// kept in a map, and a time system on a fake clock.

#include "engine/core/CTimeSystem.h"
#include "engine/res/CAssetData.h"
#include "engine/sound/CBaseAudioManager.h"
#include "engine/sound/CSoundType.h"
#include "os/clock.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sound_test
{

class FakeSource final : public ob::sound::ISoundSource
{
public:
    void Play() override
    {
        state = kPlaying;
        ++plays;
    }
    void Pause() override
    {
        if (state == kPlaying)
            state = kPaused;
    }
    void Resume() override
    {
        if (state == kPaused)
            state = kPlaying;
    }
    void Stop() override { state = kStopped; }
    void UpdateState() override { ++updates; }
    void SetGain(float g) override { gain = g; }
    bool IsStopped() override { return state == kStopped; }
    void SetLooping(bool l) override { looping = l; }
    double GetPosition() override { return position; }
    void SetPosition(double seconds) override { position = seconds; }
    double GetLength() override { return length; }

    // The stream ran out (a looping one never does by itself).
    void End() { state = kStopped; }

    enum State
    {
        kStopped,
        kPlaying,
        kPaused
    } state = kStopped;
    float gain = -1.0f;
    bool looping = false;
    double position = 0.0;
    double length = 1.5;
    int plays = 0;
    int updates = 0;
    bool released = false;
};

// Hands out fake sources; data of 3 bytes stands for a stream that does not open.
class FakeSourceProvider final : public ob::sound::ISoundSourceProvider
{
public:
    ob::sound::ISoundSource* Acquire(const void*, uint32_t size) override
    {
        if (size == 3)
            return nullptr;
        sources.push_back(std::make_unique<FakeSource>());
        return sources.back().get();
    }
    void Release(ob::sound::ISoundSource* source) override
    {
        static_cast<FakeSource*>(source)->released = true;
        static_cast<FakeSource*>(source)->state = FakeSource::kStopped;
    }
    FakeSource* Last() { return sources.empty() ? nullptr : sources.back().get(); }

    std::vector<std::unique_ptr<FakeSource>> sources;
};

class MapCatalog final : public ob::sound::ISoundCatalog
{
public:
    // A description over `data` (borrowed: the test keeps it alive).
    ob::sound::CSoundType& Add(const std::string& name, const std::vector<uint8_t>& data)
    {
        auto type = std::make_unique<ob::sound::CSoundType>();
        if (!data.empty())
        {
            type->m_Data = new ob::res::CAssetData;
            type->m_Data->m_Count = 1;
            type->m_Data->m_Buffers[0].m_Data = data.data();
            type->m_Data->m_Buffers[0].m_Size = static_cast<uint32_t>(data.size());
            type->m_Data->m_Buffers[0].m_Kind = 3; // borrowed
        }
        ob::sound::CSoundType& ref = *type;
        types[ob::ShortString(name.c_str())] = std::move(type);
        return ref;
    }
    ob::sound::CSoundType* FindSound(const ob::ShortString& name) override
    {
        auto it = types.find(name);
        return it != types.end() ? it->second.get() : nullptr;
    }
    const ob::ShortString* GetSoundName(const ob::sound::CSoundType* type) override
    {
        for (auto& [name, t] : types)
            if (t.get() == type)
                return &name;
        return nullptr;
    }
    void
    ForEachSound(const std::function<void(const ob::ShortString&, ob::sound::CSoundType&)>& visit) override
    {
        for (auto& [name, t] : types)
            visit(name, *t);
    }

    std::map<ob::ShortString, std::unique_ptr<ob::sound::CSoundType>> types;
};

// A time system on a fake clock; the first step has absorbed the start offset.
struct FakeTime
{
    FakeTime()
    {
        clock.Advance(20);
        time.Step();
    }
    void Step(uint64_t ms)
    {
        clock.Advance(ms);
        time.Step();
    }
    os::FakeClock clock{1000};
    ob::core::CTimeSystem time{clock};
};

} // namespace sound_test
