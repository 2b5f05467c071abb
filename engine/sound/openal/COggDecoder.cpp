/*
 * Turns Ogg Vorbis bytes into 16-bit PCM on request, pulling packets from the memory reader only
 * when the synthesis has no samples ready. Open must succeed before Read, Seek or GetLength give
 * anything. Read and Seek share one reader and one synthesis state, so each moves the position the
 * other sees, while GetLength scans with a reader of its own. Close frees the decoding state but
 * keeps the stream pointer, so the same bytes can be opened again.
 */
#include "engine/sound/openal/COggDecoder.h"

#include "engine/sound/SoundLog.h"

#include <algorithm>
#include <cstring>

namespace ob::sound
{

COggDecoder::COggDecoder()
{
    std::memset(&m_Info, 0, sizeof(m_Info));
    std::memset(&m_Comment, 0, sizeof(m_Comment));
    std::memset(&m_Dsp, 0, sizeof(m_Dsp));
    std::memset(&m_Block, 0, sizeof(m_Block));
}

COggDecoder::~COggDecoder()
{
    Close();
}

// Changes only the pointer and size; an open decoding state stays until Close or the next Open.
void COggDecoder::SetStream(const void* data, uint32_t size)
{
    m_StreamData = static_cast<const uint8_t*>(data);
    m_StreamSize = data ? size : 0;
}

void COggDecoder::ClearVorbis()
{
    // Freed in reverse order of set-up: the block and synthesis state refer to the info, so that
    // goes last.
    if (m_IsOpen)
    {
        vorbis_block_clear(&m_Block);
        vorbis_dsp_clear(&m_Dsp);
        m_IsOpen = false;
    }
    if (m_HeadersInit)
    {
        vorbis_comment_clear(&m_Comment);
        vorbis_info_clear(&m_Info);
        m_HeadersInit = false;
    }
}

// Reads the three Vorbis headers and sets up the synthesis. Any failure also drops the stream, so
// HasStream turns false and the owning source counts as free.
bool COggDecoder::Open()
{
    Close();
    m_AtEnd = false;
    if (!m_StreamData || m_StreamSize == 0)
    {
        SetStream(nullptr, 0);
        return false;
    }
    vorbis_info_init(&m_Info);
    vorbis_comment_init(&m_Comment);
    m_HeadersInit = true;
    // Serial -1 lets the reader follow whichever logical stream comes next while the Vorbis one is
    // being looked for.
    m_Reader.Init(m_StreamData, m_StreamSize, -1);

    auto fail = [this]
    {
        Close();
        SetStream(nullptr, 0);
        return false;
    };

    ogg_packet packet;
    // Whatever precedes the first Vorbis identification header (another codec's stream) is skipped.
    for (;;)
    {
        if (!m_Reader.NextPacket(packet))
            return fail();
        if (vorbis_synthesis_idheader(&packet))
            break;
    }
    m_Reader.PinSerial();
    for (int header = 0; header < 3; ++header)
    {
        // The first of the three headers was already fetched by the search loop; only the other
        // two are read here.
        if (header > 0 && !m_Reader.NextPacket(packet))
            return fail();
        if (vorbis_synthesis_headerin(&m_Info, &m_Comment, &packet) != 0)
            return fail();
    }
    // Format in CAlSource knows only mono and stereo, and later divisions need a positive rate.
    if (m_Info.channels < 1 || m_Info.channels > 2 || m_Info.rate <= 0)
        return fail();
    if (vorbis_synthesis_init(&m_Dsp, &m_Info) != 0)
        return fail();
    if (vorbis_block_init(&m_Dsp, &m_Block) != 0)
    {
        // m_IsOpen is still false here, so Close would not clear the synthesis state; it has to be
        // done by hand.
        vorbis_dsp_clear(&m_Dsp);
        return fail();
    }
    m_IsOpen = true;
    m_SampleRate = static_cast<int32_t>(m_Info.rate);
    m_IsStereo = m_Info.channels == 2;
    return true;
}

void COggDecoder::Close()
{
    ClearVorbis();
    m_Reader.Clear();
    m_SampleRate = 0;
    m_IsStereo = false;
    m_AtEnd = false;
}

// Alternates between taking finished frames and feeding packets until the room is used up or the
// data ends. It may return less than asked for, and 0 when closed or at the end.
uint32_t COggDecoder::Read(int16_t* destination, uint32_t bytes)
{
    if (!m_StreamData || !m_IsOpen || m_AtEnd)
        return 0;
    const int channels = m_Info.channels;
    // Counted in 16-bit samples over all channels: 8192 bytes are 4096 samples, or 2048 stereo
    // frames. The loop stops when a whole frame no longer fits.
    uint32_t room = bytes / 2;
    uint32_t produced = 0;
    ogg_packet packet;
    float** pcm = nullptr;
    while (room >= static_cast<uint32_t>(channels))
    {
        int frames = vorbis_synthesis_pcmout(&m_Dsp, &pcm);
        if (frames <= 0)
        {
            if (!m_Reader.NextPacket(packet))
                break;
            const int result = vorbis_synthesis(&m_Block, &packet);
            // A packet without audio, such as a header, is skipped without a log entry.
            if (result == OV_ENOTAUDIO)
                continue;
            if (result != 0)
            {
                SoundLog("sound", 2, "vorbis_synthesis failed");
                continue;
            }
            if (vorbis_synthesis_blockin(&m_Dsp, &m_Block) != 0)
                SoundLog("sound", 2, "vorbis_synthesis_blockin failed");
            continue;
        }
        // With room for 4096 samples in stereo and 1024 frames ready, all 1024 are taken and room
        // for 2048 samples remains.
        const uint32_t take = std::min(static_cast<uint32_t>(frames), room / channels);
        if (destination)
        {
            int16_t* out = destination + produced;
            for (uint32_t i = 0; i < take; ++i)
                for (int c = 0; c < channels; ++c)
                    *out++ = FloatToPcm16(pcm[c][i]);
        }
        // Marks the frames as used; without this the next vorbis_synthesis_pcmout would return
        // them again. Frames beyond the room stay there for the next Read.
        vorbis_synthesis_read(&m_Dsp, static_cast<int>(take));
        room -= take * channels;
        produced += take * channels;
    }
    // Running out of input is not enough: decoded frames may still be waiting when the caller's
    // buffer was full.
    if (m_Reader.IsEndOfData() && vorbis_synthesis_pcmout(&m_Dsp, nullptr) <= 0)
        m_AtEnd = true;
    return produced * 2;
}

bool COggDecoder::NextGranulePage(COggMemoryReader& reader, int serial) const
{
    // A page of another stream, or one on which no packet ends (granule -1), says nothing about
    // where our stream is: read on to the next one.
    while (reader.NextPage())
    {
        const ogg_page& page = reader.Page();
        if (ogg_page_serialno(&page) == serial && ogg_page_granulepos(&page) != -1)
            return true;
    }
    return false;
}

// Bisects the stream by byte offset for the last page whose granule, its end position in samples,
// is not past the target. It restarts decoding there and drops the remaining samples. A false
// result may leave the position changed, so CAlSource::SetPosition reopens the stream.
bool COggDecoder::Seek(double seconds)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(seconds >= 0.001) || !m_StreamData || !m_IsOpen || m_StreamSize == 0)
        return false;
    const double samples = seconds * m_SampleRate;
    // Keeps the conversion below within the range of int64_t.
    if (samples > 9.0e18)
        return false;
    const int64_t target = static_cast<int64_t>(samples);
    const int serial = m_Reader.Serial();

    uint32_t low = 0;
    uint32_t high = m_StreamSize;
    int64_t bestOffset = -1;
    int64_t bestGranule = 0;
    while (low < high)
    {
        const uint32_t middle = low + (high - low) / 2;
        m_Reader.SeekToByte(middle);
        // No usable page follows this offset, so the search goes on in the lower half.
        if (!NextGranulePage(m_Reader, serial))
        {
            high = middle;
            continue;
        }
        const int64_t granule = ogg_page_granulepos(&m_Reader.Page());
        if (granule <= target)
        {
            if (bestOffset < 0 || granule > bestGranule)
            {
                // This is the probed offset, not the start of the page. Seeking to it again finds
                // the same page, which is all that is needed below.
                bestOffset = middle;
                bestGranule = granule;
            }
            low = middle + 1;
        }
        else
        {
            high = middle;
        }
    }
    if (bestOffset < 0)
        return false;

    // Read returns 0 while this flag is set, so a seek back from the end depends on clearing it.
    m_AtEnd = false;
    m_Reader.SeekToByte(static_cast<uint32_t>(bestOffset));
    NextGranulePage(m_Reader, serial);
    vorbis_synthesis_restart(&m_Dsp);
    // The page's audio lies before its granule and is not decoded, except its last complete packet:
    // after a restart the first block only primes the synthesis, so priming with the packet that
    // ends at the granule makes the output start exactly there. A packet that begins on the page
    // and ends on the next one stays in the stream state for the next read.
    if (m_Reader.SubmitPage())
    {
        ogg_packet packet;
        ogg_packet last{};
        bool any = false;
        while (m_Reader.TakeBufferedPacket(packet))
        {
            // The packet's bytes stay in the stream state until another page is submitted, so the
            // last one can be decoded after the loop.
            last = packet;
            any = true;
        }
        if (any && vorbis_synthesis(&m_Block, &last) == 0)
            vorbis_synthesis_blockin(&m_Dsp, &m_Block);
    }

    // The rest of the way in bytes: target 88200 and page granule 87000 leave 1200 frames, or 4800
    // bytes in stereo.
    uint64_t discard = static_cast<uint64_t>(target - bestGranule) * m_Info.channels * 2;
    while (discard > 0)
    {
        const uint32_t step = static_cast<uint32_t>(std::min<uint64_t>(discard, 8192));
        const uint32_t got = Read(nullptr, step);
        // The data ended before the target, so the position lies beyond the end.
        if (got == 0)
            return false;
        discard -= got;
    }
    return true;
}

// Looks for the last granule near the end of the stream and divides it by the rate: 441000 samples
// at 44100 Hz are 10 s. The separate reader leaves the playback position alone.
double COggDecoder::GetLength() const
{
    if (!m_StreamData || !m_IsOpen || m_SampleRate <= 0)
        return 0.0;
    const int serial = m_Reader.Serial();
    COggMemoryReader reader;
    reader.Init(m_StreamData, m_StreamSize, serial);
    // An Ogg page can be far larger than one chunk, so the last chunk may hold no page start. The
    // start then moves back chunk by chunk: for 20000 bytes it is 11808, 3616 and finally 0.
    uint32_t start = m_StreamSize > m_ChunkSize ? m_StreamSize - m_ChunkSize : 0;
    reader.SeekToByte(start);
    for (;;)
    {
        bool found = false;
        int64_t granule = -1;
        while (reader.NextPage())
        {
            const ogg_page& page = reader.Page();
            if (ogg_page_serialno(&page) != serial)
                continue;
            const int64_t pageGranule = ogg_page_granulepos(&page);
            if (pageGranule != -1)
            {
                found = true;
                granule = pageGranule;
            }
            if (ogg_page_eos(&page) && pageGranule != -1)
                return static_cast<double>(pageGranule) / m_SampleRate;
        }
        // Without a page marked as the last one, the last granule seen before the data ran out is
        // used.
        if (found && reader.IsEndOfData())
            return static_cast<double>(granule) / m_SampleRate;
        if (start == 0)
            return 0.0;
        start = start > m_ChunkSize ? start - m_ChunkSize : 0;
        reader.SeekToByte(start);
    }
}

} // namespace ob::sound
