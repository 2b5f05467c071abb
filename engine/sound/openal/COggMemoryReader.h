#pragma once
// Ogg page and packet reader over a stream held in memory. The bytes reach libogg's sync layer a
// chunk at a time, so the stream itself is never copied whole.

#include <ogg/ogg.h>

#include <cstdint>

namespace ob::sound
{

class COggMemoryReader
{
public:
    COggMemoryReader();
    ~COggMemoryReader();
    COggMemoryReader(const COggMemoryReader&) = delete;
    COggMemoryReader& operator=(const COggMemoryReader&) = delete;

    // Sets the reader up on [data, data + size) for the logical stream `serial`, or for whichever
    // stream the pages name while `serial` is -1 (until PinSerial).
    void Init(const uint8_t* data, uint32_t size, int serial);
    // Forgets the data and clears the libogg states.
    void Clear();
    // Restarts reading at `offset`; false when not set up or beyond the end.
    bool SeekToByte(uint32_t offset);
    // The next complete page of any stream; false at the end of the data.
    bool NextPage();
    // The next packet of the stream being read; false when the pages run out.
    bool NextPacket(ogg_packet& packet);
    // Hands the current page to the stream state (logged when libogg refuses it).
    bool SubmitPage();
    // A packet the stream state already holds complete, without reading further pages.
    bool TakeBufferedPacket(ogg_packet& packet);
    // From now on only pages of the current stream's serial number are read.
    void PinSerial() { m_TakeAnySerial = false; }

    bool IsSetUp() const { return m_Data != nullptr; }
    bool IsEndOfData() const { return m_IsEndOfData; }
    int Serial() const { return m_Stream.serialno; }
    const ogg_page& Page() const { return m_Page; }

private:
    ogg_stream_state m_Stream;
    ogg_sync_state m_Sync;
    ogg_page m_Page;
    const uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
    uint32_t m_Offset = 0;
    bool m_IsEndOfData = false;
    uint32_t m_ChunkSize = 8192;
    bool m_TakeAnySerial = false;
};

} // namespace ob::sound
