#pragma once
// game::CParseStorage: the byte storage one root collection is built in. A list of nodes, each a
// block of bytes at an offset; the offsets are consecutive, so the nodes written one after the
// other are the collection. Inserting a node in the middle moves every later node, which is how a
// nested collection grows while the collections after it are already there.
//
// Nodes are referred to by NodeRef, which stays valid when other nodes are inserted, so a parser
// keeps its header or element node while the storage grows around it.

#include <cstdint>
#include <list>
#include <span>
#include <vector>

namespace game
{

class CParseStorage
{
public:
    struct Node
    {
        std::vector<uint8_t> m_Bytes;
        uint32_t m_Offset = 0;
    };
    using NodeRef = std::list<Node>::iterator;

    // Inserts bytes at offset: appended when offset is the total size; otherwise before the node
    // at that offset, moving it and every later node. An offset no node starts at logs "Couldn't
    // find node at offset %u" and the node is appended there.
    NodeRef Insert(uint32_t offset, std::vector<uint8_t> bytes);
    // The node starting at offset; end() with the same message when there is none.
    NodeRef GetNode(uint32_t offset);
    NodeRef end() { return m_Nodes.end(); }

    uint32_t TotalSize() const { return m_Total; }
    size_t NodeCount() const { return m_Nodes.size(); }
    // Every node's bytes at its offset; out holds TotalSize() bytes.
    void CopyTo(std::span<uint8_t> out) const;
    void Clear();

    // A collection header {count 0, size 8}.
    static std::vector<uint8_t> EmptyHeader();

private:
    std::list<Node> m_Nodes;
    uint32_t m_Total = 0;
};

} // namespace game
