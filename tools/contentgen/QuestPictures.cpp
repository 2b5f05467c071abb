/*
 * Paints the quest windows' pictures from rectangles, ellipses and triangles. Each picture is a
 * chain of calls on a Canvas, where later shapes cover earlier ones, so the order of the calls is
 * part of the drawing. The asset lines are derived from the drawn pictures' file names, so the
 * list cannot drift from what is drawn.
 */
#include "QuestPictures.h"

#include <cstdint>

namespace contentgen
{

namespace
{

// The alpha defaults to opaque, so most colours are given as three numbers.
struct Colour
{
    uint8_t r, g, b, a = 255;
};

// The drawing calls return the canvas itself, which lets a whole picture be written as one
// expression ending in Done.
class Canvas
{
public:
    Canvas(const std::string& name, int w, int h) : m_Picture{"images/" + name + ".png", w, h, {}}
    {
        // All zero means fully transparent; whatever no shape covers stays clear.
        m_Picture.rgba.assign(size_t(w) * h * 4, 0);
    }
    // The right and bottom edges are excluded: Rect(6, 6, 174, 274) paints 168 x 268 pixels.
    Canvas& Rect(int x0, int y0, int x1, int y1, Colour c)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Put(x, y, c);
        return *this;
    }
    // Tests every pixel's centre against the ellipse, so the shape may reach past the canvas. The
    // radii must not be zero, as they divide.
    Canvas& Ellipse(float cx, float cy, float rx, float ry, Colour c)
    {
        for (int y = 0; y < m_Picture.h; ++y)
            for (int x = 0; x < m_Picture.w; ++x)
            {
                const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
                if (dx * dx + dy * dy <= 1.0f)
                    Put(x, y, c);
            }
        return *this;
    }
    Canvas& Triangle(float ax, float ay, float bx, float by, float cx, float cy, Colour c)
    {
        // Its sign tells on which side of the line from p to q the point lies; zero is on the
        // line.
        auto side = [](float px, float py, float qx, float qy, float x, float y)
        { return (qx - px) * (y - py) - (qy - py) * (x - px); };
        for (int y = 0; y < m_Picture.h; ++y)
            for (int x = 0; x < m_Picture.w; ++x)
            {
                const float fx = x + 0.5f, fy = y + 0.5f;
                const float d1 = side(ax, ay, bx, by, fx, fy), d2 = side(bx, by, cx, cy, fx, fy),
                            d3 = side(cx, cy, ax, ay, fx, fy);
                // Inside means the same side of all three edges. Accepting both signs lets the
                // corners be given in either turning direction.
                if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0))
                    Put(x, y, c);
            }
        return *this;
    }
    // Returns a copy, so the picture outlives the temporary canvas it was drawn on.
    Picture Done() { return m_Picture; }

private:
    // Replaces the pixel, alpha included, rather than blending. Points off the canvas are dropped,
    // which Rect relies on, since it does not clip its own bounds.
    void Put(int x, int y, Colour c)
    {
        if (x < 0 || y < 0 || x >= m_Picture.w || y >= m_Picture.h)
            return;
        uint8_t* px = &m_Picture.rgba[(size_t(y) * m_Picture.w + x) * 4];
        px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = c.a;
    }

    Picture m_Picture;
};

constexpr Colour kSkin{240, 200, 170}, kEye{40, 30, 24};

// A giver at half length on a framed plate: hair, face, eyes, a mouth that smiles or droops, clothes.
Picture Portrait(const char* giver, Colour back, Colour hair, Colour clothes, bool smiles, bool glasses)
{
    Canvas c(GiverPortrait(giver), 180, 280);
    c.Rect(0, 0, 180, 280, {240, 230, 200}).Rect(6, 6, 174, 274, back);
    // The rectangle squares off the bottom of the round shoulders down to the frame's inner edge
    // at 274.
    c.Ellipse(90, 240, 74, 70, clothes).Rect(16, 240, 164, 274, clothes);
    // The face is smaller and sits 14 pixels lower than the hair, which leaves the hair showing as
    // a cap around it.
    c.Ellipse(90, 96, 56, 62, hair).Ellipse(90, 110, 44, 52, kSkin);
    c.Ellipse(72, 100, 6, 7, kEye).Ellipse(108, 100, 6, 7, kEye);
    if (glasses)
        c.Ellipse(72, 100, 13, 12, {90, 90, 110, 160}).Ellipse(108, 100, 13, 12, {90, 90, 110, 160});
    c.Triangle(90, 108, 84, 126, 96, 126, {220, 160, 130});
    // The mouth is an ellipse with half of it painted over in skin colour. Smiling, it spans rows
    // 128 to 148 and the skin ends at 138, leaving the lower curve; otherwise it spans 139 to 157
    // and the skin starts at 148, leaving the upper one.
    if (smiles)
        c.Ellipse(90, 138, 18, 10, {170, 60, 60}).Rect(70, 126, 110, 138, kSkin);
    else
        c.Ellipse(90, 148, 16, 9, {170, 60, 60}).Rect(70, 148, 110, 160, kSkin);
    return c.Done();
}

} // namespace

// Portrait names its file by this and the quest windows in main.cpp name their images by it, so
// both agree.
std::string GiverPortrait(const std::string& giver)
{
    return "portrait_" + giver;
}

std::vector<Picture> DrawQuestPictures()
{
    std::vector<Picture> out;
    // These three ids are the ones QuestGivers in main.cpp lists; a giver added there needs a
    // portrait here.
    out.push_back(Portrait("old_tom_happy", {120, 170, 210}, {220, 220, 220}, {130, 84, 44}, true, false));
    out.push_back(Portrait("old_tom_sad", {90, 110, 140}, {220, 220, 220}, {130, 84, 44}, false, false));
    out.push_back(Portrait("librarian_calm", {170, 130, 90}, {110, 60, 30}, {60, 90, 140}, true, true));

    // The resources (properties/descriptions: "res_" + the resource).
    out.push_back(Canvas("res_wood", 64, 64)
                      .Rect(6, 34, 58, 50, {140, 90, 50})
                      .Rect(10, 16, 54, 32, {160, 104, 56})
                      .Ellipse(8, 42, 6, 8, {220, 180, 120})
                      .Ellipse(12, 24, 6, 8, {220, 180, 120})
                      .Done());
    out.push_back(Canvas("res_food", 64, 64)
                      .Ellipse(32, 38, 24, 22, {210, 40, 40})
                      .Rect(30, 8, 34, 20, {100, 70, 30})
                      .Ellipse(42, 12, 9, 5, {60, 160, 60})
                      .Done());
    out.push_back(Canvas("res_gold", 64, 64)
                      .Ellipse(24, 40, 18, 18, {200, 150, 20})
                      .Ellipse(40, 28, 18, 18, {240, 200, 40})
                      .Ellipse(40, 28, 10, 10, {255, 230, 120})
                      .Done());
    // The flame's triangle stands on the ellipse's middle row, 42, at its full width from 10 to
    // 54, so the two join without a step.
    out.push_back(Canvas("res_fire", 64, 64)
                      .Ellipse(32, 42, 22, 20, {230, 90, 20})
                      .Triangle(10, 42, 54, 42, 32, 2, {230, 90, 20})
                      .Ellipse(32, 46, 12, 12, {255, 200, 60})
                      .Done());
    // The two triangles overlap between rows 28 and 36, which makes the bolt's kink.
    out.push_back(Canvas("res_energy", 64, 64)
                      .Triangle(38, 2, 14, 36, 34, 36, {250, 210, 40})
                      .Triangle(30, 28, 50, 28, 24, 62, {250, 210, 40})
                      .Done());
    out.push_back(Canvas("res_heart", 64, 64)
                      .Ellipse(20, 24, 16, 16, {220, 40, 70})
                      .Ellipse(44, 24, 16, 16, {220, 40, 70})
                      .Triangle(5, 30, 59, 30, 32, 60, {220, 40, 70})
                      .Done());
    // One triangle pointing up and one pointing down make a star.
    out.push_back(Canvas("res_exp", 64, 64)
                      .Triangle(32, 2, 12, 60, 52, 60, {120, 200, 255})
                      .Triangle(2, 22, 62, 22, 32, 50, {120, 200, 255})
                      .Done());
    // The artefacts the sample's quests name (the garden tools' trowel, the rake the line asks for).
    out.push_back(Canvas("art_trowel", 64, 64)
                      .Rect(29, 4, 35, 28, {130, 84, 44})
                      .Triangle(20, 28, 44, 28, 32, 62, {170, 170, 180})
                      .Done());
    out.push_back(Canvas("art_golden_rake", 64, 64)
                      .Rect(29, 4, 35, 44, {130, 84, 44})
                      .Rect(8, 44, 56, 50, {230, 190, 40})
                      .Rect(8, 50, 12, 62, {230, 190, 40})
                      .Rect(22, 50, 26, 62, {230, 190, 40})
                      .Rect(38, 50, 42, 62, {230, 190, 40})
                      .Rect(52, 50, 56, 62, {230, 190, 40})
                      .Done());
    // The info button over a reward's picture shows nothing of its own.
    out.push_back(Canvas("clear_button", 8, 8).Done());
    return out;
}

// Draws all the pictures again just to read their names.
std::string QuestPictureAssets()
{
    std::string lines;
    for (const Picture& p : DrawQuestPictures())
    {
        // Seven characters go from the front and four from the end: "images/res_wood.png" has 19,
        // so 8 are kept, "res_wood".
        const std::string id = p.file.substr(7, p.file.size() - 11); // "images/" ... ".png"
        lines += "  <asset id=\"" + id + "\" type=\"Image\"><Image id=\"profile1\" file=\"" + p.file +
                 "\"/></asset>\n";
    }
    return lines;
}

} // namespace contentgen
