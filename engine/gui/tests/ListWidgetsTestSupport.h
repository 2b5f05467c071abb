#pragma once
// Fixtures of the scroll bar, list, checkbox and slider tests: images by name for the image
// handles, a fonts factory holding one test font, and the audio manager (null device) with a
// catalog that records the sounds asked for, in order.

#include "engine/core/CSettingsGroup.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/graphics/tests/FontTestSupport.h"
#include "engine/gui/CWidget.h"
#include "engine/res/CImageAssetDesc.h"
#include "engine/res/CResourceManager.h"
#include "engine/sound/CAudioManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lists_test
{

inline std::shared_ptr<ob::graphics::CTexture> MakeTexture(const std::string& id, uint16_t width,
                                                           uint16_t height)
{
    auto* desc = new ob::res::CImageAssetDesc();
    desc->m_Id = ob::ShortString(std::string_view(id));
    desc->m_InitialSize.m_Width = desc->m_LogicalSize.m_Width = desc->m_ImageSize.m_Width = width;
    desc->m_InitialSize.m_Height = desc->m_LogicalSize.m_Height = desc->m_ImageSize.m_Height = height;
    desc->m_TexRect = {0.0f, 0.0f, 1.0f, 1.0f};
    desc->m_Finished = 1;
    return std::make_shared<ob::graphics::CTexture>(new ob::graphics::CSurface(width, height, 0), desc,
                                                    nullptr);
}

// Still images by id for every handle made by name while the shelf exists.
class ImageShelf
{
public:
    ImageShelf()
    {
        ob::graphics::CImage::SetImageSource(
            [this](const ob::ShortString& id)
            {
                auto it = m_Textures.find(std::string(id.View()));
                return it != m_Textures.end() ? it->second : nullptr;
            });
    }
    ~ImageShelf() { ob::graphics::CImage::SetImageSource(nullptr); }
    ImageShelf(const ImageShelf&) = delete;
    ImageShelf& operator=(const ImageShelf&) = delete;

    ob::graphics::CImage Add(const std::string& id, uint16_t width, uint16_t height)
    {
        m_Textures[id] = MakeTexture(id, width, height);
        return ob::graphics::CImage(ob::ShortString(std::string_view(id)));
    }

private:
    std::map<std::string, std::shared_ptr<ob::graphics::CTexture>> m_Textures;
};

// "test_font": line height 20, every letter and the space 10 wide.
struct FontShelf
{
    FontShelf()
    {
        m_Textures.Add("test_font_texture", 256, 32);
        std::string body = "<Font PixHeight=\"20\"/>";
        for (char c = 'a'; c <= 'z'; ++c)
            body += std::string("<Char Code=\"") + c + "\" Rect=\"" + std::to_string((c - 'a') * 8) +
                    " 0 8 16\" Width=\"10\"/>";
        body += "<Char Code=\" \" Rect=\"0 16 8 16\" Width=\"10\"/>";
        m_Fonts.OnNewResource(font_test::Declaration("test_font", "test_font.xml", "test_font_texture"),
                              font_test::Data(font_test::Document(body)));
        m_Font = m_Fonts.FindFont(ob::ShortString("test_font"));
    }

    font_test::TextureShelf m_Textures;
    ob::res::CResourceManager m_Manager;
    ob::res::CFontsFactory m_Fonts;
    std::shared_ptr<ob::graphics::CFont> m_Font;
};

// Records the names the audio manager looks up; plays nothing.
class SoundRecorder : public ob::sound::ISoundCatalog
{
public:
    SoundRecorder()
    {
        m_Manager = ob::sound::CAudioManager::Instance();
        m_Previous = m_Manager->GetCatalog();
        m_Manager->SetCatalog(this);
    }
    // The manager goes with the recorder: it must not outlive the device layer at exit.
    ~SoundRecorder() override
    {
        m_Manager->SetCatalog(m_Previous);
        ob::sound::CAudioManager::DestroyInstance();
    }
    ob::sound::CSoundType* FindSound(const ob::ShortString& name) override
    {
        m_Played.emplace_back(name.View());
        return nullptr;
    }
    const ob::ShortString* GetSoundName(const ob::sound::CSoundType*) override { return nullptr; }
    void ForEachSound(const std::function<void(const ob::ShortString&, ob::sound::CSoundType&)>&) override {}

    std::vector<std::string> Take()
    {
        std::vector<std::string> played;
        played.swap(m_Played);
        return played;
    }

private:
    ob::sound::CAudioManager* m_Manager = nullptr;
    ob::sound::ISoundCatalog* m_Previous = nullptr;
    std::vector<std::string> m_Played;
};

// A parent that counts the named events its children raise.
class EventParent : public ob::gui::CWidget
{
public:
    EventParent() : CWidget(ob::ShortString("parent"), 0, 0) {}
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override
    {
        m_Events.emplace_back(name);
        m_LastSender = sender;
        if (m_OnEvent)
            m_OnEvent(name);
    }
    int Count(const std::string& name) const
    {
        int n = 0;
        for (const std::string& e : m_Events)
            n += e == name ? 1 : 0;
        return n;
    }
    std::vector<std::string> m_Events;
    ob::gui::CBaseWidget* m_LastSender = nullptr;
    std::function<void(const char*)> m_OnEvent;
};

// A document read into a settings tree; Element() is its top element.
class Xml
{
public:
    explicit Xml(const std::string& xml)
    {
        const std::string text = "<?xml version=\"1.0\"?>" + xml;
        EXPECT_TRUE(m_Root.ReadXml(text.data(), text.size())) << xml;
    }
    const ob::core::CSettingsGroup& Element() const
    {
        const ob::core::CSettingsGroup* first = m_Root.GetFirstChild();
        return first ? *first : ob::core::CSettingsGroup::s_Empty;
    }

private:
    ob::core::CSettingsGroup m_Root;
};

} // namespace lists_test
