#pragma once
// One source of the pool: an OpenAL source streaming an in-memory Ogg Vorbis stream through four
// buffers used as a ring, refilled by the streaming thread.

#include "engine/sound/ISoundSource.h"
#include "engine/sound/openal/COggDecoder.h"

#include <AL/al.h>

#include <cstdint>
#include <mutex>

namespace ob::sound
{

class CAlSourcePool;

class CAlSource final : public ISoundSource
{
public:
    static constexpr int kBufferCount = 4;
    static constexpr uint32_t kChunkBytes = 8192;

    enum State : int32_t
    {
        kPlaying = 0,
        kPaused = 1,
        kStopped = 2
    };

    CAlSource();
    ~CAlSource() override;
    CAlSource(const CAlSource&) = delete;
    CAlSource& operator=(const CAlSource&) = delete;

    void Play() override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    void UpdateState() override;
    void SetGain(float gain) override;
    bool IsStopped() override;
    void SetLooping(bool looping) override;
    double GetPosition() override;
    void SetPosition(double seconds) override;
    double GetLength() override;

    // Gives the source the stream; true when it opened. The state stays stopped.
    bool Open(const void* data, uint32_t size);
    // Gives the source back to the pool.
    void Release();
    // Takes processed buffers off the queue and refills them (the streaming thread); the PCM bytes
    // refilled.
    uint32_t StreamUpdate();
    // Decodes the next chunk into `buffer` (kChunkBytes); the bytes delivered.
    uint32_t ReadPcm(int16_t* buffer);

    bool IsFree();
    bool HasStream();

    // For tests and the pool.
    std::recursive_mutex& Lock() { return m_Lock; }
    ALuint AlSourceName();
    int32_t QueueHead();
    double PlayedSeconds();
    State GetState();

private:
    friend class CAlSourcePool;

    void CreateAlObjects();
    void DeleteAlObjects();
    ALenum Format() const;

    COggDecoder m_Decoder;
    ALuint m_Buffers[kBufferCount] = {};
    uint32_t m_BufferBytes[kBufferCount] = {};
    int32_t m_QueueHead = -1;
    ALuint m_AlSource = 0;
    State m_State = kStopped;
    bool m_IsLooping = false;
    double m_PlayedSeconds = 0.0;
    bool m_WasPlaying = false;
    bool m_WasPaused = false;
    double m_SavedPosition = 0.0;
    uint64_t m_SavedTime = 0;
    // Guards everything above; recursive because SetPosition re-enters Stop and Play.
    std::recursive_mutex m_Lock;
    // Whether the OpenAL source and buffers exist (not after a switch that found no device).
    bool m_HasAlObjects = false;
    // Kept so that a source re-created by a device switch keeps its sound's volume.
    float m_Gain = 1.0f;
    // The one PCM buffer of the source: no allocation per refill.
    int16_t m_Pcm[kChunkBytes / 2] = {};
};

} // namespace ob::sound
