#pragma once
// Assets for the map and round tests. `CMapAssets` puts clip assets of a given length and size, with
// named parts, into the process's clips factory, so that clip objects of a level built by
// testing/MapSceneBuilder.h (MapObject::Clip with the same clip id) load them, and hands the game's
// clip length to the quest engine; it also loads GUI assets (a layout document and its templates)
// into its GUI factory, and `MapGuiWindow` writes a window layout with named child widgets.
// Header-only: tests that use it link ob_anim, ob_res, qe and game_misc.

#include "Game/Misc/Misc.h"
#include "engine/misc/anim/ClipServices.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CClipsFactory.h"
#include "engine/res/CGuiAssetDesc.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"
#include "qe/ParsePoint.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace game_test
{

class CMapAssets
{
public:
    CMapAssets()
    {
        ob::misc::anim::RegisterClipServices();
        qe::RegisterEngineHooks(&game::GetClipLength);
    }
    // The process's clips factory outlives this object: the clips added here leave it again.
    ~CMapAssets()
    {
        if (ob::res::CClipsFactory* clips = ob::res::CClipsFactory::Instance())
            for (const std::string& id : m_Clips)
                clips->ReleaseResource(ob::ShortString(id.c_str()));
        qe::RegisterEngineHooks(nullptr);
    }
    CMapAssets(const CMapAssets&) = delete;
    CMapAssets& operator=(const CMapAssets&) = delete;

    // A clip of the id lasting lengthMs, width x height pixels, with one image part per name; true
    // when the factory took it.
    bool AddClip(const std::string& id, int lengthMs, int width = 8, int height = 8,
                 const std::vector<std::string>& parts = {"part"})
    {
        const std::string shape = "py=\"-2 -2 2 -2 2 2 -2 2\"";
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Clip w=\"" + std::to_string(width) +
                          "\" h=\"" + std::to_string(height) + "\">";
        for (const std::string& part : parts)
            xml += "<image id=\"" + part + "\" vis=\"true\" p=\"0 0\" " + shape + "><kp t=\"0\" p=\"0 0\" " +
                   shape + " c=\"-1\"/><kp t=\"" + std::to_string(lengthMs) + "\" p=\"1 1\" " + shape +
                   " c=\"-1\"/></image>";
        xml += "</Clip>";
        auto* desc = new ob::res::CCommonAssetDesc(ob::ShortString("Clip"), ob::ShortString(id.c_str()),
                                                   ob::ShortString("p"));
        desc->ReleaseProfile();
        desc->m_File.Assign((id + ".xml").c_str());
        auto* data = new ob::res::CAssetData();
        auto* copy = new uint8_t[xml.size() + 1];
        std::memcpy(copy, xml.data(), xml.size() + 1);
        data->m_Buffers[0] = {copy, static_cast<uint32_t>(xml.size()), ob::fs::kFileBufferHeapArray};
        data->m_Count = 1;
        if (ob::res::CClipsFactory::Instance()->OnNewResource(desc, data) != 0u)
            return false;
        m_Clips.push_back(id);
        return true;
    }

    // A GUI asset of two documents: the layout ("<GUI>...") and its templates ("<GUITemplates>...").
    bool AddGui(const std::string& id, const std::string& layout, const std::string& templates)
    {
        auto* desc = new ob::res::CGuiAssetDesc(ob::ShortString("Gui"), ob::ShortString(id.c_str()),
                                                ob::ShortString("p"));
        desc->ReleaseProfile();
        auto* data = new ob::res::CAssetData();
        for (const std::string* text : {&layout, &templates})
        {
            auto* copy = new uint8_t[text->size() + 1];
            std::memcpy(copy, text->data(), text->size() + 1);
            data->m_Buffers[data->m_Count++] = {copy, static_cast<uint32_t>(text->size()),
                                                ob::fs::kFileBufferHeapArray};
        }
        return m_Gui.OnNewResource(desc, data) == 0u;
    }
    ob::res::CGuiFactory& Gui() { return m_Gui; }

private:
    ob::res::CResourceManager m_Manager; // the clips factory lives in it
    ob::res::CGuiFactory m_Gui;
    std::vector<std::string> m_Clips;
};

// A GUI layout document with one window of the id whose children are plain widgets of the names.
inline std::string MapGuiWindow(const std::string& id, const std::vector<std::string>& children)
{
    std::string xml = "<?xml version=\"1.0\"?><GUI><window id=\"" + id + "\">";
    for (const std::string& child : children)
        xml += "<widget id=\"" + child + "\"/>";
    return xml + "</window></GUI>";
}

} // namespace game_test
