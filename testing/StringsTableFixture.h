#pragma once
// A strings table handed to a strings factory as one loaded container, so localised texts resolve in
// tests without a strings asset.

#include "engine/res/CStringsFactory.h"
#include "engine/res/StringsContainer.h"

#include <cstring>
#include <vector>

namespace testing_support
{

inline void AddStringsTable(ob::res::CStringsFactory& strings, const ob::res::StringsTable& table)
{
    const std::vector<uint8_t> chunk = ob::res::PackStringsChunk(table, 2);
    auto* copy = new uint8_t[chunk.size()];
    std::memcpy(copy, chunk.data(), chunk.size());
    ob::res::StringsContainer container;
    ob::res::BuildStringsContainer({copy, static_cast<uint32_t>(chunk.size()), ob::fs::kFileBufferHeapArray},
                                   container);
    strings.m_Containers.push_back(std::move(container));
}

} // namespace testing_support
