/*
 * Answers look-ups and listings by name over one pack file, from an entry table that is filled
 * only while the file is mapped. Open maps the file, has gamepack::Parse check it and lets go of
 * it again; EnsureMapped maps and checks it anew, then keeps both the mapping and the table.
 * FindEntry and EntryBuffer work on that state and hand out pointers into it, which are good only
 * until Unmap or the destructor runs.
 */
#include "engine/fs/CGamePack.h"

#include "engine/diag/CLog.h"

namespace ob::fs
{

namespace
{

WString Slashes(WStringView text)
{
    WString out(text);
    for (WChar& c : out)
        if (c == u'\\')
            c = u'/';
    return out;
}

// The pack's id: the file name after the last separator.
ob::ShortString FileNameOf(const CPath& path)
{
    // "packs/gui.pack" gives "gui.pack"; a path that ends in a separator gives an empty id.
    const WString& p = path.m_Path;
    size_t start = 0;
    for (size_t i = 0; i < p.size(); ++i)
        if (IsSeparator(p[i]))
            start = i + 1;
    return ob::ShortString(std::string_view(WideToUtf8(WStringView(p).substr(start))));
}

} // namespace

CGamePack::~CGamePack()
{
    Unmap();
}

bool CGamePack::Map(std::vector<gamepack::Entry>* entries, bool log)
{
    // The mapping stays in a local until Parse accepts it, so a refused file leaves m_Mapping as
    // it was. On success m_Mapping is overwritten without a release, so callers must come here
    // with nothing mapped.
    FileBuffer mapping;
    if (!CFileManager::Instance().Map(m_Path, mapping))
        return false;
    gamepack::HeaderValues header;
    if (!gamepack::Parse(mapping.m_Data, mapping.m_Size, header, entries))
    {
        if (log)
        {
            auto& logger = ob::diag::CLog::Instance();
            const std::string path = m_Path.ToUtf8();
            logger.Write("gamepack", 3, "%s is invalid", path.c_str());
            logger.Write("gamepack", 3, "magic: 0x%08X, expect: 0x%08X", header.m_Magic, gamepack::kMagic);
            logger.Write("gamepack", 3, "pack_size: 0x%08X, expect: 0x%08X", header.m_PackSize,
                         mapping.m_Size);
            logger.Write("gamepack", 3, "char_size: 0x%08X, expect: 0x%08X", header.m_CharSize,
                         gamepack::kCharSize);
            if (!header.m_Fault.empty())
                logger.Write("gamepack", 3, "%s", header.m_Fault.c_str());
        }
        CFileManager::Instance().Unmap(mapping);
        return false;
    }
    m_Mapping = mapping;
    return true;
}

bool CGamePack::Open(const CPath& path)
{
    Unmap();
    m_Path = path;
    if (!Map(nullptr, true))
        return false;
    m_Id = FileNameOf(path);
    // Mapped only while its packages are registered.
    CFileManager::Instance().Unmap(m_Mapping);
    m_Mapping = FileBuffer();
    return true;
}

bool CGamePack::EnsureMapped()
{
    if (IsMapped())
        return true;
    std::vector<gamepack::Entry> entries;
    // The file was valid when opened; one changed since then is refused the same way.
    if (!Map(&entries, true))
        return false;
    m_Entries = std::move(entries);
    // IsMapped looks at this pointer alone, so it is set last, once the mapping and the table are
    // in place.
    m_MappedData = m_Mapping.m_Data;
    return true;
}

void CGamePack::Unmap()
{
    if (m_Mapping.m_Data != nullptr)
        CFileManager::Instance().Unmap(m_Mapping);
    m_Mapping = FileBuffer();
    m_MappedData = nullptr;
    m_Entries.clear();
}

const gamepack::Entry* CGamePack::FindEntry(WStringView name) const
{
    if (!IsMapped() || m_Entries.empty())
        return nullptr;
    const WString key = gamepack::LowerName(name);
    // Searches the half-open range [low, high) and relies on Parse having refused tables that are
    // not strictly ascending.
    size_t low = 0;
    size_t high = m_Entries.size();
    while (low < high)
    {
        const size_t mid = low + (high - low) / 2;
        const int order = m_Entries[mid].m_Name.compare(key);
        if (order == 0)
            return &m_Entries[mid];
        if (order < 0)
            low = mid + 1;
        else
            high = mid;
    }
    // The entry at the final lower bound, when there is one.
    if (low < m_Entries.size() && m_Entries[low].m_Name == key)
        return &m_Entries[low];
    return nullptr;
}

FileEntryList CGamePack::ListEntries(WStringView wildcard) const
{
    FileEntryList out;
    const WString pattern = Slashes(wildcard);
    for (const auto& entry : m_Entries)
        if (MatchWildcard(pattern, entry.m_Name))
            out.push_back(FileEntry{CPath(entry.m_Name, 0), 0});
    return out;
}

FileBuffer CGamePack::EntryBuffer(const gamepack::Entry& entry) const
{
    FileBuffer buffer;
    // Needs a mapped pack. The range is not checked again, since Parse has already held it against
    // the file's size.
    buffer.m_Data = m_MappedData + entry.m_Offset;
    buffer.m_Size = entry.m_Size;
    buffer.m_Kind = kFileBufferLent;
    return buffer;
}

bool MatchWildcard(WStringView wildcardIn, WStringView nameIn)
{
    const WString wildcard = Slashes(wildcardIn);
    const WString name = Slashes(nameIn);
    // Reading past the end gives 0, so the end of either text compares like one more character;
    // the tests after the loop rely on this.
    auto W = [&](size_t i) -> WChar { return i < wildcard.size() ? wildcard[i] : 0; };
    auto N = [&](size_t i) -> WChar { return i < name.size() ? name[i] : 0; };
    enum Mode
    {
        kLiteral,
        kAny,
        kStar
    } mode = kLiteral;
    size_t w = 0;
    size_t n = 0;
    bool ok = true;
    WChar afterStar = 0;
    for (;;)
    {
        const WChar c = W(w);
        if (c == 0)
            break;
        if (c == u'*')
        {
            mode = kStar;
            afterStar = W(w + 1);
        }
        else if (c == u'?')
            mode = kAny;
        else
            mode = kLiteral;
        // The mode is set before this exit so that the tests below judge the pattern character
        // still waiting: "a?" against "a" leaves here in kAny and fails, as 0 is not '?'.
        if (N(n) == 0)
            break;
        if (mode == kLiteral)
        {
            ok = N(n) == c;
            ++w;
            ++n;
            if (!ok)
                break;
        }
        else if (mode == kAny)
        {
            ++w;
            ++n;
        }
        else
        {
            // Stepping before looking is what makes '*' take at least one character: "*a" does not
            // match "a". With "*.pkg" and "gui/main.pkg", w stays on the '*' until n reaches 8,
            // the '.'.
            ++n;
            if (N(n) == afterStar)
                ++w; // past the '*'
        }
    }
    // Behind a trailing '*' afterStar is 0, so running out of name is a match; otherwise the
    // character sought was not found.
    if (mode == kStar)
        return N(n) == afterStar;
    if (mode == kAny)
        return N(n) == W(w);
    return ok && N(n) == W(w);
}

} // namespace ob::fs
