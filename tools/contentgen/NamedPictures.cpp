/*
 * Turns two tables of coloured badges into round pictures, and into the asset lines that list them
 * in a package. The functions that draw and the functions that list walk the same table, and both
 * take their paths from FileOf, so a row added to a table is drawn and listed together. The
 * decorations' preview clips work the same way from a table of their own, each clip showing one of
 * the badges by its asset id. Nothing is kept between calls: every call builds its result afresh
 * from the constant tables.
 */
#include "NamedPictures.h"

#include <cmath>
#include <cstdint>

namespace contentgen
{

namespace
{

// One row gives one square picture: the id serves as asset id and as file name, and the colour is
// the base that DrawBadge darkens or lightens.
struct Badge
{
    // Goes into the XML unescaped, so it must hold no quotes, ampersands or angle brackets.
    const char* id;
    // Both sides in pixels; DrawBadge scales rim and spot with it.
    int size;
    uint8_t r, g, b;
};

// sources/descriptions/resources.xml and adventure.xml (the resources' pictures, the trowel and
// the golden rake are drawn with the quest pictures, QuestPictures.cpp).
constexpr Badge kBadges[] = {
    {"res_wood_small", 32, 150, 100, 50},
    {"res_food_small", 32, 220, 120, 60},
    {"res_gold_small", 32, 235, 195, 60},
    {"res_fire_small", 32, 230, 80, 30},
    {"res_energy_small", 32, 90, 200, 240},
    {"res_heart_small", 32, 220, 60, 90},
    {"res_exp_small", 32, 120, 200, 90},
    {"art_coin_purse", 64, 140, 90, 50},
    {"art_copper_coin", 64, 190, 110, 60},
    {"art_silver_coin", 64, 200, 200, 210},
    {"art_gold_coin", 64, 240, 200, 70},
    {"art_watering_can", 64, 80, 150, 110},
    {"art_seed_bag", 64, 170, 140, 90},
    {"art_owl_feather", 64, 160, 150, 130},
    {"art_lens", 64, 170, 210, 240},
    {"art_carved_mask", 64, 150, 100, 60},
    {"art_totem_pole", 64, 120, 80, 50},
    {"art_tinder", 64, 200, 170, 110},
    {"art_torch_oil", 64, 90, 70, 40},
    {"art_blue_gem", 64, 60, 110, 230},
    {"art_red_gem", 64, 220, 60, 70},
    {"art_dandelion_seed", 64, 235, 235, 220},
    {"art_meadow_wind", 64, 150, 210, 170},
    {"art_crystal_shard", 64, 150, 190, 250},
    {"art_star_dust", 64, 230, 220, 150},
    {"art_lamp_wick", 64, 210, 190, 150},
    {"art_brass_spout", 64, 200, 160, 70},
    {"art_moth_wing", 64, 180, 170, 200},
    {"art_silver_sand", 64, 210, 215, 225},
    // properties/decors.xml and the decor quest's funds (sources/descriptions/decor.xml).
    {"decor_fountain_icon", 64, 90, 160, 220},
    {"decor_fountain_big", 128, 90, 160, 220},
    {"decor_fountain_quest", 48, 90, 160, 220},
    {"decor_lantern_icon", 64, 240, 180, 80},
    {"decor_lantern_big", 128, 240, 180, 80},
    {"decor_lantern_quest", 48, 240, 180, 80},
    {"res_greenfire", 64, 80, 210, 90},
    {"res_greenfire_small", 32, 80, 210, 90},
    // properties/quests/quests.xml: the quests' icons, whose names end in ".png".
    {"quest_intro.png", 48, 230, 150, 60},
    {"quest_library.png", 48, 120, 90, 160},
    // The zoom conditions' row icons (Game/Triggers/ConditionGuidance.cpp).
    {"pc_icon_map_view_01", 64, 110, 170, 220},
    {"pc_icon_map_view_02", 64, 90, 190, 160},
};

// The event's description and bank (tools/contentgen/main.cpp, WriteEventSample).
constexpr Badge kEventBadges[] = {
    {"event_acorn", 64, 180, 120, 40},        {"event_sheaf", 64, 230, 200, 90},
    {"entity_scarecrow_1", 96, 170, 130, 70}, {"entity_scarecrow_2", 96, 200, 150, 80},
    {"entity_windmill_1", 96, 150, 150, 170}, {"event_energy", 64, 90, 200, 240},
};

// Keeps an id's own ".png" instead of doubling it: "quest_intro.png" gives
// "images/quest_intro.png", and "res_wood_small" gives "images/res_wood_small.png".
std::string FileOf(const std::string& id)
{
    // The size test comes first so that the subtraction cannot wrap on a short id; a bare ".png"
    // does not count as having an extension.
    const bool png = id.size() > 4 && id.compare(id.size() - 4, 4, ".png") == 0;
    return "images/" + id + (png ? "" : ".png");
}

// A disc in the colour with a darker rim and a light spot, clear outside.
Picture DrawBadge(const Badge& badge)
{
    const int n = badge.size;
    // Starts all zero, so the pixels the loop skips stay fully transparent.
    Picture p{FileOf(badge.id), n, n, std::vector<uint8_t>(size_t(n) * n * 4, 0)};
    const float r = float(n) / 2.0f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            // Distance of the pixel's centre from the disc's, in radii. At size 32 the radius is
            // 16, and the corner pixel (0, 0) lies at about 1.37, outside the disc.
            const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r) / r;
            if (d >= 1.0f)
                continue;
            // The light spot is centred up and left of the middle: at size 32 around (11.2, 11.2),
            // with a radius of 3.2 pixels.
            const float spot = std::hypot(float(x) + 0.5f - r * 0.7f, float(y) + 0.5f - r * 0.7f) / r;
            // The spot reaches at most about 0.62 radii from the middle, so it never meets the
            // rim, which starts at 0.85.
            const float shade = d > 0.85f ? 0.6f : spot < 0.2f ? 1.4f : 1.0f;
            uint8_t* px = &p.rgba[(size_t(y) * n + x) * 4];
            // The cap is needed before the narrowing cast: 240 in the spot becomes 336, which does
            // not fit a byte.
            px[0] = uint8_t(std::fmin(255.0f, float(badge.r) * shade));
            px[1] = uint8_t(std::fmin(255.0f, float(badge.g) * shade));
            px[2] = uint8_t(std::fmin(255.0f, float(badge.b) * shade));
            px[3] = 255;
        }
    return p;
}

// The asset id keeps the table's spelling, with its ".png" if it has one; only the file path goes
// through FileOf.
std::string ImageAsset(const char* id)
{
    return std::string("  <asset id=\"") + id + "\" type=\"Image\"><Image id=\"profile1\" file=\"" +
           FileOf(id) + "\"/></asset>\n";
}

// A decoration's preview on its place: its icon, pulsing.
std::string PreviewClip(const char* icon)
{
    // Four corners around the origin. They fill the clip's frame, which runs from -32 to 32, and
    // match the 64-pixel icons.
    const std::string square = "-32 -32 32 -32 32 32 -32 32";
    // The last key repeats the first, so the clip ends looking as it began; it carries no "itpl"
    // because no key follows it.
    return std::string(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Clip x=\"-32\" y=\"-32\" w=\"64\" h=\"64\">\n"
               "  <image id=\"preview\" vis=\"true\" i_id=\"") +
           icon + "\" p=\"0 0\" py=\"" + square + "\">\n    <kp t=\"0\" itpl=\"true\" p=\"0 0\" py=\"" +
           square + "\" c=\"-1\"/>\n    <kp t=\"600\" itpl=\"true\" p=\"0 0\" py=\"" + square +
           "\" c=\"2164260863\"/>\n    <kp t=\"1200\" p=\"0 0\" py=\"" + square +
           "\" c=\"-1\"/>\n  </image>\n</Clip>\n";
}

// Each row is the clip's asset id, then the icon it shows. The icon must be an id in kBadges, or
// the clip would name a picture this code does not list.
constexpr const char* kPreviews[][2] = {
    {"decor_fountain_preview", "decor_fountain_icon"},
    {"decor_lantern_preview", "decor_lantern_icon"},
};

} // namespace

std::vector<Picture> DrawNamedPictures()
{
    std::vector<Picture> pictures;
    for (const Badge& badge : kBadges)
        pictures.push_back(DrawBadge(badge));
    return pictures;
}

// The paths built here must stay the same as those NamedPictureAssets writes for the clips.
std::vector<ClipFile> NamedPictureClips()
{
    std::vector<ClipFile> clips;
    for (const auto& preview : kPreviews)
        clips.push_back({std::string("clips/") + preview[0] + ".xml", PreviewClip(preview[1])});
    return clips;
}

std::string NamedPictureAssets()
{
    std::string assets;
    for (const Badge& badge : kBadges)
        assets += ImageAsset(badge.id);
    for (const auto& preview : kPreviews)
        assets += std::string("  <asset id=\"") + preview[0] +
                  "\" type=\"Clip\"><Clip id=\"profile1\" file=\"clips/" + preview[0] + ".xml\"/></asset>\n";
    return assets;
}

std::vector<Picture> DrawEventNamedPictures()
{
    std::vector<Picture> pictures;
    for (const Badge& badge : kEventBadges)
        pictures.push_back(DrawBadge(badge));
    return pictures;
}

// Works on a copy of the list, which must contain a closing package tag: without one rfind finds
// nothing and insert throws std::out_of_range.
std::string WithEventNamedPictures(const std::string& list)
{
    std::string assets;
    for (const Badge& badge : kEventBadges)
        assets += ImageAsset(badge.id);
    std::string text = list;
    return text.insert(text.rfind("</package>"), assets);
}

} // namespace contentgen
