/*
 * Makes CFont objects from a font description and its data, keeps them in a map by id, and
 * rewrites descriptions and data into glyph tables for packaging. On a miss FindFont asks the
 * resource manager to load the id; OnNewResource receives the result, CreateFont fills the map,
 * and FindFont looks there again. Creating a font can call FindFont for its reference and extra
 * fonts, so loading is recursive, and the set of ids under way ends cycles. The texture source is
 * shared by the whole process and must be set before a font with its own data can be created.
 */
#include "engine/graphics/CFontsFactory.h"

#include "engine/diag/CLog.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/DescriptionStore.h"
#include "engine/res/ResFiles.h"
#include "engine/res/ResultCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace ob::res
{

using ob::graphics::CFont;
using ob::graphics::CTexture;

namespace
{

// A static inside a function is constructed at first use, so the source can be set from another
// file's static initialiser.
CFontsFactory::TextureSource& Source()
{
    static CFontsFactory::TextureSource source;
    return source;
}

std::shared_ptr<CTexture> LoadTexture(const ob::ShortString& id)
{
    return Source() ? Source()(id) : nullptr;
}

std::string Key(const ob::ShortString& id)
{
    return std::string(id.View());
}

void Log(const char* format, const char* a, const char* b = "")
{
    ob::diag::CLog::Instance().Write("res", 3, format, a, b);
}

// A packaged glyph table must be whole, and its metrics inside the format's limit, since text layout
// adds them up for every character.
bool TableUsable(const ob::fs::FileBuffer& buffer, const ob::ShortString& id)
{
    switch (graphics::CheckFontTable(buffer.m_Data, buffer.m_Size))
    {
    case graphics::FontTableCheck::kValid:
        return true;
    case graphics::FontTableCheck::kMetricOutOfRange:
        Log("Font '%s' has metrics out of range.", id.c_str());
        return false;
    case graphics::FontTableCheck::kMalformed:
        break;
    }
    Log("Can not use passed data '%s'", id.c_str());
    return false;
}

// A scale that is not a positive finite number would divide text boxes by zero when drawn.
bool ScaleUsable(const CFontAssetDescV3& desc)
{
    // Infinity passes v > 0 and so needs the isfinite test; zero and negative values are finite
    // and need the comparison.
    const auto usable = [](float v) { return std::isfinite(v) && v > 0.0f; };
    if (usable(desc.m_ScaleX) && usable(desc.m_ScaleY))
        return true;
    char scale[64];
    std::snprintf(scale, sizeof scale, "%g %g", double(desc.m_ScaleX), double(desc.m_ScaleY));
    Log("Font '%s' has invalid scale '%s'.", desc.m_Id.c_str(), scale);
    return false;
}

bool HasBindumpPrefix(const ob::ShortString& file)
{
    return file.View().substr(0, kBindumpPrefix.Length()) == kBindumpPrefix.View();
}

// Builds a current description for a font declared with an older type, so that CreateFont handles
// one class only. Image id, marking id and colour are copied only when the source object is itself
// a CFontAssetDescV3. Fields not copied, such as the scale and the extra fonts, keep the new
// object's defaults.
std::unique_ptr<CFontAssetDescV3> ConvertOlder(const CXmlAssetDesc& desc)
{
    auto out = std::make_unique<CFontAssetDescV3>();
    out->m_Id = desc.m_Id;
    out->m_Type = desc.m_Type;
    out->m_File = desc.m_File;
    out->m_File2 = desc.m_File2;
    out->m_Package = desc.m_Package;
    out->m_Flags = desc.m_Flags;
    if (const auto* older = dynamic_cast<const CFontAssetDescV3*>(&desc))
    {
        out->m_ImageAssetId = older->m_ImageAssetId;
        if (older->m_MarkingAssetId)
            out->m_MarkingAssetId = std::make_unique<ob::ShortString>(*older->m_MarkingAssetId);
        out->m_Color = older->m_Color;
    }
    return out;
}

// The array comes from new[] and the buffer is marked kFileBufferHeapArray, the kind CreateFont
// frees with an array delete. The two must stay paired.
ob::fs::FileBuffer OwnedTable(const std::vector<uint8_t>& table)
{
    auto* bytes = new uint8_t[table.size()];
    std::memcpy(bytes, table.data(), table.size());
    ob::fs::FileBuffer buffer;
    buffer.m_Data = bytes;
    buffer.m_Size = static_cast<uint32_t>(table.size());
    buffer.m_Kind = ob::fs::kFileBufferHeapArray;
    return buffer;
}

} // namespace

void CFontsFactory::SetTextureSource(TextureSource source)
{
    Source() = std::move(source);
}

CFontsFactory::CFontsFactory() : CResourceFactory(kFontTypes, kFontTypes + 3) {}

CFontsFactory::~CFontsFactory()
{
    ReleaseAllResources();
}

std::shared_ptr<CFont> CFontsFactory::FindFont(const ob::ShortString& id)
{
    if (id.Length() == 0)
        return nullptr;
    const std::string key = Key(id);
    auto it = m_Fonts.find(key);
    if (it != m_Fonts.end())
        return it->second;
    // An id whose loading is under way belongs to a cycle of extra fonts: it is not asked for again.
    if (m_Loading.count(key) != 0)
        return nullptr;
    CResourceManager* manager = CResourceManager::Instance();
    if (manager == nullptr)
        return nullptr;
    // The mark has to be in place before LoadAsset, because that call can come back here for the
    // same id through an extra or reference font. OnNewResource sets and clears the same mark;
    // inserting or erasing twice does no harm in a set.
    m_Loading.insert(key);
    const uint32_t result = manager->LoadAsset(id);
    m_Loading.erase(key);
    if (result != kResOk)
        return nullptr;
    // The iterator found before the load was end(), so the map is searched again. An id that loads
    // as something other than a font is not in the map and gives null.
    it = m_Fonts.find(key);
    return it != m_Fonts.end() ? it->second : nullptr;
}

uint32_t CFontsFactory::CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& id)
{
    if (id.Length() == 0)
        return kResWrongState;
    const std::shared_ptr<CFont> font = FindFont(id);
    if (font == nullptr)
        return kResNotFound;
    return font->CollectDependencies(names, id);
}

bool CFontsFactory::IsLoaded(const ob::ShortString& id)
{
    return m_Fonts.count(Key(id)) != 0;
}

namespace
{

// The one body of both places a description is made in.
template <class Maker>
CXmlAssetDesc* MakeDesc(Maker& maker, [[maybe_unused]] const ob::ShortString& id,
                        [[maybe_unused]] const ob::ShortString& profile,
                        [[maybe_unused]] const ob::ShortString& type)
{
    // The description is made as kTypeFont3 whatever type was asked for, which is why the type
    // parameter goes unread.
    return maker.template Make<CFontAssetDescV3>(kTypeFont3, id, profile);
}

} // namespace

CXmlAssetDesc* CFontsFactory::CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                              const ob::ShortString& type)
{
    HeapDescriptions heap;
    return MakeDesc(heap, id, profile, type);
}

CXmlAssetDesc* CFontsFactory::CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                                const ob::ShortString& profile, const ob::ShortString& type)
{
    return MakeDesc(store, id, profile, type);
}

// Takes over both arguments: whatever the outcome, a given description goes through DeleteIfOwned
// and the data is destroyed once. CreateFont releases the data itself, successful or not, hence
// the pointer is set to null after each call and the common clean-up at the end skips it.
uint32_t CFontsFactory::OnNewResource(CXmlAssetDesc* desc, CAssetData* data)
{
    if (desc == nullptr)
    {
        if (data)
            data->Destroy(true);
        return kResNotFound;
    }
    uint32_t result;
    std::unique_ptr<CFontAssetDescV3> converted;
    if (IsLoaded(desc->m_Id))
        result = kResDuplicate;
    else if (desc->m_Type.Equals(kTypeFont3) && dynamic_cast<CFontAssetDescV3*>(desc) != nullptr)
    {
        // Marked here as well as in FindFont, since the hand-over need not start from FindFont. If
        // A lists B as an extra and B lists A, creating A loads B, B's request for A returns null,
        // and B is finished without A.
        m_Loading.insert(Key(desc->m_Id));
        result = CreateFont(*static_cast<CFontAssetDescV3*>(desc), data);
        m_Loading.erase(Key(desc->m_Id));
        data = nullptr; // CreateFont released it
    }
    else if (desc->m_Type.Equals(kTypeFont2) || desc->m_Type.Equals(kTypeFont))
    {
        converted = ConvertOlder(*desc);
        m_Loading.insert(Key(desc->m_Id));
        result = CreateFont(*converted, data);
        m_Loading.erase(Key(desc->m_Id));
        data = nullptr;
    }
    else
    {
        ob::diag::CLog::Instance().Write(
            "res", 3, "CCFontsFactory::OnNewResource called with invalid asset: %s", desc->m_Id.c_str());
        result = kResNotFound;
    }
    CXmlAssetDesc::DeleteIfOwned(desc);
    if (data != nullptr)
        data->Destroy(true);
    return result;
}

// Fills a local CFont and adds it to the map as the last step, so a failure leaves no half-made
// font behind. Each return has to be preceded by releasing data, because OnNewResource no longer
// does it.
uint32_t CFontsFactory::CreateFont(CFontAssetDescV3& desc, CAssetData* data)
{
    if (!ScaleUsable(desc))
    {
        if (data != nullptr)
            data->Destroy(true);
        return kResBadData;
    }
    CFont font;
    // Name, colour and texture are set before parsing because ParseFontGeometry works with them;
    // name and colour are set again further down, since copying a reference font replaces them.
    font.m_Name = desc.m_Id;
    font.m_Color = desc.m_Color;
    if (data != nullptr && data->m_Count != 0)
    {
        font.m_Texture = LoadTexture(desc.m_ImageAssetId);
        if (!font.m_Texture)
        {
            Log("Error loading texture '%s' for font '%s'", desc.m_ImageAssetId.c_str(), desc.m_Id.c_str());
            data->Destroy(true);
            return kResNoPackage;
        }
        const ob::fs::FileBuffer& buffer = data->m_Buffers[0];
        if (HasBindumpPrefix(desc.m_File))
        {
            if (buffer.m_Data == nullptr)
            {
                Log("Can not use passed data%s", "");
                data->Destroy(true);
                return kResMissingData;
            }
            if (!TableUsable(buffer, desc.m_Id))
            {
                data->Destroy(true);
                return kResBadData;
            }
            // A heap buffer is kept by the font and freed with it. Any other kind (lent from a
            // package, mapped) goes with its package, which the font may outlive: it is copied.
            if (buffer.m_Kind == ob::fs::kFileBufferHeapArray)
            {
                // Ownership of the array moves to the font here. The deleter must be the array
                // form, and data is destroyed with false, because the array would otherwise be
                // freed twice.
                font.m_HeldBuffer =
                    std::shared_ptr<const uint8_t>(buffer.m_Data, std::default_delete<const uint8_t[]>());
                font.SetTable(buffer.m_Data, true);
                data->Destroy(false);
            }
            else
            {
                font.CopyTable(buffer.m_Data);
                data->Destroy(true);
            }
        }
        else
        {
            if (!ParseFontGeometry(font, reinterpret_cast<const char*>(buffer.m_Data), buffer.m_Size))
            {
                Log("Can not parse font geometry%s", "");
                data->Destroy(true);
                return kResBadData;
            }
            data->Destroy(true);
        }
    }
    else
    {
        if (!desc.m_MarkingAssetId || desc.m_MarkingAssetId->Length() == 0)
        {
            Log("Font '%s' has incomplete declaration.", desc.m_Id.c_str());
            if (data)
                data->Destroy(true);
            return kResNotFound;
        }
        // The reference is loaded on demand. A font naming itself, or two fonts naming each other,
        // gets null here because the id is marked as loading, and the creation ends with
        // kResNotRegistered.
        const std::shared_ptr<CFont> reference = FindFont(*desc.m_MarkingAssetId);
        if (reference == nullptr || reference->m_Table == nullptr)
        {
            Log("Specified reference font '%s' does not exists", desc.m_MarkingAssetId->c_str());
            if (data)
                data->Destroy(true);
            return kResNotRegistered;
        }
        font = *reference;
        font.CopyTable(reference->m_Table);
        if (data)
            data->Destroy(true);
    }
    font.m_Name = desc.m_Id;
    font.m_Color = desc.m_Color;
    font.m_ScaleX = desc.m_ScaleX;
    font.m_ScaleY = desc.m_ScaleY;

    const std::string_view extras = desc.m_ExtraFontsText.View();
    size_t at = 0;
    // For "a  b" with two spaces, at goes 0, 2, 3 and then 5, past the size of 4: the pieces are
    // "a", an empty one that is skipped, and "b".
    while (at <= extras.size())
    {
        size_t end = extras.find(' ', at);
        if (end == std::string_view::npos)
            end = extras.size();
        std::string_view piece = extras.substr(at, end - at);
        at = end + 1;
        if (piece.empty())
            continue;
        if (piece.size() > ob::ShortString::kCapacity - 1)
            piece = piece.substr(0, ob::ShortString::kCapacity - 1);
        const ob::ShortString id(piece);
        if (id.Equals(desc.m_Id))
            continue;
        // An extra font that can not be loaded is left out; the font itself is still created.
        if (std::shared_ptr<CFont> extra = FindFont(id))
            font.m_ExtraFonts.push_back(std::move(extra));
    }
    m_Fonts.emplace(Key(desc.m_Id), std::make_shared<CFont>(std::move(font)));
    return kResOk;
}

uint32_t CFontsFactory::ReleaseResource(const ob::ShortString& id)
{
    auto it = m_Fonts.find(Key(id));
    if (it == m_Fonts.end())
        return kResNotFound;
    // Only the factory's reference: fonts and widgets using this one keep it.
    m_Fonts.erase(it);
    return kResOk;
}

uint32_t CFontsFactory::ReleaseAllResources()
{
    m_Fonts.clear();
    return kResOk;
}

// Makes the font self-contained from one of three inputs: no data (the reference font's table is
// copied), a packaged table (kept), or a geometry document (parsed into a table). Each failing
// return comes before the first change to desc or data, so a refused asset is left as it was.
// Unlike OnNewResource, this does not destroy either argument.
uint32_t CFontsFactory::PrepareDataForPackaginge(CXmlAssetDesc* desc, CAssetData* data, bool)
{
    if (desc == nullptr || data == nullptr)
        return kResMissingData;
    auto* font = dynamic_cast<CFontAssetDescV3*>(desc);
    if (font == nullptr || !desc->m_Type.Equals(kTypeFont3))
    {
        Log("Asset '%s' is not valid for fonts factory", desc->m_Id.c_str());
        return kResNotFound;
    }
    std::vector<uint8_t> table;
    bool keepBuffer = false;
    if (data->m_Count == 0)
    {
        if (!font->m_MarkingAssetId || font->m_MarkingAssetId->Length() == 0)
        {
            Log("Font '%s' has incomplete declaration.", desc->m_Id.c_str());
            return kResNotFound;
        }
        const std::shared_ptr<CFont> reference = FindFont(*font->m_MarkingAssetId);
        if (reference == nullptr || reference->m_Table == nullptr)
        {
            Log("Specified reference font '%s' does not exists", font->m_MarkingAssetId->c_str());
            return kResNotRegistered;
        }
        table.assign(reference->m_Table, reference->m_Table + graphics::FontTableSize(reference->m_Table));
        // With its own table the font no longer depends on the reference at load time, so the
        // marking id goes and the reference's image id is taken over.
        font->m_MarkingAssetId.reset();
        if (reference->m_Texture && reference->m_Texture->m_Desc != nullptr)
            font->m_ImageAssetId = reference->m_Texture->m_Desc->m_Id;
        // The new table needs a file name: an id of "menu" gives "menu_geometry.xml", and the
        // prefix is put before it at the end.
        const std::string file = std::string(desc->m_Id.View()) + "_geometry.xml";
        desc->m_File.Assign(std::string_view(file));
        // The reference's extra fonts are added behind the font's own, as they can no longer be
        // had from the reference at load time. An empty own list gives a leading space, which the
        // splitting loop in CreateFont skips.
        std::string extras(font->m_ExtraFontsText.View());
        for (const auto& extra : reference->m_ExtraFonts)
            extras += " " + std::string(extra->m_Name.View());
        if (extras.size() > ob::LongString::kCapacity - 1)
            extras.resize(ob::LongString::kCapacity - 1);
        font->m_ExtraFontsText.Assign(std::string_view(extras));
    }
    else
    {
        CFont parsed;
        parsed.m_Name = desc->m_Id;
        parsed.m_Color = font->m_Color;
        parsed.m_Texture = LoadTexture(font->m_ImageAssetId);
        // A tool packs without the images loaded: the declared texture size gives the glyphs' uv.
        if (!parsed.m_Texture && font->m_TexSize && font->m_TexSize->m_Width > 0 &&
            font->m_TexSize->m_Height > 0 && font->m_TexSize->m_Width <= 0xFFFF &&
            font->m_TexSize->m_Height <= 0xFFFF)
            parsed.m_Texture = std::make_shared<CTexture>(
                new ob::graphics::CSurface(static_cast<uint16_t>(font->m_TexSize->m_Width),
                                           static_cast<uint16_t>(font->m_TexSize->m_Height), 0),
                nullptr, nullptr);
        if (!parsed.m_Texture)
        {
            Log("Error loading texture '%s' for font '%s'", font->m_ImageAssetId.c_str(), desc->m_Id.c_str());
            return kResNoPackage;
        }
        const ob::fs::FileBuffer& buffer = data->m_Buffers[0];
        if (HasBindumpPrefix(desc->m_File))
        {
            if (buffer.m_Data == nullptr)
            {
                Log("Can not use passed data%s", "");
                return kResMissingData;
            }
            if (!TableUsable(buffer, desc->m_Id))
                return kResBadData;
            keepBuffer = true;
        }
        else
        {
            if (buffer.m_Data == nullptr ||
                !ParseFontGeometry(parsed, reinterpret_cast<const char*>(buffer.m_Data), buffer.m_Size))
            {
                Log("Can not parse font geometry%s", "");
                return kResBadData;
            }
            table = *parsed.m_OwnedTable;
        }
    }
    font->m_TexSize.reset();
    if (!keepBuffer)
    {
        // The old buffers are released before their slots are overwritten, or their memory would
        // be lost. With a count of 0 the loop does nothing and slot 0 is simply filled.
        for (uint32_t i = 0; i < data->m_Count && i < 2; ++i)
            ReleaseResourceBuffer(data->m_Buffers[i]);
        data->m_Buffers[0] = OwnedTable(table);
        data->m_Buffers[1] = ob::fs::FileBuffer{};
    }
    else
    {
        // The kept table's own size, not the file's.
        data->m_Buffers[0].m_Size = graphics::FontTableSize(data->m_Buffers[0].m_Data);
        if (data->m_Count > 1)
            ReleaseResourceBuffer(data->m_Buffers[1]);
        data->m_Buffers[1] = ob::fs::FileBuffer{};
    }
    data->m_Count = 1;
    // The prefix is what sends CreateFont to the packaged-table path. The test keeps it from being
    // added twice to a file that was packaged before.
    if (!HasBindumpPrefix(desc->m_File))
    {
        const std::string file = std::string(kBindumpPrefix.View()) + std::string(desc->m_File.View());
        desc->m_File.Assign(std::string_view(file));
    }
    desc->m_File.UpdateHash();
    font->m_ImageAssetId.UpdateHash();
    font->m_ExtraFontsText.UpdateHash();
    return kResOk;
}

} // namespace ob::res
