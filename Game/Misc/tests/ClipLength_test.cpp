// The clip length counts only the root objects that play once (repeat mode 0).

#include "Game/Misc/Misc.h"

#include "engine/misc/anim/CClip.h"
#include "testing/ClipFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// One root object of a clip; the mode goes into the "at" attribute, which the loader reads as the
// repeat mode.
std::string Node(const char* id, int mode, const std::string& keys)
{
    return std::string(R"(<image id=")") + id + R"(" vis="true" at=")" + std::to_string(mode) + R"(">)" +
           keys + "</image>";
}

// Keypoints at 0, the middle and the end: 1200 gives 0, 600 and 1200, so an answer taken from any
// but the last is noticed.
std::string Keys(int last)
{
    return R"(<kp t="0"/><kp t=")" + std::to_string(last / 2) + R"("/><kp t=")" + std::to_string(last) +
           R"("/>)";
}

// 0 and -1 must stay apart: a play-once object without keypoints has length 0, while a clip with
// only loops has none.
TEST(ClipLengthTest, LongestPlayOnceObject)
{
    struct Case
    {
        const char* name;
        std::string nodes;
        int32_t length;
    };
    const Case cases[] = {
        {"the play-once object counts, longer loops do not",
         Node("once", 0, Keys(1200)) + Node("loop", 1, Keys(5000)) + Node("pong", 2, Keys(3000)), 1200},
        {"the longest of several", Node("a", 0, Keys(700)) + Node("b", 0, Keys(1900)), 1900},
        {"a play-once object without keypoints", Node("bare", 0, ""), 0},
        {"loops and ping-pongs only", Node("loop", 1, Keys(5000)) + Node("pong", 2, Keys(3000)), -1},
        {"no objects", "", -1},
    };
    testing_support::ClipWorld world;
    int n = 0;
    for (const Case& c : cases)
    {
        // Each case gets its own id, since clips are loaded by name from the one world.
        const std::string id = "c" + std::to_string(n++);
        world.Add(id.c_str(),
                  R"(<?xml version="1.0" encoding="utf-8"?><Clip w="10" h="10">)" + c.nodes + "</Clip>");
        ob::misc::anim::CClip clip;
        ASSERT_TRUE(clip.Load(ob::ShortString(id.c_str()))) << c.name;
        EXPECT_EQ(game::GetClipLength(clip), c.length) << c.name;
    }
    // A clip that was never loaded has no objects either.
    EXPECT_EQ(game::GetClipLength(ob::misc::anim::CClip()), -1);
}

} // namespace
