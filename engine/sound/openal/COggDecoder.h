#pragma once
// Ogg Vorbis decoder over a stream held in memory (libogg framing, libvorbis synthesis), decoding on
// demand into interleaved signed 16-bit PCM. It keeps a pointer to the caller's bytes and never
// copies them.

#include "engine/sound/openal/COggMemoryReader.h"

#include <vorbis/codec.h>

#include <cstdint>

namespace ob::sound
{

// x × 32768 cut toward zero, then clamped to the 16-bit range (NaN gives 0).
inline int16_t FloatToPcm16(float x)
{
    const float v = x * 32768.0f;
    if (v != v)
        return 0;
    if (v >= 32767.0f)
        return 32767;
    if (v <= -32768.0f)
        return -32768;
    return static_cast<int16_t>(v); // the conversion cuts toward zero
}

class COggDecoder
{
public:
    COggDecoder();
    ~COggDecoder();
    COggDecoder(const COggDecoder&) = delete;
    COggDecoder& operator=(const COggDecoder&) = delete;

    // The stream to decode; the bytes must stay valid while the decoder has them. Null clears it.
    void SetStream(const void* data, uint32_t size);
    bool HasStream() const { return m_StreamData != nullptr; }

    // Decodes the headers of the stream; false (and no stream any more) for anything that is not
    // mono or stereo Ogg Vorbis.
    bool Open();
    void Close();
    // Decodes up to `bytes` bytes of PCM into `destination` (or counts and drops them when null);
    // returns the bytes delivered, an even count.
    uint32_t Read(int16_t* destination, uint32_t bytes);
    // Moves to `seconds`; false below 0.001 s, beyond the end or when the stream has no audio there.
    bool Seek(double seconds);
    // Seconds of audio in the stream, from its last page.
    double GetLength() const;

    bool IsAtEnd() const { return m_AtEnd; }
    bool IsOpen() const { return m_IsOpen; }
    int32_t SampleRate() const { return m_SampleRate; }
    bool IsStereo() const { return m_IsStereo; }
    int Channels() const { return m_IsStereo ? 2 : 1; }

private:
    bool NextGranulePage(COggMemoryReader& reader, int serial) const;
    void ClearVorbis();

    COggMemoryReader m_Reader;
    const uint8_t* m_StreamData = nullptr;
    uint32_t m_StreamSize = 0;
    uint32_t m_ChunkSize = 8192;
    bool m_AtEnd = false;
    vorbis_info m_Info;
    vorbis_comment m_Comment;
    vorbis_dsp_state m_Dsp;
    vorbis_block m_Block;
    int32_t m_SampleRate = 0;
    bool m_IsStereo = false;
    // Which libvorbis states are initialised, so Close clears exactly those.
    bool m_HeadersInit = false;
    bool m_IsOpen = false;
};

} // namespace ob::sound
