/*
 * Stores for a list of images which pixels are opaque, so a tap can be tested without reading
 * their pixels. For packaging, PrepareDataForPackaginge reads image ids from XML, and
 * BuildInformationFile replaces that XML with a run-length table sorted by name. For loading,
 * OnNewResource and OnNewAsset go through TakeMask, which checks the table and moves its buffer
 * into m_Masks, where it stays until released. ImagePixelHit asks HitTest first and turns to the
 * image's own pixels if no mask knows the image. HitTest answers 0 for unknown, 1 for transparent
 * and 2 for opaque.
 */
#include "engine/graphics/CAlphamasksFactory.h"

#include "engine/diag/CLog.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CAssetData.h"
#include "engine/res/DescriptionStore.h"
#include "engine/res/FactoryFrame.h"
#include "engine/res/PackageFormat.h"
#include "engine/res/ResFiles.h"
#include "engine/res/ResultCodes.h"

#include <algorithm>
#include <cstring>

namespace ob::res
{

using F = AlphamaskFormat;

namespace
{

bool NameIs(ob::core::XmlElementRecord* stack, int level, const char* name)
{
    return XmlTextEquals(ob::core::XmlText{stack[level].m_Name, stack[level].m_NameLength}, name);
}

// Byte order of the texts up to their terminators, as unsigned bytes.
int CompareBytes(const ob::ShortString& a, const ob::ShortString& b)
{
    // HitTest's binary search depends on the table being sorted by this same order. Where one text
    // is the start of the other, the shorter comes first: `ab` is before `abc`. Case counts, so
    // `Z` (5A) is before `a` (61).
    const std::string_view x = a.View(), y = b.View();
    const size_t n = std::min(x.size(), y.size());
    const int c = std::memcmp(x.data(), y.data(), n);
    if (c != 0)
        return c;
    return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
}

// The format must hold exactly one `%s`, since one text argument is passed.
void Log(const char* format, const char* text)
{
    ob::diag::CLog::Instance().Write("res", 3, format, text);
}

// An image's entry and its run words stay together until the table is written. Sorting moves them
// as a pair, and the entry's offset can be set only once the order and the number of entries are
// final.
struct BuiltEntry
{
    AlphamaskEntry m_Entry;
    std::vector<uint16_t> m_Runs;
};

} // namespace

// m_Res is given its owner because the ids it meets are collected in the owner's m_Images.
CXmlAlphamasks::CXmlAlphamasks() : m_Res(*this) {}

bool CXmlAlphamasks::OnElement(ob::core::XmlElementRecord* stack, int level, XmlHandlerEntry& entry)
{
    // Other elements are passed over without an error, so extra content in the XML does not stop
    // the load.
    if (!NameIs(stack, level, "res"))
        return true;
    entry.handler = &m_Res;
    entry.name.Assign(std::string_view(stack[level].m_Name, stack[level].m_NameLength));
    return true;
}

bool CXmlAlphamasks::OnAttribute(ob::core::XmlElementRecord*, int, const ob::core::XmlText& name,
                                 const ob::core::XmlText& value, bool)
{
    if (XmlTextEquals(name, "id"))
        ParseShortString(value, m_Id);
    return true;
}

bool CXmlAlphamasks::ResElement::OnAttribute(ob::core::XmlElementRecord*, int, const ob::core::XmlText& name,
                                             const ob::core::XmlText& value, bool)
{
    // A `res` element without an id adds nothing to the list.
    if (XmlTextEquals(name, "id"))
    {
        ob::ShortString id;
        ParseShortString(value, id);
        m_Owner.m_Images.push_back(id);
    }
    return true;
}

bool ReadAlphamaskBindump(const uint8_t* data, size_t size, std::vector<AlphamaskEntry>& entries)
{
    entries.clear();
    // The size is tested before the signature bytes are read, and it also keeps the subtraction
    // below from wrapping. Another revision is refused outright rather than converted.
    if (data == nullptr || size < F::kHeaderSize || data[0] != 'A' || data[1] != 'P' || data[2] != 'H' ||
        data[3] != F::kRevision)
        return false;
    const uint64_t count = pkg::LoadU32(data + 4);
    // Dividing the room by the entry size bounds the count before anything is allocated for it. It
    // also means that every entry read in the loop lies inside the data.
    if (count > (size - F::kHeaderSize) / F::kEntrySize)
        return false;
    entries.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t* e = data + F::kHeaderSize + i * F::kEntrySize;
        AlphamaskEntry& entry = entries[i];
        if (!entry.m_Name.ReadStored(e + F::kName, sizeof(ob::ShortString)))
            return false;
        entry.m_Width = pkg::LoadU16(e + F::kWidth);
        entry.m_Height = pkg::LoadU16(e + F::kHeight);
        entry.m_Offset = pkg::LoadU32(e + F::kOffset);
        entry.m_Size = pkg::LoadU32(e + F::kSize);
        entry.m_Uniform = e[F::kUniform];
        entry.m_Value = e[F::kValue];
        entry.m_ScanOrder = e[F::kScanOrder];
        // Checked by subtraction because a sum of two 32-bit fields could wrap: FFFFFFF0 + 20
        // (hex) is 10. The offset is compared first, so `size - entry.m_Offset` cannot go below
        // zero. Runs are 16-bit words, hence the even size. An entry with m_Uniform 1 has no runs,
        // and TestEntry answers it before using its offset. On a false return the list may be
        // partly filled and must be dropped.
        if (entry.m_Uniform != 1 &&
            (entry.m_Offset > size || entry.m_Size > size - entry.m_Offset || entry.m_Size % 2 != 0))
            return false;
    }
    return true;
}

CAlphamasksFactory::CAlphamasksFactory() : CResourceFactory(kTypeAlphamasks) {}

CAlphamasksFactory::~CAlphamasksFactory()
{
    ReleaseAllResources();
}

// A mask carries its own runs and only compares image ids, so it asks for no other resource.
uint32_t CAlphamasksFactory::CollectDependencies(std::vector<ob::ShortString>&, const ob::ShortString&)
{
    return kResOk;
}

namespace
{

// The one body of both places a description is made in.
template <class Maker>
CXmlAssetDesc* MakeDesc(Maker& maker, [[maybe_unused]] const ob::ShortString& id,
                        [[maybe_unused]] const ob::ShortString& profile,
                        [[maybe_unused]] const ob::ShortString& type)
{
    // Any other type yields null instead of a description.
    if (!(type == kTypeAlphamasks))
        return nullptr;
    return maker.template Make<CCommonAssetDesc>(type, id, profile);
}

} // namespace

CXmlAssetDesc* CAlphamasksFactory::CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                                   const ob::ShortString& type)
{
    HeapDescriptions heap;
    return MakeDesc(heap, id, profile, type);
}

CXmlAssetDesc* CAlphamasksFactory::CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                                     const ob::ShortString& profile,
                                                     const ob::ShortString& type)
{
    return MakeDesc(store, id, profile, type);
}

bool CAlphamasksFactory::IsLoaded(const ob::ShortString& id)
{
    return m_Masks.count(id) != 0;
}

uint32_t CAlphamasksFactory::OnNewResource(CXmlAssetDesc* desc, CAssetData* data)
{
    uint32_t result;
    if (desc == nullptr)
        result = kResBadData;
    else if (IsLoaded(desc->m_Id))
        result = kResDuplicate;
    else if (!(desc->m_Type == kTypeAlphamasks))
    {
        Log("CAlphamasksFactory::OnNewResource called with invalid asset: %s", desc->m_Id.c_str());
        result = kResNotFound;
    }
    else
        result = TakeMask(desc->m_Id, desc->m_File, data);
    // The description and the data are given up on every path, failures and duplicates included,
    // so the caller must not use them afterwards.
    CXmlAssetDesc::DeleteIfOwned(desc);
    if (data != nullptr)
        data->Destroy(true);
    return result;
}

uint32_t CAlphamasksFactory::OnNewAsset(CPackageAsset& asset, CAssetData* data)
{
    // A mask needs only its id, file name and data: the description is not built.
    const pkg::RecordNames* names = asset.Names();
    if (names == nullptr)
    {
        if (data != nullptr)
            data->Destroy(false);
        return kResBadData;
    }
    ob::ShortString id;
    id.AssignImageChars(names->id.data(), names->id.size());
    uint32_t result;
    // The checks run in the same order as in OnNewResource, so a loaded id is reported as a
    // duplicate before its type is looked at.
    if (IsLoaded(id))
        result = kResDuplicate;
    else if (!RecordNameIs(names->type, kTypeAlphamasks))
    {
        Log("CAlphamasksFactory::OnNewResource called with invalid asset: %s", id.c_str());
        result = kResNotFound;
    }
    else
    {
        ob::ShortString file;
        file.AssignImageChars(names->file.data(), names->file.size());
        result = TakeMask(id, file, data);
    }
    if (data != nullptr)
        data->Destroy(true);
    return result;
}

uint32_t CAlphamasksFactory::TakeMask(const ob::ShortString& id, const ob::ShortString& file,
                                      CAssetData* data)
{
    // Only prebuilt tables are taken, known by the file name prefix that PrepareDataForPackaginge
    // adds. XML that never went through packaging is turned away here.
    if (file.Empty() || !IsBindumpName(file) || data == nullptr || data->m_Count == 0)
        return kResNotFound;
    const ob::fs::FileBuffer& buffer = data->m_Buffers[0];
    // ReadAlphamaskBindump tests the signature again; doing it here first lets a wrong revision be
    // logged apart from damaged content.
    if (buffer.m_Data == nullptr || buffer.m_Size < 4 || buffer.m_Data[0] != 'A' || buffer.m_Data[1] != 'P' ||
        buffer.m_Data[2] != 'H' || buffer.m_Data[3] != F::kRevision)
    {
        // Reported as 0 when there is no buffer or it is too short to hold a revision byte.
        const unsigned found = buffer.m_Data != nullptr && buffer.m_Size >= 4 ? buffer.m_Data[3] : 0u;
        ob::diag::CLog::Instance().Write("res", 3,
                                         "Textures alpha bindump is corrupted or has another version. "
                                         "Current revision: %u, bindump's revision%u",
                                         static_cast<unsigned>(F::kRevision), found);
        return kResNotFound;
    }
    Mask mask;
    if (!ReadAlphamaskBindump(buffer.m_Data, buffer.m_Size, mask.m_Entries))
    {
        Log("Alphamask bindump '%s' is damaged", id.c_str());
        return kResNotFound;
    }
    // From here until the slot in `data` is emptied, both sides refer to the same bytes, so no
    // early return may come between. The failures above leave the buffer with `data`.
    mask.m_Data = buffer;
    ob::ShortString key = id;
    key.UpdateHash();
    // Logged before the emplace, because moving the mask takes its entries away and the count
    // would be lost.
    ob::diag::CLog::Instance().Write("res", 1, "Alpha masks '%s' loaded: %u images", id.c_str(),
                                     static_cast<unsigned>(mask.m_Entries.size()));
    m_Masks.emplace(key, std::move(mask));
    // The factory keeps the buffer now; the data record lets go of it.
    data->m_Buffers[0] = ob::fs::FileBuffer{};
    return kResOk;
}

uint32_t CAlphamasksFactory::ReleaseResource(const ob::ShortString& id)
{
    const auto it = m_Masks.find(id);
    if (it == m_Masks.end())
        return kResNotFound;
    // The buffer is released before the erase, which makes `it` invalid.
    ReleaseResourceBuffer(it->second.m_Data);
    m_Masks.erase(it);
    return kResOk;
}

uint32_t CAlphamasksFactory::ReleaseAllResources()
{
    // Clearing the map is not relied on to give the bytes back, so each buffer is released
    // explicitly first.
    for (auto& [id, mask] : m_Masks)
        ReleaseResourceBuffer(mask.m_Data);
    m_Masks.clear();
    return kResOk;
}

uint32_t CAlphamasksFactory::PrepareDataForPackaginge(CXmlAssetDesc* desc, CAssetData* data, bool)
{
    if (desc == nullptr)
        return kResBadData;
    if (!(desc->m_Type == kTypeAlphamasks))
    {
        Log("CAlphamasksFactory::OnNewResource called with invalid asset: %s", desc->m_Id.c_str());
        return kResNotFound;
    }
    // Prebuilt data is packed as it is.
    if (IsBindumpName(desc->m_File))
        return kResOk;
    if (data == nullptr || data->m_Count == 0)
        return kResNotFound;
    CXmlAlphamasks xml;
    if (xml.LoadFromXml(ob::ShortString("Alphamasks"), &data->m_Buffers[0]) != kResOk)
        return kResNotFound;
    std::sort(xml.m_Images.begin(), xml.m_Images.end(),
              [](const ob::ShortString& a, const ob::ShortString& b) { return a.Compare(b) < 0; });
    // An XML that names no image fails here, before the input is replaced.
    if (xml.m_Images.empty())
        return kResNotFound;
    // Images that could not be read are left out of the table and do not fail the packaging.
    BuildInformationFile(xml, data);
    // Renamed only after the build. The prefix makes TakeMask accept the file, and makes a second
    // pass over the same description return early.
    desc->m_File = ob::ShortString(kBindumpPrefix) + desc->m_File.c_str();
    return kResOk;
}

uint32_t CAlphamasksFactory::BuildInformationFile(const CXmlAlphamasks& xml, CAssetData* data)
{
    uint32_t result = kResOk;
    CGraphicsFactory* graphics = CGraphicsFactory::Instance();
    std::vector<BuiltEntry> built;
    for (const ob::ShortString& id : xml.m_Images)
    {
        // A prebuilt per-image mask would come through the collection lookup, which has none here.
        Log("Can not open file for read alphamask bindump for asset '%s'", id.c_str());
        // The image is loaded through the graphics factory just to read its alpha. One that cannot
        // be loaded is logged and skipped, and the rest go on.
        const auto image = graphics != nullptr ? graphics->GetImage(id) : nullptr;
        if (!image)
        {
            Log("Can not create alphamask bindump for asset '%s'", id.c_str());
            result = kResNotFound;
            continue;
        }
        ob::graphics::CSurface* surface = image->m_Surface;
        if (surface != nullptr && !surface->m_Pixels)
        {
            // Without a device the load itself fills the CPU copy; with one the texture is read back.
            surface->GetTexture();
            if (!surface->m_Pixels && surface->AllocatePixelCopy())
                surface->ReadPixels();
        }
        if (surface == nullptr || !surface->m_Pixels)
        {
            Log("CTexturesAlphaMask::BuildInformationFile failed to load image %s", id.c_str());
            Log("Can not create alphamask bindump for asset '%s'", id.c_str());
            result = kResNotFound;
            continue;
        }

        const uint32_t width = image->GetWidth(), height = image->GetHeight();
        BuiltEntry out;
        // Any alpha above zero counts as opaque, so 1 of 255 is enough; ImagePixelHit applies the
        // same rule to real pixels. A pixel that cannot be fetched counts as transparent.
        auto valueAt = [&](uint32_t x, uint32_t y)
        {
            const uint32_t* p = image->GetPixel(x, y, 0);
            return p != nullptr && (*p >> 24) != 0 ? 1u : 0u;
        };
        // An image with no width or height has no pixel to start from. The loops then do nothing
        // and it ends as a uniform transparent entry.
        const uint32_t first = width != 0 && height != 0 ? valueAt(0, 0) : 0u;
        uint32_t value = first, run = 0;
        bool uniform = true;
        // Each word holds the value in bit 15 and the run length below it. Pixels 0 0 0 1 1 become
        // 0003 and 8002: the change at the fourth pixel writes the first word, and the code after
        // the loops writes the second. Runs cross row ends, since the scan treats the image as one
        // long line.
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
            {
                const uint32_t v = valueAt(x, y);
                if (v == value)
                {
                    // A full run is written at once so that the length never reaches into bit 15;
                    // kMaxRun must therefore fit in 15 bits. The value does not change, and a
                    // longer stretch simply continues in another word.
                    if (++run == F::kMaxRun)
                    {
                        out.m_Runs.push_back(static_cast<uint16_t>(value << 15 | F::kMaxRun));
                        run = 0;
                    }
                    continue;
                }
                // The run is empty here if a full one was written just before the change, and a
                // word of length zero would say nothing.
                if (run != 0)
                    out.m_Runs.push_back(static_cast<uint16_t>(value << 15 | run));
                value = v;
                run = 1;
                uniform = false;
            }
        if (run != 0)
            out.m_Runs.push_back(static_cast<uint16_t>(value << 15 | run));
        // Full runs may have been written even though the value never changed. They are dropped,
        // because m_Value alone answers for the whole image.
        if (uniform)
            out.m_Runs.clear();

        AlphamaskEntry& entry = out.m_Entry;
        // Taken from the image's description, the same field that HitTest searches by.
        entry.m_Name = image->m_Desc->m_Id;
        entry.m_Width = static_cast<uint16_t>(width);
        entry.m_Height = static_cast<uint16_t>(height);
        entry.m_Size = uniform ? 0 : static_cast<uint32_t>(out.m_Runs.size() * 2);
        entry.m_Uniform = uniform ? 1 : 0;
        entry.m_Value = static_cast<uint8_t>(first);
        // 1 stands for the row-by-row scan made above; TestEntry needs it to turn x and y into the
        // same position.
        entry.m_ScanOrder = 1;
        built.push_back(std::move(out));

        // The pixel copy is freed first because the surface must not be touched once its image has
        // been released.
        surface->FreePixelCopy();
        graphics->ReleaseResource(id);
    }
    std::stable_sort(built.begin(), built.end(),
                     [](const BuiltEntry& a, const BuiltEntry& b)
                     { return CompareBytes(a.m_Entry.m_Name, b.m_Entry.m_Name) < 0; });

    // Header, entries and runs follow each other without gaps. This total and the writing below
    // must keep to the same layout, or the words would run past the array.
    size_t total = F::kHeaderSize + built.size() * F::kEntrySize;
    for (const BuiltEntry& b : built)
        total += b.m_Runs.size() * 2;
    // The parentheses zero the array, so bytes that no field covers are the same in every build.
    auto* file = new uint8_t[total]();
    file[0] = 'A';
    file[1] = 'P';
    file[2] = 'H';
    file[3] = F::kRevision;
    pkg::StoreU32(file + 4, static_cast<uint32_t>(built.size()));
    size_t runAt = F::kHeaderSize + built.size() * F::kEntrySize;
    for (size_t i = 0; i < built.size(); ++i)
    {
        const AlphamaskEntry& entry = built[i].m_Entry;
        uint8_t* e = file + F::kHeaderSize + i * F::kEntrySize;
        ob::ShortString name = entry.m_Name;
        if (name.UpdateHash() == 0)
            name.m_Hash = 1;
        name.WriteStored(e + F::kName);
        pkg::StoreU16(e + F::kWidth, entry.m_Width);
        pkg::StoreU16(e + F::kHeight, entry.m_Height);
        const bool runs = entry.m_Uniform == 0;
        // Runs are laid down in entry order, so runAt is where this entry's words begin. Entries
        // without runs store 0 and do not move it.
        pkg::StoreU32(e + F::kOffset, runs ? static_cast<uint32_t>(runAt) : 0);
        pkg::StoreU32(e + F::kSize, entry.m_Size);
        e[F::kUniform] = entry.m_Uniform;
        e[F::kValue] = entry.m_Value;
        e[F::kScanOrder] = entry.m_ScanOrder;
        if (runs)
            for (uint16_t word : built[i].m_Runs)
            {
                pkg::StoreU16(file + runAt, word);
                runAt += 2;
            }
    }

    if (data != nullptr)
    {
        // The XML buffer is released only now; the ids were copied out of it while parsing. The
        // new array is marked kFileBufferHeapArray to match its `new[]`, so that it is released in
        // the right way.
        for (uint32_t b = 0; b < data->m_Count && b < 2; ++b)
            ReleaseResourceBuffer(data->m_Buffers[b]);
        data->m_Buffers[0] =
            ob::fs::FileBuffer{file, static_cast<uint32_t>(total), ob::fs::kFileBufferHeapArray};
        data->m_Buffers[1] = ob::fs::FileBuffer{};
        data->m_Count = 1;
    }
    else
        delete[] file;
    return result;
}

int CAlphamasksFactory::TestEntry(const Mask& mask, const AlphamaskEntry& entry, int x, int y)
{
    if (entry.m_Uniform == 1)
        return entry.m_Value == 1 ? 2 : 1;
    const int64_t w = entry.m_Width, h = entry.m_Height;
    // 64-bit arithmetic, because a 65535 by 65535 mask has more pixels than an int can count. For
    // a mask 4 wide and 3 high, the point (2, 1) is position 6 by rows and 7 by columns.
    const int64_t index = entry.m_ScanOrder == 1 ? x + y * w : y + x * h;
    // Outside the mask: no run covers it.
    if (index < 0 || index >= w * h)
        return 1;
    int64_t sum = 0;
    const uint8_t* runs = mask.m_Data.m_Data + entry.m_Offset;
    for (uint32_t at = 0; at + 2 <= entry.m_Size; at += 2)
    {
        const uint16_t word = pkg::LoadU16(runs + at);
        sum += word & 0x7FFF;
        // The sum is the position just past this run, so the first run whose end lies beyond the
        // index covers it. With the words 0003 and 8002, index 2 stops at 3 and is transparent;
        // index 3 goes on to 5 and is opaque.
        if (sum > index)
            return (word & 0x8000) != 0 ? 2 : 1;
    }
    // The runs ended before reaching the point, which then counts as transparent.
    return 1;
}

int CAlphamasksFactory::HitTest(const ob::graphics::CTexture* image, int x, int y) const
{
    if (image == nullptr || image->m_Desc == nullptr)
        return 0;
    const ob::ShortString& key = image->m_Desc->m_Id;
    // The first mask set that lists the image gives the answer, even if that is transparent; later
    // sets are not asked.
    for (const auto& [id, mask] : m_Masks)
    {
        const std::vector<AlphamaskEntry>& entries = mask.m_Entries;
        const int n = static_cast<int>(entries.size());
        int match = -1;
        if (n == 1)
            match = entries[0].m_Name.Equals(key) ? 0 : -1;
        else if (n > 1)
        {
            // Relies on the entries being in CompareBytes order, as BuildInformationFile sorts
            // them.
            int lo = 0, hi = n - 1;
            while (lo <= hi)
            {
                const int mid = lo + (hi - lo) / 2;
                if (entries[mid].m_Name.Equals(key))
                {
                    match = mid;
                    break;
                }
                if (CompareBytes(entries[mid].m_Name, key) > 0)
                    hi = mid - 1;
                else
                    lo = mid + 1;
            }
            if (match < 0 && lo < n && entries[lo].m_Name.Equals(key))
                match = lo;
        }
        if (match >= 0)
        {
            const int answer = TestEntry(mask, entries[match], x, y);
            // Once, so that a run's log shows its taps reached a mask without a line for each.
            if (!m_HitLogged)
            {
                // Set from a const method, so the flag has to be mutable.
                m_HitLogged = true;
                ob::diag::CLog::Instance().Write(
                    "res", 1, "First hit test through the alpha masks '%s': '%s' %s", id.c_str(), key.c_str(),
                    answer == 2 ? "opaque" : "transparent");
            }
            return answer;
        }
    }
    return 0;
}

} // namespace ob::res

namespace ob::graphics
{

bool ImagePixelHit(const CTexture& image, int32_t frame, int32_t x, int32_t y)
{
    ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance();
    // The cast gives null if the factory registered for the type is of another class, and the test
    // then goes straight to the pixels.
    auto* masks =
        manager != nullptr
            ? dynamic_cast<ob::res::CAlphamasksFactory*>(manager->FindFactory(ob::res::kTypeAlphamasks))
            : nullptr;
    if (masks != nullptr)
    {
        const int result = masks->HitTest(&image, x, y);
        if (result != 0)
            return result == 2;
    }
    // Rejected before the casts below, which would turn -1 into 4294967295.
    if (x < 0 || y < 0)
        return false;
    const auto ux = static_cast<uint32_t>(x);
    const auto uy = static_cast<uint32_t>(y);
    const uint32_t* pixel = image.GetPixel(ux, uy, frame);
    // Reads the surface back only for a point inside the image that has no pixel at hand, so taps
    // outside it cost nothing. The copy is not freed here, so later tests can use it.
    if (pixel == nullptr && image.m_Surface != nullptr && ux < image.GetWidth() && uy < image.GetHeight())
    {
        image.m_Surface->AllocatePixelCopy();
        image.m_Surface->ReadPixels();
        pixel = image.GetPixel(ux, uy, frame);
    }
    return pixel != nullptr && (*pixel >> 24) != 0;
}

} // namespace ob::graphics
