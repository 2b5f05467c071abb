/*
 * Keeps a growing collection as a list of byte blocks with running offsets, so bytes can be put in
 * the middle without copying the blocks behind them. Insert shifts the offsets of the later nodes,
 * and CopyTo finally writes each block at the offset it has ended up with.
 */
#include "Game/Data/CParseStorage.h"

#include "Game/Data/DataMessages.h"

#include <cstring>

namespace game
{

CParseStorage::NodeRef CParseStorage::Insert(uint32_t offset, std::vector<uint8_t> bytes)
{
    const uint32_t n = static_cast<uint32_t>(bytes.size());
    if (offset != m_Total)
    {
        NodeRef at = GetNode(offset);
        if (at != m_Nodes.end())
        {
            // With 8-byte nodes at 0 and 8, inserting 96 bytes at 8 moves the second node to 104
            // and makes the total 112.
            for (NodeRef later = at; later != m_Nodes.end(); ++later)
                later->m_Offset += n;
            m_Total += n;
            return m_Nodes.insert(at, Node{std::move(bytes), offset});
        }
    }
    m_Nodes.push_back(Node{std::move(bytes), offset});
    m_Total += n;
    return std::prev(m_Nodes.end());
}

CParseStorage::NodeRef CParseStorage::GetNode(uint32_t offset)
{
    for (NodeRef node = m_Nodes.begin(); node != m_Nodes.end(); ++node)
        if (node->m_Offset == offset)
            return node;
    DataMessage("CParseStorage::GetNode()", "Couldn't find node at offset %u", offset);
    return m_Nodes.end();
}

void CParseStorage::CopyTo(std::span<uint8_t> out) const
{
    // The offset is compared first so that the subtraction cannot wrap; a node that does not fit
    // whole is skipped.
    for (const Node& node : m_Nodes)
        if (node.m_Offset <= out.size() && node.m_Bytes.size() <= out.size() - node.m_Offset)
            std::memcpy(out.data() + node.m_Offset, node.m_Bytes.data(), node.m_Bytes.size());
}

void CParseStorage::Clear()
{
    m_Nodes.clear();
    m_Total = 0;
}

std::vector<uint8_t> CParseStorage::EmptyHeader()
{
    std::vector<uint8_t> header(8, 0);
    // Byte 4 is the low byte of the little-endian size word, which counts the header's own 8
    // bytes.
    header[4] = 8;
    return header;
}

} // namespace game
