/*
 * Places descriptions one after another in large blocks and destroys them by explicit destructor
 * calls, newest first; the blocks themselves are freed afterwards with the members.
 */
#include "engine/res/DescriptionStore.h"

namespace ob::res
{

namespace
{

constexpr size_t kAlign = alignof(std::max_align_t);

// Keeps the next place aligned: with kAlign 16, 40 becomes 48.
constexpr size_t RoundUp(size_t size)
{
    return (size + kAlign - 1) / kAlign * kAlign;
}

} // namespace

DescriptionStore::~DescriptionStore()
{
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        (*it)->~CXmlAssetDesc();
}

void* DescriptionStore::Allocate(size_t size)
{
    size = RoundUp(size);
    if (size > m_Left)
    {
        // A description larger than a block gets a block of its own.
        const size_t bytes = size > kBlockBytes ? size : kBlockBytes;
        m_Blocks.push_back(std::unique_ptr<std::byte[]>(new std::byte[bytes]));
        m_Next = m_Blocks.back().get();
        m_Left = bytes;
    }
    m_LastPlace = m_Next;
    m_LastSize = size;
    m_Next += size;
    m_Left -= size;
    return m_LastPlace;
}

void DescriptionStore::DropLast()
{
    if (m_Made.empty())
        return;
    CXmlAssetDesc* last = m_Made.back();
    m_Made.pop_back();
    last->~CXmlAssetDesc();
    // Room is taken back only from the latest allocation; a second drop in a row destroys its
    // object but leaves the room used.
    if (reinterpret_cast<std::byte*>(last) == m_LastPlace && m_LastPlace + m_LastSize == m_Next)
    {
        m_Next = m_LastPlace;
        m_Left += m_LastSize;
    }
    m_LastPlace = nullptr;
    m_LastSize = 0;
}

} // namespace ob::res
