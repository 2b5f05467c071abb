// The chest on the sample map, drawn from a few filled shapes: a wooden chest with iron bands and a
// gold lock, the same chest open with its gold showing, a white bubble with a key, and an open book
// with a glow, where the chest's round is played. The clips place them in frames of 200 x 200 scene
// units, the size the map's "chest" object gives its clips.
#include "MapTreasures.h"
#include "PictureClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace contentgen
{
namespace
{

void Box(Picture& p, int x0, int y0, int x1, int y1, Colour c)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            Put(p, x, y, c);
}

// An ellipse shaded from its light top to its dark rim; soft shows it as a glow fading outwards.
void Oval(Picture& p, double cx, double cy, double rx, double ry, Colour light, Colour dark, bool soft = false)
{
    for (int y = int(cy - ry); y <= int(cy + ry); ++y)
        for (int x = int(cx - rx); x <= int(cx + rx); ++x)
        {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry, d = std::sqrt(dx * dx + dy * dy);
            if (d > 1.0)
                continue;
            const double t = std::clamp(0.5 * (dy + 1.0), 0.0, 1.0);
            const Colour c{uint8_t(light.r + (dark.r - light.r) * t), uint8_t(light.g + (dark.g - light.g) * t),
                           uint8_t(light.b + (dark.b - light.b) * t)};
            Put(p, x, y, c, soft ? uint8_t(255 * (1.0 - d)) : 255);
        }
}

constexpr Colour kWood{150, 95, 45}, kWoodDark{95, 55, 25}, kIron{70, 70, 80}, kGold{245, 200, 60};

// The chest's body: planks between iron bands.
void ChestBody(Picture& p, int top)
{
    Box(p, 8, top, 152, 124, kWoodDark);
    Box(p, 12, top + 4, 148, 120, kWood);
    for (int y = top + 18; y < 120; y += 18)
        Box(p, 12, y, 148, y + 2, kWoodDark);
    Box(p, 30, top, 40, 124, kIron);
    Box(p, 120, top, 130, 124, kIron);
}

Picture ClosedChest()
{
    Picture p = Blank("images/treasure_chest.png", 160, 128);
    Oval(p, 80, 50, 74, 40, {175, 115, 60}, kWoodDark);
    std::fill(p.rgba.begin() + size_t(50) * 160 * 4, p.rgba.end(), uint8_t(0));
    ChestBody(p, 50);
    Box(p, 6, 46, 154, 56, kIron);
    Box(p, 68, 50, 92, 78, kGold);
    Box(p, 77, 60, 83, 70, kWoodDark);
    return p;
}

Picture OpenChest()
{
    Picture p = Blank("images/treasure_chest_open.png", 160, 128);
    Box(p, 14, 0, 146, 40, kWoodDark);
    Box(p, 18, 4, 142, 36, {120, 75, 35});
    for (int i = 0; i < 9; ++i)
        Oval(p, 26 + i * 14, 56 - (i % 3) * 4, 10, 8, {255, 235, 120}, {210, 150, 30});
    ChestBody(p, 58);
    Box(p, 68, 58, 92, 82, kGold);
    return p;
}

Picture KeyBubble()
{
    Picture p = Blank("images/treasure_key_bubble.png", 96, 96);
    Oval(p, 48, 48, 46, 46, {255, 255, 255}, {205, 210, 225});
    Oval(p, 34, 48, 13, 13, kGold, {200, 140, 20});
    Oval(p, 34, 48, 5, 5, {255, 255, 255}, {205, 210, 225});
    Box(p, 44, 45, 78, 51, kGold);
    Box(p, 66, 51, 71, 60, kGold);
    Box(p, 74, 51, 78, 57, kGold);
    return p;
}

// The chest's round on the map: an open book in a golden glow.
Picture SearchBook()
{
    Picture p = Blank("images/treasure_search_book.png", 160, 160);
    Oval(p, 80, 80, 78, 78, {255, 240, 150}, {255, 200, 60}, true);
    Box(p, 26, 64, 134, 112, {110, 40, 40});
    Box(p, 30, 58, 78, 106, {250, 245, 225});
    Box(p, 82, 58, 130, 106, {250, 245, 225});
    for (int y = 66; y < 100; y += 8)
    {
        Box(p, 36, y, 72, y + 2, {150, 140, 120});
        Box(p, 88, y, 124, y + 2, {150, 140, 120});
    }
    return p;
}

using Key = ClipKey;

// One picture w x h in the middle of a frame of at least 200 x 200; repeat 0 plays once, 1 loops, 2 forth and back.
std::string Clip(const std::string& image, int w, int h, int repeat, const std::vector<Key>& keys)
{
    // The frame grows past 200 x 200 where a key scales or raises the picture beyond it: a clip
    // shows nothing outside its frame.
    int half = 100;
    for (const Key& k : keys)
        half = std::max({half, int(std::ceil(w * k.scale / 2)), int(std::ceil(h * k.scale / 2 + k.rise))});
    return PictureClip(image, w, h, 2 * half, 2 * half, half, half, repeat, keys);
}

} // namespace

std::vector<Picture> DrawTreasurePictures()
{
    return {ClosedChest(), OpenChest(), KeyBubble(), SearchBook()};
}

std::vector<ClipFile> TreasureClips()
{
    const std::vector<Key> still = {{0, 1.0, 0, 1}, {800, 1.0, 6, 1}};
    const std::vector<Key> fadeIn = {{0, 0.6, 0, 0}, {500, 1.0, 0, 1}};
    const std::vector<Key> fadeOut = {{0, 1.0, 0, 1}, {500, 1.3, 0, 0}};
    const std::vector<Key> pulse = {{0, 1.0, 0, 1}, {900, 1.08, 0, 0.85}};
    const std::vector<Key> open = {{0, 1.0, 0, 1}, {700, 1.2, 10, 1}, {1200, 1.3, 10, 0}};
    const std::vector<Key> bubbleAt = {{0, 0.2, 90, 0}, {250, 1.1, 90, 1}, {350, 1.0, 90, 1}};
    const std::vector<Key> bubbleBob = {{0, 1.0, 90, 1}, {700, 1.0, 100, 1}};
    const std::vector<Key> bubbleGone = {{0, 1.0, 90, 1}, {300, 1.4, 90, 0}};
    const std::vector<Key> grow = {{0, 0.5, 0, 0}, {600, 2.5, 0, 1}, {3000, 2.5, 0, 1}};
    const std::vector<Key> openBig = {{0, 2.5, 0, 1}, {700, 2.5, 10, 1}, {1200, 2.5, 10, 0}};
    return {
        {"clips/map_chest_show.xml", Clip("treasure_chest", 160, 128, 2, still)},
        {"clips/map_chest_open.xml", Clip("treasure_chest_open", 160, 128, 0, open)},
        {"clips/map_chest_timeout.xml", Clip("treasure_chest", 160, 128, 0, fadeOut)},
        {"clips/map_chest_bubble_appear.xml", Clip("treasure_key_bubble", 64, 64, 0, bubbleAt)},
        {"clips/map_chest_bubble_loop.xml", Clip("treasure_key_bubble", 64, 64, 2, bubbleBob)},
        {"clips/map_chest_bubble_disappear.xml", Clip("treasure_key_bubble", 64, 64, 0, bubbleGone)},
        {"clips/map_chest_hog_appear.xml", Clip("treasure_search_book", 160, 160, 0, fadeIn)},
        {"clips/map_chest_hog_show.xml", Clip("treasure_search_book", 160, 160, 2, pulse)},
        {"clips/map_chest_hog_disappear.xml", Clip("treasure_search_book", 160, 160, 0, fadeOut)},
        // The appear window's: the found chest grows in and waits, then opens and fades; both in
        // frames of 400 x 400, so the window's clip keeps its place when it takes the second.
        {"clips/chest_appear_show.xml", Clip("treasure_chest", 160, 128, 0, grow)},
        {"clips/chest_appear_open.xml", Clip("treasure_chest_open", 160, 128, 0, openBig)},
    };
}

std::string TreasureAssets()
{
    std::string lines;
    for (const Picture& p : DrawTreasurePictures())
        lines += Asset("Image", p.file);
    for (const ClipFile& c : TreasureClips())
        lines += Asset("Clip", c.file);
    return lines;
}

} // namespace contentgen
