#include "EventScene.h"
#include "PictureClip.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace contentgen
{

namespace
{

struct Colour
{
    uint8_t r, g, b, a = 255;
};

// A picture being drawn: shapes blended over what is there, anti-aliasing left out.
struct Canvas
{
    Picture picture;
    Canvas(const std::string& file, int w, int h)
    {
        picture.file = file;
        picture.w = w, picture.h = h;
        picture.rgba.assign(size_t(w) * size_t(h) * 4, 0);
    }
    void Blend(int x, int y, Colour c)
    {
        if (x < 0 || y < 0 || x >= picture.w || y >= picture.h)
            return;
        uint8_t* p = &picture.rgba[(size_t(y) * size_t(picture.w) + size_t(x)) * 4];
        const float a = float(c.a) / 255.0f, keep = 1.0f - a;
        const float outA = a + float(p[3]) / 255.0f * keep;
        if (outA <= 0.0f)
            return;
        const auto mix = [&](uint8_t src, uint8_t dst)
        { return uint8_t((float(src) * a + float(dst) * float(p[3]) / 255.0f * keep) / outA + 0.5f); };
        p[0] = mix(c.r, p[0]), p[1] = mix(c.g, p[1]), p[2] = mix(c.b, p[2]);
        p[3] = uint8_t(outA * 255.0f + 0.5f);
    }
    void Fill(const std::function<bool(float, float)>& inside, Colour c, int x0 = 0, int y0 = 0, int x1 = -1,
              int y1 = -1)
    {
        x1 = x1 < 0 ? picture.w : std::min(x1, picture.w);
        y1 = y1 < 0 ? picture.h : std::min(y1, picture.h);
        for (int y = std::max(0, y0); y < y1; ++y)
            for (int x = std::max(0, x0); x < x1; ++x)
                if (inside(float(x) + 0.5f, float(y) + 0.5f))
                    Blend(x, y, c);
    }
    void Rect(float x0, float y0, float x1, float y1, Colour c)
    {
        Fill([=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }, c, int(x0), int(y0),
             int(std::ceil(x1)), int(std::ceil(y1)));
    }
    void Ellipse(float cx, float cy, float rx, float ry, Colour c)
    {
        Fill(
            [=](float x, float y)
            {
                const float dx = (x - cx) / rx, dy = (y - cy) / ry;
                return dx * dx + dy * dy <= 1.0f;
            },
            c, int(cx - rx), int(cy - ry), int(cx + rx + 1), int(cy + ry + 1));
    }
    void Triangle(float ax, float ay, float bx, float by, float cx, float cy, Colour c)
    {
        const auto side = [](float x0, float y0, float x1, float y1, float px, float py)
        { return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0); };
        Fill(
            [=](float x, float y)
            {
                const float d1 = side(ax, ay, bx, by, x, y), d2 = side(bx, by, cx, cy, x, y),
                            d3 = side(cx, cy, ax, ay, x, y);
                return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
            },
            c);
    }
    // A straight stroke of the given width.
    void Line(float ax, float ay, float bx, float by, float width, Colour c)
    {
        const float dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
        Fill(
            [=](float x, float y)
            {
                const float t = length2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0f, 1.0f)
                                            : 0.0f;
                const float ex = ax + t * dx - x, ey = ay + t * dy - y;
                return ex * ex + ey * ey <= width * width / 4;
            },
            c, int(std::min(ax, bx) - width), int(std::min(ay, by) - width), int(std::max(ax, bx) + width + 1),
            int(std::max(ay, by) + width + 1));
    }
    void Gradient(int y0, int y1, Colour top, Colour bottom)
    {
        for (int y = y0; y < y1; ++y)
        {
            const float t = float(y - y0) / float(std::max(1, y1 - y0 - 1));
            const auto mix = [t](uint8_t a, uint8_t b) { return uint8_t(float(a) + (float(b) - float(a)) * t); };
            Rect(0, float(y), float(picture.w), float(y + 1),
                 {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)});
        }
    }
};

// The lightning sign of the event's energy, in a box of the given size about (cx, cy).
void Bolt(Canvas& c, float cx, float cy, float size, Colour colour)
{
    const float s = size / 2;
    c.Triangle(cx + 0.15f * s, cy - s, cx - 0.55f * s, cy + 0.15f * s, cx + 0.05f * s, cy + 0.1f * s, colour);
    c.Triangle(cx - 0.15f * s, cy + s, cx + 0.55f * s, cy - 0.15f * s, cx - 0.05f * s, cy - 0.1f * s, colour);
}

// A sheaf of wheat standing at (x, y), its foot there.
void Sheaf(Canvas& c, float x, float y, float h)
{
    const Colour straw{220, 180, 70}, dark{170, 125, 40};
    for (int i = -3; i <= 3; ++i)
        c.Line(x, y, x + float(i) * h * 0.08f, y - h, h * 0.05f, i % 2 == 0 ? straw : dark);
    c.Rect(x - h * 0.14f, y - h * 0.45f, x + h * 0.14f, y - h * 0.37f, {140, 90, 30});
}

// Stars over the upper sky, scattered by a fixed sequence so that every build draws the same.
void Stars(Canvas& c, int count, int w, int h)
{
    uint32_t seed = 2166136261u;
    for (int i = 0; i < count; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        const float x = float(seed >> 8 & 0xFFFF) / 65536.0f * float(w);
        seed = seed * 1664525u + 1013904223u;
        const float y = float(seed >> 8 & 0xFFFF) / 65536.0f * float(h) + 4;
        c.Ellipse(x, y, 1.2f, 1.2f, {255, 255, 230});
    }
}

// The harvest field at moonrise, drawn at a quarter of the scene's 2732 x 1536: the sky, the moon,
// the hills, the field in furrows and sheaves along the edges, away from the scene's places.
Picture Land()
{
    Canvas c("images/event_harvest_land.png", 683, 384);
    c.Gradient(0, 150, {30, 30, 80}, {200, 120, 90});
    c.Ellipse(560, 60, 34, 34, {250, 240, 200});
    c.Ellipse(548, 54, 30, 30, {250, 230, 170, 120});
    for (int i = 0; i < 8; ++i)
        c.Ellipse(float(i) * 100 + 20, 160, 90, 40, {80, 90, 60});
    c.Gradient(150, 384, {190, 160, 70}, {150, 110, 50});
    for (int y = 170; y < 384; y += 18)
        c.Rect(0, float(y), 683, float(y + 3), {130, 95, 40, 160});
    for (const float x : {20.0f, 470.0f, 520.0f, 560.0f, 600.0f, 650.0f})
        Sheaf(c, x, 372, 40);
    Stars(c, 40, 683, 120);
    return c.picture;
}

// The energy house, 300 x 300: a mill house with a lightning sign on its gable; "working" has lit
// windows and a turning wheel, "boosted" glows gold.
Picture House(const char* look)
{
    Canvas c(std::string("images/event_house_") + look + ".png", 300, 300);
    const bool working = std::string(look) != "idle", boosted = std::string(look) == "boosted";
    if (boosted)
        c.Ellipse(150, 160, 148, 140, {255, 220, 80, 110});
    c.Rect(50, 130, 250, 290, {150, 100, 60});
    c.Rect(50, 280, 250, 290, {90, 60, 30});
    c.Triangle(30, 135, 270, 135, 150, 30, {150, 50, 40});
    c.Ellipse(150, 95, 28, 28, {250, 230, 120});
    Bolt(c, 150, 95, 44, {120, 70, 10});
    const Colour window = working ? Colour{255, 230, 120} : Colour{60, 50, 60};
    c.Rect(75, 165, 120, 205, window);
    c.Rect(180, 165, 225, 205, window);
    c.Rect(125, 215, 175, 290, {90, 55, 30});
    // The wheel by its side, its spokes turned when at work.
    c.Ellipse(262, 230, 34, 34, {110, 80, 50});
    c.Ellipse(262, 230, 26, 26, {170, 130, 80});
    const float turn = working ? 0.4f : 0.0f;
    for (int i = 0; i < 4; ++i)
    {
        const float a = turn + float(i) * 3.14159f / 4;
        c.Line(262 - 30 * std::cos(a), 230 - 30 * std::sin(a), 262 + 30 * std::cos(a), 230 + 30 * std::sin(a), 5,
               {90, 60, 30});
    }
    return c.picture;
}

// The bubble over the house while energy waits: a pale disc with the lightning sign.
Picture EnergyBubble()
{
    Canvas c("images/event_energy_bubble.png", 96, 96);
    c.Ellipse(48, 48, 46, 46, {90, 70, 40});
    c.Ellipse(48, 48, 42, 42, {250, 245, 220});
    Bolt(c, 48, 48, 56, {240, 170, 20});
    return c.picture;
}

// A hidden-object place: a striped harvest tent, 240 x 200, with its door open.
Picture HogTent()
{
    Canvas c("images/event_hog_tent.png", 240, 200);
    c.Triangle(10, 190, 230, 190, 120, 10, {200, 60, 50});
    for (int i = 0; i < 5; ++i)
    {
        const float x = 30 + float(i) * 45;
        c.Triangle(x, 190, x + 20, 190, 120, 10, {240, 230, 210});
    }
    c.Triangle(85, 190, 155, 190, 120, 90, {60, 35, 30});
    c.Line(120, 10, 120, 0, 5, {90, 60, 30});
    c.Triangle(120, 0, 150, 8, 120, 16, {240, 200, 60});
    return c.picture;
}

// The round's search mode on a place: letters for a text round, a silhouette for a shape round.
Picture ModeIcon(bool text)
{
    Canvas c(text ? "images/event_icon_text.png" : "images/event_icon_shape.png", 64, 64);
    c.Ellipse(32, 32, 31, 31, {70, 50, 30});
    c.Ellipse(32, 32, 27, 27, {245, 235, 200});
    if (text)
        for (int row = 0; row < 3; ++row)
            c.Rect(16, 20 + float(row) * 10, row == 2 ? 36 : 48, 25 + float(row) * 10, {70, 50, 30});
    else
    {
        c.Ellipse(32, 24, 9, 9, {70, 50, 30});
        c.Triangle(18, 50, 46, 50, 32, 30, {70, 50, 30});
    }
    return c.picture;
}

// The two entities, 200 x 260: a scarecrow on its pole and a windmill with four sails.
Picture Scarecrow()
{
    Canvas c("images/event_scarecrow.png", 200, 260);
    c.Rect(95, 60, 105, 258, {110, 75, 40});
    c.Rect(20, 95, 180, 105, {110, 75, 40});
    c.Triangle(55, 90, 145, 90, 100, 190, {70, 110, 160});
    c.Rect(60, 90, 140, 150, {70, 110, 160});
    c.Ellipse(100, 60, 30, 32, {230, 200, 140});
    c.Triangle(50, 40, 150, 40, 100, 0, {170, 120, 50});
    c.Rect(45, 36, 155, 44, {150, 100, 40});
    c.Ellipse(90, 58, 4, 4, {40, 30, 20});
    c.Ellipse(110, 58, 4, 4, {40, 30, 20});
    for (const float x : {22.0f, 178.0f})
        c.Line(x, 100, x + (x < 100 ? -12.0f : 12.0f), 115, 4, {220, 180, 70});
    return c.picture;
}

Picture Windmill()
{
    Canvas c("images/event_windmill.png", 200, 260);
    c.Triangle(60, 258, 140, 258, 100, 80, {200, 190, 170});
    c.Rect(60, 240, 140, 258, {200, 190, 170});
    c.Rect(88, 210, 112, 258, {100, 70, 40});
    const Colour sail{235, 230, 215};
    c.Line(100, 90, 20, 20, 16, sail);
    c.Line(100, 90, 180, 20, 16, sail);
    c.Line(100, 90, 20, 160, 16, sail);
    c.Line(100, 90, 180, 160, 16, sail);
    c.Ellipse(100, 90, 10, 10, {90, 60, 30});
    return c.picture;
}

// The time bar under the house: its dark back, its fill and a frame drawn over both.
Picture Bar(const char* part)
{
    Canvas c(std::string("images/event_bar_") + part + ".png", 200, 20);
    const std::string p = part;
    if (p == "back")
        c.Rect(0, 0, 200, 20, {50, 35, 25});
    else if (p == "fill")
        c.Rect(0, 0, 200, 20, {250, 200, 50});
    else
    {
        c.Rect(0, 0, 200, 3, {30, 20, 10});
        c.Rect(0, 17, 200, 20, {30, 20, 10});
        c.Rect(0, 0, 3, 20, {30, 20, 10});
        c.Rect(197, 0, 200, 20, {30, 20, 10});
    }
    return c.picture;
}

// A glow ring for the entities' highlight and the slots' change.
Picture Glow()
{
    Canvas c("images/event_glow.png", 128, 128);
    for (int r = 62; r > 0; r -= 2)
    {
        const float t = float(r) / 62.0f;
        c.Ellipse(64, 64, float(r), float(r), {255, 240, 150, uint8_t(std::clamp(40.0f * (1.0f - t) + 6, 0.0f, 255.0f))});
    }
    return c.picture;
}

using Key = ClipKey;

// A clip of one picture w x h at the middle of its frame (the picture plus a margin each side; its
// user puts the frame's centre where the clip stands): scaled, raised and faded by its keys, played
// once, or looped ("at" 2).
std::string Clip(const std::string& image, int w, int h, int margin, bool loop, const std::vector<Key>& keys)
{
    // The margin grows where a key scales or raises the picture past it: a clip shows nothing
    // outside its frame.
    for (const Key& k : keys)
        margin = std::max({margin, int(std::ceil(w * k.scale / 2 - w / 2.0)),
                           int(std::ceil(h * k.scale / 2 + k.rise - h / 2.0))});
    return PictureClip(image, w, h, w + 2 * margin, h + 2 * margin, w / 2 + margin, h / 2 + margin, loop ? 2 : 0,
                       keys);
}

const std::vector<Key> kStill = {{0, 1.0, 0, 1}, {1000, 1.0, 0, 1}};
const std::vector<Key> kBob = {{0, 1.0, 0, 1}, {600, 1.0, 8, 1}, {1200, 1.0, 0, 1}};
const std::vector<Key> kPop = {{0, 0.2, 0, 0}, {250, 1.1, 0, 1}, {400, 1.0, 0, 1}};
const std::vector<Key> kFade = {{0, 1.0, 0, 1}, {400, 1.2, 0, 0}};
const std::vector<Key> kPulse = {{0, 0.9, 0, 0.6}, {500, 1.1, 0, 1}, {1000, 0.9, 0, 0.6}};
const std::vector<Key> kGlowIn = {{0, 0.6, 0, 0}, {300, 0.9, 0, 0.6}};
const std::vector<Key> kGlowOut = {{0, 0.9, 0, 0.6}, {300, 0.6, 0, 0}};
const std::vector<Key> kBurst = {{0, 0.4, 0, 1}, {500, 2.0, 0, 0}};

// An event round's clip: a plate with one line of text in the game font, shown for the length (a
// round's start, its end and the wait for the server's answer). The start's line is "text  1", which
// the round's window fills with its time limit.
std::string RoundClip(const std::string& id, const std::string& text, int length)
{
    const std::string plate = "-300 -60 300 -60 300 60 -300 60", box = "-300 0 300 0 300 40 -300 40";
    const std::string end = std::to_string(length);
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Clip x=\"-300\" y=\"-60\" w=\"600\" h=\"120\">\n"
           "  <image id=\"plate\" vis=\"true\" i_id=\"dialog_plate\" p=\"0 0\" py=\"" +
           plate + "\">\n    <kp t=\"0\" p=\"0 0\" py=\"" + plate + "\" c=\"-1\"/>\n    <kp t=\"" + end +
           "\" p=\"0 0\" py=\"" + plate + "\" c=\"-1\"/>\n  </image>\n  <text id=\"" + id +
           "\" vis=\"true\" ft=\"main_font\" tx=\"" + text + "\" tx_fl=\"1170\" bnd=\"0 0 600 40\" p=\"0 -20\" py=\"" +
           box + "\">\n    <kp t=\"0\" p=\"0 -20\" py=\"" + box + "\" c=\"-1\"/>\n    <kp t=\"" + end +
           "\" p=\"0 -20\" py=\"" + box + "\" c=\"-1\"/>\n  </text>\n</Clip>\n";
}

} // namespace

std::vector<Picture> DrawEventScenePictures()
{
    return {Land(),         House("idle"),   House("working"), House("boosted"),  EnergyBubble(), HogTent(),
            ModeIcon(true), ModeIcon(false), Scarecrow(),      Windmill(),        Bar("back"),    Bar("fill"),
            Bar("frame"),   Glow()};
}

std::vector<ClipFile> EventSceneClips()
{
    std::vector<ClipFile> clips = {
        {"clips/event_building_idle.xml", Clip("event_house_idle", 300, 300, 0, true, kStill)},
        {"clips/event_building_working.xml", Clip("event_house_working", 300, 300, 0, true, kBob)},
        {"clips/event_building_boosted.xml", Clip("event_house_boosted", 300, 300, 0, true, kBob)},
        {"clips/event_bubble_appear.xml", Clip("event_energy_bubble", 96, 96, 24, false, kPop)},
        {"clips/event_bubble_idle.xml", Clip("event_energy_bubble", 96, 96, 24, true, kBob)},
        {"clips/event_slot_change.xml", Clip("event_glow", 128, 128, 64, false, kBurst)},
        {"clips/event_glow_start.xml", Clip("event_glow", 128, 128, 32, false, kGlowIn)},
        {"clips/event_glow_loop.xml", Clip("event_glow", 128, 128, 32, true, kPulse)},
        {"clips/event_glow_end.xml", Clip("event_glow", 128, 128, 32, false, kGlowOut)},
    };
    // The event round's start, its two ends and its abort, which its window shows over the round.
    clips.push_back({"clips/hidden_show_start.xml", RoundClip("text  1", "", 1500)});
    clips.push_back({"clips/hidden_show_win_2.xml", RoundClip("text", "WELL DONE!", 1500)});
    clips.push_back({"clips/hidden_show_end.xml", RoundClip("text", "TIME IS UP", 1500)});
    clips.push_back({"clips/hidden_load.xml", RoundClip("text", "BACK TO THE FIELD", 800)});
    for (const char* entity : {"scarecrow", "windmill"})
    {
        const std::string image = std::string("event_") + entity;
        clips.push_back({"clips/" + image + "_idle.xml", Clip(image, 200, 260, 10, true, kBob)});
        clips.push_back({"clips/" + image + "_show.xml", Clip(image, 200, 260, 10, false, kPop)});
        clips.push_back({"clips/" + image + "_hide.xml", Clip(image, 200, 260, 10, false, kFade)});
    }
    return clips;
}

std::string EventSceneAssets()
{
    const auto asset = [](const std::string& type, const std::string& file)
    {
        const size_t slash = file.rfind('/'), dot = file.rfind('.');
        return "  <asset id=\"" + file.substr(slash + 1, dot - slash - 1) + "\" type=\"" + type + "\"><" + type +
               " id=\"profile1\" file=\"" + file + "\"/></asset>\n";
    };
    std::string lines;
    for (const Picture& p : DrawEventScenePictures())
        lines += asset("Image", p.file);
    for (const ClipFile& c : EventSceneClips())
        lines += asset("Clip", c.file);
    return lines;
}

Picture DrawEventBanner()
{
    // The banner windows show it in a plate of 360 x 220: the field under the rising moon, and
    // sheaves along the foot.
    Canvas c("images/banner_small.png", 360, 220);
    c.Gradient(0, 130, {30, 30, 90}, {210, 130, 90});
    c.Ellipse(270, 60, 36, 36, {250, 240, 200});
    for (int i = 0; i < 5; ++i)
        c.Ellipse(float(i) * 90 + 10, 135, 80, 30, {80, 90, 60});
    c.Gradient(130, 220, {200, 165, 70}, {150, 110, 50});
    for (int i = 0; i < 7; ++i)
        Sheaf(c, 30 + float(i) * 50, 210, 60);
    Stars(c, 25, 360, 90);
    c.Rect(0, 0, 360, 4, {40, 30, 20});
    c.Rect(0, 216, 360, 220, {40, 30, 20});
    c.Rect(0, 0, 4, 220, {40, 30, 20});
    c.Rect(356, 0, 360, 220, {40, 30, 20});
    return c.picture;
}

} // namespace contentgen
