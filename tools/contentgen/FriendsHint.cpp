// The friends' hint drawn from a few filled shapes: the fenrik, a fox-like spirit a friend lends,
// as an orange head with pointed ears; the grey smoke and the golden sparks of its trail; and the
// golden ring it leaves on what it found.
#include "FriendsHint.h"
#include "Particles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace contentgen
{
namespace
{

// Every pixel whose centre lies within the ellipse; with soft, its alpha falls to 0 at the rim.
void Oval(Picture& p, double cx, double cy, double rx, double ry, Colour c, bool soft = false)
{
    for (int y = int(cy - ry); y <= int(cy + ry); ++y)
        for (int x = int(cx - rx); x <= int(cx + rx); ++x)
        {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry, d = std::sqrt(dx * dx + dy * dy);
            if (d <= 1.0)
                Put(p, x, y, c, soft ? uint8_t(255 * (1.0 - d)) : 255);
        }
}

// The triangle a b c, filled.
void Tri(Picture& p, double ax, double ay, double bx, double by, double cx, double cy, Colour c)
{
    const auto side = [](double px, double py, double qx, double qy, double x, double y)
    { return (qx - px) * (y - py) - (qy - py) * (x - px); };
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
        {
            const double fx = x + 0.5, fy = y + 0.5;
            const double s1 = side(ax, ay, bx, by, fx, fy), s2 = side(bx, by, cx, cy, fx, fy),
                         s3 = side(cx, cy, ax, ay, fx, fy);
            if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0))
                Put(p, x, y, c, 255);
        }
}

Picture Fenrik(const std::string& file, int size)
{
    Picture p = Blank(file, size, size);
    const double s = size / 100.0;
    const Colour fur{230, 120, 40}, light{250, 230, 200}, dark{50, 30, 20};
    Tri(p, 18 * s, 44 * s, 30 * s, 6 * s, 46 * s, 34 * s, fur);
    Tri(p, 82 * s, 44 * s, 70 * s, 6 * s, 54 * s, 34 * s, fur);
    Oval(p, 50 * s, 56 * s, 36 * s, 32 * s, fur);
    Tri(p, 26 * s, 62 * s, 74 * s, 62 * s, 50 * s, 94 * s, light);
    Oval(p, 36 * s, 52 * s, 5 * s, 6 * s, dark);
    Oval(p, 64 * s, 52 * s, 5 * s, 6 * s, dark);
    Oval(p, 50 * s, 86 * s, 6 * s, 5 * s, dark);
    return p;
}

// A ring of the given width, soft at both edges.
Picture Ring(const std::string& file, int size, double width, Colour c)
{
    Picture p = Blank(file, size, size);
    const double r = size / 2.0 - 1, mid = r - width / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const double d = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0);
            const double off = std::fabs(d - mid) / (width / 2);
            if (off <= 1.0)
                Put(p, x, y, c, uint8_t(255 * (1.0 - off * off)));
        }
    return p;
}

} // namespace

std::vector<Picture> DrawFriendsHintPictures()
{
    Picture smoke = Blank("images/fenrik_smoke.png", 64, 64);
    Oval(smoke, 32, 32, 32, 32, {200, 200, 210}, true);
    Picture spark = Blank("images/fenrik_spark.png", 32, 32);
    Oval(spark, 16, 16, 16, 16, {255, 210, 90}, true);
    Oval(spark, 16, 16, 5, 5, {255, 250, 220}, true);
    return {Fenrik("images/hint_fenrik.png", 100), std::move(smoke), std::move(spark),
            Ring("images/fenrik_mark.png", 128, 14, {255, 200, 60})};
}

std::vector<ClipFile> FriendsHintClips()
{
    // The mark the view centres on an object and sizes to it (its frame's middle is the clip's
    // place): the ring breathes while the object is asked for; the view fades it out afterwards. The
    // frame holds the ring at its widest.
    const std::string quad = "-64 -64 64 -64 64 64 -64 64", wide = "-70 -70 70 -70 70 70 -70 70";
    const std::string mark =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Clip x=\"-70\" y=\"-70\" w=\"140\" "
        "h=\"140\">\n  <image id=\"ring\" vis=\"true\" i_id=\"fenrik_mark\" at=\"1\" p=\"0 0\" "
        "py=\"" +
        quad + "\">\n    <kp t=\"0\" itpl=\"true\" p=\"0 0\" py=\"" + quad +
        "\" c=\"-1\"/>\n    <kp t=\"500\" itpl=\"true\" p=\"0 0\" py=\"" + wide +
        "\" c=\"-1711276033\"/>\n    <kp t=\"1000\" p=\"0 0\" py=\"" + quad +
        "\" c=\"-1\"/>\n  </image>\n</Clip>\n";
    return {{"clips/hint_show_area.xml", mark}};
}

std::vector<ParticleFile> FriendsHintParticles()
{
    // The trail: a light smoke close behind the flyer, a darker one that spreads wider, and sparks
    // thrown off it. Each emits while the fenrik flies; what is in the air then fades out.
    ParticleEffect smoke;
    smoke.texture = "fenrik_smoke";
    smoke.emission = 50, smoke.lifeMin = 400, smoke.lifeMax = 800;
    smoke.speedMin = 10, smoke.speedMax = 40;
    smoke.sizeStart = 30, smoke.sizeMid = 60, smoke.sizeEnd = 80;
    smoke.startColour = 0xC0E0E0E8, smoke.midColour = 0x80C8C8D0, smoke.endColour = 0x00B0B0B8;
    ParticleEffect smoke2 = smoke;
    smoke2.emission = 25, smoke2.lifeMin = 600, smoke2.lifeMax = 1200;
    smoke2.speedMin = 20, smoke2.speedMax = 60, smoke2.gravity = -20;
    smoke2.sizeStart = 40, smoke2.sizeMid = 90, smoke2.sizeEnd = 120, smoke2.spin = 1.5f;
    smoke2.startColour = 0x90A0A0B0, smoke2.midColour = 0x60808090, smoke2.endColour = 0x00707080;
    ParticleEffect sparks;
    sparks.texture = "fenrik_spark";
    sparks.emission = 40, sparks.lifeMin = 300, sparks.lifeMax = 600;
    sparks.speedMin = 60, sparks.speedMax = 160, sparks.gravity = 80;
    sparks.sizeStart = 16, sparks.sizeMid = 12, sparks.sizeEnd = 4;
    sparks.startColour = 0xFFFFF0C0, sparks.midColour = 0xFFFFC850, sparks.endColour = 0x00FF9020;
    sparks.additive = true;
    return {{"particles/f02_hint_tail_smoke.xml", ParticleXml(smoke)},
            {"particles/f02_hint_tail_smoke2.xml", ParticleXml(smoke2)},
            {"particles/f02_hint_tail_sparcs.xml", ParticleXml(sparks)}};
}

std::string FriendsHintAssets()
{
    std::string lines;
    for (const Picture& p : DrawFriendsHintPictures())
        lines += Asset("Image", p.file);
    for (const ClipFile& c : FriendsHintClips())
        lines += Asset("Clip", c.file);
    for (const ParticleFile& f : FriendsHintParticles())
        lines += Asset("ParticlesSystem", f.file);
    return lines;
}

const std::vector<Text>& FriendsHintTexts()
{
    static const std::vector<Text> kTexts = {
        {1041, "A FRIEND IN NEED", "EIN FREUND IN DER NOT"},
        {1042, "A FRIEND LENDS YOU THE FENRIK: IT FLIES TO WHAT YOU SEEK.",
         "EIN FREUND LEIHT DIR DEN FENRIK: ER FLIEGT ZU DEM, WAS DU SUCHST."},
        {1043, "THE FENRIK FOUND IT. THANK YOUR FRIEND!", "DER FENRIK HAT ES GEFUNDEN. DANKE DEINEM FREUND!"},
        {1044, "USE THE FENRIK OF A FRIEND", "BENUTZE DEN FENRIK EINES FREUNDES"},
        // The fenrik's name in the quest's row ("USE THE %s").
        {1725, "FENRIK", "FENRIK"},
    };
    return kTexts;
}

} // namespace contentgen
