/*
 * Holds bytes copied from a string or loaded from a file; m_FromFile records which, because the
 * two kinds of memory are released differently.
 */
#include "Game/State/ByteBlob.h"

#include <cstring>
#include <limits>

namespace gamestate
{

ByteBlob::ByteBlob(const std::string& text)
{
    // Returning before the allocation also keeps the 32-bit size from being cut short.
    if (text.empty() || text.size() > std::numeric_limits<uint32_t>::max())
        return;
    auto* bytes = new uint8_t[text.size()];
    std::memcpy(bytes, text.data(), text.size());
    m_Data = bytes;
    m_Size = static_cast<uint32_t>(text.size());
}

ByteBlob::ByteBlob(const ob::fs::CPath& path, ob::fs::CFileAccessPoints& points) : m_FromFile(true)
{
    if (!points.LoadFile(path, m_Buffer))
    {
        m_Buffer = ob::fs::FileBuffer();
        return;
    }
    m_Data = m_Buffer.m_Data;
    // Without data the size is forced to 0.
    m_Size = m_Data ? m_Buffer.m_Size : 0;
}

ByteBlob::~ByteBlob()
{
    if (m_FromFile)
    {
        if (m_Buffer.m_Data)
            ob::fs::CFileAccessPoints::ReleaseBuffer(&m_Buffer);
    }
    else
    {
        delete[] m_Data;
    }
}

} // namespace gamestate
