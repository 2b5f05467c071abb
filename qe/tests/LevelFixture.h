/*
 * Writes a two-scene test level as XML sources and builds, field by field, the byte block that
 * converting them must give. The two functions form a pair: the loader test compares the
 * converter's output with the hand-made bytes, so a changed attribute needs the same change in the
 * block. Other tests feed the block to the loader directly or corrupt it.
 */
#pragma once
// The test level "test": its XML sources and the bindump they convert to, written by hand.

#include "qe/tests/LevelBytes.h"

#include "testing/TempDir.h"

#include <string>
#include <vector>

namespace qe_test
{

inline void WriteTestLevelXml(const testing_support::TempDir& dir)
{
    // The note is skipped, while the scene inside the group is still found, so the level counts
    // two scenes: hall, then yard.
    dir.Write("levels/test/level.xml", R"(<?xml version="1.0"?>
<level id="test" packages="pkg_a pkg_b">
  <scenes>
    <scene id="hall"/>
    <note text="ignored"/>
    <group><scene id="yard"/></group>
  </scenes>
</level>
)");
    dir.Write("levels/test/hall.xml", R"(<?xml version="1.0"?>
<scene id="hall" flags="1" size="800 600" work_area="1 2 3 4" packages="hall_pkg" guid="01">
  <objects>
    <group id="pair" guid="a" label="door">
      <properties>
        <property key="hint" value="open me"/>
        <property key="kind" value="door"/>
      </properties>
      <image id="left" guid="b" image_id="img_left" color="#128 10 20 30" offset="10 20" size="30 40"
             angle="0.5" flip_h="true"/>
      <image id="right" guid="c" image_id="img_right" offset="50 60" size="10 10" flip_v="True"/>
    </group>
    <clip id="bird" guid="d" clip_id="clip_bird" use_alpha="true" offset="100 100" size="64 32"/>
    <video id="tv" guid="e" video_id="vid_tv" animation_flags="3" offset="200 200" size="120 90"/>
  </objects>
</scene>
)");
    dir.Write("levels/test/yard.xml", R"(<?xml version="1.0"?>
<scene id="yard" size="640 480" guid="+">
  <objects>
    <area id="pond" guid="f" object_flags="1" offset="1 2" size="3 4" angle="0.25">
      <point offset="0 0"/>
      <point offset="10 0"/>
      <point offset="10 10"/>
    </area>
    <clip id="still" guid="g" clip_id="clip_still" animation_flags="" offset="5 5" size="8 8"/>
  </objects>
</scene>
)");
}

// What WriteTestLevelXml converts to.
inline std::vector<uint8_t> TestLevelBytes()
{
    ByteBuilder b;
    const size_t script = Container(b);
    const Counted level = LevelHeader(b, "test", "pkg_a pkg_b");

    // The guid text is read with the lowest digit first, six bits to a digit: "01" is 1 + 2 * 64 =
    // 129.
    const Counted hall = SceneHeader(b, "hall", "hall_pkg", 129, 1, 800, 600, {1, 2, 3, 4});
    const size_t pair = BeginGroup(b, "pair", 37, 2, {{"hint", "open me"}, {"kind", "door"}}, "door");
    ObjectHeader(b, 3, "left", 38);
    Str(b, "img_left");
    Color(b, 10, 20, 30, 128);
    // The last two values are the flips: flip_h="true" gives 1 for left, while the capitalised
    // "True" on right counts as false.
    b.F32(10).F32(20).F32(30).F32(40).F32(0.5f).U32(1).U32(0);
    Image(b, "right", 39, "img_right", 50, 60, 10, 10, 0, false, false, {}, "", 0, "", {0, 0, 0, 0});
    EndGroup(b, pair);
    Clip(b, "bird", 40, "clip_bird", 100, 100, 64, 32, true, true, 0, {0, 0, 0, 0});
    Video(b, "tv", 41, "vid_tv", 200, 200, 120, 90, true, true, {0, 0, 0, 0});
    EndScene(b, hall, 3);

    const Counted yard = SceneHeader(b, "yard", "", 63, 0, 640, 480);
    ObjectHeader(b, 2, "pond", 42, {}, "", 1);
    b.F32(1).F32(2).F32(3).F32(4).F32(0.25f).U32(3);
    b.F32(0).F32(0).F32(10).F32(0).F32(10).F32(10);
    // An empty animation_flags gives two false flags here, where bird, without the attribute, and
    // tv, with 3, have both true.
    Clip(b, "still", 43, "clip_still", 5, 5, 8, 8, false, false, 0, {0, 0, 0, 0});
    EndScene(b, yard, 2);

    return EndLevel(b, script, level, 2);
}

} // namespace qe_test
