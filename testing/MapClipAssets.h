#pragma once
// Clips for the map and round tests: `CMapClipAssets` puts clip assets of a given length and size
// into the process's clips factory, so that clip objects of a level built by testing/MapSceneBuilder.h
// (MapObject::Clip with the same clip id) load them, and hands the game's clip length to the quest
// engine. Each clip is one image part moving over its length (keypoints at 0 and at the length).
// Header-only: tests that use it link ob_anim, ob_res, qe and game_misc.

#include "Game/Misc/Misc.h"
#include "engine/misc/anim/ClipServices.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CClipsFactory.h"
#include "engine/res/CResourceManager.h"
#include "qe/ParsePoint.h"

#include <cstring>
#include <memory>
#include <string>

namespace game_test
{

class CMapClipAssets
{
public:
    CMapClipAssets()
    {
        ob::misc::anim::RegisterClipServices();
        qe::RegisterEngineHooks(&game::GetClipLength);
    }
    ~CMapClipAssets() { qe::RegisterEngineHooks(nullptr); }
    CMapClipAssets(const CMapClipAssets&) = delete;
    CMapClipAssets& operator=(const CMapClipAssets&) = delete;

    // A clip of the id lasting lengthMs, width x height pixels; true when the factory took it.
    bool Add(const std::string& id, int lengthMs, int width = 8, int height = 8)
    {
        const std::string w = std::to_string(width), h = std::to_string(height);
        const std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Clip w=\"" + w + "\" h=\"" + h +
                                "\">"
                                "<image id=\"part\" vis=\"true\" p=\"0 0\" py=\"-2 -2 2 -2 2 2 -2 2\">"
                                "<kp t=\"0\" p=\"0 0\" py=\"-2 -2 2 -2 2 2 -2 2\" c=\"-1\"/>"
                                "<kp t=\"" +
                                std::to_string(lengthMs) +
                                "\" p=\"1 1\" py=\"-2 -2 2 -2 2 2 -2 2\" c=\"-1\"/></image></Clip>";
        auto* desc = new ob::res::CCommonAssetDesc(ob::ShortString("Clip"), ob::ShortString(id.c_str()),
                                                   ob::ShortString("p"));
        desc->ReleaseProfile();
        desc->m_File.Assign((id + ".xml").c_str());
        auto* data = new ob::res::CAssetData();
        auto* copy = new uint8_t[xml.size() + 1];
        std::memcpy(copy, xml.data(), xml.size() + 1);
        data->m_Buffers[0] = {copy, static_cast<uint32_t>(xml.size()), ob::fs::kFileBufferHeapArray};
        data->m_Count = 1;
        return ob::res::CClipsFactory::Instance()->OnNewResource(desc, data) == 0u;
    }

private:
    ob::res::CResourceManager m_Manager; // the clips factory lives in it
};

} // namespace game_test
