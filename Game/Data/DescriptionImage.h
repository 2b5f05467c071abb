#pragma once
// game::DescriptionImage: the bytes of one loaded description image. Records found in it hold a
// shared reference, so a record kept past shutdown still reads valid memory; the buffer is
// released (through the file access points, or freed) when the last reference goes.
//
// The image also keeps the name indexes of its large collections (CCollection.cpp builds them on
// the first look-up in each); they live as long as the image and are immutable once built.

#include "engine/fs/FileBuffer.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace game
{

// The elements of one collection by name: open addressing over the names' 16-bit hashes, the
// elements inserted in collection order, so a probe meets the first of equal names first.
struct NameIndex
{
    struct Slot
    {
        uint32_t element = 0; // 1 + the element's number; 0 for an empty slot
        uint16_t hash = 0;
        uint16_t length = 0;
    };
    // False when the collection has a damaged element: look-ups then walk it, reporting as before.
    bool usable = false;
    uint32_t count = 0;
    uint32_t end = 0;                    // the collection's end
    uint32_t mask = 0;                   // slots.size() - 1
    std::vector<Slot> slots;             // a power of two, at least twice the count
    std::vector<uint32_t> offsets, ends; // of each element
};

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

    using IndexBuilder = NameIndex (*)(const DescriptionImage& image, uint32_t header, uint32_t kind);
    // The index of the collection at header with elements of kind, built by build on the first
    // request (under the image's lock; build reads the image only).
    const NameIndex& Index(uint32_t header, uint32_t kind, IndexBuilder build) const;

private:
    DescriptionImage() = default;

    mutable std::mutex m_IndexLock;
    mutable std::unordered_map<uint64_t, std::unique_ptr<const NameIndex>> m_Indexes;

    ob::fs::FileBuffer m_Buffer;
    std::vector<uint8_t> m_Owned;
    const uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
};

using ImagePtr = std::shared_ptr<const DescriptionImage>;

} // namespace game
