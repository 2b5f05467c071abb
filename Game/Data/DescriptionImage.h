#pragma once
// game::DescriptionImage: the bytes of one loaded description image. Records found in it hold a
// shared reference, so a record kept past shutdown still reads valid memory; the buffer is
// released (through the file access points, or freed) when the last reference goes.

#include "engine/fs/FileBuffer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game
{

class DescriptionImage
{
public:
    // Takes over a buffer loaded through ob::fs::CFileAccessPoints (a mapping or a heap block).
    static std::shared_ptr<const DescriptionImage> FromFileBuffer(const ob::fs::FileBuffer& buffer);
    // An image held in memory of its own (converter output, tests, fuzzing).
    static std::shared_ptr<const DescriptionImage> FromBytes(std::vector<uint8_t> bytes);

    ~DescriptionImage();
    DescriptionImage(const DescriptionImage&) = delete;
    DescriptionImage& operator=(const DescriptionImage&) = delete;

    const uint8_t* Data() const { return m_Data; }
    uint32_t Size() const { return m_Size; }

private:
    DescriptionImage() = default;

    ob::fs::FileBuffer m_Buffer;
    std::vector<uint8_t> m_Owned;
    const uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
};

using ImagePtr = std::shared_ptr<const DescriptionImage>;

} // namespace game
