/*
 * Paints the map's tower in its stages, the crow and the fox into small RGBA pictures in code, and
 * supplies the asset lines and texts that go with them. Each picture starts as a transparent
 * Canvas; the scene functions lay filled shapes on it from back to front, and Done turns the
 * pixels into a named Picture. Shapes overwrite what lies under them, so the order of the drawing
 * calls decides what is seen. The file names appear both in the drawing function and in kNames,
 * and the two must agree.
 */
#include "MapBuildings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace contentgen
{

namespace
{

constexpr int kSize = 256; // as the other buildings' pictures, drawn at 360 on the map

struct Rgb
{
    // Ints rather than bytes, so a colour may leave 0..255 while it is worked out; Put clamps it.
    int r, g, b;
};

// A square picture of kSize by kSize pixels. The shapes clip themselves to it, so callers may pass
// coordinates beyond its edges.
class Canvas
{
public:
    Canvas() : m_Rgba(size_t(kSize) * kSize * 4, 0) {}

    // x1 and y1 are exclusive: 88 to 168 fills columns 88 to 167. An empty or reversed range draws
    // nothing.
    void Rect(int x0, int y0, int x1, int y1, Rgb c)
    {
        for (int y = std::max(0, y0); y < std::min(kSize, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(kSize, x1); ++x)
                Put(x, y, c);
    }
    // An ellipse, darker towards its lower right rim.
    void Ellipse(double cx, double cy, double rx, double ry, Rgb c)
    {
        for (int y = int(cy - ry); y <= int(cy + ry); ++y)
            for (int x = int(cx - rx); x <= int(cx + rx); ++x)
            {
                // Offsets in units of the radii, so d is 1 on the rim whatever the ellipse's
                // shape. Both radii must be above zero.
                const double dx = (x - cx) / rx, dy = (y - cy) / ry, d = dx * dx + dy * dy;
                if (d > 1.0 || x < 0 || y < 0 || x >= kSize || y >= kSize)
                    continue;
                // Only the side where dx + dy is positive darkens. At the lower right rim both are
                // about 0.71, which leaves about 75% of the colour.
                const double shade = 1.0 - 0.35 * std::max(0.0, (dx + dy) * 0.5);
                Put(x, y, {int(c.r * shade), int(c.g * shade), int(c.b * shade)});
            }
    }
    void Triangle(double ax, double ay, double bx, double by, double cx, double cy, Rgb c)
    {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                // The sign tells on which side of the edge the pixel lies.
                auto side = [x, y](double x0, double y0, double x1, double y1)
                { return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0); };
                const double d0 = side(ax, ay, bx, by), d1 = side(bx, by, cx, cy), d2 = side(cx, cy, ax, ay);
                // A pixel is outside when it has edges on both sides of it. Testing for mixed
                // signs lets the corners come in either turning order, and a zero, on an edge,
                // counts as inside.
                if (!((d0 < 0 || d1 < 0 || d2 < 0) && (d0 > 0 || d1 > 0 || d2 > 0)))
                    Put(x, y, c);
            }
    }
    void Greyed()
    {
        for (size_t i = 0; i < m_Rgba.size(); i += 4)
        {
            // The weights add up to 100, so grey stays within a byte. Stone 175, 170, 160 gives
            // 170, then 127 after the darkening to three quarters. Alpha is left alone, so the
            // background stays transparent.
            const int grey = (m_Rgba[i] * 30 + m_Rgba[i + 1] * 59 + m_Rgba[i + 2] * 11) / 100;
            m_Rgba[i] = m_Rgba[i + 1] = m_Rgba[i + 2] = uint8_t(grey * 3 / 4);
        }
    }
    // Copies the pixels, so the canvas can still be drawn on afterwards.
    Picture Done(const std::string& name) const { return {"world/" + name + ".png", kSize, kSize, m_Rgba}; }

private:
    // Does no bounds check: every shape must clip before calling it. It replaces the pixel and
    // makes it opaque, with no blending.
    void Put(int x, int y, Rgb c)
    {
        uint8_t* p = &m_Rgba[(size_t(y) * kSize + size_t(x)) * 4];
        p[0] = uint8_t(std::clamp(c.r, 0, 255)), p[1] = uint8_t(std::clamp(c.g, 0, 255));
        p[2] = uint8_t(std::clamp(c.b, 0, 255)), p[3] = 255;
    }
    std::vector<uint8_t> m_Rgba;
};

const Rgb kStone{175, 170, 160}, kDarkStone{120, 115, 110}, kWood{150, 100, 50}, kRoof{60, 90, 150};

// The hill's grass under the tower.
void Ground(Canvas& c)
{
    c.Ellipse(128, 222, 118, 30, {110, 180, 75});
}

// The tower up to `storeys` of three, with its roof (and a banner at the top level) once built.
void Tower(Canvas& c, int storeys, bool roof, bool banner)
{
    for (int s = 0; s < storeys; ++s)
    {
        // Storeys are 50 high and stack upwards from y = 220: the first spans 170 to 220, the
        // second 120 to 170.
        const int bottom = 220 - s * 50, top = bottom - 50;
        c.Rect(88, top, 168, bottom, s % 2 == 0 ? kStone : Rgb{165, 160, 150});
        c.Rect(88, bottom - 4, 168, bottom, kDarkStone);
        c.Rect(120, top + 14, 136, top + 36, {50, 40, 35});
    }
    // The top of the highest storey: 120 for two, 70 for three. With three the roof's tip is at y
    // = 0, so a fourth storey would have its roof cut off.
    const int top = 220 - storeys * 50;
    for (int x = 84; x < 172; x += 22)
        c.Rect(x, top - 12, x + 12, top, kStone);
    if (roof)
        c.Triangle(78, top - 10, 178, top - 10, 128, top - 70, kRoof);
    if (banner)
    {
        c.Rect(126, top - 110, 130, top - 66, kWood);
        c.Triangle(130, top - 108, 130, top - 84, 162, top - 96, {220, 60, 50});
    }
}

// Beams around the next storey: the tower at work.
void Scaffold(Canvas& c, int storeys)
{
    // Posts rise 60 above the finished storeys, enough for the next one. For two storeys they
    // start at y = 60, with beams at 70, 110, 150 and 190.
    const int top = 220 - storeys * 50;
    for (int x : {76, 176})
        c.Rect(x, top - 60, x + 6, 220, kWood);
    for (int y = top - 50; y < 220; y += 40)
        c.Rect(76, y, 182, y + 5, kWood);
}

// One storey without a roof, with rubble on both sides.
Canvas Ruin()
{
    Canvas c;
    Ground(c);
    Tower(c, 1, false, false);
    c.Ellipse(70, 210, 18, 10, kDarkStone);
    c.Ellipse(190, 212, 22, 11, kDarkStone);
    return c;
}

// Level 1 has two storeys, level 2 three: the ruin's storey counts as the first.
Canvas Built(int level)
{
    Canvas c;
    Ground(c);
    Tower(c, level + 1, true, level == 2);
    return c;
}

// Shows the storeys standing before the level is finished, so one fewer than Built draws for the
// same level.
Canvas Building(int level)
{
    Canvas c;
    Ground(c);
    Tower(c, level, false, false);
    Scaffold(c, level);
    return c;
}

// The crow: a black bird with a yellow beak, perched.
Canvas Crow()
{
    Canvas c;
    c.Ellipse(128, 150, 60, 46, {35, 35, 45});
    c.Ellipse(172, 104, 30, 28, {40, 40, 50});
    c.Triangle(196, 98, 196, 114, 230, 106, {240, 190, 40});
    c.Ellipse(178, 98, 6, 6, {240, 240, 240});
    c.Triangle(70, 140, 40, 190, 100, 170, {25, 25, 32});
    c.Rect(112, 192, 118, 226, {200, 150, 40});
    c.Rect(138, 192, 144, 226, {200, 150, 40});
    return c;
}

// The fox that moves into the tower after the crow: a red fox sitting, its tail curled.
Canvas Fox()
{
    Canvas c;
    // The tail comes first so that the body covers its root.
    c.Ellipse(176, 196, 56, 22, {200, 90, 30});
    c.Ellipse(196, 188, 20, 14, {245, 240, 230});
    c.Ellipse(120, 150, 44, 54, {210, 100, 35});
    c.Ellipse(120, 168, 22, 30, {245, 240, 230});
    c.Ellipse(120, 86, 34, 28, {215, 105, 40});
    c.Triangle(92, 70, 100, 30, 116, 64, {190, 85, 30});
    c.Triangle(124, 64, 140, 30, 148, 70, {190, 85, 30});
    c.Triangle(104, 100, 136, 100, 120, 122, {245, 240, 230});
    c.Ellipse(120, 120, 5, 4, {30, 25, 25});
    c.Ellipse(106, 84, 4, 4, {30, 25, 25});
    c.Ellipse(134, 84, 4, 4, {30, 25, 25});
    c.Rect(100, 196, 110, 226, {60, 40, 30});
    c.Rect(130, 196, 140, 226, {60, 40, 30});
    return c;
}

// Must hold the same names as the pictures drawn below; a picture missing here gets no asset line.
const char* const kNames[] = {"tower_off",     "tower_ruin", "tower_build_1", "tower_1",
                              "tower_build_2", "tower_2",    "crow",          "fox"};

} // namespace

std::vector<Picture> DrawMapBuildingPictures()
{
    // Greyed changes the canvas in place, so the coloured ruin is drawn anew below.
    Canvas off = Ruin();
    off.Greyed();
    return {off.Done("tower_off"),
            Ruin().Done("tower_ruin"),
            Building(1).Done("tower_build_1"),
            Built(1).Done("tower_1"),
            Building(2).Done("tower_build_2"),
            Built(2).Done("tower_2"),
            Crow().Done("crow"),
            Fox().Done("fox")};
}

std::string MapBuildingAssets()
{
    std::string lines;
    // The id gets the "map_" prefix but the file does not: "map_crow" points to "world/crow.png".
    for (const char* name : kNames)
        lines += std::string("  <asset id=\"map_") + name + "\" type=\"Image\"><Image id=\"profile1\" file=\"world/" +
                 name + ".png\"/></asset>\n";
    return lines;
}

const std::vector<Text>& MapBuildingTexts()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The ids are not continuous: 7038 is followed by 7041.
    static const std::vector<Text> texts = {
        {7031, "THE OLD WATCHTOWER", "DER ALTE WACHTURM"},
        {7032, "REBUILD IT, AND THE VILLAGE SEES THE WHOLE ISLAND.",
         "BAU IHN WIEDER AUF, DANN SIEHT DAS DORF DIE GANZE INSEL."},
        {7033, "THE FIRST STOREY", "DAS ERSTE STOCKWERK"},
        {7034, "NEW WALLS AND A ROOF.", "NEUE MAUERN UND EIN DACH."},
        {7035, "THE LOOKOUT", "DER AUSGUCK"},
        {7036, "A STOREY MORE AND THE VILLAGE BANNER.", "EIN STOCKWERK MEHR UND DAS BANNER DES DORFES."},
        {7037, "THE CROW", "DIE KRÄHE"},
        {7038, "IT WANTS SOMETHING SHINY.", "SIE WILL ETWAS GLÄNZENDES."},
        {7041, "THE FOX", "DER FUCHS"},
        {7042, "IT TOO WANTS A COIN, AND THEN IT GOES.", "AUCH ER WILL EINE MÜNZE, DANN GEHT ER."},
    };
    return texts;
}

} // namespace contentgen
