#pragma once
// The two string stores behind the settings tree. The same keys and the same short values recur
// thousands of times across the data files, so keys are interned once for the life of the process
// in a block arena, and values are shared in reference-counted nodes that are collected once enough
// of them have fallen out of use.

#include "engine/ObString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ob::core
{

// Blocks of 65,536 bytes from the C heap, handed out from the low end of each block's free space.
// Nothing is ever released while the arena lives; the process-wide arena is never destroyed.
class SettingsStringArena
{
public:
    static constexpr size_t kBlockSize = 65536;
    // Each block keeps an 8-byte header (its free bytes); the chain of blocks is kept beside them,
    // since a 64-bit pointer does not fit the header's 32-bit word.
    static constexpr size_t kHeaderSize = 8;
    static constexpr size_t kMaxAllocation = kBlockSize - kHeaderSize;

    SettingsStringArena() = default;
    ~SettingsStringArena();
    SettingsStringArena(const SettingsStringArena&) = delete;
    SettingsStringArena& operator=(const SettingsStringArena&) = delete;

    // Unaligned memory from the first block with room, or a new block; null above kMaxAllocation.
    uint8_t* Allocate(size_t bytes);

    size_t BlockCount() const { return m_Blocks.size(); }
    // Bytes handed out from all blocks.
    size_t UsedBytes() const;

private:
    static uint32_t FreeBytes(const uint8_t* block);
    static void SetFreeBytes(uint8_t* block, uint32_t free);

    std::vector<uint8_t*> m_Blocks;
};

class CInternTable;

// An interned key: a pointer to an ob::String-shaped record in the arena (8 header bytes: length,
// capacity = length + 1 (2 for the empty key), cached hash, reserved; then the characters and a
// terminator). Records are unaligned, so their fields are read and written through memcpy. Equal
// texts of one table are the same record.
class CInternString
{
public:
    // The empty key of the process-wide table.
    CInternString();
    // Interns into the process-wide table; the key keeps the source's cached hash.
    explicit CInternString(const ShortString& key);
    explicit CInternString(std::string_view text);
    explicit CInternString(const char* text) : CInternString(std::string_view(text ? text : "")) {}

    // Bytes one record of that length takes in the arena.
    static constexpr size_t RecordSize(size_t length) { return 8 + (length > 1 ? length : 1) + 1; }

    // Read on every name comparison, so kept inline.
    uint16_t Length() const
    {
        uint16_t length;
        std::memcpy(&length, m_Record, 2);
        return length;
    }
    uint16_t Capacity() const;
    // The cached hash, computed and stored on first use.
    uint16_t Hash() const;
    uint16_t CachedHash() const;
    const char* c_str() const { return reinterpret_cast<const char*>(m_Record + 8); }
    std::string_view View() const { return {c_str(), Length()}; }
    bool Empty() const { return Length() == 0; }

    // As ob::String::Equals: lengths, then hashes (computed and stored in both when missing), then
    // characters.
    bool Equals(const ShortString& key) const;
    bool operator==(const CInternString& other) const { return m_Record == other.m_Record; }
    bool operator!=(const CInternString& other) const { return m_Record != other.m_Record; }
    // Order of the characters as unsigned bytes; a prefix orders first.
    int Compare(std::string_view text) const;

    const uint8_t* Record() const { return m_Record; }

private:
    friend class CInternTable;
    explicit CInternString(uint8_t* record) : m_Record(record) {}
    uint8_t* m_Record;
};

// The set of interned keys and their arena.
class CInternTable
{
public:
    // The process-wide table, never destroyed.
    static CInternTable& Instance();

    CInternTable() = default;
    CInternTable(const CInternTable&) = delete;
    CInternTable& operator=(const CInternTable&) = delete;

    // The record of text (cut to 87 characters), made on first use with the given cached hash.
    CInternString Intern(std::string_view text, uint16_t hash = 0);

    const SettingsStringArena& Arena() const { return m_Arena; }
    size_t Size() const { return m_Keys.size(); }

private:
    struct ByChars
    {
        using is_transparent = void;
        bool operator()(const uint8_t* a, const uint8_t* b) const;
        bool operator()(const uint8_t* a, std::string_view b) const;
        bool operator()(std::string_view a, const uint8_t* b) const;
    };
    SettingsStringArena m_Arena;
    std::set<uint8_t*, ByChars> m_Keys;
};

// One shared value text and its reference count.
class CSettingsRefCountedConstString
{
public:
    explicit CSettingsRefCountedConstString(std::string_view text) : m_Text(text) {}
    const std::string& Text() const { return m_Text; }
    uint32_t RefCount() const { return m_RefCount; }

    // The process-wide pool's node for text, with one reference taken for the caller.
    static CSettingsRefCountedConstString* Acquire(std::string_view text);
    static void AddRef(CSettingsRefCountedConstString* node);
    // Gives one reference back to the process-wide pool (which may then collect).
    static void Release(CSettingsRefCountedConstString* node);

private:
    friend class SettingsValuePool;
    std::string m_Text;
    uint32_t m_RefCount = 0;
};

// Value nodes in 17 sets by text length (0 to 15, then 16 and more), each ordered by text, with the
// two byte counters (length + 1 per node) that drive the collection.
class SettingsValuePool
{
public:
    static constexpr uint32_t kCollectAbove = 4096; // total bytes
    static constexpr uint32_t kDeadPercent = 10;

    static SettingsValuePool& Instance();

    SettingsValuePool() = default;
    SettingsValuePool(const SettingsValuePool&) = delete;
    SettingsValuePool& operator=(const SettingsValuePool&) = delete;

    // The node of an equal text, or a new one with count 0.
    CSettingsRefCountedConstString* Intern(std::string_view text);
    void AddRef(CSettingsRefCountedConstString* node);
    // Drops one reference, then runs the collection test (every time, whether or not this release
    // left the node unused): above 4,096 total bytes with more than 10 % of them unreferenced, every
    // node with count 0 is freed.
    void Release(CSettingsRefCountedConstString* node);

    uint32_t TotalBytes() const { return m_TotalBytes; }
    uint32_t ReferencedBytes() const { return m_ReferencedBytes; }
    size_t NodeCount() const;

private:
    static constexpr size_t kSets = 17;
    struct ByText
    {
        using is_transparent = void;
        bool operator()(const std::unique_ptr<CSettingsRefCountedConstString>& a,
                        const std::unique_ptr<CSettingsRefCountedConstString>& b) const
        {
            return a->m_Text < b->m_Text;
        }
        bool operator()(const std::unique_ptr<CSettingsRefCountedConstString>& a, std::string_view b) const
        {
            return std::string_view(a->m_Text) < b;
        }
        bool operator()(std::string_view a, const std::unique_ptr<CSettingsRefCountedConstString>& b) const
        {
            return a < std::string_view(b->m_Text);
        }
    };
    using Set = std::set<std::unique_ptr<CSettingsRefCountedConstString>, ByText>;
    static size_t SetOf(size_t length) { return length < kSets - 1 ? length : kSets - 1; }
    void Collect();

    std::array<Set, kSets> m_Sets;
    uint32_t m_TotalBytes = 0;
    uint32_t m_ReferencedBytes = 0;
};

} // namespace ob::core
