#pragma once
// gamestate::ByteBlob: bytes handed to the JSON parser, either a copy of a text or a whole file
// loaded through the engine's file access points (given back to them on release).

#include "engine/fs/CFileAccessPoints.h"
#include "engine/fs/CPath.h"
#include "engine/fs/FileBuffer.h"

#include <cstdint>
#include <string>

namespace gamestate
{

class ByteBlob
{
public:
    // A heap copy of text. Text of 4 GiB or more gives an empty blob.
    explicit ByteBlob(const std::string& text);
    // The whole file through the access points; empty when it cannot be loaded.
    explicit ByteBlob(const ob::fs::CPath& path,
                      ob::fs::CFileAccessPoints& points = ob::fs::CFileAccessPoints::Instance());
    ~ByteBlob();
    ByteBlob(const ByteBlob&) = delete;
    ByteBlob& operator=(const ByteBlob&) = delete;

    const char* Begin() const { return reinterpret_cast<const char*>(m_Data); }
    const char* End() const { return Begin() + m_Size; }
    uint32_t Size() const { return m_Size; }
    bool Empty() const { return m_Size == 0; }

private:
    const uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
    ob::fs::FileBuffer m_Buffer;
    bool m_FromFile = false;
};

} // namespace gamestate
