#pragma once
// The bytes of the round set-up's test world, for the tests and the benchmark: scene "hog_test"
// (900 x 900) with image objects "<d>_oNN" of object difficulty d = NN mod 4 in screen cell NN mod 9
// (cells and difficulties pair up once each for NN below 36; 36 to 39 add a second object to bins
// (0,0), (1,1), (2,2), (3,3)), an event object "0_ev_event" in cell 0, a plain "decor", and a group
// "2_grp" with "object", "silhouette", an "area" polygon and "hint_area"; and the scene's
// description with its exclusion groups, shape exclusions and pairs.

#include "qe/tests/LevelBytes.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace hog_test
{

// The centre of a screen cell of the 900 x 900 scene.
inline std::pair<float, float> CellCentre(int cell)
{
    static constexpr int kColumn[9] = {1, 1, 0, 2, 1, 0, 2, 0, 2};
    static constexpr int kRow[9] = {1, 0, 1, 1, 2, 0, 0, 2, 2};
    return {150.0f + 300.0f * static_cast<float>(kColumn[cell]),
            150.0f + 300.0f * static_cast<float>(kRow[cell])};
}

inline std::string ObjectName(int nn)
{
    char name[16];
    std::snprintf(name, sizeof name, "%d_o%02d", nn % 4, nn);
    return name;
}

inline const char* kDescriptions = R"(<?xml version="1.0" encoding="utf-8"?>
<hogs>
  <NEW_HOG_TASK_GROUP>
    <NEW_HOG _id="hog_test" description_sre_id="1" noise_obj_sessions_restriction="2"
             hidden_obj_sessions_restriction="3"/>
    <hog_passing_list _id="excluding_objects_for_generation">
      <hidden_object_list>
        <category _id="g1" description_sre_id="0"><hidden_object name="0_o00"/><hidden_object name="0_o04"/></category>
        <category _id="g2" description_sre_id="0"><hidden_object name="1_o13"/><hidden_object name="1_o17"/><hidden_object name="1_o21"/></category>
      </hidden_object_list>
    </hog_passing_list>
    <hog_passing_list _id="excluding_objects_for_shapes">
      <hidden_object_list>
        <category _id="s" description_sre_id="0"><hidden_object name="2_o10"/></category>
      </hidden_object_list>
    </hog_passing_list>
    <hog_passing_list _id="pairs_objects_for_generation">
      <hidden_object_list>
        <category _id="p1" description_sre_id="901"><hidden_object name="1_o05"/><hidden_object name="2_o06"/></category>
        <category _id="p2" description_sre_id="902"><hidden_object name="3_o07"/><hidden_object name="0_o08"/></category>
      </hidden_object_list>
    </hog_passing_list>
  </NEW_HOG_TASK_GROUP>
</hogs>
)";

// The level "lv" holding the scene, with `count` numbered objects.
inline std::vector<uint8_t> HogLevelBytes(int count)
{
    using namespace qe_test;
    ByteBuilder b;
    const size_t script = Container(b);
    const Counted level = LevelHeader(b, "lv", "");
    const Counted scene = SceneHeader(b, "hog_test", "", 900, 0, 900, 900);
    uint32_t objects = 0;
    for (int nn = 0; nn < count; ++nn, ++objects)
    {
        const auto [x, y] = CellCentre(nn % 9);
        Image(b, ObjectName(nn), 1000 + static_cast<uint64_t>(nn), "img", x, y, 10, 10);
    }
    Image(b, "0_ev_event", 9000, "img", 450, 450, 10, 10);
    Image(b, "decor", 9001, "img", 450, 450, 10, 10);
    const size_t group = BeginGroup(b, "2_grp", 9002, 4);
    Image(b, "silhouette", 9003, "img_s", 100, 100, 20, 20);
    Image(b, "object", 9004, "img_o", 100, 100, 20, 20);
    Area(b, "area", 9005, {{200, 200}, {210, 200}, {210, 210}, {200, 210}});
    Image(b, "hint_area", 9006, "img_h", 100, 100, 20, 20);
    EndGroup(b, group);
    objects += 3;
    EndScene(b, scene, objects);
    return EndLevel(b, script, level, 1);
}

} // namespace hog_test
