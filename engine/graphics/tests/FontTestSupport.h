/*
 * Makes the inputs that CFontsFactory needs: textures found by id, font declarations, and buffers
 * with geometry text or a packed table. The factory asks for textures through a static hook, which
 * TextureShelf holds for as long as it lives. Declarations and data come as raw heap objects meant
 * for OnNewResource, and a test that does not pass them on has to free them itself.
 */
#pragma once
// Fonts for tests: a texture of a given size, geometry documents, a factory fed through
// OnNewResource, and the quest engine's point reader registered the way engine programs do.

#include "engine/graphics/CFontsFactory.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CAssetData.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace font_test
{

// A number that is missing from the text stays 0, so "3" gives {3, 0}. The scale cases in the font
// tests build on that.
inline ob::misc::FloatVector ScanPoint(const char* text)
{
    float x = 0, y = 0;
    std::sscanf(text, "%f %f", &x, &y);
    return {x, y};
}

// Textures by id for the factory; each a still image of its size.
class TextureShelf
{
public:
    // The hook is static and the lambda captures this shelf, so a second shelf would take the
    // place of the first. An unknown id gives null, which the factory reports as a missing
    // texture.
    TextureShelf()
    {
        ob::res::CFontsFactory::SetTextureSource(
            [this](const ob::ShortString& id) -> std::shared_ptr<ob::graphics::CTexture>
            {
                auto it = m_Textures.find(std::string(id.View()));
                return it != m_Textures.end() ? it->second : nullptr;
            });
    }
    ~TextureShelf() { ob::res::CFontsFactory::SetTextureSource(nullptr); }

    std::shared_ptr<ob::graphics::CTexture> Add(const std::string& id, uint16_t width, uint16_t height)
    {
        auto* desc = new ob::res::CImageAssetDesc();
        desc->m_Id = ob::ShortString(std::string_view(id));
        // The three sizes agree and the rectangle covers the whole surface, so a glyph's texture
        // coordinates are its pixels divided by the width and height given here.
        desc->m_InitialSize.m_Width = desc->m_LogicalSize.m_Width = desc->m_ImageSize.m_Width = width;
        desc->m_InitialSize.m_Height = desc->m_LogicalSize.m_Height = desc->m_ImageSize.m_Height = height;
        desc->m_TexRect = {0.0f, 0.0f, 1.0f, 1.0f};
        desc->m_Finished = 1;
        auto texture = std::make_shared<ob::graphics::CTexture>(new ob::graphics::CSurface(width, height, 0),
                                                                desc, nullptr);
        m_Textures[id] = texture;
        return texture;
    }

private:
    std::map<std::string, std::shared_ptr<ob::graphics::CTexture>> m_Textures;
};

// A heap copy the factory frees (kind 4), or a borrowed buffer (kind 3).
inline ob::res::CAssetData* Data(const std::string& bytes)
{
    auto* data = new ob::res::CAssetData();
    // The spare byte is not filled in or counted in the size, so a reader has to go by the size
    // and not look for a terminator.
    auto* copy = new uint8_t[bytes.size() + 1];
    std::memcpy(copy, bytes.data(), bytes.size());
    data->m_Count = 1;
    data->m_Buffers[0] = {copy, static_cast<uint32_t>(bytes.size()), ob::fs::kFileBufferHeapArray};
    return data;
}

// The buffer points into the caller's vector, which has to stay alive and unchanged while the data
// is in use.
inline ob::res::CAssetData* Lent(const std::vector<uint8_t>& bytes)
{
    auto* data = new ob::res::CAssetData();
    data->m_Count = 1;
    data->m_Buffers[0] = {bytes.data(), static_cast<uint32_t>(bytes.size()), ob::fs::kFileBufferLent};
    return data;
}

// Empty file and texture names are allowed: the tests use them for a font that refers to another
// one and for an incomplete declaration.
inline ob::res::CFontAssetDescV3* Declaration(const std::string& id, const std::string& file,
                                              const std::string& texture)
{
    auto* d = new ob::res::CFontAssetDescV3(ob::res::kTypeFont3, ob::ShortString(std::string_view(id)),
                                            ob::ShortString("profile1"));
    d->m_File = ob::ShortString(std::string_view(file));
    d->m_ImageAssetId = ob::ShortString(std::string_view(texture));
    return d;
}

inline std::string Document(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body;
}

} // namespace font_test
