#pragma once
// Strings containers: the loaded texts of one language of one strings asset, and the stored forms
// they come from.
//
// Strings chunk (one language), little-endian:
//   0      u32  T: byte size of the text area
//   4      T    the texts, 16-bit units, each followed by a 0 unit, in ascending number order
//   4 + T  8 each, to the end: {i32 string number, u32 offset of its text in units from offset 4}
//
// Multi-language data ("Strings.2"), little-endian:
//   0          u32  N: number of language blocks
//   4 + 104i   96   language code of block i (engine string record, hash computed)
//   100 + 104i u32  offset of block i's chunk from the start of the data
//   104 + 104i u32  byte size of block i's chunk
//   ...             the chunks

#include "engine/ObString.h"
#include "engine/WChar.h"
#include "engine/fs/FileBuffer.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ob::res
{

struct StringsChunkLayout
{
    static constexpr size_t kTextSize = 0;
    static constexpr size_t kText = 4;
    static constexpr size_t kPairSize = 8;
};

struct StringsMultiLayout
{
    static constexpr size_t kCount = 0;
    static constexpr size_t kHeads = 4;
    static constexpr size_t kHeadStride = 104;
    static constexpr size_t kHeadCode = 0; // 96-byte engine string record
    static constexpr size_t kHeadChunkOffset = 96;
    static constexpr size_t kHeadChunkSize = 100;
};

struct StringsContainer
{
    StringsContainer() = default;
    StringsContainer(StringsContainer&& other) noexcept;
    StringsContainer& operator=(StringsContainer&& other) noexcept;
    StringsContainer(const StringsContainer&) = delete;
    StringsContainer& operator=(const StringsContainer&) = delete;
    ~StringsContainer();

    // The text of the number, or null.
    const WChar* Find(int32_t number) const;
    // Releases the buffer by its kind and forgets every string.
    void Release();

    ob::ShortString m_AssetId;
    ob::fs::FileBuffer m_Text;
    std::map<int32_t, uint32_t> m_Offsets; // number -> position of its text in units

private:
    friend uint32_t BuildStringsContainer(const ob::fs::FileBuffer& chunk, StringsContainer& out);
    // Where the texts are read: inside m_Text, or a copy when m_Text's text area is not 2-aligned.
    const WChar* m_Units = nullptr;
    std::vector<WChar> m_Copy;
};

// Builds a container over a chunk; the container takes the buffer record over (its kind says how
// it is released), also when it fails. 0; 0x80000006 when T does not fit the buffer (logged). A
// pair whose offset lies outside the text area, or whose text has no 0 unit there, is logged and
// dropped. A null or empty buffer logs "Strings container is empty." and gives an empty container.
uint32_t BuildStringsContainer(const ob::fs::FileBuffer& chunk, StringsContainer& out);

using StringsTable = std::map<int32_t, WString>;

// Reads a strings XML file: an element with an "id" makes that number current; the text of the
// next element without children that ends is stored under it, and the number is cleared. False
// when the XML cannot be read.
bool ReadStringsXml(const uint8_t* data, size_t size, StringsTable& out);

// Packs texts into a chunk, each up to its first 0 unit; unitBytes is 2 (what the engine reads) or
// 4. An empty table gives an empty vector.
std::vector<uint8_t> PackStringsChunk(const StringsTable& strings, int unitBytes = 2);

struct StringsLanguageBlock
{
    std::string code;
    std::vector<uint8_t> chunk;
};
// Multi-language data from the blocks in order.
std::vector<uint8_t> PackStringsMulti(const std::vector<StringsLanguageBlock>& blocks);

} // namespace ob::res
