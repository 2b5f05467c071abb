/*
 * Plays one in-memory Ogg Vorbis stream by moving decoded chunks from the decoder into OpenAL's
 * buffer queue. Open hands the bytes to the decoder, Play fills and queues the buffers, and
 * StreamUpdate then swaps played buffers for fresh ones, both drawing their PCM from ReadPcm. The
 * queue head is -1 while nothing is queued, and StreamUpdate relies on that to leave idle sources
 * alone. Played time is counted in whole buffers as they leave the queue, with OpenAL's own offset
 * added on request. The public methods take the source's lock, so the streaming thread and other
 * callers can share a source.
 */
#include "engine/sound/openal/CAlSource.h"

#include "engine/sound/openal/OpenAlDevice.h"

#include <AL/alext.h>

namespace ob::sound
{

using Guard = std::lock_guard<std::recursive_mutex>;

// Without a context the source stays without OpenAL objects; CAlSourcePool::RestoreAll creates
// them once a context exists.
CAlSource::CAlSource()
{
    if (HasAlContext())
        CreateAlObjects();
}

CAlSource::~CAlSource()
{
    Guard lock(m_Lock);
    DeleteAlObjects();
    m_Decoder.Close();
    m_Decoder.SetStream(nullptr, 0);
}

void CAlSource::CreateAlObjects()
{
    // Makes a repeated call harmless: generating again would overwrite the old names and leak
    // their objects.
    if (m_HasAlObjects)
        return;
    alGenSources(1, &m_AlSource);
    CheckAlError("alGenSources");
    alGenBuffers(kBufferCount, m_Buffers);
    CheckAlError("alGenBuffers");
    // The streams are already the speaker layout: no panning or virtualisation.
    alSourcei(m_AlSource, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    CheckAlError("alSourcei(AL_DIRECT_CHANNELS_SOFT)");
    if (m_Gain != 1.0f)
    {
        alSourcef(m_AlSource, AL_GAIN, m_Gain);
        CheckAlError("alSourcef(AL_GAIN)");
    }
    m_HasAlObjects = true;
    m_QueueHead = -1;
}

// Stops the source, detaches its queue and only then deletes, because OpenAL refuses to delete
// buffers still attached to a source. The decoder, state and gain are kept, so the objects can be
// re-created later.
void CAlSource::DeleteAlObjects()
{
    if (!m_HasAlObjects)
        return;
    alSourceStop(m_AlSource);
    CheckAlError("alSourceStop");
    alSourcei(m_AlSource, AL_BUFFER, 0);
    CheckAlError("alSourcei(AL_BUFFER)");
    alDeleteSources(1, &m_AlSource);
    CheckAlError("alDeleteSources");
    alDeleteBuffers(kBufferCount, m_Buffers);
    CheckAlError("alDeleteBuffers");
    m_AlSource = 0;
    for (ALuint& buffer : m_Buffers)
        buffer = 0;
    m_HasAlObjects = false;
    m_QueueHead = -1;
}

ALenum CAlSource::Format() const
{
    return m_Decoder.IsStereo() ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// Drops any previous stream first, so null or empty data leaves the source free. A failed decoder
// Open also clears the stream, which makes IsFree true again.
bool CAlSource::Open(const void* data, uint32_t size)
{
    Guard lock(m_Lock);
    m_Decoder.Close();
    m_Decoder.SetStream(nullptr, 0);
    bool opened = false;
    if (data && size)
    {
        m_Decoder.SetStream(data, size);
        opened = m_Decoder.Open();
    }
    m_PlayedSeconds = 0.0;
    return opened;
}

void CAlSource::Release()
{
    Guard lock(m_Lock);
    // Stopped even without a stream: a source handed out again must start from stopped.
    Stop();
    if (!m_Decoder.HasStream())
        return;
    m_Decoder.SetStream(nullptr, 0);
    m_Decoder.Close();
    m_PlayedSeconds = 0.0;
    m_IsLooping = false;
}

bool CAlSource::IsFree()
{
    Guard lock(m_Lock);
    return !m_Decoder.HasStream();
}

bool CAlSource::HasStream()
{
    Guard lock(m_Lock);
    return m_Decoder.HasStream();
}

// Shared by Play and StreamUpdate. A loop's last chunk may be short; the next call then gets 0
// from Read, reopens the decoder and returns the first chunk of the new round. Without looping,
// the end of the stream gives 0.
uint32_t CAlSource::ReadPcm(int16_t* buffer)
{
    Guard lock(m_Lock);
    if (!m_Decoder.HasStream() || (!m_IsLooping && m_Decoder.IsAtEnd()))
        return 0;
    if (uint32_t got = m_Decoder.Read(buffer, kChunkBytes))
        return got;
    if (m_IsLooping && m_Decoder.IsAtEnd())
    {
        // One restart per call, so a stream without audio cannot spin here.
        m_Decoder.Close();
        if (!m_Decoder.Open())
            return 0;
        return m_Decoder.Read(buffer, kChunkBytes);
    }
    return 0;
}

// Starts only from stopped; a paused source needs Resume. Decoding goes on from wherever the
// decoder stands, since Stop does not rewind it.
void CAlSource::Play()
{
    Guard lock(m_Lock);
    if (m_State != kStopped || !m_HasAlObjects || !m_Decoder.HasStream())
        return;
    // Buffer 0 is queued first, so slot 0 is the oldest in the ring.
    m_QueueHead = 0;
    const ALenum format = Format();
    int filled = 0;
    for (int i = 0; i < kBufferCount; ++i)
    {
        // A short stream may fill fewer than four buffers; those filled are still played.
        const uint32_t bytes = ReadPcm(m_Pcm);
        if (bytes == 0)
            break;
        alBufferData(m_Buffers[i], format, m_Pcm, static_cast<ALsizei>(bytes), m_Decoder.SampleRate());
        CheckAlError("alBufferData");
        alSourceQueueBuffers(m_AlSource, 1, &m_Buffers[i]);
        CheckAlError("alSourceQueueBuffers");
        // Remembered per slot so that StreamUpdate can turn the buffer into played time once it is
        // done.
        m_BufferBytes[i] = bytes;
        ++filled;
    }
    if (filled == 0)
    {
        m_QueueHead = -1;
        return;
    }
    alSourcePlay(m_AlSource);
    CheckAlError("alSourcePlay");
    m_State = kPlaying;
}

void CAlSource::Pause()
{
    Guard lock(m_Lock);
    if (m_State != kPlaying)
        return;
    if (m_HasAlObjects)
    {
        alSourcePause(m_AlSource);
        CheckAlError("alSourcePause");
    }
    m_State = kPaused;
}

void CAlSource::Resume()
{
    Guard lock(m_Lock);
    if (m_State != kPaused)
        return;
    if (m_HasAlObjects)
    {
        alSourcePlay(m_AlSource);
        CheckAlError("alSourcePlay");
    }
    m_State = kPlaying;
}

// Empties the queue and resets the played time, but leaves the stream with the decoder. Callers
// that need the old position must read it before this call.
void CAlSource::Stop()
{
    Guard lock(m_Lock);
    m_State = kStopped;
    if (m_HasAlObjects)
    {
        alSourceStop(m_AlSource);
        CheckAlError("alSourceStop");
        ALint processed = 0;
        // Stopping marks all queued buffers as processed, so this count covers the whole queue and
        // the loop below empties it.
        alGetSourcei(m_AlSource, AL_BUFFERS_PROCESSED, &processed);
        CheckAlError("alGetSourcei(AL_BUFFERS_PROCESSED)");
        if (m_QueueHead != -1)
        {
            for (ALint i = 0; i < processed; ++i)
            {
                ALuint buffer = 0;
                alSourceUnqueueBuffers(m_AlSource, 1, &buffer);
                CheckAlError("alSourceUnqueueBuffers");
            }
        }
    }
    m_QueueHead = -1;
    m_PlayedSeconds = 0.0;
}

// Turns the state to stopped once a sound has run out. A looping source is skipped, as its end of
// stream is only a restart.
void CAlSource::UpdateState()
{
    Guard lock(m_Lock);
    if (m_IsLooping)
        return;
    ALint alState = AL_STOPPED;
    if (m_HasAlObjects)
    {
        alGetSourcei(m_AlSource, AL_SOURCE_STATE, &alState);
        CheckAlError("alGetSourcei(AL_SOURCE_STATE)");
    }
    // OpenAL also reports stopped when the queue merely ran dry, so the decoder must have nothing
    // left as well. Without OpenAL objects the decoder alone decides.
    if (alState == AL_STOPPED && (!m_Decoder.HasStream() || m_Decoder.IsAtEnd()))
        m_State = kStopped;
}

void CAlSource::SetGain(float gain)
{
    Guard lock(m_Lock);
    m_Gain = gain;
    if (m_HasAlObjects)
    {
        alSourcef(m_AlSource, AL_GAIN, gain);
        CheckAlError("alSourcef(AL_GAIN)");
    }
}

bool CAlSource::IsStopped()
{
    Guard lock(m_Lock);
    return m_State == kStopped;
}

void CAlSource::SetLooping(bool looping)
{
    Guard lock(m_Lock);
    m_IsLooping = looping;
}

// OpenAL's offset counts from the start of the buffers still queued, while m_PlayedSeconds covers
// those already taken off. As StreamUpdate unqueues a buffer, its time moves from the first to the
// second and the sum stays continuous.
double CAlSource::GetPosition()
{
    Guard lock(m_Lock);
    ALfloat offset = 0.0f;
    if (m_HasAlObjects)
    {
        alGetSourcef(m_AlSource, AL_SEC_OFFSET, &offset);
        if (!CheckAlError("alGetSourcef(AL_SEC_OFFSET)"))
            offset = 0.0f;
    }
    return m_PlayedSeconds + offset;
}

// Always tries to play afterwards, even if the source was paused or stopped before. When the seek
// fails, as for 0 seconds, the stream is reopened and starts from the beginning.
void CAlSource::SetPosition(double seconds)
{
    Guard lock(m_Lock);
    // Drops the buffers decoded for the old position and sets the state that Play requires.
    Stop();
    if (m_Decoder.Seek(seconds))
    {
        m_PlayedSeconds = seconds;
    }
    else
    {
        m_PlayedSeconds = 0.0;
        if (m_Decoder.HasStream())
        {
            m_Decoder.Close();
            m_Decoder.Open();
        }
    }
    Play();
}

double CAlSource::GetLength()
{
    Guard lock(m_Lock);
    return m_Decoder.GetLength();
}

// Handles each processed buffer in turn: counts its time, unqueues it, refills it and queues it at
// the back. At the end of a stream that does not loop, buffers are not queued again and the queue
// drains.
uint32_t CAlSource::StreamUpdate()
{
    Guard lock(m_Lock);
    if (!m_HasAlObjects || m_QueueHead == -1)
        return 0;
    ALint processed = 0;
    alGetSourcei(m_AlSource, AL_BUFFERS_PROCESSED, &processed);
    CheckAlError("alGetSourcei(AL_BUFFERS_PROCESSED)");
    if (processed <= 0)
        return 0;

    uint32_t refilledBytes = 0;
    // Two bytes per sample: 44100 Hz stereo gives 176400 bytes per second, so a full 8192-byte
    // buffer lasts about 0.046 s. The rate is 0 when the decoder is closed, hence the check before
    // dividing.
    const double bytesPerSecond = 2.0 * m_Decoder.Channels() * m_Decoder.SampleRate();
    const ALenum format = Format();
    int refilled = 0;
    for (ALint i = 0; i < processed; ++i)
    {
        // OpenAL returns buffers in the order they were queued, so the head slot describes the
        // buffer unqueued below. Its size must be read before the refill overwrites it.
        const int32_t slot = m_QueueHead;
        if (bytesPerSecond > 0)
            m_PlayedSeconds += m_BufferBytes[slot] / bytesPerSecond;
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_AlSource, 1, &buffer);
        CheckAlError("alSourceUnqueueBuffers");
        const uint32_t bytes = ReadPcm(m_Pcm);
        if (bytes > 0)
        {
            alBufferData(buffer, format, m_Pcm, static_cast<ALsizei>(bytes), m_Decoder.SampleRate());
            CheckAlError("alBufferData");
            alSourceQueueBuffers(m_AlSource, 1, &buffer);
            CheckAlError("alSourceQueueBuffers");
            m_BufferBytes[slot] = bytes;
            ++refilled;
            refilledBytes += bytes;
        }
        else
        {
            m_BufferBytes[slot] = 0;
            if (m_IsLooping)
            {
                // A looping stream that cannot be read again.
                m_State = kStopped;
                return refilledBytes;
            }
        }
        // The next oldest buffer becomes the head; after slot 3 comes slot 0.
        m_QueueHead = (m_QueueHead + 1) % kBufferCount;
    }
    // Only a source meant to be playing is restarted; a paused one gets its buffers refilled but
    // stays silent.
    if (refilled > 0 && m_State == kPlaying)
    {
        ALint alState = AL_PLAYING;
        alGetSourcei(m_AlSource, AL_SOURCE_STATE, &alState);
        CheckAlError("alGetSourcei(AL_SOURCE_STATE)");
        if (alState == AL_STOPPED)
        {
            // It ran dry before this refill: an underrun, not the end.
            alSourcePlay(m_AlSource);
            CheckAlError("alSourcePlay");
        }
    }
    return refilledBytes;
}

ALuint CAlSource::AlSourceName()
{
    Guard lock(m_Lock);
    return m_AlSource;
}

int32_t CAlSource::QueueHead()
{
    Guard lock(m_Lock);
    return m_QueueHead;
}

double CAlSource::PlayedSeconds()
{
    Guard lock(m_Lock);
    return m_PlayedSeconds;
}

CAlSource::State CAlSource::GetState()
{
    Guard lock(m_Lock);
    return m_State;
}

} // namespace ob::sound
