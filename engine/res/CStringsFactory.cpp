/*
 * Loads string tables into a list of containers and resolves text numbers against that list,
 * newest first. A single-language asset becomes one container, built from prebuilt data or from
 * XML. A multi-language asset gives one container for the chosen block only, which points into a
 * data block that m_Bindumps keeps until the asset is released. Packaging runs the other way and
 * turns language files into one such data block. The first factory constructed serves as the
 * process-wide instance.
 */
#include "engine/res/CStringsFactory.h"

#include "engine/TextConv.h"
#include "engine/WideFormat.h"
#include "engine/diag/CLog.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CStringsAssetDesc.h"
#include "engine/res/DescriptionStore.h"
#include "engine/res/FactoryFrame.h"
#include "engine/res/PackageFormat.h"
#include "engine/res/PackagingFolder.h"
#include "engine/res/ResFiles.h"
#include "engine/res/ResultCodes.h"
#include "os/file.h"
#include "os/locale.h"

#include <cstring>

namespace ob::res
{

namespace
{

CStringsFactory* g_StringsFactory = nullptr;

// Copies the bytes into a new[] array and tags the buffer with that kind, so that the code
// releasing it can tell how it was allocated. An empty vector gives a default buffer and allocates
// nothing.
ob::fs::FileBuffer OwnedCopy(const std::vector<uint8_t>& bytes)
{
    ob::fs::FileBuffer buffer;
    if (bytes.empty())
        return buffer;
    auto* data = new uint8_t[bytes.size()];
    std::memcpy(data, bytes.data(), bytes.size());
    buffer.m_Data = data;
    buffer.m_Size = static_cast<uint32_t>(bytes.size());
    buffer.m_Kind = ob::fs::kFileBufferHeapArray;
    return buffer;
}

} // namespace

// The whole argument goes through Localize, so text around an id is kept and several ids in one
// string are each expanded.
std::string LocalizedUtf8(const char* id)
{
    CStringsFactory* strings = CStringsFactory::Instance();
    return strings != nullptr ? ob::WideToUtf8(strings->LocalizeCString(id)) : std::string(id);
}

bool GetUiLanguageCode(char* buffer)
{
    const std::string code = os::UiLanguageCode();
    if (code.empty() || buffer == nullptr)
        return false;
    // A longer code is cut to 15 characters, which leaves the last of the 16 bytes for the
    // terminator.
    const size_t n = code.size() < 15 ? code.size() : 15;
    std::memcpy(buffer, code.data(), n);
    buffer[n] = '\0';
    return true;
}

CStringsFactory* CStringsFactory::Instance()
{
    return g_StringsFactory;
}

CStringsFactory::CStringsFactory(bool logLookups)
    : CResourceFactory(kStringsTypes, kStringsTypes + 2), m_LogLookups(logLookups)
{
    // The language is read once, here, and later loads use this value. If it is not known,
    // m_Language stays unset and LoadMulti normally ends up with the first block.
    char code[16] = {};
    if (GetUiLanguageCode(code))
        m_Language.Assign(code);
    // A second factory leaves the registered one in place. The destructor makes the matching test,
    // so destroying the second one does not clear the pointer.
    if (g_StringsFactory == nullptr)
        g_StringsFactory = this;
}

CStringsFactory::~CStringsFactory()
{
    ReleaseAllResources();
    if (g_StringsFactory == this)
        g_StringsFactory = nullptr;
}

bool CStringsFactory::IsLoaded(const ob::ShortString& id)
{
    for (const auto& container : m_Containers)
        if (container.m_AssetId.Equals(id))
            return true;
    return false;
}

namespace
{

// The one body of both places a description is made in.
template <class Maker>
CXmlAssetDesc* MakeDesc(Maker& maker, [[maybe_unused]] const ob::ShortString& id,
                        [[maybe_unused]] const ob::ShortString& profile,
                        [[maybe_unused]] const ob::ShortString& type)
{
    return maker.template Make<CStringsAssetDesc>(kTypeStrings2, id, profile);
}

} // namespace

CXmlAssetDesc* CStringsFactory::CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                                const ob::ShortString& type)
{
    HeapDescriptions heap;
    return MakeDesc(heap, id, profile, type);
}

CXmlAssetDesc* CStringsFactory::CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                                  const ob::ShortString& profile, const ob::ShortString& type)
{
    return MakeDesc(store, id, profile, type);
}

// Takes over data on every path. After a success the loader has already disposed of it, so it is
// destroyed here only when the result is not kResOk. A duplicate id is such a failure: the new
// data is dropped and the container loaded earlier stays.
uint32_t CStringsFactory::OnNewResource(CXmlAssetDesc* desc, CAssetData* data)
{
    if (desc == nullptr)
    {
        if (data)
            data->Destroy(true);
        return kResNotFound;
    }
    uint32_t result;
    if (IsLoaded(desc->m_Id))
        result = kResDuplicate;
    else if (desc->m_Type.Equals(kTypeStrings2))
        result = LoadMulti(desc->m_Id, desc->m_File, data);
    else if (desc->m_Type.Equals(kTypeStrings))
        result = LoadSingle(desc->m_Id, desc->m_File, data);
    else
    {
        ob::diag::CLog::Instance().Write(
            "res", 3, "CCStringsFactory::OnNewResource called with invalid asset: %s", desc->m_Id.c_str());
        result = kResNotFound;
    }
    // This must follow the loading, because LoadMulti and LoadSingle receive references to the id
    // and file name inside desc.
    CXmlAssetDesc::DeleteIfOwned(desc);
    if (result != kResOk && data)
        data->Destroy(true);
    return result;
}

// Makes the same choice as OnNewResource, but from names read out of the package record, so there
// is no description to delete. Id and file are copied into local strings for the loaders.
uint32_t CStringsFactory::OnNewAsset(CPackageAsset& asset, CAssetData* data)
{
    // Loading reads only the id, type and file name: the record's names, the description unbuilt.
    // Its class's record is longer than the base one, and is checked whole as its reader would.
    const pkg::RecordNames* names = asset.Names(CStringsAssetDesc::kRecordSize);
    if (names == nullptr)
    {
        if (data)
            data->Destroy(false);
        return kResBadData;
    }
    ob::ShortString id;
    id.AssignImageChars(names->id.data(), names->id.size());
    uint32_t result;
    if (IsLoaded(id))
        result = kResDuplicate;
    else if (RecordNameIs(names->type, kTypeStrings2) || RecordNameIs(names->type, kTypeStrings))
    {
        ob::ShortString file;
        file.AssignImageChars(names->file.data(), names->file.size());
        result =
            RecordNameIs(names->type, kTypeStrings2) ? LoadMulti(id, file, data) : LoadSingle(id, file, data);
    }
    else
    {
        ob::diag::CLog::Instance().Write(
            "res", 3, "CCStringsFactory::OnNewResource called with invalid asset: %s", id.c_str());
        result = kResNotFound;
    }
    if (result != kResOk && data)
        data->Destroy(true);
    return result;
}

// The file name decides how the data is read. Prebuilt data is adopted by the container without a
// copy, while XML is parsed and packed into a new buffer, after which the source is freed. On
// failure data is left for the caller to destroy.
uint32_t CStringsFactory::LoadSingle(const ob::ShortString& id, const ob::ShortString& file, CAssetData* data)
{
    StringsContainer container;
    container.m_AssetId = id;
    const ob::fs::FileBuffer source = data && data->m_Count > 0 ? data->m_Buffers[0] : ob::fs::FileBuffer();
    if (IsBindumpName(file))
    {
        const uint32_t built = BuildStringsContainer(source, container);
        if (built != kResOk)
        {
            container.m_Text = ob::fs::FileBuffer(); // still the data block's
            return built;
        }
        // The container now uses the buffer, so only the CAssetData holder goes.
        if (data)
            data->Destroy(false);
    }
    else
    {
        StringsTable table;
        if (!ReadStringsXml(source.m_Data, source.m_Size, table))
            return kResBadData;
        // XML without any strings still adds a container, with no text in it. The id then counts
        // as loaded, and look-ups pass on to the older containers.
        if (!table.empty())
            BuildStringsContainer(OwnedCopy(PackStringsChunk(table, 2)), container);
        if (data)
            data->Destroy(true);
    }
    m_Containers.push_back(std::move(container));
    return kResOk;
}

// Picks one language block out of prebuilt data and builds a container over it in place. Nothing
// is stored in the factory until all checks have passed, so an error leaves data whole for the
// caller to destroy.
uint32_t CStringsFactory::LoadMulti(const ob::ShortString& id, const ob::ShortString& file, CAssetData* data)
{
    using L = StringsMultiLayout;
    if (file.Empty() || !IsBindumpName(file))
    {
        // Building the data from the language files needs the asset's collection, which the
        // resource manager does not provide: only prebuilt data loads.
        ob::diag::CLog::Instance().Write(
            "strings", 3, "Can not create strings asset '%s' from bindump without data.", id.c_str());
        return kResNotFound;
    }
    if (data == nullptr || data->m_Count == 0 || data->m_Buffers[0].m_Data == nullptr ||
        data->m_Buffers[0].m_Size < 4)
        return kResNotFound;
    const ob::fs::FileBuffer whole = data->m_Buffers[0];
    const uint64_t size = whole.m_Size;
    const uint32_t count = pkg::LoadU32(whole.m_Data + L::kCount);
    // The head table must fit in the data before any head is read. The product is taken in 64
    // bits, so a huge count cannot wrap round to a small size.
    if (count == 0 || L::kHeads + uint64_t(count) * L::kHeadStride > size)
        return kResNotFound;
    // Block 0 is the fallback when no head carries the user's language. A head whose code cannot
    // be read is passed over, not treated as an error.
    uint32_t chosen = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* head = whole.m_Data + L::kHeads + size_t(i) * L::kHeadStride;
        std::string_view code;
        uint16_t hash = 0;
        if (pkg::ReadStringImage(head + L::kHeadCode, pkg::StringImage::kSize, code, hash) &&
            ob::ShortString(code).Equals(m_Language))
        {
            chosen = i;
            break;
        }
    }
    const uint8_t* head = whole.m_Data + L::kHeads + size_t(chosen) * L::kHeadStride;
    const uint32_t offset = pkg::LoadU32(head + L::kHeadChunkOffset);
    const uint32_t chunkSize = pkg::LoadU32(head + L::kHeadChunkSize);
    // The sum needs 64 bits: offset 0xFFFFFFF0 with size 0x20 gives 0x100000010 and is refused,
    // where a 32-bit sum would wrap to 0x10 and pass.
    if (uint64_t(offset) + chunkSize > size)
        return kResNotFound;

    StringsContainer container;
    container.m_AssetId = id;
    ob::fs::FileBuffer chunk;
    chunk.m_Data = whole.m_Data + offset;
    chunk.m_Size = chunkSize;
    chunk.m_Kind = ob::fs::kFileBufferLent; // inside the data, which m_Bindumps releases
    const uint32_t built = BuildStringsContainer(chunk, container);
    if (built != kResOk)
        return built;
    m_Containers.push_back(std::move(container));
    // The callers have refused ids that are already loaded, so this does not replace a buffer that
    // another container still points into. Ownership moves here, and Destroy(false) then leaves
    // the buffer alone.
    m_Bindumps[id] = whole;
    data->Destroy(false);
    return kResOk;
}

uint32_t CStringsFactory::ReleaseResource(const ob::ShortString& id)
{
    auto it = m_Containers.begin();
    while (it != m_Containers.end() && !it->m_AssetId.Equals(id))
        ++it;
    if (it == m_Containers.end())
        return kResNotFound;
    // The container goes before the data block, since a multi-language container's text lies
    // inside that block. Single-language assets have no entry in m_Bindumps.
    it->Release();
    m_Containers.erase(it);
    auto bindump = m_Bindumps.find(id);
    if (bindump != m_Bindumps.end())
    {
        ReleaseResourceBuffer(bindump->second);
        m_Bindumps.erase(bindump);
    }
    return kResOk;
}

uint32_t CStringsFactory::ReleaseAllResources()
{
    for (auto& container : m_Containers)
        container.Release();
    m_Containers.clear();
    for (auto& [id, buffer] : m_Bindumps)
        ReleaseResourceBuffer(buffer);
    m_Bindumps.clear();
    return kResOk;
}

// Reads and packs all sources first and only then replaces the buffers and file names. An early
// return therefore leaves data and desc as they were, and one unreadable language fails the whole
// asset.
uint32_t CStringsFactory::PrepareDataForPackaginge(CXmlAssetDesc* desc, CAssetData* data, bool wideChars)
{
    if (desc == nullptr || data == nullptr)
        return kResMissingData;
    if (!desc->m_Type.Equals(kTypeStrings2))
    {
        ob::diag::CLog::Instance().Write("strings", 3, "Incompatible type for asset '%s'",
                                         desc->m_Type.c_str());
        return kResNotFound;
    }
    const int unitBytes = wideChars ? 2 : 4;
    // A description of another class gives null here. It is then handled like one without a
    // language list, and its profile name is empty.
    auto* strings = dynamic_cast<CStringsAssetDesc*>(desc);
    std::vector<StringsLanguageBlock> blocks;
    if (strings != nullptr && strings->m_Languages && !strings->m_Languages->m_Languages.empty())
    {
        for (const auto& language : strings->m_Languages->m_Languages)
        {
            const std::string path = PackagingSourcePath(std::string(language.m_File.View()));
            std::string text;
            if (language.m_File.Empty() || !os::ReadWholeFile(path, text))
            {
                ob::diag::CLog::Instance().Write("strings", 3, "Can not read strings file '%s' of asset '%s'",
                                                 path.c_str(), desc->m_Id.c_str());
                return kResCannotLoad;
            }
            StringsTable table;
            if (!ReadStringsXml(reinterpret_cast<const uint8_t*>(text.data()), text.size(), table))
            {
                ob::diag::CLog::Instance().Write("strings", 3,
                                                 "Strings file '%s' of asset '%s' can not be read",
                                                 path.c_str(), desc->m_Id.c_str());
                return kResBadData;
            }
            blocks.push_back({std::string(language.m_Code.View()), PackStringsChunk(table, unitBytes)});
        }
    }
    else if (data->m_Count > 0 && data->m_Buffers[0].m_Data != nullptr)
    {
        // One file and no language list: a single block for every language.
        StringsTable table;
        if (!ReadStringsXml(data->m_Buffers[0].m_Data, data->m_Buffers[0].m_Size, table))
            return kResBadData;
        // The block needs no code: LoadMulti falls back to index 0, which is the only block here.
        blocks.push_back({std::string(), PackStringsChunk(table, unitBytes)});
    }
    else
    {
        ob::diag::CLog::Instance().Write("strings", 3, "Strings asset '%s' names no language file",
                                         desc->m_Id.c_str());
        return kResMissingData;
    }

    // The source buffers are released before slot 0 is overwritten, as their pointers would
    // otherwise be lost. The texts were already copied into blocks.
    for (uint32_t i = 0; i < data->m_Count && i < 2; ++i)
        ReleaseResourceBuffer(data->m_Buffers[i]);
    data->m_Buffers[0] = OwnedCopy(PackStringsMulti(blocks));
    data->m_Count = 1;
    const ob::ShortString profile = strings != nullptr ? strings->m_ProfileName : ob::ShortString();
    // LoadMulti accepts only names that pass IsBindumpName, so the file is renamed along with its
    // data. Id "menu" with profile "pc" gives "_b_menu_pc.xml".
    const std::string name = std::string(kBindumpPrefix.View()) + std::string(desc->m_Id.View()) + "_" +
                             std::string(profile.View()) + ".xml";
    desc->m_File.Assign(std::string_view(name));
    desc->m_File2.Assign("");
    return kResOk;
}

const WChar* CStringsFactory::FindString(int32_t number) const
{
    // Loaders append to the list, so walking it backwards lets a later asset override an earlier
    // one. Releasing the later asset brings the older text back.
    for (auto it = m_Containers.rbegin(); it != m_Containers.rend(); ++it)
        if (const WChar* text = it->Find(number))
            return text;
    return nullptr;
}

const WChar* CStringsFactory::GetString(int32_t number)
{
    static WChar notFound[255];
    const WChar* text = FindString(number);
    if (text == nullptr)
    {
        ob::WideSprintf(notFound, 255, u"! string %i is not found !", number);
        text = notFound;
    }
    // Comparing pointers is enough to tell a miss, because only a miss returns the static buffer.
    if (m_LogLookups)
        ob::diag::CLog::Instance().Write(
            "sre", 1, text != notFound ? "String %d - OK." : "String %d - failed.", number);
    return text;
}

// Copies the text and replaces each "$" followed by digits with that string. "Lv $12!" gives "Lv
// ", string 12 and "!", while "$$5" gives "$5". Inserted strings are not scanned again, so ids
// inside them stay as they are and cannot cause endless expansion.
WString CStringsFactory::Localize(WStringView text)
{
    WString out;
    out.reserve(text.size());
    bool reading = false;
    uint32_t value = 0;
    auto endNumber = [&]()
    {
        // The text is copied at once, so a second missing number in the same input may reuse
        // GetString's buffer. A value of 0 means no digits or only zeros: "$x" stays "$x", and
        // "$0" becomes "$".
        if (value != 0)
            out.append(GetString(static_cast<int32_t>(value)));
        else
            out.push_back(u'$');
        reading = false;
    };
    for (size_t i = 0; i < text.size();)
    {
        const WChar c = text[i];
        if (reading)
        {
            if (c >= u'0' && c <= u'9')
            {
                // Unsigned arithmetic wraps without an error, so "$4294967297" ends up as string
                // 1.
                value = value * 10u + static_cast<uint32_t>(c - u'0');
                ++i;
                continue;
            }
            // The index is not advanced, so in "$12$13" the second "$" ends the first number and
            // then starts the next one.
            endNumber(); // the same character is handled again below
            continue;
        }
        if (c != u'$')
        {
            out.push_back(c);
            ++i;
        }
        else if (i + 1 < text.size() && text[i + 1] == u'$')
        {
            out.push_back(u'$');
            i += 2;
        }
        else
        {
            reading = true;
            value = 0;
            ++i;
        }
    }
    // A number or a lone "$" at the very end has no following character to finish it.
    if (reading)
        endNumber();
    return out;
}

WString CStringsFactory::LocalizeAnsi(std::string_view text)
{
    return Localize(ob::AnsiToWide(text));
}

WString CStringsFactory::LocalizeCString(const char* text)
{
    // Null is caught here because a string_view cannot be made from a null pointer.
    if (text == nullptr)
        return WString();
    return LocalizeAnsi(text);
}

} // namespace ob::res
