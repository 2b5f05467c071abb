// Packages: a package that parses has every description record and data block of every profile
// inside it (after a layout-only parse, every block that BlocksFit accepts), and every profile it
// names can be selected; a description reading a record takes each name as its text before any zero,
// and the record's names read in place agree with it (refused together, the same texts), also for
// the strings description, whose record is longer than the base one. A package opened on the bytes
// loads every asset it can (an asset whose id, type or blocks its load refuses is left out) and
// hands out the blocks of the ones it loaded only.

#include "engine/res/CAssetData.h"
#include "engine/res/CPackage.h"
#include "engine/res/CStringsAssetDesc.h"
#include "engine/res/CXmlAssetDesc.h"
#include "engine/res/PackageFormat.h"
#include "fuzz/FuzzCheck.h"

#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace ob::res::pkg;

namespace
{

// Reads every profile, record and block the view allows; after a Layout parse a block is read
// only when BlocksFit says it lies within the data, as the package does.
void ReadAll(const PackageView& view, const std::vector<uint8_t>& bytes, bool layoutOnly)
{
    volatile uint8_t sum = 0;
    for (size_t p = 0; p < view.ProfileCount(); ++p)
    {
        FUZZ_CHECK(view.SelectProfile(view.ProfileName(p)) < view.ProfileCount());
        for (size_t a = 0; a < view.AssetCount(); ++a)
        {
            const uint64_t at = view.DescriptionOffset(p, a);
            const size_t available = view.DescriptionAvailable(p, a);
            FUZZ_CHECK(at + available <= bytes.size() && available >= DescriptionRecord::kSize);
            ob::res::CCommonAssetDesc desc;
            RecordNames names;
            const bool read = desc.ReadRecord(bytes.data() + at, available);
            FUZZ_CHECK(ReadRecordNames(bytes.data() + at, available, names) == read);
            ob::res::CStringsAssetDesc strings;
            RecordNames stringsNames;
            FUZZ_CHECK(ReadRecordNames(bytes.data() + at, available, stringsNames,
                                       ob::res::CStringsAssetDesc::kRecordSize) ==
                       strings.ReadRecord(bytes.data() + at, available));
            if (read)
            {
                const std::pair<const ob::ShortString*, std::string_view> pairs[] = {
                    {&desc.m_Id, names.id},
                    {&desc.m_Type, names.type},
                    {&desc.m_File, names.file},
                    {&desc.m_File2, names.file2},
                    {&desc.m_Package, names.package}};
                for (const auto& [name, stored] : pairs)
                {
                    FUZZ_CHECK(name->Length() < ob::ShortString::kCapacity &&
                               name->c_str()[name->Length()] == 0 &&
                               std::memchr(name->c_str(), 0, name->Length()) == nullptr);
                    FUZZ_CHECK(stored.substr(0, stored.find('\0')) == name->View());
                    FUZZ_CHECK(stored.data() >= reinterpret_cast<const char*>(bytes.data() + at) &&
                               stored.data() + StringImage::kPlaces <=
                                   reinterpret_cast<const char*>(bytes.data() + at) + available);
                }
            }
            if (layoutOnly && !view.BlocksFit(p, a))
                continue;
            FUZZ_CHECK(view.BlocksFit(p, a));
            BlockRef blocks[2];
            const size_t count = view.Blocks(p, a, blocks);
            FUZZ_CHECK(count <= 2);
            for (size_t b = 0; b < count; ++b)
            {
                FUZZ_CHECK(blocks[b].offset + blocks[b].size <= bytes.size());
                for (uint32_t i = 0; i < blocks[b].size; ++i)
                    sum = sum + bytes[blocks[b].offset + i];
            }
        }
    }
    for (size_t i = 0; i < view.AliasCount(); ++i)
    {
        FUZZ_CHECK(view.SelectProfile(view.AliasName(i)) < view.ProfileCount());
        (void)view.AliasTarget(i);
    }
}

// Opens and loads the bytes as a package in memory (no resource manager: each asset is read and
// its data dropped), then asks for every asset the load named.
void LoadAsPackage(std::vector<uint8_t>& bytes, bool opens)
{
    ob::res::CPackage package(ob::ShortString("profile1"));
    ob::fs::FileBuffer buffer{bytes.data(), static_cast<uint32_t>(bytes.size()), ob::fs::kFileBufferLent};
    const bool opened = package.OpenBuffer(buffer) == 0;
    FUZZ_CHECK(opened == opens);
    if (!opened)
        return;
    FUZZ_CHECK(package.Load(false) == 0);
    const ob::res::CXmlPackage* entries = package.GetEntryTable();
    for (size_t i = 0; entries != nullptr && i < entries->m_Entries.size(); ++i)
    {
        // An id holding a zero is named by its text before it, as a description takes it; such an
        // id is not looked up by its whole stored text.
        const std::string_view stored = entries->m_Entries[i].GetName();
        if (stored.empty() || stored.find('\0') != std::string_view::npos)
            continue;
        const ob::ShortString name(stored);
        ob::res::CAssetData* data = nullptr;
        FUZZ_CHECK(package.GetAssetData(name, &data, nullptr) == 0 && data != nullptr);
        for (uint32_t b = 0; b < data->m_Count; ++b)
            FUZZ_CHECK(data->m_Buffers[b].m_Data >= bytes.data() &&
                       data->m_Buffers[b].m_Data + data->m_Buffers[b].m_Size <= bytes.data() + bytes.size());
        data->Destroy(true);
    }
    package.Unload(true, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    // Each depth checks less than the one before it: what one accepts, the next accepts too.
    bool acceptedDeeper = false;
    for (ParseDepth depth : {ParseDepth::Full, ParseDepth::Bounds, ParseDepth::Layout})
    {
        PackageView view;
        const bool ok = view.Parse(bytes.data(), bytes.size(), depth) == ParseStatus::Ok;
        FUZZ_CHECK(ok || !acceptedDeeper);
        acceptedDeeper = ok;
        if (ok)
            ReadAll(view, bytes, depth == ParseDepth::Layout);
        if (depth == ParseDepth::Bounds)
        {
            std::vector<uint8_t> copy = bytes;
            LoadAsPackage(copy, ok);
        }
    }
    return 0;
}
