#pragma once
// Fixtures of the widget tests: a renderer on the recording device, a bitmap font with fixed
// advances (so text measures are exact), and images by name for the image handles.

#include "engine/graphics/CFont.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/graphics/FontTable.h"
#include "engine/graphics/tests/FontTestSupport.h"
#include "engine/res/CImageAssetDesc.h"
#include "engine/res/CResourceManager.h"
#include "testing/RendererTestSupport.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace widget_test
{

// Letters a to z, the space and the line feed: advance 10 each, line height 40, glyphs 8 x 16.
// A text of n characters on one line measures 10 n x 40.
struct TestFont
{
    TestFont()
    {
        using namespace ob::graphics;
        m_Texture = std::make_shared<CTexture>(new CSurface(256, 32, 0), nullptr, nullptr);
        FontMetrics metrics;
        metrics.m_PixHeight = 40;
        std::vector<GlyphSource> glyphs;
        for (uint16_t c = 'a'; c <= 'z'; ++c)
        {
            GlyphSource g;
            g.m_Glyph.m_Code = c;
            g.m_Glyph.m_Advance = 10;
            g.m_Glyph.m_X = static_cast<int16_t>((c - 'a') * 8);
            g.m_Glyph.m_Width = 8;
            g.m_Glyph.m_Height = 16;
            g.m_Glyph.m_U0 = g.m_Glyph.m_X / 256.0f;
            g.m_Glyph.m_U1 = (g.m_Glyph.m_X + 8) / 256.0f;
            g.m_Glyph.m_V1 = 0.5f;
            glyphs.push_back(g);
        }
        GlyphSource space;
        space.m_Glyph.m_Code = ' ';
        space.m_Glyph.m_Advance = 10;
        glyphs.push_back(space);
        GlyphSource lf;
        lf.m_Glyph.m_Code = 10;
        glyphs.push_back(lf);
        m_Table = WriteFontTable(metrics, glyphs);
        m_Font->m_Name = "test_font";
        m_Font->m_Texture = m_Texture;
        m_Font->m_ScaleX = m_Font->m_ScaleY = 1.0f;
        m_Font->SetTable(m_Table.data(), false);
    }

    std::vector<uint8_t> m_Table;
    std::shared_ptr<ob::graphics::CTexture> m_Texture;
    std::shared_ptr<ob::graphics::CFont> m_Font = std::make_shared<ob::graphics::CFont>();
};

// Still images by id, answered to every image handle made by name while the shelf exists.
class ImageShelf
{
public:
    ImageShelf()
    {
        ob::graphics::CImage::SetImageSource(
            [this](const ob::ShortString& id) -> std::shared_ptr<ob::graphics::CTexture>
            {
                auto it = m_Textures.find(std::string(id.View()));
                return it != m_Textures.end() ? it->second : nullptr;
            });
    }
    ~ImageShelf() { ob::graphics::CImage::SetImageSource(nullptr); }
    ImageShelf(const ImageShelf&) = delete;
    ImageShelf& operator=(const ImageShelf&) = delete;

    std::shared_ptr<ob::graphics::CTexture> Add(const std::string& id, uint16_t width, uint16_t height)
    {
        auto* desc = new ob::res::CImageAssetDesc();
        desc->m_Id = ob::ShortString(std::string_view(id));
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

// A resource manager with a fonts factory holding "test_font" (or the id given): the letters a to z
// and the space, advance 10, line height 40, as TestFont; templates name it in their styles.
struct FontsFixture
{
    explicit FontsFixture(const std::string& id = "test_font")
    {
        m_Textures.Add(id + "_texture", 256, 32);
        std::string body = "<Font PixHeight=\"40\"/>";
        for (char c = 'a'; c <= 'z'; ++c)
            body += std::string("<Char Code=\"") + c + "\" Rect=\"" + std::to_string((c - 'a') * 8) +
                    " 0 8 16\" Width=\"10\"/>";
        body += "<Char Code=\" \" Rect=\"0 16 8 16\" Width=\"10\"/>";
        m_Fonts.OnNewResource(font_test::Declaration(id, id + ".xml", id + "_texture"),
                              font_test::Data(font_test::Document(body)));
        m_Font = m_Fonts.FindFont(ob::ShortString(std::string_view(id)));
    }

    font_test::TextureShelf m_Textures;
    ob::res::CResourceManager m_Manager;
    ob::res::CFontsFactory m_Fonts;
    std::shared_ptr<ob::graphics::CFont> m_Font;
};

// An element with attributes, for ReadTemplate.
inline ob::core::CSettingsGroup&
Attributes(ob::core::CSettingsGroup& group,
           std::initializer_list<std::pair<const char*, const char*>> attributes)
{
    for (const auto& [key, value] : attributes)
        group.AddAttribute(ob::ShortString(key), value);
    return group;
}

} // namespace widget_test
