/*
 * Feeds a block of memory to libogg in chunks and returns pages or whole packets from it.
 * NextPacket takes packets from the stream state and calls NextPage and SubmitPage when that runs
 * empty; COggDecoder::Seek makes the same steps one by one. A non-null data pointer also means
 * that the libogg states are initialised, so Init must come first and Clear ends their use.
 */
#include "engine/sound/openal/COggMemoryReader.h"

#include "engine/sound/SoundLog.h"

#include <algorithm>
#include <cstring>

namespace ob::sound
{

COggMemoryReader::COggMemoryReader()
{
    std::memset(&m_Stream, 0, sizeof(m_Stream));
    std::memset(&m_Sync, 0, sizeof(m_Sync));
    std::memset(&m_Page, 0, sizeof(m_Page));
}

COggMemoryReader::~COggMemoryReader()
{
    Clear();
}

void COggMemoryReader::Clear()
{
    // The libogg states exist only while there is data, so a second Clear does not free them
    // again.
    if (m_Data)
    {
        ogg_stream_clear(&m_Stream);
        ogg_sync_clear(&m_Sync);
    }
    std::memset(&m_Page, 0, sizeof(m_Page));
    m_Data = nullptr;
    m_Size = 0;
    m_Offset = 0;
    m_IsEndOfData = false;
    m_TakeAnySerial = false;
}

void COggMemoryReader::Init(const uint8_t* data, uint32_t size, int serial)
{
    Clear();
    if (!data)
        return;
    m_Data = data;
    m_Size = size;
    ogg_stream_init(&m_Stream, serial);
    ogg_sync_init(&m_Sync);
    m_Offset = 0;
    m_TakeAnySerial = serial == -1;
    m_IsEndOfData = false;
}

// The offset may lie in the middle of a page, as libogg searches for the next page start. An
// offset equal to the size is accepted and the next read reports the end.
bool COggMemoryReader::SeekToByte(uint32_t offset)
{
    if (!m_Data || offset > m_Size)
        return false;
    m_Offset = offset;
    // Bytes and partial packets from the old position must go, or they would be joined to data
    // from the new one.
    ogg_sync_reset(&m_Sync);
    ogg_stream_reset(&m_Stream);
    m_IsEndOfData = false;
    return true;
}

// Returns the next page of any logical stream. The page points into libogg's buffer and is valid
// only until more data is read.
bool COggMemoryReader::NextPage()
{
    if (!m_Data)
        return false;
    for (;;)
    {
        const int result = ogg_sync_pageout(&m_Sync, &m_Page);
        if (result > 0)
            return true;
        if (result < 0)
            continue; // bytes skipped while looking for a capture pattern
        // Reached only when the buffered bytes hold no further complete page, so the end is
        // reported after the last page was delivered.
        if (m_Offset >= m_Size)
        {
            m_IsEndOfData = true;
            return false;
        }
        const uint32_t count = std::min(m_ChunkSize, m_Size - m_Offset);
        char* buffer = ogg_sync_buffer(&m_Sync, static_cast<long>(count));
        if (!buffer)
        {
            m_IsEndOfData = true;
            return false;
        }
        std::memcpy(buffer, m_Data + m_Offset, count);
        ogg_sync_wrote(&m_Sync, static_cast<long>(count));
        m_Offset += count;
    }
}

// Packets can span pages, so pages are added until one is complete. False means that the data has
// ended.
bool COggMemoryReader::NextPacket(ogg_packet& packet)
{
    if (!m_Data)
        return false;
    for (;;)
    {
        const int result = ogg_stream_packetout(&m_Stream, &packet);
        if (result > 0)
            return true;
        if (result < 0)
            continue; // a gap in the data: the next packet is still good
        for (;;)
        {
            if (!NextPage())
                return false;
            const int serial = ogg_page_serialno(&m_Page);
            // Re-targeting resets the stream state, so only do it when the serial really changes.
            if (m_TakeAnySerial && serial != m_Stream.serialno)
                ogg_stream_reset_serialno(&m_Stream, serial);
            // Pages of other logical streams are passed over, so their packets do not mix with
            // ours.
            if (serial != m_Stream.serialno)
                continue;
            if (!SubmitPage())
                continue;
            break;
        }
    }
}

bool COggMemoryReader::SubmitPage()
{
    if (!m_Data || ogg_stream_pagein(&m_Stream, &m_Page) != 0)
    {
        SoundLog("sound", 2, "ogg_stream_pagein failed");
        return false;
    }
    return true;
}

// Never reads further pages, so Seek can empty exactly the page it submitted. An unfinished packet
// at its end stays buffered.
bool COggMemoryReader::TakeBufferedPacket(ogg_packet& packet)
{
    if (!m_Data)
        return false;
    for (;;)
    {
        const int result = ogg_stream_packetout(&m_Stream, &packet);
        if (result > 0)
            return true;
        if (result == 0)
            return false;
    }
}

} // namespace ob::sound
