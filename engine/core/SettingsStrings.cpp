/*
 * Looks up a text and hands back its one stored copy, making it on the first request. Keys go
 * through CInternTable, which finds the record in an ordered set or builds one in the arena; a
 * CInternString then carries just the record's address, so equality within one table is a pointer
 * comparison. Values go through SettingsValuePool: Intern yields a node, AddRef and Release count
 * its holders, and a Release may sweep out the nodes that nobody holds.
 */
#include "engine/core/SettingsStrings.h"

#include "engine/diag/CLog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace ob::core
{
namespace
{

constexpr size_t kMaxKeyLength = ShortString::kCapacity - 1;

// Arena records start at arbitrary addresses: a two-character key takes 8 + 2 + 1 = 11 bytes, so
// the record after it can start at an odd one. Copying the bytes avoids a misaligned access.
uint16_t Read16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

void Write16(uint8_t* p, uint16_t v)
{
    std::memcpy(p, &v, 2);
}

int CompareBytes(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    // A default string_view, such as the one the empty key is made from, has a null data pointer,
    // which memcmp must not get even for zero bytes.
    const int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
    if (c != 0)
        return c < 0 ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string_view RecordText(const uint8_t* record)
{
    return {reinterpret_cast<const char*>(record + 8), Read16(record)};
}

} // namespace

// ---- arena

SettingsStringArena::~SettingsStringArena()
{
    for (uint8_t* block : m_Blocks)
        std::free(block);
}

uint32_t SettingsStringArena::FreeBytes(const uint8_t* block)
{
    uint32_t free;
    std::memcpy(&free, block + 4, 4);
    return free;
}

void SettingsStringArena::SetFreeBytes(uint8_t* block, uint32_t free)
{
    std::memcpy(block + 4, &free, 4);
}

uint8_t* SettingsStringArena::Allocate(size_t bytes)
{
    if (bytes > kMaxAllocation)
        return nullptr;
    uint8_t* block = nullptr;
    for (uint8_t* b : m_Blocks)
    {
        if (FreeBytes(b) >= bytes)
        {
            block = b;
            break;
        }
    }
    if (block == nullptr)
    {
        block = static_cast<uint8_t*>(std::malloc(kBlockSize));
        if (block == nullptr)
            return nullptr;
        // Only the header is cleared. The rest stays uninitialised, so whoever takes a piece has
        // to write all of it.
        std::memset(block, 0, kHeaderSize);
        SetFreeBytes(block, static_cast<uint32_t>(kMaxAllocation));
        m_Blocks.push_back(block);
    }
    const uint32_t free = FreeBytes(block);
    // The free bytes are the tail of the block. A new block has 65,528 free, so its first piece
    // starts at offset 8, right after the header; once 10 bytes are taken, the next starts at 18.
    uint8_t* out = block + (kBlockSize - free);
    SetFreeBytes(block, free - static_cast<uint32_t>(bytes));
    return out;
}

size_t SettingsStringArena::UsedBytes() const
{
    size_t used = 0;
    for (const uint8_t* b : m_Blocks)
        used += kMaxAllocation - FreeBytes(b);
    return used;
}

// ---- interned keys

bool CInternTable::ByChars::operator()(const uint8_t* a, const uint8_t* b) const
{
    return CompareBytes(RecordText(a), RecordText(b)) < 0;
}
bool CInternTable::ByChars::operator()(const uint8_t* a, std::string_view b) const
{
    return CompareBytes(RecordText(a), b) < 0;
}
bool CInternTable::ByChars::operator()(std::string_view a, const uint8_t* b) const
{
    return CompareBytes(a, RecordText(b)) < 0;
}

CInternTable& CInternTable::Instance()
{
    static CInternTable* const s_Table = new CInternTable;
    return *s_Table;
}

CInternString CInternTable::Intern(std::string_view text, uint16_t hash)
{
    text = text.substr(0, std::min(text.size(), kMaxKeyLength));
    // A zero inside would make the record's text disagree with its length.
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    const auto it = m_Keys.find(text);
    if (it != m_Keys.end())
        return CInternString(*it);
    uint8_t* record = m_Arena.Allocate(CInternString::RecordSize(text.size()));
    if (record == nullptr)
        std::abort(); // out of memory; keys are small and bounded, so nothing else can refuse
    Write16(record, static_cast<uint16_t>(text.size()));
    Write16(record + 2, static_cast<uint16_t>(text.empty() ? 2 : text.size() + 1));
    Write16(record + 4, hash);
    Write16(record + 6, 0);
    if (!text.empty())
        std::memcpy(record + 8, text.data(), text.size());
    // The empty key takes 8 + 1 + 1 = 10 bytes, so it has a second text byte to clear.
    record[8 + text.size()] = 0;
    if (text.empty())
        record[9] = 0;
    // The set orders records by their text, so the text has to be complete before the insertion
    // and must not change later. The hash fields may change, as they play no part in the order.
    m_Keys.insert(record);
    return CInternString(record);
}

CInternString::CInternString() : CInternString(CInternTable::Instance().Intern({})) {}

CInternString::CInternString(const ShortString& key)
    : CInternString(CInternTable::Instance().Intern(key.View(), key.CachedHash()))
{
}

CInternString::CInternString(std::string_view text) : CInternString(CInternTable::Instance().Intern(text)) {}

uint16_t CInternString::Capacity() const
{
    return Read16(m_Record + 2);
}

uint16_t CInternString::CachedHash() const
{
    return Read16(m_Record + 4);
}

uint16_t CInternString::Hash() const
{
    // Zero means not yet computed. The result goes into the shared record although the method is
    // const, so other key objects of this text find it there.
    uint16_t h = CachedHash();
    if (h == 0)
    {
        h = ShortString::Hash(c_str(), Length());
        Write16(m_Record + 4, h);
        Write16(m_Record + 6, 0);
    }
    return h;
}

bool CInternString::Equals(const ShortString& key) const
{
    if (Length() != key.Length())
        return false;
    if (key.m_Hash == 0)
    {
        key.m_Reserved = 0;
        key.m_Hash = ShortString::Hash(key.c_str(), key.Length());
    }
    if (Hash() != key.m_Hash)
        return false;
    return std::memcmp(c_str(), key.c_str(), Length()) == 0;
}

int CInternString::Compare(std::string_view text) const
{
    return CompareBytes(View(), text);
}

// ---- values

CSettingsRefCountedConstString* CSettingsRefCountedConstString::Acquire(std::string_view text)
{
    SettingsValuePool& pool = SettingsValuePool::Instance();
    CSettingsRefCountedConstString* node = pool.Intern(text);
    pool.AddRef(node);
    return node;
}

void CSettingsRefCountedConstString::AddRef(CSettingsRefCountedConstString* node)
{
    SettingsValuePool::Instance().AddRef(node);
}

void CSettingsRefCountedConstString::Release(CSettingsRefCountedConstString* node)
{
    SettingsValuePool::Instance().Release(node);
}

SettingsValuePool& SettingsValuePool::Instance()
{
    static SettingsValuePool* const s_Pool = new SettingsValuePool;
    return *s_Pool;
}

CSettingsRefCountedConstString* SettingsValuePool::Intern(std::string_view text)
{
    Set& set = m_Sets[SetOf(text.size())];
    const auto it = set.find(text);
    if (it != set.end())
        return it->get();
    auto node = std::make_unique<CSettingsRefCountedConstString>(text);
    CSettingsRefCountedConstString* raw = node.get();
    set.insert(std::move(node));
    // The node counts in the total at once, but in the referenced bytes only from its first
    // AddRef. Until then it looks dead, and a Release of another node may free it.
    m_TotalBytes += static_cast<uint32_t>(text.size() + 1);
    return raw;
}

void SettingsValuePool::AddRef(CSettingsRefCountedConstString* node)
{
    if (node == nullptr)
        return;
    if (node->m_RefCount++ == 0)
        m_ReferencedBytes += static_cast<uint32_t>(node->m_Text.size() + 1);
}

void SettingsValuePool::Release(CSettingsRefCountedConstString* node)
{
    // The percentage below drops its fraction: of 5,000 total bytes, 549 dead ones give 10 and
    // stay, 550 give 11 and start a collection. If this was the last reference, the node may be
    // gone on return.
    if (node != nullptr && node->m_RefCount != 0 && --node->m_RefCount == 0)
        m_ReferencedBytes -= static_cast<uint32_t>(node->m_Text.size() + 1);
    // 64-bit product: the 32-bit one overflows once a few tens of megabytes of values exist.
    if (m_TotalBytes > kCollectAbove &&
        static_cast<uint64_t>(m_TotalBytes - m_ReferencedBytes) * 100 / m_TotalBytes > kDeadPercent)
        Collect();
}

void SettingsValuePool::Collect()
{
    diag::CLog::Instance().Write("core", 0, "CSettingsRefCountedConstString strings gc start. bytes: %u",
                                 m_TotalBytes);
    for (Set& set : m_Sets)
    {
        for (auto it = set.begin(); it != set.end();)
        {
            if ((*it)->m_RefCount == 0)
            {
                // The size has to be read before erase destroys the node. The referenced bytes
                // need no change, because Release took them off when the count reached zero.
                m_TotalBytes -= static_cast<uint32_t>((*it)->m_Text.size() + 1);
                it = set.erase(it);
            }
            else
            {
                ++it;
            }
        }
    }
    diag::CLog::Instance().Write("core", 0, "CSettingsRefCountedConstString strings gc end. bytes: %u",
                                 m_TotalBytes);
}

size_t SettingsValuePool::NodeCount() const
{
    size_t n = 0;
    for (const Set& set : m_Sets)
        n += set.size();
    return n;
}

} // namespace ob::core
