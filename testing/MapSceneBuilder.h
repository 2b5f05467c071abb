#pragma once
// Writes the XML sources of a quest-engine level (by default "main_level") for the map and round
// tests: scenes with their flags, size and scripts; groups with the named children that map objects
// look up ("work", "enabled", "disabled", "progress", "center", "area", "arrow", "icon", "fog"), areas,
// images and clips (top-level objects are also the scene's prototypes), custom types, object flags and
// properties; minigame blocks with their properties and inputs. The loader converts the sources when
// the level is loaded from the folder. Header-only, on the standard library alone.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace game_test
{

// Guid text in the level sources' six-bit encoding, unique per number.
inline std::string MapGuidText(uint64_t n)
{
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string text;
    do
    {
        text += kDigits[n % 62];
        n /= 62;
    } while (n != 0 && text.size() < 10);
    return text;
}

inline std::string XmlEscape(const std::string& text)
{
    std::string out;
    for (char c : text)
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    return out;
}

// One scene object of the sources.
struct MapObject
{
    std::string m_Tag; // "group", "area", "image", "clip"
    std::string m_Id;
    std::string m_Type; // custom type ("ctype"), empty for the kind's own class
    int m_Flags = 0;
    std::vector<std::pair<std::string, std::string>> m_Attributes;
    std::vector<std::pair<std::string, std::string>> m_Properties;
    std::vector<std::pair<float, float>> m_Points; // areas
    std::vector<MapObject> m_Children;             // groups

    static MapObject Group(std::string id, std::string type = {})
    {
        MapObject group = Kind("group", std::move(id));
        group.m_Type = std::move(type);
        return group;
    }
    // A rectangle area from (x, y) to (x + w, y + h), scene coordinates.
    static MapObject Area(std::string id, float x, float y, float w, float h)
    {
        MapObject area = Kind("area", std::move(id));
        area.m_Points = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        return area;
    }
    static MapObject Image(std::string id, std::string imageId, float x, float y, float w = 10, float h = 10)
    {
        MapObject image = Kind("image", std::move(id));
        image.Attr("image_id", std::move(imageId)).Attr("offset", Pair(x, y)).Attr("size", Pair(w, h));
        return image;
    }
    static MapObject Clip(std::string id, std::string clipId, float x, float y, float w = 10, float h = 10)
    {
        MapObject clip = Kind("clip", std::move(id));
        clip.Attr("clip_id", std::move(clipId)).Attr("offset", Pair(x, y)).Attr("size", Pair(w, h));
        return clip;
    }

    MapObject& Flags(int flags)
    {
        m_Flags = flags;
        return *this;
    }
    MapObject& Type(std::string type)
    {
        m_Type = std::move(type);
        return *this;
    }
    MapObject& Attr(std::string key, std::string value)
    {
        m_Attributes.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    MapObject& Property(std::string key, std::string value)
    {
        m_Properties.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    MapObject& Child(MapObject child)
    {
        m_Children.push_back(std::move(child));
        return *this;
    }

    static std::string Pair(float x, float y) { return std::to_string(x) + " " + std::to_string(y); }
    static MapObject Kind(std::string tag, std::string id)
    {
        MapObject object;
        object.m_Tag = std::move(tag);
        object.m_Id = std::move(id);
        return object;
    }

    void Write(std::string& out, uint64_t& guid) const
    {
        out += "<" + m_Tag + " id=\"" + XmlEscape(m_Id) + "\" guid=\"" + MapGuidText(++guid) + "\"";
        if (!m_Type.empty())
            out += " ctype=\"" + XmlEscape(m_Type) + "\"";
        if (m_Flags != 0)
            out += " object_flags=\"" + std::to_string(m_Flags) + "\"";
        for (const auto& [key, value] : m_Attributes)
            out += " " + key + "=\"" + XmlEscape(value) + "\"";
        out += ">";
        if (!m_Properties.empty())
        {
            out += "<properties>";
            for (const auto& [key, value] : m_Properties)
                out += "<property key=\"" + XmlEscape(key) + "\" value=\"" + XmlEscape(value) + "\"/>";
            out += "</properties>";
        }
        for (const auto& [x, y] : m_Points)
            out += "<point offset=\"" + Pair(x, y) + "\"/>";
        for (const MapObject& child : m_Children)
            child.Write(out, guid);
        out += "</" + m_Tag + ">\n";
    }
};

// A visual part: an area of the custom type "map_probe", which draws its rectangle once the test
// registers the probe (testing/MapRecordingRenderer.h) and is a plain area otherwise; no resources.
inline MapObject MapProbe(const std::string& id, float x, float y, float w, float h)
{
    return MapObject::Area(id, x, y, w, h).Type("map_probe");
}

// A building as the map model expects it: a group of the type with a "center" area (a 10 x 10 square
// around the point), an "arrow" clip and, as asked, "enabled", "disabled", "work" and "progress".
struct MapBuildingParts
{
    bool m_Enabled = true;
    bool m_Disabled = true;
    bool m_Work = true;
    bool m_Progress = false;
    bool m_Arrow = true;
};
inline MapObject MapBuilding(const std::string& id, const std::string& type, float x, float y,
                             MapBuildingParts parts = {})
{
    MapObject building = MapObject::Group(id, type);
    building.Child(MapObject::Area("center", x - 5, y - 5, 10, 10));
    if (parts.m_Arrow)
        building.Child(MapObject::Clip("arrow", "", x, y - 50));
    if (parts.m_Enabled)
        building.Child(MapProbe("enabled", x - 20, y - 20, 40, 40));
    if (parts.m_Disabled)
        building.Child(MapProbe("disabled", x - 20, y - 20, 40, 40));
    if (parts.m_Work)
        building.Child(MapProbe("work", x - 20, y - 20, 40, 40));
    if (parts.m_Progress)
        building.Child(MapProbe("progress", x - 20, y + 30, 40, 8));
    return building;
}

// A cluster: a group of type "cluster" with its "area" rectangle and a "fog" probe; closed (flag
// bit 0) unless told otherwise.
inline MapObject MapCluster(const std::string& id, float x, float y, float w, float h, bool closed = true)
{
    MapObject cluster = MapObject::Group(id, "cluster");
    cluster.Flags(closed ? 1 : 0);
    cluster.Child(MapObject::Area("area", x, y, w, h));
    cluster.Child(MapProbe("fog", x, y, w, h));
    return cluster;
}

// A minigame block of a scene script; written {id, minigame, properties, waits for}, the last two
// optional.
struct MapMinigameBlock
{
    MapMinigameBlock(std::string id = {}, std::string minigame = {},
                     std::vector<std::pair<std::string, std::string>> properties = {},
                     std::vector<std::string> waitsFor = {})
        : m_Id(std::move(id)), m_Minigame(std::move(minigame)), m_Properties(std::move(properties)),
          m_WaitsFor(std::move(waitsFor))
    {
    }

    std::string m_Id;
    std::string m_Minigame; // the registry name: "building", "hog_entry", "start"
    std::vector<std::pair<std::string, std::string>> m_Properties;
    std::vector<std::string> m_WaitsFor; // ids of blocks of the same scene that unblock it
};

struct MapScene
{
    std::string m_Name;
    uint32_t m_Flags = 0;
    int m_Width = 4000;
    int m_Height = 3000;
    std::vector<MapObject> m_Objects;
    std::vector<MapMinigameBlock> m_Blocks;

    MapScene& Add(MapObject object)
    {
        m_Objects.push_back(std::move(object));
        return *this;
    }
    MapScene& Block(MapMinigameBlock block)
    {
        m_Blocks.push_back(std::move(block));
        return *this;
    }
};

class CMapSceneBuilder
{
public:
    // Scene flag bit 0 marks the map scene.
    MapScene& Scene(std::string name, uint32_t flags = 0)
    {
        MapScene scene;
        scene.m_Name = std::move(name);
        scene.m_Flags = flags;
        m_Scenes.push_back(std::move(scene));
        return m_Scenes.back();
    }

    // Writes "<levels>/<level>/level.xml" and one file per scene.
    void Write(const std::string& levelsFolder, const std::string& level = "main_level") const
    {
        const std::filesystem::path folder = std::filesystem::path(levelsFolder) / level;
        std::filesystem::create_directories(folder);
        std::string index = "<?xml version=\"1.0\"?><level id=\"" + XmlEscape(level) + "\"><scenes>";
        uint64_t guid = 1000;
        for (const MapScene& scene : m_Scenes)
        {
            index += "<scene id=\"" + XmlEscape(scene.m_Name) + "\"/>";
            std::string text = "<?xml version=\"1.0\"?>\n<scene id=\"" + XmlEscape(scene.m_Name) +
                               "\" guid=\"" + MapGuidText(++guid) + "\" flags=\"" +
                               std::to_string(scene.m_Flags) + "\" size=\"" + std::to_string(scene.m_Width) +
                               " " + std::to_string(scene.m_Height) + "\">\n<objects>\n";
            for (const MapObject& object : scene.m_Objects)
                object.Write(text, guid);
            text += "</objects>\n<scripts>\n";
            WriteBlocks(scene, text, guid);
            text += "</scripts>\n</scene>\n";
            std::ofstream(folder / (scene.m_Name + ".xml"), std::ios::binary) << text;
        }
        index += "</scenes></level>\n";
        std::ofstream(folder / "level.xml", std::ios::binary) << index;
    }

    std::vector<MapScene> m_Scenes;

private:
    static void WriteBlocks(const MapScene& scene, std::string& out, uint64_t& guid)
    {
        std::vector<std::string> guids;
        for (size_t i = 0; i < scene.m_Blocks.size(); ++i)
            guids.push_back(MapGuidText(++guid));
        auto guidOf = [&](const std::string& id)
        {
            for (size_t i = 0; i < scene.m_Blocks.size(); ++i)
                if (scene.m_Blocks[i].m_Id == id)
                    return guids[i];
            return std::string("0");
        };
        for (size_t i = 0; i < scene.m_Blocks.size(); ++i)
        {
            const MapMinigameBlock& block = scene.m_Blocks[i];
            out += "<minigame_block guid=\"" + guids[i] + "\" id=\"" + XmlEscape(block.m_Id) +
                   "\" minigame=\"" + XmlEscape(block.m_Minigame) + "\">";
            if (!block.m_Properties.empty())
            {
                out += "<arguments>";
                for (const auto& [key, value] : block.m_Properties)
                    out += "<a key=\"" + XmlEscape(key) + "\" value=\"" + XmlEscape(value) + "\"/>";
                out += "</arguments>";
            }
            if (!block.m_WaitsFor.empty())
            {
                out += "<unblock_inputs>";
                for (const std::string& id : block.m_WaitsFor)
                    out += "<i guid=\"" + guidOf(id) + "\"/>";
                out += "</unblock_inputs>";
            }
            out += "</minigame_block>\n";
        }
    }
};

} // namespace game_test
