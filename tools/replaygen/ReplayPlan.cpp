/*
 * Turns an XML plan of user actions into timed input records and writes such records out as
 * little-endian bytes. BuildReplay walks the plan's steps in order: scene and gui steps load
 * content through the caller's reader and keep it under a name, and later steps look that name up,
 * so a definition has to come before its use. Points found in the content are converted to screen
 * pixels, checked against the 16-bit range, and handed to a writer that appends records and moves
 * a running clock. Failures return false with a message, and records written up to then stay in
 * the output.
 */
#include "tools/replaygen/ReplayPlan.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace tools::replaygen
{

namespace
{

constexpr int kPressMs = 60;    // between the move, the press and the release of one click
constexpr int kDragStepMs = 20; // between the moves of a drag
// With a move every 20 ms, this cap limits one drag to 3000 moves.
constexpr int kMaxDragMs = 60000;

// Content numbers are doubles; a point far off any screen (or not a number) is kept off range, so
// the range check refuses it rather than a conversion wrapping it.
int Round(double value)
{
    // The negated test also catches NaN, which fails every comparison; value != value then tells
    // it apart. Both results lie far outside what a record can hold.
    if (!(value > -1e9))
        return value != value ? INT_MIN : -1000000000;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The bounds keep the result
    // inside an int.
    return value < 1e9 ? int(std::lround(value)) : 1000000000;
}

// Low byte first, whatever the host's byte order: 0x1234 is stored as 34 12.
void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, uint16_t(v));
    Put16(out, uint16_t(v >> 16));
}

bool Parse(const std::string& text, pugi::xml_document& doc, const std::string& what, std::string& error)
{
    // load_buffer parses a copy of its own, so the document does not depend on the text staying
    // alive.
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed)
    {
        error = what + " is not XML: " + parsed.description();
        return false;
    }
    return true;
}

// "x y" as two numbers.
bool Pair(const char* text, double& a, double& b)
{
    // The extra character catches trailing text: "3 4" and "3 4 " convert two items and pass,
    // while "3 4 5" converts three and is refused. A failed call may already have stored the first
    // number.
    char rest = 0;
    return text != nullptr && std::sscanf(text, "%lf %lf %c", &a, &b, &rest) == 2;
}

// One side of an anchor: a keyword pair ("right-top", "center") or two fractions ("0.5 0.5").
bool AnchorSide(std::string side, double& fx, double& fy)
{
    // Blanks are cut so that an anchor written with a space after its comma still matches the
    // keywords.
    while (!side.empty() && side.front() == ' ')
        side.erase(side.begin());
    while (!side.empty() && side.back() == ' ')
        side.pop_back();
    if (Pair(side.c_str(), fx, fy))
        return true;
    // This also overwrites a number that the failed Pair may have left behind.
    fx = fy = 0.5;
    if (side == "center")
        return true;
    const size_t dash = side.find('-');
    if (dash == std::string::npos)
        return false;
    const std::string h = side.substr(0, dash), v = side.substr(dash + 1);
    // -1 marks an unknown word and is refused by the last test. "right-top" gives 1 and 0,
    // "center-bottom" gives 0.5 and 1.
    fx = h == "left" ? 0 : h == "right" ? 1 : h == "center" ? 0.5 : -1;
    fy = v == "top" ? 0 : v == "bottom" ? 1 : v == "center" ? 0.5 : -1;
    return fx >= 0 && fy >= 0;
}

double Number(const pugi::xml_node& node, const char* name)
{
    // A missing attribute counts as 0.
    return node.attribute(name).as_double(0);
}

// Where node sits in a parent of the given size, when the template fixes it: origin and size.
bool FixedPlace(const pugi::xml_node& node, double parentW, double parentH, double& x, double& y, double& w,
                double& h, double* anchorX = nullptr, double* anchorY = nullptr)
{
    // The size is stored before anything can fail, because FindButton uses it to centre a window
    // for which this function returned false. The position is written only on success.
    w = Number(node, "width");
    h = Number(node, "height");
    if (std::strcmp(node.attribute("abs_pos").as_string(), "true") != 0)
        return false;
    // Without an anchor these stay 0, which ties the node's top left corner to its parent's.
    double selfX = 0, selfY = 0, atX = 0, atY = 0;
    const std::string anchor = node.attribute("anchor").as_string();
    if (!anchor.empty())
    {
        // The side before the comma is a point on the node itself, the one after it a point on the
        // parent.
        const size_t comma = anchor.find(',');
        if (comma == std::string::npos || !AnchorSide(anchor.substr(0, comma), selfX, selfY) ||
            !AnchorSide(anchor.substr(comma + 1), atX, atY))
            return false;
    }
    // For a parent 800 wide and a node with width 100, x -10 and anchor "right-top,right-top" this
    // is 800 - 10 - 100 = 690, so the node's right edge ends 10 short of the parent's.
    x = atX * parentW + Number(node, "x") - selfX * w;
    y = atY * parentH + Number(node, "y") - selfY * h;
    if (anchorX)
        *anchorX = selfX;
    if (anchorY)
        *anchorY = selfY;
    return true;
}

pugi::xml_node FindById(const pugi::xml_node& under, const std::string& id)
{
    // Searches all levels below the node, not the node itself, and returns the first match or an
    // empty node.
    return under.find_node([&](const pugi::xml_node& n) { return id == n.attribute("id").as_string(); });
}

bool ReadInt(const pugi::xml_node& step, const char* name, int& value, std::string& error)
{
    const pugi::xml_attribute attribute = step.attribute(name);
    // The default of -1 makes an absent number fail the same test as a negative one. On failure
    // the value is left as it was.
    if (!attribute || attribute.as_int(-1) < 0)
    {
        error = std::string("<") + step.name() + "> needs a number " + name + " from 0";
        return false;
    }
    value = attribute.as_int();
    return true;
}

// A scene as placed on the screen: atX and atY are the pixel where its origin lands, scale is
// pixels per scene unit, and file is kept for messages.
struct Scene
{
    std::vector<SceneObject> objects;
    double atX = 0, atY = 0, scale = 1;
    std::string file;
};

// Appends records to a vector owned by the caller, which must outlive it. The clock holds the time
// of the next action; each action moves it past its own last record and adds the pause. The
// methods check nothing, so callers must test the points and the time range first.
struct Writer
{
    std::vector<Record>& records;
    int64_t now; // wider than a record's time: a plan that runs past its range is refused, not wrapped
    int64_t pause;

    // The casts to 16 bits below would otherwise wrap: an x of 40000 would be stored as -25536.
    bool Fits(Point p) const { return p.x >= -32768 && p.x <= 32767 && p.y >= -32768 && p.y <= 32767; }
    void Click(Point p)
    {
        // With the clock at 1000 and a pause of 500, the move is at 1000, the press at 1060, the
        // release at 1120, and the next action starts at 1620.
        const auto x = int16_t(p.x), y = int16_t(p.y);
        records.push_back({int32_t(now), 2, 0, x, y});
        records.push_back({int32_t(now + kPressMs), 0, 0, x, y});
        records.push_back({int32_t(now + 2 * kPressMs), 1, 0, x, y});
        now += 2 * kPressMs + pause;
    }
    // A press at from, moves every kDragStepMs along the straight line to to over ms, and the release
    // there: the round's pan and the dragged hints read it as a drag.
    void Drag(Point from, Point to, int ms)
    {
        records.push_back({int32_t(now), 2, 0, int16_t(from.x), int16_t(from.y)});
        records.push_back({int32_t(now + kPressMs), 0, 0, int16_t(from.x), int16_t(from.y)});
        // A drag shorter than one interval still gets one move, which also keeps the divisions
        // below from dividing by zero.
        const int steps = std::max(1, ms / kDragStepMs);
        for (int i = 1; i <= steps; ++i)
        {
            const double f = double(i) / steps;
            const auto x = int16_t(std::lround(from.x + (to.x - from.x) * f));
            const auto y = int16_t(std::lround(from.y + (to.y - from.y) * f));
            // Times are worked out from the whole duration, so rounding does not add up: 50 ms
            // gives 2 steps, at 25 and 50 ms after the press. The last step has f equal to 1 and
            // lands exactly on the target.
            records.push_back({int32_t(now + kPressMs + int64_t(i) * ms / steps), 2, 0, x, y});
        }
        // The release comes one press interval after the last move, at the same point.
        records.push_back({int32_t(now + 2 * kPressMs + ms), 1, 0, int16_t(to.x), int16_t(to.y)});
        now += 2 * kPressMs + ms + pause;
    }
    // A move to the point, then the wheel turned there by notches (signed: up positive, negative
    // towards the player).
    void Wheel(Point p, int16_t notches)
    {
        const auto x = int16_t(p.x), y = int16_t(p.y);
        records.push_back({int32_t(now), 2, 0, x, y});
        // The field is unsigned, so a negative turn keeps its bit pattern: -1 is stored as 65535.
        records.push_back({int32_t(now + kPressMs), 4, uint16_t(notches), x, y});
        now += kPressMs + pause;
    }
    void Key(uint16_t code)
    {
        records.push_back({int32_t(now), 5, code, 0, 0});
        records.push_back({int32_t(now + kPressMs), 6, code, 0, 0});
        now += kPressMs + pause;
    }
};

Point OnScreen(const Scene& scene, Point p)
{
    // With the scene at 100 and a scale of 0.5, a scene x of 60 lands on pixel 130.
    return {Round(scene.atX + p.x * scene.scale), Round(scene.atY + p.y * scene.scale)};
}

} // namespace

uint32_t NameSeed(const std::string& name)
{
    // This is the 32-bit FNV-1a hash, and its unsigned multiplication is meant to wrap. The cast
    // to uint8_t keeps bytes above 127 from being sign-extended where char is signed, so a name
    // gives the same seed on every platform. An empty name gives the starting value.
    uint32_t hash = 2166136261u;
    for (const char c : name)
        hash = (hash ^ uint8_t(c)) * 16777619u;
    return hash;
}

std::vector<uint8_t> Serialise(const std::vector<Record>& records)
{
    std::vector<uint8_t> out;
    // An 8-byte head, holding the record size and the count, is followed by 16 bytes per record:
    // two records make 40 bytes.
    out.reserve(8 + 16 * records.size());
    Put32(out, 16);
    Put32(out, uint32_t(records.size()));
    for (const Record& r : records)
    {
        Put32(out, uint32_t(r.time));
        out.push_back(r.kind & 0x0F);
        out.push_back(0);
        Put16(out, r.value);
        // Kinds below 5 carry a point and the others a 32-bit value in the same four bytes. Both
        // branches must write exactly four, or the following records would shift.
        if (r.kind < 5)
        {
            Put16(out, uint16_t(r.x));
            Put16(out, uint16_t(r.y));
        }
        else
            Put32(out, r.data);
        // Fills the record up to the 16 bytes stated in the head: 4 + 1 + 1 + 2 + 4 + 4.
        Put32(out, 0);
    }
    return out;
}

bool ReadSceneObjects(const std::string& text, std::vector<SceneObject>& objects, std::string& error)
{
    pugi::xml_document doc;
    if (!Parse(text, doc, "the scene", error))
        return false;
    const pugi::xml_node list = doc.child("scene").child("objects");
    if (!list)
    {
        error = "the scene has no <scene><objects>";
        return false;
    }
    // Cleared only once the document has proved usable; a bad point further down leaves the
    // objects read before it in the list.
    objects.clear();
    for (const pugi::xml_node& object : list.children())
    {
        // An object without such an area gives an empty node here, so the loop over its points
        // does not run and the object is left out without an error.
        const pugi::xml_node area = object.find_child_by_attribute("area", "id", "area");
        double sumX = 0, sumY = 0;
        int count = 0;
        for (const pugi::xml_node& point : area.children("point"))
        {
            double x = 0, y = 0;
            if (!Pair(point.attribute("offset").as_string(nullptr), x, y))
            {
                error =
                    std::string("the tap area of ") + object.attribute("id").as_string() + " has a bad point";
                return false;
            }
            sumX += x;
            sumY += y;
            ++count;
        }
        // The centre is the mean of the listed points: corners at 0, 10, 10 and 0 give 5. The
        // count is tested to avoid dividing by zero.
        if (count > 0)
            objects.push_back(
                {object.attribute("id").as_string(), {Round(sumX / count), Round(sumY / count)}});
    }
    return true;
}

// The scene's own size ("size" of its root), which its camera centres.
bool SceneSize(const std::string& text, double& w, double& h)
{
    pugi::xml_document doc;
    // The parser's message is dropped because the caller reports any failure here in its own
    // words.
    std::string ignored;
    return Parse(text, doc, "the scene", ignored) &&
           Pair(doc.child("scene").attribute("size").as_string(nullptr), w, h) && w > 0 && h > 0;
}

bool FindButton(const std::string& text, const std::string& window, const std::string& button, Point screen,
                Point& centre, std::string& error, const Point* place, bool fullScreen)
{
    // Works from the outside in: find the window, settle its origin and size, then add up the
    // offsets of the levels down to the button.
    pugi::xml_document doc;
    if (!Parse(text, doc, "the GUI document", error))
        return false;
    const pugi::xml_node gui = doc.child("GUI");
    pugi::xml_node frame = FindById(gui, window);
    // A window has to stand directly under the root or in a group, so a widget inside some window
    // is not taken for one because of its id.
    if (!frame || (frame.parent() != gui && std::strcmp(frame.parent().name(), "gui_group") != 0))
    {
        error = "no window template \"" + window + "\"";
        return false;
    }
    const pugi::xml_node target = FindById(frame, button);
    if (!target)
    {
        error = "the window \"" + window + "\" has no \"" + button + "\"";
        return false;
    }
    double x = 0, y = 0, w = 0, h = 0;
    if (fullScreen)
    {
        // The game sizes the window to the screen: its anchors follow the screen's edges.
        w = screen.x;
        h = screen.y;
    }
    else if (place != nullptr)
    {
        // The game puts the window there itself; its template still gives its size.
        FixedPlace(frame, screen.x, screen.y, x, y, w, h);
        // Whether the template fixes a position does not matter here, since it is replaced; the
        // call was needed for the size alone.
        x = place->x;
        y = place->y;
    }
    else if (!FixedPlace(frame, screen.x, screen.y, x, y, w, h))
    {
        // Centred, as the game shows its windows, at the size its template writes out: a size the
        // window takes from its background picture is not in the document.
        if (w <= 0 || h <= 0)
        {
            error = "the window \"" + window + "\" has no width and height to centre it by";
            return false;
        }
        // A window 300 wide on a screen of 800 starts at 250.
        x = (screen.x - w) / 2;
        y = (screen.y - h) / 2;
    }
    // Down from the window, each level fixed in its parent.
    std::vector<pugi::xml_node> chain;
    // Collected from the button upwards, leaving out the window, and then walked backwards,
    // because a level can be placed only when its parent's size is known.
    for (pugi::xml_node n = target; n != frame; n = n.parent())
        chain.push_back(n);
    double parentW = w, parentH = h;
    double anchorX = 0, anchorY = 0; // the button's own anchor point, as fractions of its size
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        double cx = 0, cy = 0, cw = 0, ch = 0;
        if (!FixedPlace(*it, parentW, parentH, cx, cy, cw, ch, &anchorX, &anchorY))
        {
            error = "\"" + button + "\" of the window \"" + window + "\" has no fixed place: \"" +
                    it->attribute("id").as_string(it->name()) +
                    "\" is not placed by abs_pos with anchor, x, y, width and height";
            return false;
        }
        // Each level's place is relative to its parent, so the sums stay in screen pixels. After
        // the last round x and y are the button's corner, parentW and parentH its size, and the
        // anchor fractions its own.
        x += cx;
        y += cy;
        parentW = cw;
        parentH = ch;
    }
    if (parentW > 0 && parentH > 0)
    {
        centre = {Round(x + parentW / 2), Round(y + parentH / 2)};
        return true;
    }
    // A button without a size takes the one its template's picture and label give it, which the
    // document does not hold. Its anchor point is where it stands: that point lies inside it, at
    // any size, when it is its first pixel (fraction 0) or its middle (0.5) on both axes; at its
    // right or bottom edge (1) it lies just outside, and the click would miss it.
    const auto inside = [](double fraction) { return fraction == 0 || fraction == 0.5; };
    // With a size of 0 the anchor term in FixedPlace vanishes, so x and y already are the anchor
    // point. A button with just one of the two sizes is refused as well.
    if (parentW > 0 || parentH > 0 || !inside(anchorX) || !inside(anchorY))
    {
        error = "the button \"" + button + "\" of the window \"" + window +
                "\" has no width and height, and its anchor point lies outside it";
        return false;
    }
    centre = {Round(x), Round(y)};
    return true;
}

bool BuildReplay(const std::string& plan, const ContentReader& read, std::vector<Record>& records,
                 std::string& error, const std::string& name)
{
    pugi::xml_document doc;
    if (!Parse(plan, doc, "the plan", error))
        return false;
    const pugi::xml_node root = doc.child("replay");
    Point screen;
    double sw = 0, sh = 0;
    // A replay's points are 16-bit, and so is every screen side.
    if (!root || !Pair(root.attribute("screen").as_string(nullptr), sw, sh) || !(sw >= 1 && sw <= 32767) ||
        !(sh >= 1 && sh <= 32767))
    {
        error = "the plan needs <replay screen=\"W H\"> with sides from 1 to 32767";
        return false;
    }
    // A fractional side is cut to whole pixels: 800.7 becomes 800.
    screen = {int(sw), int(sh)};
    int start = 0, pause = 0;
    if (!ReadInt(root, "start", start, error) || !ReadInt(root, "pause", pause, error))
        return false;

    const pugi::xml_attribute seedAttribute = root.attribute("seed");
    unsigned long long seed = NameSeed(name);
    if (seedAttribute)
    {
        const char* text = seedAttribute.as_string();
        char* end = nullptr;
        // strtoull sets errno on overflow but does not clear it on success, so it must be reset
        // before the call.
        errno = 0;
        seed = std::strtoull(text, &end, 10);
        // The first character must be a digit because strtoull itself accepts leading blanks and a
        // sign. The end pointer catches trailing text, errno a number beyond 64 bits, and the last
        // test one beyond 32.
        if (*text < '0' || *text > '9' || *end != '\0' || errno != 0 || seed > UINT32_MAX)
        {
            error = "the plan's seed needs a number from 0 to 4294967295";
            return false;
        }
    }

    std::map<std::string, Scene> scenes;
    struct Gui
    {
        std::string text;
        bool placed = false;
        Point at;
        bool fullScreen = false;
    };
    std::map<std::string, Gui> guis;
    records.clear();
    // The seed record comes first, at time 0. A seed in the plan takes precedence over the one
    // made from the name; with neither, no such record is written.
    if (seedAttribute || !name.empty())
        records.push_back({0, kSeedKind, 0, 0, 0, uint32_t(seed)});
    Writer writer{records, start, pause};
    int index = 0;
    for (const pugi::xml_node& step : root.children())
    {
        if (step.type() != pugi::node_element)
            continue;
        // Counts elements only, so comments and text in the plan do not shift the step numbers in
        // messages.
        ++index;
        const std::string kind = step.name();
        // Room for the longest step (a click) after this point, in a record's signed 32-bit time.
        if (writer.now + 2 * kPressMs > INT32_MAX)
        {
            error = "step " + std::to_string(index) + " <" + kind + ">: the replay runs past its time range";
            return false;
        }
        std::string failed;
        // Adds the step's number and kind to the reason and returns false, so a caller can report
        // and leave in one statement.
        const auto fail = [&](const std::string& why)
        {
            error = "step " + std::to_string(index) + " <" + kind + ">: " + why;
            return false;
        };
        if (kind == "scene" || kind == "gui")
        {
            const std::string name = step.attribute("name").as_string(),
                              file = step.attribute("file").as_string();
            std::string text;
            if (name.empty() || file.empty())
                return fail("needs name and file");
            if (!read(file, text))
                return fail("the content has no " + file);
            if (kind == "gui")
            {
                Gui gui;
                gui.text = std::move(text);
                double x = 0, y = 0;
                gui.fullScreen = std::strcmp(step.attribute("fullscreen").as_string(), "true") == 0;
                if (gui.fullScreen && step.attribute("at"))
                    return fail("a full-screen window has no at");
                if (step.attribute("at") && !Pair(step.attribute("at").as_string(), x, y))
                    return fail("at needs \"x y\"");
                // Kept apart from the point itself, as "0 0" is a valid place and must differ from
                // having none.
                gui.placed = bool(step.attribute("at"));
                gui.at = {Round(x), Round(y)};
                // A repeated name replaces the earlier definition for the steps that follow.
                guis[name] = std::move(gui);
                continue;
            }
            Scene scene;
            scene.file = file;
            if (!ReadSceneObjects(text, scene.objects, failed))
                return fail(file + ": " + failed);
            scene.scale = step.attribute("scale").as_double(1);
            // A missing scale is 1. The negated test refuses NaN along with zero and negative
            // numbers.
            if (!(scene.scale > 0))
                return fail("scale needs a number above 0");
            if (std::strcmp(step.attribute("at").as_string(), "centre") == 0)
            {
                // As a camera centred on the scene shows it: the scene's middle at the screen's.
                double w = 0, h = 0;
                if (!SceneSize(text, w, h))
                    return fail(file + ": the scene has no size=\"w h\"");
                // A scene 1000 wide at scale 0.5 covers 500 pixels, so on a screen of 800 it
                // starts at 150.
                scene.atX = (screen.x - w * scene.scale) / 2;
                scene.atY = (screen.y - h * scene.scale) / 2;
            }
            else if (step.attribute("at") && !Pair(step.attribute("at").as_string(), scene.atX, scene.atY))
                return fail("at needs \"x y\" or \"centre\"");
            scenes[name] = std::move(scene);
            continue;
        }
        if (kind == "wait")
        {
            int ms = 0;
            if (!ReadInt(step, "ms", ms, failed))
                return fail(failed);
            // Only the clock moves. If this takes it past the range, the check at the head of the
            // next step reports it.
            writer.now += ms;
            continue;
        }
        // A step may keep its own pause: taps in quick succession (a run of misses) need less than
        // the plan's.
        int stepPause = pause;
        if (step.attribute("pause") && !ReadInt(step, "pause", stepPause, failed))
            return fail(failed);
        // Set anew for each step that acts, so a pause of its own does not carry over to the next
        // one. In find_all it applies after every click.
        writer.pause = stepPause;
        if (kind == "key")
        {
            int code = 0;
            if (!ReadInt(step, "code", code, failed) || code > 0xFFFF)
                return fail("needs a key code from 0 to 65535");
            writer.Key(uint16_t(code));
            continue;
        }
        if ((kind == "drag" || kind == "wheel") && step.attribute("gui"))
        {
            // A widget of a window: a drag from its centre by an offset, or the wheel over its centre.
            const auto found = guis.find(step.attribute("gui").as_string());
            if (found == guis.end())
                return fail(std::string("no gui \"") + step.attribute("gui").as_string() + "\" before it");
            Point from;
            if (!FindButton(found->second.text, step.attribute("window").as_string(),
                            step.attribute("widget").as_string(), screen, from, failed,
                            found->second.placed ? &found->second.at : nullptr, found->second.fullScreen))
                return fail(failed);
            if (!writer.Fits(from))
                return fail("a point is off the replay's range");
            if (kind == "wheel")
            {
                const pugi::xml_attribute notches = step.attribute("notches");
                const int turned = notches.as_int(0);
                // as_int is lenient, so the number is turned back into text and compared: "2.5",
                // "03" and "+3" are all refused.
                if (!notches || turned == 0 || turned < -32768 || turned > 32767 ||
                    std::to_string(turned) != notches.as_string())
                    return fail("notches needs a whole number from -32768 to 32767 other than 0");
                writer.Wheel(from, int16_t(turned));
                continue;
            }
            double dx = 0, dy = 0;
            if (!Pair(step.attribute("by").as_string(nullptr), dx, dy))
                return fail("by needs \"x y\"");
            // The offset is in screen pixels; no scene scale applies to it.
            const Point to{Round(from.x + dx), Round(from.y + dy)};
            if (!writer.Fits(to))
                return fail("a point is off the replay's range");
            int ms = 1000;
            if (step.attribute("ms") && (!ReadInt(step, "ms", ms, failed) || ms > kMaxDragMs))
                return fail("ms needs a number from 0 to " + std::to_string(kMaxDragMs));
            // The check at the head of the step allows only for a click, so the drag's own
            // duration has to be added here.
            if (writer.now + 2 * kPressMs + ms > INT32_MAX)
                return fail("the replay runs past its time range");
            writer.Drag(from, to, ms);
            continue;
        }
        if (kind == "drag")
        {
            // From the screen's middle (where the round puts a hint the player drags) to an object.
            const auto found = scenes.find(step.attribute("scene").as_string());
            if (found == scenes.end())
                return fail(std::string("no scene \"") + step.attribute("scene").as_string() +
                            "\" before it");
            const std::string id = step.attribute("object").as_string();
            const SceneObject* object = nullptr;
            for (const SceneObject& o : found->second.objects)
                if (o.id == id)
                    object = &o;
            if (object == nullptr)
                return fail(found->second.file + " has no object \"" + id + "\" with a tap area");
            int ms = 1000;
            if (step.attribute("ms") && (!ReadInt(step, "ms", ms, failed) || ms > kMaxDragMs))
                return fail("ms needs a number from 0 to " + std::to_string(kMaxDragMs));
            // The start needs no range check: a side is at most 32767, so half of it fits.
            const Point from{screen.x / 2, screen.y / 2}, to = OnScreen(found->second, object->centre);
            if (!writer.Fits(to))
                return fail("a point is off the replay's range");
            if (writer.now + 2 * kPressMs + ms > INT32_MAX)
                return fail("the replay runs past its time range");
            writer.Drag(from, to, ms);
            continue;
        }
        // The kinds handled above have already left the loop body, so anything else that reaches
        // this line is unknown.
        if (kind != "click" && kind != "find_all" && kind != "wheel")
            return fail("is no step");
        long notches = 0;
        if (kind == "wheel")
        {
            // Signed: a wheel turns either way.
            const char* text = step.attribute("notches").as_string();
            char* end = nullptr;
            notches = std::strtol(text, &end, 10);
            // An empty text, trailing characters and zero are refused. A number too large for long
            // is returned as its limit, which the range test then catches.
            if (*text == '\0' || *end != '\0' || notches == 0 || notches < -32768 || notches > 32767)
                return fail("needs notches from -32768 to 32767, not 0");
        }
        if (kind == "wheel" && !step.attribute("scene"))
            return fail("needs a scene and a point or object");
        // One point for a click or a wheel, one for each object in the case of find_all.
        std::vector<Point> points;
        if (step.attribute("scene"))
        {
            const auto found = scenes.find(step.attribute("scene").as_string());
            if (found == scenes.end())
                return fail(std::string("no scene \"") + step.attribute("scene").as_string() +
                            "\" before it");
            const Scene& scene = found->second;
            if (kind == "find_all")
            {
                if (scene.objects.empty())
                    return fail(scene.file + " has no object with a tap area");
                for (const SceneObject& object : scene.objects)
                    points.push_back(OnScreen(scene, object.centre));
            }
            else if (step.attribute("point"))
            {
                // A point of the scene itself, where no object need lie (a missed tap).
                double x = 0, y = 0;
                if (!Pair(step.attribute("point").as_string(), x, y))
                    return fail("point needs \"x y\"");
                points.push_back({Round(scene.atX + x * scene.scale), Round(scene.atY + y * scene.scale)});
            }
            else
            {
                const std::string id = step.attribute("object").as_string();
                const SceneObject* object = nullptr;
                // The loop does not stop at a match, so of several objects sharing an id the last
                // one is taken.
                for (const SceneObject& o : scene.objects)
                    if (o.id == id)
                        object = &o;
                if (object == nullptr)
                    return fail(scene.file + " has no object \"" + id + "\" with a tap area");
                points.push_back(OnScreen(scene, object->centre));
            }
        }
        else if (step.attribute("gui") && kind == "click")
        {
            const auto found = guis.find(step.attribute("gui").as_string());
            if (found == guis.end())
                return fail(std::string("no gui \"") + step.attribute("gui").as_string() + "\" before it");
            Point centre;
            if (!FindButton(found->second.text, step.attribute("window").as_string(),
                            step.attribute("button").as_string(), screen, centre, failed,
                            found->second.placed ? &found->second.at : nullptr, found->second.fullScreen))
                return fail(failed);
            points.push_back(centre);
        }
        else
            return fail(kind == "click" ? "needs a scene and object, or a gui, window and button"
                                        : "needs a scene");
        for (const Point& p : points)
        {
            if (!writer.Fits(p))
                return fail("a point is off the replay's range");
            // Repeated for each point because every click moves the clock; the check at the head
            // of the step covers only the first one.
            if (writer.now + 2 * kPressMs > INT32_MAX)
                return fail("the replay runs past its time range");
            if (kind == "wheel")
                writer.Wheel(p, int16_t(notches));
            else
                writer.Click(p);
        }
    }
    return true;
}

} // namespace tools::replaygen
