/*
 * Owns the bytes of an image, either as a file buffer or as a vector, and shows both as one
 * pointer and size. It also builds name indexes on request and keeps them until the image is
 * destroyed.
 */
#include "Game/Data/DescriptionImage.h"

#include "engine/fs/CFileAccessPoints.h"

#include <limits>

namespace game
{

std::shared_ptr<const DescriptionImage> DescriptionImage::FromFileBuffer(const ob::fs::FileBuffer& buffer)
{
    std::shared_ptr<DescriptionImage> image(new DescriptionImage());
    image->m_Buffer = buffer;
    image->m_Data = buffer.m_Data;
    // Without data the size is forced to 0, so bounds checks against it fail before the null
    // pointer is read.
    image->m_Size = buffer.m_Data ? buffer.m_Size : 0;
    return image;
}

std::shared_ptr<const DescriptionImage> DescriptionImage::FromBytes(std::vector<uint8_t> bytes)
{
    std::shared_ptr<DescriptionImage> image(new DescriptionImage());
    // Sizes are 32-bit in the format; a larger block is read as far as a size word can reach.
    const size_t size = std::min<size_t>(bytes.size(), std::numeric_limits<uint32_t>::max());
    image->m_Owned = std::move(bytes);
    // The pointer is taken after the move, from the vector that will keep the bytes alive.
    image->m_Data = image->m_Owned.data();
    image->m_Size = static_cast<uint32_t>(size);
    return image;
}

const NameIndex& DescriptionImage::Index(uint32_t header, uint32_t kind, IndexBuilder build) const
{
    std::lock_guard<std::mutex> lock(m_IndexLock);
    // The kind is part of the key because it decides the element size. The map holds pointers, so
    // a returned index stays in place when the map grows. The lock is held during build, so build
    // must not call Index on this image.
    std::unique_ptr<const NameIndex>& index = m_Indexes[uint64_t(kind) << 32 | header];
    if (!index)
        index = std::make_unique<const NameIndex>(build(*this, header, kind));
    return *index;
}

DescriptionImage::~DescriptionImage()
{
    if (m_Buffer.m_Kind != ob::fs::kFileBufferNone)
        ob::fs::CFileAccessPoints::ReleaseBuffer(&m_Buffer);
}

} // namespace game
