#include "HogScenes.h"

#include "FriendsHint.h"
#include "Particles.h"

#include <algorithm>
#include <cmath>

namespace contentgen
{

namespace
{

struct Rgba
{
    uint8_t r, g, b, a = 255;
};

// One filled shape in the picture's pixels; an erasing shape clears what lies under it.
struct Shape
{
    enum Kind
    {
        kRect,
        kEllipse,
        kTriangle
    } kind;
    float x0, y0, x1, y1, x2 = 0, y2 = 0; // rectangle corners, ellipse centre and radii, triangle corners
    Rgba colour;
    bool erase = false;
};

Shape Rect(float x0, float y0, float x1, float y1, Rgba c)
{
    return {Shape::kRect, x0, y0, x1, y1, 0, 0, c};
}
Shape Ellipse(float cx, float cy, float rx, float ry, Rgba c)
{
    return {Shape::kEllipse, cx, cy, rx, ry, 0, 0, c};
}
Shape Triangle(float ax, float ay, float bx, float by, float cx, float cy, Rgba c)
{
    return {Shape::kTriangle, ax, ay, bx, by, cx, cy, c};
}
Shape Hole(Shape shape)
{
    shape.erase = true;
    return shape;
}

// The scenes are drawn at the design height, 2732 x 1536. Everything findable keeps to the middle
// 2048 x 1152, which a 4:3 screen shows whole: the first layout's 1366 x 768 points, 1.5 times as
// large, placed there. The backdrops reach out to the scene's edges.
constexpr int kSceneWidth = 2732, kSceneHeight = 1536;
constexpr float kScale = 1.5f, kLeft = 342.0f, kTop = 192.0f;
constexpr float kLayoutWidth = 1366.0f, kLayoutHeight = 768.0f;

// A shape of an object's own picture, at the scenes' scale.
Shape Scaled(Shape s)
{
    s.x0 *= kScale, s.y0 *= kScale, s.x1 *= kScale, s.y1 *= kScale, s.x2 *= kScale, s.y2 *= kScale;
    return s;
}

// A backdrop's shape from the layout's points to the scene's; a rectangle at an edge of the layout
// stretches to that edge of the scene.
Shape Placed(Shape s)
{
    if (s.kind == Shape::kEllipse)
    {
        s.x0 = kLeft + s.x0 * kScale, s.y0 = kTop + s.y0 * kScale, s.x1 *= kScale, s.y1 *= kScale;
        return s;
    }
    const Shape layout = s;
    s.x0 = kLeft + s.x0 * kScale, s.y0 = kTop + s.y0 * kScale, s.x1 = kLeft + s.x1 * kScale,
    s.y1 = kTop + s.y1 * kScale, s.x2 = kLeft + s.x2 * kScale, s.y2 = kTop + s.y2 * kScale;
    if (s.kind == Shape::kRect)
    {
        if (layout.x0 <= 0.0f)
            s.x0 = 0.0f;
        if (layout.y0 <= 0.0f)
            s.y0 = 0.0f;
        if (layout.x1 >= kLayoutWidth)
            s.x1 = float(kSceneWidth);
        if (layout.y1 >= kLayoutHeight)
            s.y1 = float(kSceneHeight);
    }
    return s;
}

bool Inside(const Shape& s, float x, float y)
{
    switch (s.kind)
    {
    case Shape::kRect:
        return x >= s.x0 && x < s.x1 && y >= s.y0 && y < s.y1;
    case Shape::kEllipse:
    {
        const float dx = (x - s.x0) / s.x1, dy = (y - s.y0) / s.y1;
        return dx * dx + dy * dy <= 1.0f;
    }
    case Shape::kTriangle:
    {
        auto side = [](float ax, float ay, float bx, float by, float px, float py)
        { return (bx - ax) * (py - ay) - (by - ay) * (px - ax); };
        const float d1 = side(s.x0, s.y0, s.x1, s.y1, x, y);
        const float d2 = side(s.x1, s.y1, s.x2, s.y2, x, y);
        const float d3 = side(s.x2, s.y2, s.x0, s.y0, x, y);
        return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
    }
    }
    return false;
}

void Paint(Picture& p, const Shape& s, const Rgba* single)
{
    // Only the pixels of the shape's bounding box can lie inside it.
    float left = s.x0, top = s.y0, right = s.x1, bottom = s.y1;
    if (s.kind == Shape::kEllipse)
        left = s.x0 - s.x1, top = s.y0 - s.y1, right = s.x0 + s.x1, bottom = s.y0 + s.y1;
    else if (s.kind == Shape::kTriangle)
    {
        left = std::min({s.x0, s.x1, s.x2}), right = std::max({s.x0, s.x1, s.x2});
        top = std::min({s.y0, s.y1, s.y2}), bottom = std::max({s.y0, s.y1, s.y2});
    }
    const int x0 = std::max(0, int(std::floor(left))), x1 = std::min(p.w, int(std::ceil(right)) + 1);
    const int y0 = std::max(0, int(std::floor(top))), y1 = std::min(p.h, int(std::ceil(bottom)) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (Inside(s, float(x) + 0.5f, float(y) + 0.5f))
            {
                uint8_t* px = &p.rgba[(size_t(y) * p.w + x) * 4];
                const Rgba c = s.erase ? Rgba{0, 0, 0, 0} : (single != nullptr ? *single : s.colour);
                px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = c.a;
            }
}

struct SceneObject
{
    const char* name; // the picture's name: "hog_<name>" and "hog_<name>_shape"
    int w, h;
    std::vector<Shape> shapes;
};

// The objects of "hog_old_library", in the level's order, in the first layout's units (drawn
// kScale times as large).
std::vector<SceneObject> LibraryObjects()
{
    const Rgba gold{222, 178, 60}, paper{240, 228, 196}, wood{120, 72, 36}, dark{50, 36, 28};
    return {
        {"atlas",
         150,
         110,
         {Rect(0, 0, 150, 110, {40, 70, 150}), Rect(0, 0, 22, 110, {24, 44, 104}),
          Rect(130, 8, 146, 102, paper), Ellipse(80, 55, 30, 30, gold),
          Ellipse(80, 55, 22, 22, {40, 70, 150})}},
        {"diary",
         110,
         140,
         {Rect(0, 0, 110, 140, {160, 30, 40}), Rect(0, 0, 16, 140, {110, 20, 28}),
          Rect(90, 56, 110, 84, gold), Rect(36, 30, 80, 40, gold)}},
        {"scroll",
         160,
         70,
         {Rect(14, 6, 146, 64, paper), Ellipse(14, 35, 14, 35, {210, 190, 150}),
          Ellipse(146, 35, 14, 35, {210, 190, 150}), Rect(40, 22, 120, 26, dark),
          Rect(40, 40, 110, 44, dark)}},
        {"candle",
         50,
         150,
         {Rect(10, 50, 40, 150, {245, 240, 225}), Ellipse(25, 28, 14, 26, {255, 190, 40}),
          Ellipse(25, 34, 7, 14, {255, 240, 160}), Rect(23, 44, 27, 52, dark)}},
        {"lantern",
         100,
         150,
         {Triangle(50, 0, 10, 36, 90, 36, dark), Rect(14, 36, 86, 140, dark),
          Rect(24, 46, 76, 130, {255, 214, 90}), Rect(46, 46, 54, 130, dark), Rect(6, 136, 94, 150, dark)}},
        {"quill",
         40,
         160,
         {Ellipse(20, 60, 18, 60, {250, 250, 250}), Rect(19, 20, 21, 118, {180, 180, 190}),
          Triangle(16, 118, 24, 118, 20, 160, dark)}},
        {"key",
         150,
         60,
         {Ellipse(28, 30, 28, 28, gold), Hole(Ellipse(28, 30, 14, 14, gold)), Rect(54, 24, 150, 36, gold),
          Rect(110, 36, 120, 56, gold), Rect(132, 36, 142, 60, gold)}},
        {"hourglass",
         90,
         140,
         {Rect(0, 0, 90, 14, wood), Rect(0, 126, 90, 140, wood),
          Triangle(10, 14, 80, 14, 45, 70, {200, 230, 240}),
          Triangle(10, 126, 80, 126, 45, 70, {200, 230, 240}),
          Triangle(24, 126, 66, 126, 45, 92, {230, 190, 100})}},
        {"globe",
         130,
         150,
         {Ellipse(65, 62, 60, 60, {50, 110, 200}), Ellipse(45, 46, 22, 16, {70, 160, 70}),
          Ellipse(88, 80, 18, 24, {70, 160, 70}), Rect(58, 120, 72, 138, wood),
          Rect(26, 136, 104, 150, wood)}},
        {"teacup",
         120,
         90,
         {Ellipse(60, 82, 60, 8, {230, 230, 240}), Rect(16, 16, 88, 56, {250, 250, 255}),
          Ellipse(52, 56, 36, 24, {250, 250, 255}), Ellipse(98, 40, 16, 16, {250, 250, 255}),
          Hole(Ellipse(98, 40, 8, 8, paper)), Rect(16, 26, 88, 32, {70, 120, 200})}},
        {"spectacles",
         150,
         60,
         {Ellipse(36, 32, 34, 26, dark), Hole(Ellipse(36, 32, 26, 18, dark)), Ellipse(114, 32, 34, 26, dark),
          Hole(Ellipse(114, 32, 26, 18, dark)), Rect(66, 26, 84, 32, dark)}},
        {"bell",
         110,
         120,
         {Ellipse(55, 40, 36, 36, gold), Rect(19, 40, 91, 96, gold), Triangle(19, 96, 0, 106, 19, 80, gold),
          Triangle(91, 96, 110, 106, 91, 80, gold), Rect(0, 96, 110, 108, gold),
          Ellipse(55, 112, 10, 8, dark), Rect(50, 0, 60, 8, dark)}},
    };
}

// The objects of "hog_moonlit_garden", in the level's order, in the first layout's units.
std::vector<SceneObject> GardenObjects()
{
    const Rgba wood{130, 84, 44}, leaf{60, 150, 60}, metal{150, 160, 170}, dark{40, 30, 24};
    return {
        {"watering_can",
         160,
         110,
         {Rect(30, 30, 110, 110, {60, 130, 90}), Triangle(110, 70, 110, 96, 160, 20, {60, 130, 90}),
          Ellipse(70, 20, 34, 20, {60, 130, 90}), Hole(Ellipse(70, 22, 22, 12, {0, 0, 0})),
          Rect(0, 46, 30, 56, {60, 130, 90})}},
        {"rake",
         60,
         200,
         {Rect(26, 0, 34, 170, wood), Rect(0, 166, 60, 176, metal), Rect(2, 176, 8, 200, metal),
          Rect(18, 176, 24, 200, metal), Rect(36, 176, 42, 200, metal), Rect(52, 176, 58, 200, metal)}},
        {"flowerpot",
         110,
         130,
         {Triangle(14, 70, 96, 70, 80, 130, {190, 90, 50}), Triangle(14, 70, 30, 130, 80, 130, {190, 90, 50}),
          Rect(8, 62, 102, 74, {170, 76, 40}), Rect(52, 20, 58, 62, leaf),
          Ellipse(55, 20, 20, 18, {230, 90, 160}), Ellipse(55, 20, 7, 7, {250, 220, 60}),
          Ellipse(38, 48, 16, 7, leaf)}},
        {"birdhouse",
         110,
         150,
         {Triangle(55, 0, 0, 50, 110, 50, {150, 40, 40}), Rect(12, 50, 98, 130, wood),
          Ellipse(55, 84, 14, 14, dark), Rect(50, 104, 60, 112, dark), Rect(48, 130, 62, 150, wood)}},
        {"mushroom",
         110,
         110,
         {Ellipse(55, 50, 55, 40, {200, 40, 40}), Hole(Rect(0, 50, 110, 110, {0, 0, 0})),
          Rect(38, 50, 72, 110, {245, 240, 225}), Ellipse(34, 30, 8, 7, {250, 250, 250}),
          Ellipse(66, 22, 9, 8, {250, 250, 250}), Ellipse(80, 40, 7, 6, {250, 250, 250})}},
        {"pumpkin",
         150,
         120,
         {Ellipse(45, 70, 40, 46, {230, 120, 30}), Ellipse(105, 70, 40, 46, {230, 120, 30}),
          Ellipse(75, 70, 34, 50, {245, 140, 40}), Rect(70, 4, 80, 26, {90, 110, 40})}},
        {"apple",
         80,
         90,
         {Ellipse(40, 54, 38, 34, {200, 30, 40}), Rect(38, 6, 42, 24, wood), Ellipse(54, 12, 12, 6, leaf)}},
        {"butterfly",
         130,
         100,
         {Ellipse(36, 34, 32, 30, {120, 80, 220}), Ellipse(94, 34, 32, 30, {120, 80, 220}),
          Ellipse(40, 76, 22, 20, {180, 120, 240}), Ellipse(90, 76, 22, 20, {180, 120, 240}),
          Rect(61, 14, 69, 96, dark)}},
        {"snail",
         130,
         90,
         {Rect(0, 70, 130, 90, {170, 160, 110}), Ellipse(20, 66, 18, 20, {170, 160, 110}),
          Ellipse(76, 46, 44, 44, {190, 120, 60}), Hole(Ellipse(76, 46, 28, 28, {0, 0, 0})),
          Ellipse(76, 46, 16, 16, {160, 96, 48}), Rect(10, 30, 14, 50, {170, 160, 110})}},
        {"acorn",
         70,
         100,
         {Ellipse(35, 64, 28, 34, {180, 120, 50}), Ellipse(35, 30, 35, 18, {110, 70, 30}),
          Rect(32, 0, 38, 14, {110, 70, 30})}},
        {"shovel",
         70,
         200,
         {Rect(31, 0, 39, 120, wood), Rect(16, 0, 54, 10, wood), Ellipse(35, 150, 34, 48, metal),
          Hole(Rect(0, 102, 70, 112, {0, 0, 0}))}},
        {"gnome",
         90,
         150,
         {Triangle(45, 0, 8, 60, 82, 60, {200, 40, 40}), Ellipse(45, 72, 22, 18, {240, 200, 170}),
          Triangle(20, 80, 70, 80, 45, 130, {250, 250, 250}), Rect(18, 100, 72, 150, {50, 90, 160})}},
    };
}

// The objects of "hidden_square", in the level's order, in the first layout's units. The first
// three are the ones the combo lesson's first round always asks for.
std::vector<SceneObject> SquareObjects()
{
    const Rgba wood{140, 90, 45}, straw{220, 180, 90}, dark{50, 36, 28}, green{60, 140, 50};
    return {
        {"pig",
         150,
         110,
         {Ellipse(70, 62, 58, 40, {240, 160, 170}), Ellipse(128, 56, 22, 20, {240, 160, 170}),
          Ellipse(142, 58, 8, 8, {220, 120, 135}), Triangle(112, 40, 122, 18, 132, 40, {225, 140, 150}),
          Ellipse(124, 48, 4, 4, dark), Rect(30, 92, 42, 110, {225, 140, 150}),
          Rect(90, 92, 102, 110, {225, 140, 150}), Ellipse(10, 50, 8, 5, {225, 140, 150})}},
        {"pepper",
         110,
         140,
         {Ellipse(55, 84, 46, 54, {210, 40, 30}), Ellipse(36, 84, 14, 40, {235, 80, 60}),
          Rect(50, 14, 60, 36, green), Ellipse(66, 14, 14, 6, green)}},
        {"fish",
         160,
         70,
         {Ellipse(70, 35, 62, 28, {150, 170, 190}), Triangle(124, 35, 160, 6, 160, 64, {120, 140, 160}),
          Ellipse(34, 28, 6, 6, dark), Rect(60, 20, 64, 50, {110, 130, 150}),
          Rect(80, 22, 84, 48, {110, 130, 150})}},
        {"bread",
         50,
         150,
         {Ellipse(25, 75, 24, 74, {200, 140, 60}), Rect(10, 40, 40, 46, {150, 95, 40}),
          Rect(10, 72, 40, 78, {150, 95, 40}), Rect(10, 104, 40, 110, {150, 95, 40})}},
        {"jug",
         100,
         150,
         {Ellipse(48, 96, 40, 50, {170, 90, 60}), Rect(32, 10, 64, 60, {170, 90, 60}),
          Ellipse(48, 10, 20, 8, {130, 65, 40}), Ellipse(86, 80, 14, 30, {170, 90, 60}),
          Hole(Ellipse(86, 80, 7, 20, {0, 0, 0})), Rect(16, 100, 80, 108, {230, 210, 170})}},
        {"broom",
         40,
         160,
         {Rect(17, 0, 23, 110, wood), Triangle(2, 160, 38, 160, 20, 100, straw),
          Rect(6, 112, 34, 118, dark)}},
        {"cheese",
         150,
         60,
         {Triangle(0, 60, 150, 60, 150, 0, {245, 200, 70}), Ellipse(110, 44, 8, 6, {220, 170, 50}),
          Ellipse(130, 28, 6, 5, {220, 170, 50}), Ellipse(84, 52, 6, 4, {220, 170, 50})}},
        {"bottle",
         90,
         140,
         {Rect(15, 50, 75, 140, {60, 120, 80}), Ellipse(45, 50, 30, 14, {60, 120, 80}),
          Rect(36, 6, 54, 44, {60, 120, 80}), Rect(34, 0, 56, 8, wood),
          Rect(20, 80, 70, 110, {240, 228, 196})}},
        {"wreath",
         130,
         150,
         {Ellipse(65, 70, 62, 62, {40, 120, 50}), Hole(Ellipse(65, 70, 34, 34, {0, 0, 0})),
          Ellipse(30, 40, 8, 8, {210, 40, 40}), Ellipse(104, 52, 8, 8, {210, 40, 40}),
          Ellipse(40, 108, 8, 8, {210, 40, 40}), Triangle(65, 128, 40, 150, 56, 150, {200, 30, 40}),
          Triangle(65, 128, 90, 150, 74, 150, {200, 30, 40}), Ellipse(65, 130, 10, 9, {200, 30, 40})}},
        {"basket",
         120,
         90,
         {Ellipse(60, 30, 50, 30, wood), Hole(Ellipse(60, 30, 42, 24, {0, 0, 0})),
          Triangle(6, 40, 114, 40, 96, 90, straw), Triangle(6, 40, 24, 90, 96, 90, straw),
          Rect(14, 56, 106, 60, wood), Rect(18, 72, 102, 76, wood)}},
        {"sausages",
         150,
         60,
         {Ellipse(22, 30, 22, 16, {170, 70, 50}), Ellipse(66, 30, 22, 16, {170, 70, 50}),
          Ellipse(110, 30, 22, 16, {170, 70, 50}), Rect(42, 28, 46, 32, dark), Rect(86, 28, 90, 32, dark),
          Rect(130, 28, 150, 32, dark)}},
        {"horseshoe",
         110,
         120,
         {Ellipse(55, 54, 50, 52, {150, 155, 165}), Hole(Ellipse(55, 54, 28, 32, {0, 0, 0})),
          Hole(Rect(34, 60, 76, 120, {0, 0, 0})), Rect(5, 54, 27, 118, {150, 155, 165}),
          Rect(83, 54, 105, 118, {150, 155, 165}), Ellipse(16, 34, 4, 4, dark), Ellipse(94, 34, 4, 4, dark)}},
    };
}

Picture Draw(const std::string& file, int w, int h, const std::vector<Shape>& shapes, const Rgba* single)
{
    Picture p{file, w, h, std::vector<uint8_t>(size_t(w) * h * 4, 0)};
    for (const Shape& s : shapes)
        Paint(p, s, single);
    return p;
}

// Shelves of books beside a moonlit window and a table; the shelves run on to the scene's sides.
Picture LibraryBackdrop()
{
    Picture p{"images/hog_old_library_back.png", kSceneWidth, kSceneHeight,
              std::vector<uint8_t>(size_t(kSceneWidth) * kSceneHeight * 4, 255)};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
        {
            uint8_t* px = &p.rgba[(size_t(y) * p.w + x) * 4];
            px[0] = uint8_t(90 - y / 32), px[1] = uint8_t(60 - y / 48), px[2] = uint8_t(40 - y / 64);
        }
    std::vector<Shape> shapes = {
        Rect(560, 40, 806, 300, {30, 40, 80}), Ellipse(700, 110, 40, 40, {230, 230, 200}),
        Rect(678, 40, 688, 300, {70, 46, 30}), Rect(560, 166, 806, 176, {70, 46, 30}),
        Rect(0, 650, 1366, 768, {70, 30, 30})};
    for (int shelf = 0; shelf < 3; ++shelf)
    {
        const float y = 180.0f + float(shelf) * 160.0f;
        shapes.push_back(Rect(-240, y, 500, y + 14, {60, 36, 20}));
        shapes.push_back(Rect(866, y, 1606, y + 14, {60, 36, 20}));
        // Twelve books a shelf beside the window, and more where the shelves run on.
        for (int book = -8; book < 20; ++book)
        {
            const int n = (book + 8) % 20;
            const float x = 50.0f + float(book) * 36.0f,
                        top = y - 70.0f - float((n * 7 + shelf * 3) % 4) * 8.0f;
            const Rgba c{uint8_t(80 + n * 13 % 120), uint8_t(40 + n * 29 % 90), uint8_t(40 + shelf * 40)};
            if (book < 12)
                shapes.push_back(Rect(x, top, x + 30, y, c));
            if (book >= 0)
                shapes.push_back(Rect(x + 816, top + 10, x + 846, y, {c.b, c.r, c.g}));
        }
    }
    shapes.push_back(Rect(420, 560, 946, 590, {100, 60, 30}));
    shapes.push_back(Rect(440, 590, 470, 700, {80, 46, 24}));
    shapes.push_back(Rect(896, 590, 926, 700, {80, 46, 24}));
    for (const Shape& s : shapes)
        Paint(p, Placed(s), nullptr);
    return p;
}

// A night garden: sky, moon, stars, hills and a fence across the whole scene.
Picture GardenBackdrop()
{
    Picture p{"images/hog_moonlit_garden_back.png", kSceneWidth, kSceneHeight,
              std::vector<uint8_t>(size_t(kSceneWidth) * kSceneHeight * 4, 255)};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
        {
            uint8_t* px = &p.rgba[(size_t(y) * p.w + x) * 4];
            px[0] = uint8_t(20 + y / 24), px[1] = uint8_t(24 + y / 40), px[2] = uint8_t(70 + y / 20);
        }
    std::vector<Shape> shapes = {Ellipse(1080, 120, 70, 70, {245, 240, 200}),
                                 Ellipse(1106, 104, 60, 60, {28, 29, 80})};
    // The stars are spread over the scene's width, beyond the layout's.
    for (int star = 0; star < 60; ++star)
        shapes.push_back(
            Ellipse(float(37 * star % 1822) - 228.0f, float(11 + 53 * star % 300), 2, 2, {250, 250, 230}));
    shapes.push_back(Ellipse(300, 760, 520, 300, {30, 80, 40}));
    shapes.push_back(Ellipse(1100, 780, 560, 280, {26, 70, 36}));
    for (int post = -4; post < 24; ++post)
        shapes.push_back(Rect(float(post * 70 + 10), 520, float(post * 70 + 34), 620, {90, 70, 50}));
    shapes.push_back(Rect(0, 540, 1366, 552, {90, 70, 50}));
    shapes.push_back(Rect(0, 588, 1366, 600, {90, 70, 50}));
    for (const Shape& s : shapes)
        Paint(p, Placed(s), nullptr);
    return p;
}

// A market square by day: sky, house fronts with windows and roofs, cobbles, two stalls' awnings.
Picture SquareBackdrop()
{
    Picture p{"images/hidden_square_back.png", kSceneWidth, kSceneHeight,
              std::vector<uint8_t>(size_t(kSceneWidth) * kSceneHeight * 4, 255)};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
        {
            uint8_t* px = &p.rgba[(size_t(y) * p.w + x) * 4];
            px[0] = uint8_t(140 + y / 24), px[1] = uint8_t(180 + y / 40), px[2] = uint8_t(230 - y / 48);
        }
    // The house fronts, in the scene's own units: they run on to its sides, where a layout's shape
    // at an edge would be stretched.
    for (int house = 0; house < 13; ++house)
    {
        const float x = float(house) * 225.0f - 90.0f, top = 372.0f + float((house * 5 + 12) % 4) * 30.0f;
        const Rgba wall{uint8_t(200 - house * 7 % 60), uint8_t(170 + house * 11 % 50),
                        uint8_t(130 + house * 13 % 40)};
        Paint(p, Rect(x, top, x + 219, 972, wall), nullptr);
        Paint(p, Triangle(x - 9, top, x + 228, top, x + 110, top - 105, {150, 60, 45}), nullptr);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 2; ++col)
                Paint(p,
                      Rect(x + 39 + float(col) * 90, top + 45 + float(row) * 165, x + 99 + float(col) * 90,
                           top + 135 + float(row) * 165, {70, 90, 120}),
                      nullptr);
    }
    std::vector<Shape> shapes;
    shapes.push_back(Rect(0, 500, 1366, 768, {150, 140, 130}));
    for (int row = 0; row < 9; ++row)
        for (int stone = -8; stone < 34; ++stone)
        {
            const float x = float(stone) * 52.0f + float(row % 2) * 26.0f, y = 510.0f + float(row) * 30.0f;
            shapes.push_back(Ellipse(x, y, 22, 11, {125, 118, 110}));
        }
    for (float x : {180.0f, 980.0f})
        for (int i = 0; i < 6; ++i)
            shapes.push_back(Rect(x + float(i) * 34.0f, 380, x + float(i) * 34.0f + 34.0f, 420,
                                  i % 2 == 0 ? Rgba{200, 60, 60} : Rgba{240, 235, 225}));
    for (const Shape& s : shapes)
        Paint(p, Placed(s), nullptr);
    return p;
}

void AddObjects(std::vector<Picture>& out, const std::vector<SceneObject>& objects)
{
    // A silhouette is the object's outline in one dark colour; the round whitens and tints it.
    const Rgba outline{40, 28, 20};
    for (const SceneObject& o : objects)
    {
        std::vector<Shape> shapes;
        for (const Shape& shape : o.shapes)
            shapes.push_back(Scaled(shape));
        const int w = int(float(o.w) * kScale), h = int(float(o.h) * kScale);
        out.push_back(Draw(std::string("images/hog_") + o.name + ".png", w, h, shapes, nullptr));
        out.push_back(Draw(std::string("images/hog_") + o.name + "_shape.png", w, h, shapes, &outline));
    }
}

// A soft round glow: white in the middle, fading out to its rim.
Picture Glow(const std::string& file, int size, Rgba tint)
{
    Picture p{file, size, size, std::vector<uint8_t>(size_t(size) * size * 4, 0)};
    const float r = float(size) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r) / r;
            if (d >= 1.0f)
                continue;
            uint8_t* px = &p.rgba[(size_t(y) * size + x) * 4];
            const float white = std::max(0.0f, 1.0f - d * 2.0f);
            px[0] = uint8_t(float(tint.r) + float(255 - tint.r) * white);
            px[1] = uint8_t(float(tint.g) + float(255 - tint.g) * white);
            px[2] = uint8_t(float(tint.b) + float(255 - tint.b) * white);
            px[3] = uint8_t(255.0f * (1.0f - d) * (1.0f - d));
        }
    return p;
}

// A clip of one image node on a square of the given half size: faded from opaque to clear over the
// length, or pulsing down to half and back. The frame is the square about the node (a clip shows
// nothing outside its frame, and its user puts the frame's centre where it places the clip).
std::string ImageClip(const char* image, int half, int length, bool pulse)
{
    const std::string h = std::to_string(half), t = std::to_string(length);
    const std::string square =
        "-" + h + " -" + h + " " + h + " -" + h + " " + h + " " + h + " -" + h + " " + h;
    const std::string end = pulse ? "-1" : "16777215"; // white, or white at alpha 0
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Clip x=\"-" + h + "\" y=\"-" + h +
                      "\" w=\"" + std::to_string(half * 2) + "\" h=\"" + std::to_string(half * 2) +
                      "\">\n  <image id=\"glow\" vis=\"true\" i_id=\"" + image + "\" p=\"0 0\" py=\"" +
                      square + "\">\n";
    xml += "    <kp t=\"0\" itpl=\"true\" p=\"0 0\" py=\"" + square + "\" c=\"-1\"/>\n";
    if (pulse)
        xml += "    <kp t=\"" + std::to_string(length / 2) + "\" itpl=\"true\" p=\"0 0\" py=\"" + square +
               "\" c=\"2164260863\"/>\n";
    xml +=
        "    <kp t=\"" + t + "\" p=\"0 0\" py=\"" + square + "\" c=\"" + end + "\"/>\n  </image>\n</Clip>\n";
    return xml;
}

// A clip of text nodes in the game font, 200 x 30 each and one under the other, centred in their
// boxes: rising by 60 and fading over the length from a block centred on the clip's place (the
// frame's centre, where its user puts the clip); or, as a table, in place and in view from the
// frame's top. The frame holds every line all the way up: a clip shows nothing outside its frame.
std::string TextClip(const std::vector<std::string>& texts, int length, bool rise = true)
{
    const int lines = int(texts.size());
    const int top = rise ? -15 * lines - 60 : 0, bottom = rise ? 15 * lines + 60 : 30 * lines;
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Clip x=\"-100\" y=\"" +
                      std::to_string(top) + "\" w=\"200\" h=\"" + std::to_string(bottom - top) + "\">\n";
    // Without a quad a text node is drawn at no size at all.
    const std::string box = "-100 0 100 0 100 30 -100 30";
    int y = rise ? -15 * lines : 0;
    for (const std::string& text : texts)
    {
        const std::string at = "0 " + std::to_string(y), raised = "0 " + std::to_string(rise ? y - 60 : y);
        // 1170: centred and middled in the box, which grows about its centre for a longer text.
        xml += "  <text id=\"" + text +
               "\" vis=\"true\" ft=\"main_font\" tx=\"\" tx_fl=\"1170\" bnd=\"0 0 200 30\" p=\"" + at +
               "\" py=\"" + box + "\">\n    <kp t=\"0\" itpl=\"true\" p=\"" + at + "\" py=\"" + box +
               "\" c=\"-1\"/>\n    <kp t=\"" + std::to_string(length) + "\" p=\"" + raised + "\" py=\"" +
               box + "\" c=\"" + (rise ? "16777215" : "-1") + "\"/>\n  </text>\n";
        y += 30;
    }
    return xml + "</Clip>\n";
}

// A lesson's clip: a plate with lines of text in the game font and a last line asking for the tap
// that dismisses it, shown until then. With a ring, the clip's place (the frame's origin) is ringed
// and the plate stands above the ring, so that what it points at stays in view. The frame holds the
// plate and the ring, its middle on the clip's place (the lesson centres a clip's frame on its
// point); the clip is tapped on their pixels.
std::string LessonClip(const std::vector<std::string>& lines, bool ring = false)
{
    const int count = int(lines.size()) + 1, h = count * 40 + 40;
    constexpr int kHalfWidth = 300, kRing = 140;
    const int top = ring ? -kRing - 10 - h : -h / 2, bottom = -top;
    const int plateBottom = top + h;
    const auto quad = [](int x0, int y0, int x1, int y1)
    {
        return std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1) + " " +
               std::to_string(y0) + " " + std::to_string(x1) + " " + std::to_string(y1) + " " +
               std::to_string(x0) + " " + std::to_string(y1);
    };
    const auto still = [](const std::string& id, const std::string& image, const std::string& at)
    {
        return "  <image id=\"" + id + "\" vis=\"true\" i_id=\"" + image + "\" p=\"0 0\" py=\"" + at +
               "\">\n    <kp t=\"0\" p=\"0 0\" py=\"" + at +
               "\" c=\"-1\"/>\n    <kp t=\"1000\" p=\"0 0\" py=\"" + at + "\" c=\"-1\"/>\n  </image>\n";
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Clip x=\"-" + std::to_string(kHalfWidth) +
                      "\" y=\"" + std::to_string(top) + "\" w=\"" + std::to_string(2 * kHalfWidth) +
                      "\" h=\"" + std::to_string(bottom - top) + "\">\n";
    xml += still("plate", "dialog_plate", quad(-kHalfWidth, top, kHalfWidth, plateBottom));
    if (ring)
        xml += still("ring", "tutorial_ring", quad(-kRing, -kRing, kRing, kRing));
    std::vector<std::string> all = lines;
    all.push_back("TAP TO GO ON");
    int y = top + 20;
    for (size_t i = 0; i < all.size(); ++i, y += 40)
    {
        const std::string at = "0 " + std::to_string(y), box = quad(-kHalfWidth + 20, 0, kHalfWidth - 20, 40);
        // The last line in gold, the lesson's in white.
        const std::string colour = i + 1 == all.size() ? "-13312" : "-1";
        xml += "  <text id=\"line_" + std::to_string(i) + "\" vis=\"true\" ft=\"main_font\" tx=\"" + all[i] +
               "\" tx_fl=\"1170\" bnd=\"0 0 " + std::to_string(2 * kHalfWidth - 40) + " 40\" p=\"" + at +
               "\" py=\"" + box + "\">\n    <kp t=\"0\" p=\"" + at + "\" py=\"" + box + "\" c=\"" + colour +
               "\"/>\n    <kp t=\"1000\" p=\"" + at + "\" py=\"" + box + "\" c=\"" + colour +
               "\"/>\n  </text>\n";
    }
    return xml + "</Clip>\n";
}

const Rgba kFrame{90, 70, 60, 160};

// ---- the magnifying-glass hint

// The lens: a brass rim round a faintly tinted glass, which the drag grabs as well as the rim.
Picture GlassLens()
{
    return Draw("images/hint_glass_lens.png", 240, 240,
                {Ellipse(120, 120, 120, 120, {150, 110, 40}), Ellipse(120, 120, 108, 108, {200, 160, 70}),
                 Ellipse(120, 120, 100, 100, {210, 235, 255, 48}),
                 Ellipse(84, 80, 26, 14, {255, 255, 255, 90})},
                nullptr);
}

// The glass as a small picture: the hint button's face and the hint collection's head item.
Picture GlassIcon(const std::string& file, int size)
{
    const float s = float(size) / 100.0f;
    return Draw(file, size, size,
                {Triangle(58 * s, 66 * s, 68 * s, 56 * s, 96 * s, 88 * s, {90, 56, 30}),
                 Triangle(58 * s, 66 * s, 96 * s, 88 * s, 88 * s, 96 * s, {90, 56, 30}),
                 Ellipse(40 * s, 40 * s, 34 * s, 34 * s, {150, 110, 40}),
                 Ellipse(40 * s, 40 * s, 27 * s, 27 * s, {190, 225, 250}),
                 Ellipse(30 * s, 30 * s, 9 * s, 5 * s, {255, 255, 255})},
                nullptr);
}

std::vector<Picture> GlassHintPictures()
{
    return {GlassLens(), GlassIcon("images/hint_glass_upgr_1.png", 100),
            GlassIcon("images/art_hint_glass_upgr_1.png", 64),
            Draw("images/hint_glass_handle.png", 40, 120,
                 {Rect(8, 0, 32, 120, {90, 56, 30}), Rect(4, 0, 36, 14, {150, 110, 40})}, nullptr)};
}

// The glass the player drags: its root object "glass" is the lens (its quad is the lens's size), the
// handle hangs below. The clip's frame starts at (0, 0), so that the lens sits where the view
// measures it; the glass stays as it is for as long as the hint lasts.
std::string GlassClip()
{
    const char* lens = "-120 -120 120 -120 120 120 -120 120";
    const char* handle = "-20 -60 20 -60 20 60 -20 60";
    auto node = [](const char* id, const char* image, const char* at, const char* quad)
    {
        return std::string("  <image id=\"") + id + "\" vis=\"true\" i_id=\"" + image + "\" p=\"" + at +
               "\" py=\"" + quad + "\">\n    <kp t=\"0\" itpl=\"true\" p=\"" + at + "\" py=\"" + quad +
               "\" c=\"-1\"/>\n    <kp t=\"1000\" p=\"" + at + "\" py=\"" + quad +
               "\" c=\"-1\"/>\n  </image>\n";
    };
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Clip w=\"300\" h=\"380\">\n" +
           node("handle", "hint_glass_handle", "150 310", handle) +
           node("glass", "hint_glass_lens", "150 130", lens) + "</Clip>\n";
}

// The shine on an asked object under the lens: a sparkle centred on the object, pulsing.
std::string GlassShineClip()
{
    const char* quad = "-60 -60 60 -60 60 60 -60 60";
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Clip w=\"120\" h=\"120\">\n"
                       "  <image id=\"shine\" vis=\"true\" i_id=\"hog_sparkle\" at=\"2\" p=\"60 60\" py=\"") +
           quad + "\">\n    <kp t=\"0\" itpl=\"true\" p=\"60 60\" py=\"" + quad +
           "\" c=\"-1\"/>\n    <kp t=\"500\" p=\"60 60\" py=\"" + quad +
           "\" c=\"2164260863\"/>\n  </image>\n</Clip>\n";
}

std::vector<ClipFile> GlassHintClips()
{
    return {{"clips/glass_upgr_1.xml", GlassClip()},
            {"clips/glass_shine_object_upgr_1.xml", GlassShineClip()}};
}

// ---- the totem and the torch

// The totem: three carved heads stacked on a pole, the top one winged. The view draws it at its
// picture's size in the screen's middle.
Picture TotemPicture(const std::string& file, int w, int h)
{
    const float sx = float(w) / 160.0f, sy = float(h) / 300.0f;
    auto at = [&](Shape shape)
    {
        shape.x0 *= sx, shape.x1 *= sx, shape.x2 *= sx;
        shape.y0 *= sy, shape.y1 *= sy, shape.y2 *= sy;
        return shape;
    };
    return Draw(file, w, h,
                {at(Rect(60, 40, 100, 300, {110, 70, 40})),
                 at(Triangle(0, 40, 60, 20, 60, 70, {200, 60, 40})),
                 at(Triangle(160, 40, 100, 20, 100, 70, {200, 60, 40})),
                 at(Ellipse(80, 50, 40, 36, {170, 110, 50})), at(Ellipse(66, 44, 7, 7, {250, 240, 200})),
                 at(Ellipse(94, 44, 7, 7, {250, 240, 200})), at(Ellipse(80, 140, 44, 40, {60, 120, 140})),
                 at(Rect(62, 150, 98, 160, {240, 220, 120})), at(Ellipse(80, 232, 46, 40, {150, 90, 40})),
                 at(Ellipse(64, 224, 8, 8, {30, 20, 10})), at(Ellipse(96, 224, 8, 8, {30, 20, 10}))},
                nullptr);
}

// The torch: a wrapped wooden handle under a flame.
std::vector<Shape> TorchShapes(float s)
{
    return {Rect(44 * s, 44 * s, 58 * s, 98 * s, {110, 70, 40}),
            Rect(40 * s, 44 * s, 62 * s, 52 * s, {160, 150, 130}),
            Ellipse(51 * s, 30 * s, 18 * s, 22 * s, {230, 90, 20}),
            Triangle(33 * s, 30 * s, 69 * s, 30 * s, 51 * s, 2 * s, {230, 90, 20}),
            Ellipse(51 * s, 34 * s, 9 * s, 11 * s, {255, 210, 80})};
}

std::vector<Picture> TotemAndTorchPictures()
{
    const std::vector<Shape> ring = {Ellipse(128, 128, 128, 128, {255, 230, 140, 200}),
                                     Hole(Ellipse(128, 128, 112, 112, {0, 0, 0}))};
    return {TotemPicture("images/totem_lvl02.png", 160, 300),
            TotemPicture("images/hint_totem_upgr_1.png", 100, 100),
            TotemPicture("images/art_hint_totem_upgr_1.png", 64, 64),
            Glow("images/totem_glow.png", 128, {255, 200, 90}),
            Draw("images/totem_ring_band.png", 256, 256, ring, nullptr),
            Draw("images/hint_torch_upgr_1.png", 100, 100, TorchShapes(1.0f), nullptr),
            Draw("images/art_hint_torch_upgr_1.png", 64, 64, TorchShapes(0.64f), nullptr),
            Draw("images/torch_handle.png", 60, 300,
                 {Rect(16, 0, 44, 300, {110, 70, 40}), Rect(10, 0, 50, 30, {160, 150, 130})}, nullptr),
            Glow("images/torch_flame.png", 128, {250, 140, 30}),
            Glow("images/torch_fire.png", 64, {255, 110, 20})};
}

// The torch as the player holds it: the handle's middle is the clip's middle (where the view puts
// the clip and where a drag grabs it), the flame's centre 25 left of it and 275 above, as the view
// measures its flame. The frame starts at (0, 0), so that the drag's hit test reads the handle where
// it is drawn. from and to are the colours at the start and the end (a fade in, steady, a fade out).
std::string TorchClip(int length, const char* from, const char* to)
{
    auto node = [&](const char* id, const char* image, const char* at, const char* quad)
    {
        return std::string("  <image id=\"") + id + "\" vis=\"true\" i_id=\"" + image + "\" p=\"" + at +
               "\" py=\"" + quad + "\">\n    <kp t=\"0\" itpl=\"true\" p=\"" + at + "\" py=\"" + quad +
               "\" c=\"" + from + "\"/>\n    <kp t=\"" + std::to_string(length) + "\" p=\"" + at +
               "\" py=\"" + quad + "\" c=\"" + to + "\"/>\n  </image>\n";
    };
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Clip w=\"400\" h=\"800\">\n" +
           node("handle", "torch_handle", "200 400", "-30 -150 30 -150 30 150 -30 150") +
           node("flame", "torch_flame", "175 125", "-120 -120 120 -120 120 120 -120 120") + "</Clip>\n";
}

std::vector<ClipFile> TotemAndTorchClips()
{
    return {// The totem's intro and its drop, the dark round it (the hole), and the ring: the off clip's
            // height is the ring's reach (600 scene units from the drop at zoom 1), the ring grows to
            // its own size over that time.
            {"clips/totem_on_upgr_1.xml", ImageClip("totem_glow", 200, 1000, false)},
            {"clips/totem_energy_upgr_1.xml", ImageClip("totem_glow", 160, 600, false)},
            {"clips/totem_blackout_upgr_1.xml", ImageClip("totem_glow", 260, 1000, true)},
            {"clips/totem_off_upgr_1.xml", ImageClip("totem_glow", 600, 1500, false)},
            {"clips/totem_ring.xml", ImageClip("totem_ring_band", 600, 1500, true)},
            {"clips/totem_selection.xml", ImageClip("hog_sparkle", 60, 1000, true)},
            // The torch: lit, burning, put out; and the fire on what it burns, scaled to the object.
            {"clips/torch_show_full_upgr_1.xml", TorchClip(600, "16777215", "-1")},
            {"clips/torch_upgr_1.xml", TorchClip(1000, "-1", "-1")},
            {"clips/torch_disslove_upgr_1.xml", TorchClip(600, "-1", "16777215")},
            {"clips/torch_combustion.xml", ImageClip("torch_fire", 60, 1200, false)}};
}

// ---- the amulet, the dandelion and the sphere

// One image node over a clip's frame centred on the clip's place (half sizes hw x hh), faded
// from the colour from to to over the length.
std::string FadeClip(const char* image, int hw, int hh, int length, const char* from, const char* to)
{
    const std::string w = std::to_string(hw), h = std::to_string(hh);
    const std::string quad = "-" + w + " -" + h + " " + w + " -" + h + " " + w + " " + h + " -" + w + " " + h;
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Clip x=\"-" + w + "\" y=\"-" + h + "\" w=\"" +
           std::to_string(hw * 2) + "\" h=\"" + std::to_string(hh * 2) + "\">\n  <image id=\"main\" vis=\"true\" i_id=\"" +
           image + "\" p=\"0 0\" py=\"" + quad + "\">\n    <kp t=\"0\" itpl=\"true\" p=\"0 0\" py=\"" + quad +
           "\" c=\"" + from + "\"/>\n    <kp t=\"" + std::to_string(length) + "\" p=\"0 0\" py=\"" + quad +
           "\" c=\"" + to + "\"/>\n  </image>\n</Clip>\n";
}

// The amulet: a golden oval with a blue gem left and a red one right, each 69 from its middle,
// where the view starts its rays.
Picture AmuletPicture(const std::string& file, int w, int h)
{
    const float sx = float(w) / 240.0f, sy = float(h) / 160.0f;
    auto at = [&](Shape shape)
    {
        shape.x0 *= sx, shape.x1 *= sx, shape.x2 *= sx;
        shape.y0 *= sy, shape.y1 *= sy, shape.y2 *= sy;
        return shape;
    };
    return Draw(file, w, h,
                {at(Ellipse(120, 80, 118, 70, {200, 160, 60})), at(Ellipse(120, 80, 104, 58, {230, 195, 90})),
                 at(Ellipse(51, 80, 26, 26, {40, 90, 220})), at(Ellipse(189, 80, 26, 26, {210, 40, 50})),
                 at(Ellipse(120, 80, 14, 14, {250, 240, 200}))},
                nullptr);
}

// The dandelion: a white puff on a green stem.
Picture DandelionPicture(const std::string& file, int w, int h)
{
    const float sx = float(w) / 200.0f, sy = float(h) / 300.0f;
    auto at = [&](Shape shape)
    {
        shape.x0 *= sx, shape.x1 *= sx, shape.x2 *= sx;
        shape.y0 *= sy, shape.y1 *= sy, shape.y2 *= sy;
        return shape;
    };
    return Draw(file, w, h,
                {at(Rect(94, 150, 106, 300, {70, 150, 60})), at(Ellipse(100, 90, 90, 90, {235, 235, 225, 220})),
                 at(Ellipse(100, 90, 60, 60, {250, 250, 245})), at(Ellipse(100, 90, 12, 12, {200, 180, 90}))},
                nullptr);
}

// The sphere: a blue glass ball with a light on it.
Picture SpherePicture(const std::string& file, int size)
{
    const float s = float(size) / 100.0f;
    return Draw(file, size, size,
                {Ellipse(50 * s, 50 * s, 46 * s, 46 * s, {60, 90, 200}),
                 Ellipse(50 * s, 50 * s, 38 * s, 38 * s, {110, 150, 240}),
                 Ellipse(36 * s, 34 * s, 12 * s, 8 * s, {240, 245, 255})},
                nullptr);
}

std::vector<Picture> OtherModeHintPictures()
{
    return {AmuletPicture("images/hint_amulet.png", 240, 160),
            AmuletPicture("images/hint_compass_upgr_1.png", 100, 100),
            AmuletPicture("images/art_hint_amulet_upgr_1.png", 64, 64),
            Draw("images/amulet_ray_blue.png", 64, 16, {Rect(0, 4, 64, 12, {90, 150, 255, 200})}, nullptr),
            Draw("images/amulet_ray_red.png", 64, 16, {Rect(0, 4, 64, 12, {255, 90, 90, 200})}, nullptr),
            Glow("images/amulet_gem_blue.png", 64, {80, 140, 255}),
            Glow("images/amulet_gem_red.png", 64, {255, 80, 80}),
            DandelionPicture("images/hint_dandelion_flower.png", 200, 300),
            DandelionPicture("images/hint_dandelion_upgr_1.png", 100, 100),
            DandelionPicture("images/art_hint_dandelion_upgr_1.png", 64, 64),
            Glow("images/dandelion_seed.png", 64, {255, 255, 230}),
            SpherePicture("images/hint_sphere_upgr_1.png", 100),
            SpherePicture("images/art_hint_sphere_upgr_1.png", 64),
            Glow("images/sphere_glow.png", 64, {120, 170, 255})};
}

std::vector<ClipFile> OtherModeHintClips()
{
    return {// The amulet: shown, ready (its frame is what a drag grabs), broken; each gem's ray, a clip as
            // long as the ray's reach (1400), drawn from the gem to its object; the gems' breaking and
            // glow over an object that lies under the amulet.
            {"clips/amulet_show_upgr_1.xml", FadeClip("hint_amulet", 120, 80, 800, "16777215", "-1")},
            {"clips/hint_amulet_upgr_1.xml", FadeClip("hint_amulet", 120, 80, 1000, "-1", "-1")},
            {"clips/amulet_break_upgr_1.xml", FadeClip("hint_amulet", 120, 80, 600, "-1", "16777215")},
            {"clips/hint_amulet_ray_blue_2_upgr_1.xml", FadeClip("amulet_ray_blue", 700, 8, 1000, "-1", "-1")},
            {"clips/hint_amulet_ray_red_2_upgr_1.xml", FadeClip("amulet_ray_red", 700, 8, 1000, "-1", "-1")},
            {"clips/amulet_break_upgr_only_almaz_blue.xml", ImageClip("amulet_gem_blue", 30, 1000, true)},
            {"clips/amulet_break_upgr_only_almaz_red.xml", ImageClip("amulet_gem_red", 30, 1000, true)},
            {"clips/amulet_glow_blue.xml", ImageClip("amulet_gem_blue", 60, 1000, true)},
            {"clips/amulet_glow_red.xml", ImageClip("amulet_gem_red", 60, 1000, true)},
            // The dandelion: it shows, stands, and blows away; its seeds' trails and the selections they
            // leave on the pair (both sized by the view to the object's mark).
            {"clips/dand_start_upgr_1.xml", FadeClip("hint_dandelion_flower", 100, 150, 1000, "16777215", "-1")},
            {"clips/dand_usually_upgr_1.xml", FadeClip("hint_dandelion_flower", 100, 150, 1000, "-1", "-1")},
            {"clips/dand_disslove_upgr_1.xml", FadeClip("hint_dandelion_flower", 100, 150, 1000, "-1", "16777215")},
            {"clips/dand_trail.xml", ImageClip("dandelion_seed", 24, 1000, true)},
            {"clips/dand_selection.xml", ImageClip("hog_sparkle", 60, 1000, true)},
            // The sphere's flash and glow on a lit silhouette slot of the HUD.
            {"clips/sphere_flash01.xml", ImageClip("sphere_glow", 75, 500, false)},
            {"clips/hint_sphere_object_glow01.xml", ImageClip("sphere_glow", 75, 1000, true)}};
}

// The sphere's two trails: sparks left behind where the emitter flies; and the finish window's.
std::vector<ClipFile> OtherModeHintParticles()
{
    ParticleEffect trail;
    trail.texture = "sphere_glow";
    trail.emission = 60, trail.lifeMin = 300, trail.lifeMax = 500;
    trail.speedMin = 10, trail.speedMax = 40;
    trail.sizeStart = 24, trail.sizeMid = 14, trail.sizeEnd = 4;
    // The finish window's trail from the counted score to the score label, once the count-up ended.
    ParticleEffect score;
    score.texture = "hog_sparkle_gold";
    score.emission = 80, score.lifeMin = 200, score.lifeMax = 400;
    score.speedMin = 10, score.speedMax = 30;
    score.sizeStart = 20, score.sizeMid = 12, score.sizeEnd = 4;
    score.additive = true;
    return {{"particles/hint_sphere_trail03.xml", ParticleXml(trail)},
            {"particles/hint_sphere_trail.xml", ParticleXml(trail)},
            {"particles/f02_hint_tail_orange.xml", ParticleXml(score)}};
}

// ---- the lamp and the dust, the shape rounds' other hints

// The lamp: a brass oil lamp with its spout to the right and a flame on it.
std::vector<Shape> LampShapes(float sx, float sy)
{
    auto at = [&](Shape shape)
    {
        shape.x0 *= sx, shape.x1 *= sx, shape.x2 *= sx;
        shape.y0 *= sy, shape.y1 *= sy, shape.y2 *= sy;
        return shape;
    };
    return {at(Ellipse(90, 80, 70, 40, {200, 150, 50})),
            at(Ellipse(90, 72, 56, 26, {235, 190, 80})),
            at(Triangle(140, 70, 196, 48, 150, 96, {200, 150, 50})),
            at(Rect(70, 110, 110, 130, {170, 120, 40})),
            at(Ellipse(90, 40, 18, 10, {170, 120, 40})),
            at(Ellipse(192, 40, 8, 14, {255, 200, 80}))};
}

// The dust: a cloud of silver sparkles, dense in the middle.
std::vector<Shape> DustShapes(float s)
{
    return {Ellipse(50 * s, 56 * s, 44 * s, 30 * s, {170, 170, 210, 200}),
            Ellipse(34 * s, 44 * s, 24 * s, 20 * s, {200, 200, 235, 220}),
            Ellipse(64 * s, 40 * s, 26 * s, 22 * s, {210, 210, 240, 220}),
            Ellipse(50 * s, 52 * s, 16 * s, 14 * s, {250, 250, 255})};
}

std::vector<Picture> LampAndDustPictures()
{
    return {Draw("images/hint_lamp_upgr_1.png", 100, 100, LampShapes(0.5f, 0.75f), nullptr),
            Draw("images/art_hint_lamp_upgr_1.png", 64, 64, LampShapes(0.32f, 0.48f), nullptr),
            Draw("images/hint_lamp_big.png", 200, 140, LampShapes(1.0f, 1.0f), nullptr),
            // The dark the lamp is shown over, stretched to the screen.
            Draw("images/hint_lamp_back.png", 16, 16, {Rect(0, 0, 16, 16, {10, 10, 30, 150})}, nullptr),
            Glow("images/hint_lamp_smoke.png", 64, {200, 120, 230}),
            Draw("images/hint_dust_upgr_1.png", 100, 100, DustShapes(1.0f), nullptr),
            Draw("images/art_hint_dust_upgr_1.png", 64, 64, DustShapes(0.64f), nullptr),
            Draw("images/hint_dust_cloud.png", 240, 240, DustShapes(2.4f), nullptr),
            Glow("images/hint_dust_speck.png", 32, {220, 220, 255}),
            Glow("images/dust_shadow_glow.png", 64, {20, 10, 40})};
}

// The dust cloud as the player drags it: the frame starts at (0, 0), so that the drag's hit test
// reads the cloud where it is drawn, its middle on the clip's place.
std::string DustCloudClip(int length, const char* from, const char* to)
{
    const char* quad = "-120 -120 120 -120 120 120 -120 120";
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Clip w=\"240\" h=\"240\">\n"
                       "  <image id=\"cloud\" vis=\"true\" i_id=\"hint_dust_cloud\" p=\"120 120\" py=\"") +
           quad + "\">\n    <kp t=\"0\" itpl=\"true\" p=\"120 120\" py=\"" + quad + "\" c=\"" + from +
           "\"/>\n    <kp t=\"" + std::to_string(length) + "\" p=\"120 120\" py=\"" + quad + "\" c=\"" + to +
           "\"/>\n  </image>\n</Clip>\n";
}

std::vector<ClipFile> LampAndDustClips()
{
    return {
        // The lamp: it shows, stands to be rubbed (the rub's glow over it), and dissolves; the dark
        // behind it; the smoke's mark on the object a trail reached, and its fading once found.
        {"clips/lamp_hint02_show.xml", FadeClip("hint_lamp_big", 100, 70, 500, "16777215", "-1")},
        {"clips/lamp_hint02_usually.xml", FadeClip("hint_lamp_big", 100, 70, 1000, "-1", "-1")},
        {"clips/lamp_hint02_disslove.xml", FadeClip("hint_lamp_big", 100, 70, 1000, "-1", "16777215")},
        {"clips/lamp_hint02_trenie.xml", ImageClip("hint_lamp_smoke", 70, 1000, true)},
        {"clips/lamp_hint_back.xml", FadeClip("hint_lamp_back", 8, 8, 1000, "-1", "-1")},
        {"clips/lamp_hint_selection.xml", ImageClip("hint_lamp_smoke", 60, 1000, true)},
        {"clips/lamp_hint_selection_disslove.xml", ImageClip("hint_lamp_smoke", 60, 600, false)},
        // The dust: its cloud appearing, drifting and settling; the shadow it leaves on an asked
        // object (faded in, then held) and the shadow's fading once the object is found.
        {"clips/hint_dust02_start.xml", DustCloudClip(500, "16777215", "-1")},
        {"clips/hint_dust02_idle.xml", DustCloudClip(1000, "-1", "-1")},
        {"clips/hint_dust02_finish.xml", DustCloudClip(800, "-1", "16777215")},
        {"clips/hint_dust_shadow.xml", FadeClip("dust_shadow_glow", 60, 60, 600, "16777215", "-1")},
        {"clips/hint_dust_shadow_finish.xml", FadeClip("dust_shadow_glow", 60, 60, 600, "-1", "16777215")}};
}

// The lamp's smoke trails, which follow their emitters to the objects, and the dust the cloud sheds
// while it moves (the view sets the emission by the cloud's speed).
std::vector<ClipFile> LampAndDustParticles()
{
    ParticleEffect smoke;
    smoke.texture = "hint_lamp_smoke";
    smoke.emission = 50, smoke.lifeMin = 300, smoke.lifeMax = 600;
    smoke.speedMin = 10, smoke.speedMax = 30;
    smoke.sizeStart = 30, smoke.sizeMid = 20, smoke.sizeEnd = 6;
    ParticleEffect sparks = smoke;
    sparks.texture = "hog_sparkle";
    sparks.emission = 30, sparks.sizeStart = 16, sparks.sizeMid = 10, sparks.sizeEnd = 2;
    sparks.additive = true;
    ParticleEffect dust;
    dust.texture = "hint_dust_speck";
    dust.emission = 0.2f, dust.lifeMin = 400, dust.lifeMax = 800;
    dust.speedMin = 20, dust.speedMax = 60, dust.gravity = 40;
    dust.sizeStart = 18, dust.sizeMid = 12, dust.sizeEnd = 2;
    ParticleEffect glitter = dust;
    glitter.texture = "hog_sparkle";
    glitter.additive = true;
    return {{"particles/f02_hint_lamp_smoke03.xml", ParticleXml(smoke)},
            {"particles/f02_hint_lamp_smoke03_ad.xml", ParticleXml(smoke)},
            {"particles/f02_hint_lamp_sim.xml", ParticleXml(sparks)},
            {"particles/f02_hint_dust.xml", ParticleXml(dust)},
            {"particles/f02_hint_dust01_2.xml", ParticleXml(dust)},
            {"particles/f02_hint_dust_02.xml", ParticleXml(glitter)},
            {"particles/f02_hint_dust_02_2.xml", ParticleXml(glitter)}};
}

} // namespace

Picture Blank(const std::string& file, int w, int h)
{
    return Picture{file, w, h, std::vector<uint8_t>(size_t(w) * h * 4, 0)};
}

void Put(Picture& p, int x, int y, Colour c, uint8_t a)
{
    if (x < 0 || y < 0 || x >= p.w || y >= p.h)
        return;
    uint8_t* px = &p.rgba[(size_t(y) * p.w + x) * 4];
    px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = std::max(px[3], a);
}

std::string Asset(const std::string& type, const std::string& file)
{
    const size_t slash = file.rfind('/'), dot = file.rfind('.');
    const std::string id = file.substr(slash + 1, dot - slash - 1);
    return "  <asset id=\"" + id + "\" type=\"" + type + "\"><" + type + " id=\"profile1\" file=\"" + file +
           "\"/></asset>\n";
}

std::vector<Picture> DrawHogScenePictures()
{
    std::vector<Picture> out = {LibraryBackdrop(), GardenBackdrop(), SquareBackdrop()};
    AddObjects(out, LibraryObjects());
    AddObjects(out, GardenObjects());
    AddObjects(out, SquareObjects());
    // The scenes' avatars and icons (the pause window, the entry, the start window).
    out.push_back(Draw("images/ava_librarian.png", 120, 120,
                       {Ellipse(60, 60, 60, 60, {90, 60, 40}), Ellipse(60, 50, 30, 34, {240, 200, 170}),
                        Ellipse(48, 46, 6, 6, {40, 30, 24}), Ellipse(72, 46, 6, 6, {40, 30, 24}),
                        Rect(24, 92, 96, 120, {60, 90, 140})},
                       nullptr));
    out.push_back(Draw("images/ava_gardener.png", 120, 120,
                       {Ellipse(60, 60, 60, 60, {40, 70, 50}), Ellipse(60, 56, 30, 34, {240, 200, 170}),
                        Triangle(60, 0, 22, 36, 98, 36, {200, 40, 40}), Ellipse(48, 52, 6, 6, {40, 30, 24}),
                        Ellipse(72, 52, 6, 6, {40, 30, 24}), Rect(24, 92, 96, 120, {130, 84, 44})},
                       nullptr));
    out.push_back(Draw("images/icon_old_library.png", 64, 64,
                       {Rect(4, 8, 60, 56, {120, 72, 36}), Rect(10, 14, 20, 50, {40, 70, 150}),
                        Rect(22, 18, 32, 50, {160, 30, 40}), Rect(34, 12, 44, 50, {222, 178, 60}),
                        Rect(46, 20, 56, 50, {60, 130, 90})},
                       nullptr));
    // The finish window's fire award: its empty frame and the fire itself.
    const std::vector<Shape> flame = {
        Ellipse(32, 42, 22, 20, {230, 90, 20}), Triangle(10, 42, 54, 42, 32, 2, {230, 90, 20}),
        Ellipse(32, 46, 12, 12, {255, 200, 60}), Triangle(20, 46, 44, 46, 32, 20, {255, 200, 60})};
    out.push_back(Draw("images/155_fire.png", 64, 64, flame, nullptr));
    out.push_back(Draw("images/155_fire_frame.png", 64, 64, flame, &kFrame));
    out.push_back(Glow("images/hog_sparkle.png", 64, {255, 220, 120}));
    out.push_back(Glow("images/hog_sparkle_gold.png", 64, {255, 180, 20}));
    out.push_back(Glow("images/hog_magnet_glow.png", 64, {120, 200, 255}));
    out.push_back(Glow("images/hog_punish_glow.png", 64, {220, 40, 40}));
    out.push_back(Draw("images/hog_combo_bar.png", 8, 8, {Rect(0, 0, 8, 8, {250, 200, 60})}, nullptr));
    out.push_back(Draw("images/icon_moonlit_garden.png", 64, 64,
                       {Rect(0, 0, 64, 64, {30, 40, 96}), Ellipse(44, 18, 12, 12, {245, 240, 200}),
                        Ellipse(24, 64, 36, 22, {30, 80, 40}), Ellipse(22, 36, 10, 8, {200, 40, 40})},
                       nullptr));
    // The combo lesson's ring round the next thing to find.
    out.push_back(
        Draw("images/tutorial_ring.png", 280, 280,
             {Ellipse(140, 140, 138, 138, {255, 205, 40}), Hole(Ellipse(140, 140, 124, 124, {0, 0, 0}))},
             nullptr));
    out.push_back(Draw("images/ava_merchant.png", 120, 120,
                       {Ellipse(60, 60, 60, 60, {150, 60, 45}), Ellipse(60, 56, 30, 34, {240, 200, 170}),
                        Rect(28, 14, 92, 30, {60, 60, 70}), Ellipse(48, 52, 6, 6, {40, 30, 24}),
                        Ellipse(72, 52, 6, 6, {40, 30, 24}), Rect(24, 92, 96, 120, {230, 220, 200})},
                       nullptr));
    out.push_back(Draw("images/icon_market_square.png", 64, 64,
                       {Rect(0, 0, 64, 64, {150, 190, 230}), Rect(6, 30, 10, 60, {110, 70, 35}),
                        Rect(54, 30, 58, 60, {110, 70, 35}), Rect(4, 20, 20, 32, {220, 60, 60}),
                        Rect(20, 20, 36, 32, {245, 240, 230}), Rect(36, 20, 52, 32, {220, 60, 60}),
                        Rect(52, 20, 60, 32, {245, 240, 230}), Rect(10, 44, 54, 60, {170, 115, 60})},
                       nullptr));
    for (Picture& picture : GlassHintPictures())
        out.push_back(std::move(picture));
    for (Picture& picture : TotemAndTorchPictures())
        out.push_back(std::move(picture));
    for (Picture& picture : OtherModeHintPictures())
        out.push_back(std::move(picture));
    for (Picture& picture : LampAndDustPictures())
        out.push_back(std::move(picture));
    return out;
}

std::vector<ClipFile> HogRoundClips()
{
    // The combo bar fills from nothing to its width over a second, which the changer plays by time.
    const char* combo = R"(<?xml version="1.0" encoding="utf-8"?>
<Clip w="240" h="16">
  <image id="bar" vis="true" i_id="hog_combo_bar" p="0 0" py="0 0 0 0 0 16 0 16">
    <kp t="0" itpl="true" p="0 0" py="0 0 0 0 0 16 0 16" c="-1"/>
    <kp t="1000" p="0 0" py="0 0 240 0 240 16 0 16" c="-1"/>
  </image>
</Clip>
)";
    // The fire fills from the bottom over a second, which the finish window plays by its progress.
    const char* fill = R"(<?xml version="1.0" encoding="utf-8"?>
<Clip w="64" h="64">
  <image id="fire" vis="true" i_id="155_fire" p="0 0" py="0 64 64 64 64 64 0 64">
    <kp t="0" itpl="true" p="0 0" py="0 64 64 64 64 64 0 64" c="-1"/>
    <kp t="1000" p="0 0" py="0 0 64 0 64 64 0 64" c="-1"/>
  </image>
</Clip>
)";
    const char* flash = R"(<?xml version="1.0" encoding="utf-8"?>
<Clip w="64" h="64">
  <image id="image_fire" vis="true" i_id="155_fire" p="0 0" py="0 0 64 0 64 64 0 64">
    <kp t="0" itpl="true" p="0 0" py="16 16 48 16 48 48 16 48" c="16777215"/>
    <kp t="300" itpl="true" p="0 0" py="0 0 64 0 64 64 0 64" c="-1"/>
    <kp t="600" p="0 0" py="0 0 64 0 64 64 0 64" c="-1"/>
  </image>
</Clip>
)";
    std::vector<ClipFile> clips = {
        {"clips/hint_pair_object_fade.xml", ImageClip("hog_sparkle", 60, 600, false)},
        {"clips/hint_pair_object_fade_gold.xml", ImageClip("hog_sparkle_gold", 60, 600, false)},
        {"clips/hint_pair_area_object.xml", ImageClip("hog_sparkle", 60, 1000, true)},
        {"clips/clip_magnet_glow.xml", ImageClip("hog_magnet_glow", 60, 800, true)},
        {"clips/hog_fire_word.xml", ImageClip("hog_sparkle", 40, 500, false)},
        {"clips/hog_fire_siluette.xml", ImageClip("hog_sparkle_gold", 60, 500, false)},
        {"clips/found_object_score.xml", TextClip({"text_score"}, 800)},
        {"clips/found_object_combo.xml", TextClip({"text_score", "text_combo"}, 800)},
        {"clips/found_object_combo_gold.xml", TextClip({"text_score", "text_combo"}, 800)},
        {"clips/hog_combo_progress.xml", combo},
        {"clips/hog_combo.xml", TextClip({"text_w1", "text_w2"}, 1)},
        // The finish window: the score breakdown's counts (with the map booster's share in the
        // second), the fire filling as the level's score is reached, the new fire's flash, the
        // leaderboard's wait and the glow on the player's row.
        {"clips/hog_finish_breakdown.xml",
         TextClip({"score_all_event", "points_of_game_1", "points_of_game_2_2", "points_of_game_3_3",
                   "time_bonus_1_1", "time_bonus_2_2", "time_bonus_3_3"},
                  4000, false)},
        {"clips/finish_hidden_full_event_add_percent.xml",
         TextClip({"score_all_event", "points_of_game_1", "points_of_game_2_2", "points_of_game_3_3",
                   "time_bonus_1_1", "time_bonus_2_2", "time_bonus_3_3", "add_percent_01", "add_percent_02"},
                  4000, false)},
        {"clips/hog_fire_fill.xml", fill},
        {"clips/hog_fire_flash.xml", flash},
        {"clips/hog_wait_spinner.xml", ImageClip("hog_sparkle", 24, 1000, true)},
        {"clips/glow_lider_board_finish_hog.xml", ImageClip("hog_sparkle_gold", 40, 1000, true)},
        // Boosters: each one's start in the round, the freeze's clock and thaw, the start window's
        // glow; and the punishment for random taps, which lasts as long as its clip.
        {"clips/clip_booster_freeze.xml", ImageClip("hog_magnet_glow", 120, 1500, false)},
        {"clips/clip_booster_x6.xml", ImageClip("hog_sparkle_gold", 120, 1500, false)},
        {"clips/clip_booster_magnet.xml", ImageClip("hog_sparkle", 120, 2500, false)},
        {"clips/hog_freeze_timer.xml", ImageClip("hog_magnet_glow", 60, 1000, true)},
        {"clips/hog_unfreeze.xml", ImageClip("hog_magnet_glow", 60, 500, false)},
        {"clips/hog_booster_glow.xml", ImageClip("hog_sparkle_gold", 50, 1000, true)},
        {"clips/hog_punishment.xml", ImageClip("hog_punish_glow", 200, 3000, true)},
    };
    // The combo lesson of the first round on the market square (levels/hidden_square): the combo
    // bar, the next thing to find (the pepper and the wreath by name), then what a combo gives.
    clips.push_back({"clips/tutorial_combo01.xml",
                     LessonClip({"FIND THINGS ONE AFTER ANOTHER,", "QUICKLY, AND THIS BAR FILLS UP."})});
    clips.push_back({"clips/tutorial_combo02.xml", LessonClip({"NOW FIND THIS ONE, QUICK!"}, true)});
    clips.push_back({"clips/tutorial_combo02_2.xml", LessonClip({"NOW THE PEPPER, QUICK!"}, true)});
    clips.push_back({"clips/tutorial_combo02_3.xml", LessonClip({"NOW THE WREATH, QUICK!"}, true)});
    clips.push_back({"clips/tutorial_combo03.xml", LessonClip({"QUICK FINDS IN A ROW ARE A COMBO:",
                                                               "EACH ONE SCORES MORE THAN THE LAST."})});
    for (ClipFile& clip : GlassHintClips())
        clips.push_back(std::move(clip));
    for (ClipFile& clip : TotemAndTorchClips())
        clips.push_back(std::move(clip));
    for (ClipFile& clip : OtherModeHintClips())
        clips.push_back(std::move(clip));
    for (ClipFile& clip : LampAndDustClips())
        clips.push_back(std::move(clip));
    return clips;
}

std::vector<ClipFile> HogHintParticles()
{
    std::vector<ClipFile> particles = OtherModeHintParticles();
    for (ClipFile& effect : LampAndDustParticles())
        particles.push_back(std::move(effect));
    return particles;
}

std::string HogSceneAssets()
{
    std::string lines;
    for (const Picture& p : DrawHogScenePictures())
        lines += Asset("Image", p.file);
    for (const ClipFile& c : HogRoundClips())
        lines += Asset("Clip", c.file);
    for (const ClipFile& c : HogHintParticles())
        lines += Asset("ParticlesSystem", c.file);
    return lines;
}

const std::vector<Text>& HogSceneTexts()
{
    // The font draws capitals, digits and a few signs only, so the German texts spell umlauts out.
    static const std::vector<Text> kTexts = {
        // Scene titles and the categories of the pairs rounds.
        {4001, "THE OLD LIBRARY", "DIE ALTE BIBLIOTHEK"},
        {4002, "THE MOONLIT GARDEN", "DER MONDGARTEN"},
        {4003, "THE MARKET SQUARE", "DER MARKTPLATZ"},
        {4301, "BOOKS AND PAPERS", "BÜCHER UND PAPIERE"},
        {4302, "LIGHTS", "LICHTER"},
        {4303, "CURIOSITIES", "KURIOSITÄTEN"},
        {4304, "GARDEN TOOLS", "GARTENGERÄTE"},
        {4305, "GROWING THINGS", "WAS WÄCHST"},
        {4306, "GARDEN FRIENDS", "GARTENFREUNDE"},
        // The objects' names, as the text rounds list them.
        {4201, "ATLAS", "ATLAS"},
        {4202, "DIARY", "TAGEBUCH"},
        {4203, "SCROLL", "SCHRIFTROLLE"},
        {4204, "CANDLE", "KERZE"},
        {4205, "LANTERN", "LATERNE"},
        {4206, "QUILL", "FEDER"},
        {4207, "KEY", "SCHLÜSSEL"},
        {4208, "HOURGLASS", "SANDUHR"},
        {4209, "GLOBE", "GLOBUS"},
        {4210, "TEACUP", "TEETASSE"},
        {4211, "SPECTACLES", "BRILLE"},
        {4212, "BELL", "GLOCKE"},
        {4221, "WATERING CAN", "GIESSKANNE"},
        {4222, "RAKE", "RECHEN"},
        {4223, "FLOWERPOT", "BLUMENTOPF"},
        {4224, "BIRDHOUSE", "VOGELHAUS"},
        {4225, "MUSHROOM", "PILZ"},
        {4226, "PUMPKIN", "KÜRBIS"},
        {4227, "APPLE", "APFEL"},
        {4228, "BUTTERFLY", "SCHMETTERLING"},
        {4229, "SNAIL", "SCHNECKE"},
        {4230, "ACORN", "EICHEL"},
        {4231, "SHOVEL", "SCHAUFEL"},
        {4232, "GNOME", "ZWERG"},
        {4241, "PIG", "SCHWEIN"},
        {4242, "PEPPER", "PAPRIKA"},
        {4243, "FISH", "FISCH"},
        {4244, "BREAD", "BROT"},
        {4245, "JUG", "KRUG"},
        {4246, "BROOM", "BESEN"},
        {4247, "CHEESE", "KÄSE"},
        {4248, "BOTTLE", "FLASCHE"},
        {4249, "WREATH", "KRANZ"},
        {4250, "BASKET", "KORB"},
        {4251, "SAUSAGES", "WÜRSTE"},
        {4252, "HORSESHOE", "HUFEISEN"},
        // The round's own texts: search modes, score breakdown, finish title, progress and clip text.
        {203, "OF", "VON"},
        {1063, "FIND THE WORDS", "FINDE DIE WÖRTER"},
        {1064, "FIND THE SHAPES", "FINDE DIE FORMEN"},
        {1065, "FIND THE PAIRS", "FINDE DIE PAARE"},
        {1708, "SCORE: ", "PUNKTE: "},
        {1709, "TIME BONUS: ", "ZEITBONUS: "},
        {3692, "YOU HAVE %d SECONDS", "DU HAST %d SEKUNDEN"},
        {3775, "WELL DONE!", "GUT GEMACHT!"},
        // The player's own row on the finish window's leaderboard, when the player has no name.
        {2703, "YOU", "DU"},
        // The magnifying-glass hint: its parameter, unit, title and description.
        {3001, "LIFETIME", "DAUER"},
        {3002, "SEC", "SEK"},
        {3003, "MAGNIFYING GLASS", "LUPE"},
        {3004, "DRAG THE GLASS OVER THE SCENE. WHAT YOU SEEK SHINES UNDER IT.",
         "ZIEH DIE LUPE ÜBER DIE SZENE. WAS DU SUCHST, LEUCHTET DARUNTER."},
        // The totem and the torch: the totem's count parameter and unit, titles and descriptions.
        {3005, "OBJECTS", "OBJEKTE"},
        {3006, "PCS", "STK"},
        {3007, "TOTEM", "TOTEM"},
        {3008, "DROP THE TOTEM ON THE SCENE. ITS RING MARKS WHAT YOU SEEK.",
         "LASS DAS TOTEM AUF DIE SZENE FALLEN. SEIN RING MARKIERT, WAS DU SUCHST."},
        {3009, "TORCH", "FACKEL"},
        {3010, "DRAG THE TORCH OVER THE SCENE. IT BURNS WHAT YOU NEED NOT FIND.",
         "ZIEH DIE FACKEL ÜBER DIE SZENE. SIE VERBRENNT, WAS DU NICHT SUCHST."},
        // The pairs rounds' amulet and dandelion, the shape rounds' sphere.
        {3011, "AMULET", "AMULETT"},
        {3012, "ITS RAYS POINT AT A PAIR YOU SEEK.", "SEINE STRAHLEN ZEIGEN AUF EIN PAAR, DAS DU SUCHST."},
        {3013, "DANDELION", "PUSTEBLUME"},
        {3014, "ITS SEEDS FLY TO A PAIR YOU SEEK.", "IHRE SAMEN FLIEGEN ZU EINEM PAAR, DAS DU SUCHST."},
        {3015, "SPHERE", "KUGEL"},
        {3016, "ITS LIGHT SHOWS WHICH SHAPES TO SEEK.", "IHR LICHT ZEIGT, WELCHE UMRISSE DU SUCHST."},
        // The shape rounds' lamp and dust.
        {3017, "LAMP", "LAMPE"},
        {3018, "RUB OR TAP THE LAMP. ITS SMOKE FLIES TO A SHAPE YOU SEEK.",
         "REIB ODER TIPP DIE LAMPE AN. IHR RAUCH FLIEGT ZU EINER FORM, DIE DU SUCHST."},
        {3019, "MAGIC DUST", "ZAUBERSTAUB"},
        {3020, "DRAG THE DUST OVER THE SCENE. IT SHADOWS WHAT YOU SEEK.",
         "ZIEH DEN STAUB ÜBER DIE SZENE. ER BESCHATTET, WAS DU SUCHST."},
        // The boosters' titles and descriptions (properties/HogBoosters.xml and their resources).
        {4101, "TIME FREEZE", "ZEITSTOPP"},
        {4102, "STOPS THE CLOCK FOR 15 SECONDS.", "HÄLT DIE UHR 15 SEKUNDEN AN."},
        {4103, "SCORE X6", "PUNKTE X6"},
        {4104, "A COMBO SCORES SIX TIMES AS MUCH FOR 10 SECONDS.",
         "EINE KOMBO ZÄHLT 10 SEKUNDEN LANG SECHSFACH."},
        {4105, "MAGNET", "MAGNET"},
        {4106, "FINDS 3 OBJECTS FOR YOU.", "FINDET 3 OBJEKTE FÜR DICH."},
        // The quests the rounds complete.
        {1001, "A QUIET READ", "EINE RUHIGE LEKTÜRE"},
        {1002, "FIND WHAT MARTA LOST IN THE OLD LIBRARY.",
         "FINDE, WAS MARTA IN DER ALTEN BIBLIOTHEK VERLOREN HAT."},
        {1003, "THE LIBRARY IS TIDY AGAIN. THANK YOU!", "DIE BIBLIOTHEK IST WIEDER ORDENTLICH. DANKE!"},
        {1004, "SEARCH THE OLD LIBRARY", "DURCHSUCHE DIE ALTE BIBLIOTHEK"},
        {1005, "NIGHT IN THE GARDEN", "NACHT IM GARTEN"},
        {1006, "SOMETHING RUSTLES IN THE MOONLIT GARDEN.", "ETWAS RASCHELT IM MONDGARTEN."},
        {1007, "ONLY A GNOME AND HIS SNAIL.", "NUR EIN ZWERG UND SEINE SCHNECKE."},
        {1008, "SEARCH THE MOONLIT GARDEN", "DURCHSUCHE DEN MONDGARTEN"},
        {1009, "A KEEN EYE", "EIN SCHARFES AUGE"},
        {1010, "BECOME A REGULAR OF THE OLD LIBRARY.", "WERDE STAMMGAST DER ALTEN BIBLIOTHEK."},
        {1011, "NOTHING ESCAPES YOU NOW.", "JETZT ENTGEHT DIR NICHTS MEHR."},
        {1012, "WIN 3 SEARCHES IN THE OLD LIBRARY", "GEWINNE 3 SUCHEN IN DER ALTEN BIBLIOTHEK"},
        // The garden quest line, which the first quest opens.
        {1013, "THE OLD GARDEN", "DER ALTE GARTEN"},
        {1014, "HELP OLD TOM BRING HIS GARDEN BACK.", "HILF DEM ALTEN TOM, SEINEN GARTEN ZU RETTEN."},
        {1015, "A FULL LARDER", "EINE VOLLE SPEISEKAMMER"},
        {1016, "OLD TOM NEEDS FOOD FOR THE WORK AHEAD.", "DER ALTE TOM BRAUCHT ESSEN FÜR DIE ARBEIT."},
        {1017, "NOW THE WORK CAN BEGIN.", "JETZT KANN DIE ARBEIT BEGINNEN."},
        {1018, "COLLECT 20 FOOD", "SAMMLE 20 ESSEN"},
        {1019, "THE GOLDEN RAKE", "DER GOLDENE RECHEN"},
        {1020, "GATHER THE GARDEN TOOLS AND MAKE THE GOLDEN RAKE.",
         "SAMMLE DIE GARTENGERÄTE UND MACHE DEN GOLDENEN RECHEN."},
        {1021, "THE GARDEN WILL BLOOM AGAIN.", "DER GARTEN WIRD WIEDER BLÜHEN."},
        {1022, "MAKE THE GOLDEN RAKE", "MACHE DEN GOLDENEN RECHEN"},
        // The tower's quest, which the crow's leaving opens, and its rows.
        {1023, "THE WATCHTOWER", "DER WACHTURM"},
        {1024, "THE CROW HAS GONE: CLEAR THE WAY TO THE TOWER.",
         "DIE KRÄHE IST FORT: MACH DEN WEG ZUM TURM FREI."},
        {1025, "THE WAY TO THE TOWER IS CLEAR.", "DER WEG ZUM TURM IST FREI."},
        {1026, "A BUSY VILLAGE", "EIN FLEISSIGES DORF"},
        {1027, "MORE WOOD AND A KEEN EYE FOR THE WORK ON THE TOWER.",
         "MEHR HOLZ UND EIN SCHARFES AUGE FÜR DIE ARBEIT AM TURM."},
        {1028, "THE VILLAGE IS READY.", "DAS DORF IST BEREIT."},
        {1029, "CLEAR THE FALLEN ROCKS", "RÄUME DIE GEFALLENEN FELSEN"},
        {1030, "BUILD THE SAWMILL TO LEVEL 2", "BAUE DAS SÄGEWERK AUF STUFE 2"},
        // The watch's quest, which follows the tower's beside the village's, and its tower row.
        {1031, "THE WATCH", "DIE WACHE"},
        {1032, "REBUILD THE TOWER AND SHARPEN THE GLASS FOR THE WATCH.",
         "BAUE DEN TURM WIEDER AUF UND SCHÄRFE DAS GLAS FÜR DIE WACHE."},
        {1033, "THE WATCH CAN BEGIN.", "DIE WACHE KANN BEGINNEN."},
        {1034, "REBUILD THE WATCHTOWER", "BAUE DEN WACHTURM WIEDER AUF"},
        // The lookout quest and the fox's quest that follows it (properties/quests/quests.xml).
        {1091, "THE VIEW FROM ABOVE", "DER BLICK VON OBEN"},
        {1092, "LOOK OVER THE WHOLE ISLAND AND KEEP THE SAWMILL BUSY.",
         "ÜBERBLICKE DIE GANZE INSEL UND HALTE DAS SÄGEWERK IN GANG."},
        {1093, "NOW YOU SEE EVERY CORNER OF THE ISLAND.", "JETZT SIEHST DU JEDEN WINKEL DER INSEL."},
        {1094, "BOOST THE SAWMILL", "BESCHLEUNIGE DAS SÄGEWERK"},
        {1095, "THE FOX IN THE TOWER", "DER FUCHS IM TURM"},
        {1096, "FROM ABOVE YOU SAW A FOX CREEP INTO THE OLD WATCHTOWER.",
         "VON OBEN HAST DU EINEN FUCHS IN DEN ALTEN WACHTURM SCHLEICHEN SEHEN."},
        {1097, "THE FOX HAS RUN OFF INTO THE WOODS.", "DER FUCHS IST IN DEN WALD GERANNT."},
        {1098, "DRIVE THE FOX OFF THE TOWER", "VERTREIBE DEN FUCHS VOM TURM"},
        {3941, "UPGRADE THE %s", "VERBESSERE %s"},
        {497, "USE THE %s", "BENUTZE %s"},
        {1706, "NO SEARCH HERE TAKES THE %s: %s", "KEINE SUCHE HIER NIMMT %s: %s"},
    };
    return kTexts;
}

std::string HogSceneStrings(bool german)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<strings>\n";
    for (const std::vector<Text>* texts : {&HogSceneTexts(), &FriendsHintTexts()})
        for (const Text& text : *texts)
            xml += "  <string id=\"" + std::to_string(text.id) + "\">" + (german ? text.de : text.en) +
                   "</string>\n";
    return xml + "</strings>\n";
}

} // namespace contentgen
