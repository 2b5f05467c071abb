#pragma once
// The fonts factory: creates fonts from their declarations ("Font", "Font.2", "Font.3") and data
// (a geometry document, a packaged "_b_" glyph table, or nothing for a reference font), finds them
// by id, releases them, and turns every font into a self-contained glyph table for packaging.
// Releasing a font (or unloading its package) drops only the factory's reference: a handle from
// FindFont stays valid and keeps drawing, and the next FindFont loads a new font.

#include "engine/graphics/CFont.h"
#include "engine/graphics/CFontAssetDescV3.h"
#include "engine/res/CResourceFactory.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace ob::graphics
{
class CTexture;
}

namespace ob::res
{

struct CAssetData;

// Reads a geometry document into font (its name, colour and texture set). False when the reader
// rejects the text, when the font has no texture, or when the texture is an animation of more than
// one frame.
bool ParseFontGeometry(ob::graphics::CFont& font, const char* text, size_t size);

class CFontsFactory : public CResourceFactory
{
public:
    // The image resource of an asset id: the graphics factory's GetImage, connected by the
    // application (the packager connects its own).
    using TextureSource = std::function<std::shared_ptr<ob::graphics::CTexture>(const ob::ShortString& id)>;
    static void SetTextureSource(TextureSource source);

    CFontsFactory();
    ~CFontsFactory() override;

    std::shared_ptr<ob::graphics::CFont> FindFont(const ob::ShortString& id);

    uint32_t CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& id) override;
    uint32_t OnNewResource(CXmlAssetDesc* desc, CAssetData* data) override;
    bool IsLoaded(const ob::ShortString& id) override;
    CXmlAssetDesc* CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                   const ob::ShortString& type) override;
    CXmlAssetDesc* CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                     const ob::ShortString& profile, const ob::ShortString& type) override;
    uint32_t ReleaseResource(const ob::ShortString& id) override;
    uint32_t ReleaseAllResources() override;
    uint32_t PrepareDataForPackaginge(CXmlAssetDesc* desc, CAssetData* data, bool wideChars) override;

    size_t Count() const { return m_Fonts.size(); }

private:
    uint32_t CreateFont(CFontAssetDescV3& desc, CAssetData* data);

    std::map<std::string, std::shared_ptr<ob::graphics::CFont>> m_Fonts;
    // Ids whose loading is under way: a cycle of extra fonts asks for them again.
    std::set<std::string> m_Loading;
};

} // namespace ob::res
