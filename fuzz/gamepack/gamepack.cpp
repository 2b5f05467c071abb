// Game packs: a pack that parses has every entry's data inside it, and its look-ups find every
// entry (so the names are in the order the binary search needs); its files written again by the
// pack writer read back the same.

#include "engine/TextConv.h"
#include "engine/fs/CGamePack.h"
#include "engine/fs/GamePackFormat.h"
#include "fuzz/FuzzCheck.h"
#include "tools/gamepack/GamePackWriter.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace ob::fs;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gamepack::HeaderValues header;
    std::vector<gamepack::Entry> entries;
    if (!gamepack::Parse(data, size, header, &entries))
        return 0;
    FUZZ_CHECK(entries.size() == header.m_Count);

    // Look-ups over the parsed table, as a mapped pack does them.
    CGamePack pack;
    pack.m_MappedData = data;
    pack.m_Entries = entries;
    std::vector<ob::tools::GamePackFile> files;
    for (const gamepack::Entry& e : entries)
    {
        FUZZ_CHECK(uint64_t(e.m_Offset) + e.m_Size <= size);
        FUZZ_CHECK(e.m_Name.size() <= gamepack::kMaxNameLength);
        const gamepack::Entry* found = pack.FindEntry(e.m_Name);
        FUZZ_CHECK(found != nullptr && found->m_Name == e.m_Name && found->m_Offset == e.m_Offset);
        files.push_back({ob::WideToUtf8(e.m_Name),
                         std::vector<uint8_t>(data + e.m_Offset, data + e.m_Offset + e.m_Size)});
    }
    pack.m_MappedData = nullptr;

    // The writer normalises what it is given (separators, UTF-8); names it would change are not
    // what it writes, so only the others are compared.
    for (size_t i = 0; i < files.size(); ++i)
    {
        const ob::WString& name = entries[i].m_Name;
        if (name.empty() || name.front() == u'/' || name.find(u'\\') != ob::WString::npos ||
            ob::Utf8ToWide(files[i].name) != name)
            return 0;
    }
    std::vector<uint8_t> rewritten;
    std::string error;
    FUZZ_CHECK(ob::tools::BuildGamePack(files, rewritten, error));
    std::vector<gamepack::Entry> again;
    FUZZ_CHECK(gamepack::Parse(rewritten.data(), rewritten.size(), header, &again));
    FUZZ_CHECK(again.size() == entries.size());
    for (size_t i = 0; i < again.size(); ++i)
    {
        FUZZ_CHECK(again[i].m_Name == entries[i].m_Name);
        FUZZ_CHECK(again[i].m_Size == entries[i].m_Size);
        FUZZ_CHECK(std::equal(rewritten.begin() + again[i].m_Offset,
                              rewritten.begin() + again[i].m_Offset + again[i].m_Size,
                              data + entries[i].m_Offset));
    }
    return 0;
}
