/*
 * Carries strings both ways between stored chunks and memory. On the reading side,
 * BuildStringsContainer takes over a buffer record, checks it and fills a number-to-offset map,
 * from which Find hands out pointers straight into the text area; those pointers die with Release.
 * On the writing side, ReadStringsXml collects a table through parser callbacks, PackStringsChunk
 * lays it out as one chunk, and PackStringsMulti puts the chunks of several languages behind a
 * table of heads.
 */
#include "engine/res/StringsContainer.h"

#include "engine/TextConv.h"
#include "engine/core/XmlParse.h"
#include "engine/diag/CLog.h"
#include "engine/res/PackageFormat.h"
#include "engine/res/ResFiles.h"
#include "engine/res/ResultCodes.h"

#include <cstdlib>
#include <cstring>

namespace ob::res
{

StringsContainer::StringsContainer(StringsContainer&& other) noexcept
{
    *this = std::move(other);
}

StringsContainer& StringsContainer::operator=(StringsContainer&& other) noexcept
{
    // Release would drop the buffer before it could be taken over if a container were moved onto
    // itself.
    if (this != &other)
    {
        Release();
        m_AssetId = other.m_AssetId;
        m_Text = other.m_Text;
        m_Offsets = std::move(other.m_Offsets);
        // Decided before m_Copy moves, because the comparison needs the source vector's own data
        // pointer. The null test keeps an empty container, whose vector may also give a null
        // pointer, from counting as copied.
        const bool copied = other.m_Units != nullptr && other.m_Units == other.m_Copy.data();
        m_Copy = std::move(other.m_Copy);
        m_Units = copied ? m_Copy.data() : other.m_Units;
        // Clearing the source's record leaves one owner; otherwise both destructors would release
        // the same buffer.
        other.m_Text = ob::fs::FileBuffer();
        other.m_Units = nullptr;
        other.m_Offsets.clear();
    }
    return *this;
}

StringsContainer::~StringsContainer()
{
    Release();
}

// Keeps m_AssetId, which BuildStringsContainer still needs for its log lines after calling this.
void StringsContainer::Release()
{
    ReleaseResourceBuffer(m_Text);
    m_Offsets.clear();
    m_Copy.clear();
    m_Units = nullptr;
}

const WChar* StringsContainer::Find(int32_t number) const
{
    auto it = m_Offsets.find(number);
    if (it == m_Offsets.end() || m_Units == nullptr)
        return nullptr;
    return m_Units + it->second;
}

uint32_t BuildStringsContainer(const ob::fs::FileBuffer& chunk, StringsContainer& out)
{
    // Releasing first means that chunk must not be out.m_Text itself: the record would be cleared
    // before it is copied.
    out.Release();
    out.m_Text = chunk;
    if (chunk.m_Data == nullptr || chunk.m_Size == 0)
    {
        ob::diag::CLog::Instance().Write("res", 2, "Strings container is empty.");
        return kResOk;
    }
    const size_t size = chunk.m_Size;
    const uint32_t textBytes = size >= 4 ? pkg::LoadU32(chunk.m_Data) : 0;
    // The sum is 64-bit so that a huge T cannot wrap: 0xFFFFFFFE + 4 would be 2 in 32 bits and
    // pass. With a 20-byte buffer, T = 16 is the largest that fits.
    if (size < 4 || uint64_t(textBytes) + StringsChunkLayout::kText > size)
    {
        ob::diag::CLog::Instance().Write("res", 3,
                                         "Strings container '%s': text size %u does not fit its %u bytes",
                                         out.m_AssetId.c_str(), textBytes, chunk.m_Size);
        return kResBadData;
    }
    const uint8_t* text = chunk.m_Data + StringsChunkLayout::kText;
    // An odd T loses its last byte here, yet the pairs still start after all T bytes: T = 7 gives
    // 3 units and pairs from offset 11.
    const size_t units = textBytes / 2;
    if (reinterpret_cast<uintptr_t>(text) % alignof(WChar) == 0)
        out.m_Units = reinterpret_cast<const WChar*>(text);
    else
    {
        // The extra unit stays 0 and keeps the pointer non-null even when the text area is empty.
        out.m_Copy.resize(units + 1);
        std::memcpy(out.m_Copy.data(), text, units * 2);
        out.m_Units = out.m_Copy.data();
    }
    // Where each text ends: a pair must point at a text that ends inside the area.
    std::vector<bool> terminated(units + 1, false);
    // Walking backwards answers "is there a 0 unit at or after i" for every position in one pass.
    // For the units A, 0, B the flags are true, true, false, so a pair pointing at B is dropped.
    bool zeroAhead = false;
    for (size_t i = units; i-- > 0;)
    {
        uint16_t unit;
        std::memcpy(&unit, text + 2 * i, 2);
        zeroAhead = zeroAhead || unit == 0;
        terminated[i] = zeroAhead;
    }
    const uint8_t* pair = text + textBytes;
    const uint8_t* end = chunk.m_Data + size;
    for (; end - pair >= static_cast<ptrdiff_t>(StringsChunkLayout::kPairSize);
         pair += StringsChunkLayout::kPairSize)
    {
        const int32_t number = static_cast<int32_t>(pkg::LoadU32(pair));
        const uint32_t offset = pkg::LoadU32(pair + 4);
        // The range test must come first, as offset is unchecked file data. An offset into the
        // middle of a terminated text passes.
        if (offset >= units || !terminated[offset])
        {
            ob::diag::CLog::Instance().Write("res", 3,
                                             "Strings container '%s': string %d has a bad offset %u",
                                             out.m_AssetId.c_str(), number, offset);
            continue;
        }
        // When a number occurs twice, the later valid pair wins.
        out.m_Offsets[number] = offset;
    }
    return kResOk;
}

namespace
{

// Carries the pending number from the attribute callback to the text callback.
struct XmlReadState
{
    StringsTable* out = nullptr;
    bool hasCurrent = false;
    int32_t current = 0;
};

bool OnStringsAttribute(void* context, ob::core::XmlElementRecord*, int, const ob::core::XmlText& name,
                        const ob::core::XmlText& value, bool)
{
    auto& state = *static_cast<XmlReadState*>(context);
    if (name.m_Length == 2 && std::memcmp(name.m_Data, "id", 2) == 0)
    {
        // Read like an engine string: at most 87 characters.
        const std::string digits(value.m_Data, value.m_Length < 87 ? value.m_Length : 87);
        // Text that is not a number reads as 0 and still becomes current; "12x" reads as 12.
        state.current = static_cast<int32_t>(std::strtol(digits.c_str(), nullptr, 10));
        state.hasCurrent = true;
    }
    return true;
}

bool OnStringsText(void* context, ob::core::XmlElementRecord* stack, int depth, bool)
{
    auto& state = *static_cast<XmlReadState*>(context);
    if (!state.hasCurrent)
        return true;
    const ob::core::XmlElementRecord& element = stack[depth];
    (*state.out)[state.current] = ob::Utf8ToWide(
        std::string_view(element.m_Text ? element.m_Text : "", element.m_Text ? element.m_TextLength : 0));
    state.hasCurrent = false;
    return true;
}

} // namespace

bool ReadStringsXml(const uint8_t* data, size_t size, StringsTable& out)
{
    // Nothing clears the table again after a failed parse, so it may be partly filled when the
    // result is false.
    out.clear();
    if (data == nullptr || size == 0)
        return false;
    XmlReadState state;
    state.out = &out;
    return ob::core::XmlParse(reinterpret_cast<const char*>(data), size, &state, nullptr, OnStringsAttribute,
                              nullptr, nullptr, OnStringsText);
}

std::vector<uint8_t> PackStringsChunk(const StringsTable& strings, int unitBytes)
{
    if (strings.empty())
        return {};
    const size_t width = unitBytes == 4 ? 4 : 2;
    std::vector<std::pair<int32_t, WStringView>> texts;
    size_t units = 0;
    for (const auto& [number, text] : strings)
    {
        WStringView view(text);
        // Readers stop at the first 0 unit, so whatever follows it could never be reached.
        const size_t zero = view.find(u'\0');
        if (zero != WStringView::npos)
            view = view.substr(0, zero);
        texts.emplace_back(number, view);
        units += view.size() + 1;
    }
    // For {1: "Hi", 5: ""} at width 2 there are 3 + 1 = 4 units, so 8 text bytes and a chunk of 4
    // + 8 + 16 = 28 bytes; the pairs hold offsets 0 and 3.
    const size_t textBytes = units * width;
    std::vector<uint8_t> chunk(
        StringsChunkLayout::kText + textBytes + texts.size() * StringsChunkLayout::kPairSize, 0);
    pkg::StoreU32(chunk.data(), static_cast<uint32_t>(textBytes));
    size_t at = 0;
    uint8_t* pair = chunk.data() + StringsChunkLayout::kText + textBytes;
    for (const auto& [number, view] : texts)
    {
        pkg::StoreU32(pair, static_cast<uint32_t>(number));
        pkg::StoreU32(pair + 4, static_cast<uint32_t>(at));
        pair += StringsChunkLayout::kPairSize;
        for (const WChar unit : view)
        {
            const uint32_t value = unit;
            // Copies the low bytes of value, which gives the stored little-endian form on a
            // little-endian machine.
            std::memcpy(chunk.data() + StringsChunkLayout::kText + at * width, &value, width);
            ++at;
        }
        ++at; // the 0 unit is already there
    }
    return chunk;
}

std::vector<uint8_t> PackStringsMulti(const std::vector<StringsLanguageBlock>& blocks)
{
    using L = StringsMultiLayout;
    // Starts as the size of the head table, then runs on as the offset of the next chunk: two
    // chunks of 28 and 10 bytes land at 212 and 240. The second loop must append in the same
    // order, without padding, for these offsets to hold.
    size_t at = L::kHeads + blocks.size() * L::kHeadStride;
    std::vector<uint8_t> data(at, 0);
    pkg::StoreU32(data.data() + L::kCount, static_cast<uint32_t>(blocks.size()));
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        uint8_t* head = data.data() + L::kHeads + i * L::kHeadStride;
        pkg::WriteStringImage(head + L::kHeadCode, blocks[i].code);
        pkg::StoreU32(head + L::kHeadChunkOffset, static_cast<uint32_t>(at));
        pkg::StoreU32(head + L::kHeadChunkSize, static_cast<uint32_t>(blocks[i].chunk.size()));
        at += blocks[i].chunk.size();
    }
    for (const auto& block : blocks)
        data.insert(data.end(), block.chunk.begin(), block.chunk.end());
    return data;
}

} // namespace ob::res
