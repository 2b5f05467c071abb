#pragma once
// The round scene's test world: level "hogv" with its scene "hogv" (2048 x 1536, seen through a
// 1024 x 768 view), loaded through the process-wide quest level loader, and the clips the effects
// and HUDs play.

#include "Game/Hog/CQuestSceneView.h"
#include "Game/Services/HogTutorial.h"
#include "Game/Services/ServiceRegistry.h"

#include "engine/core/CTimeSystem.h"
#include "qe/CLevelLoader.h"
#include "qe/CScene.h"
#include "qe/SceneObjects.h"
#include "qe/tests/LevelBytes.h"
#include "testing/ClipFixture.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hog_test
{

constexpr float kViewWidth = 1024.0f;
constexpr float kViewHeight = 768.0f;

// Objects, by centre and size:
//   "0_centre"  (1024, 768) 100 x 40, label "7"
//   "1_edge"    (512, 768) 100 x 100, label "9": half of it left of the view at zoom 1
//   "2_small"   (900, 700) 20 x 20, label "8"
//   "3_hidden"  (1100, 800) 50 x 50, hidden in the data
//   "0_zero"    (1000, 700) 0 x 0
//   "decor"     (1024, 768) 10 x 10, hidden in the data and no hidden object
//   "1_grp"     a group whose "object" sits at (1200, 900) 60 x 30
inline std::vector<uint8_t> SceneLevelBytes()
{
    using namespace qe_test;
    ByteBuilder b;
    const size_t script = Container(b);
    const Counted level = LevelHeader(b, "hogv", "");
    const Counted scene = SceneHeader(b, "hogv", "", 77, 0, 2048, 1536);
    Image(b, "0_centre", 1, "img_a", 1024, 768, 100, 40, 0, false, false, {}, "7");
    Image(b, "1_edge", 2, "img_a", 512, 768, 100, 100, 0, false, false, {}, "9");
    Image(b, "2_small", 3, "img_a", 900, 700, 20, 20, 0, false, false, {}, "8");
    Image(b, "3_hidden", 4, "img_a", 1100, 800, 50, 50, 0, false, false, {}, "", qe::kFlagHidden);
    Image(b, "0_zero", 5, "img_a", 1000, 700, 0, 0);
    Image(b, "decor", 6, "img_a", 1024, 768, 10, 10, 0, false, false, {}, "", qe::kFlagHidden);
    const size_t group = BeginGroup(b, "1_grp", 7, 2);
    Image(b, "silhouette", 8, "img_s", 1200, 900, 60, 30);
    Image(b, "object", 9, "img_o", 1200, 900, 60, 30);
    EndGroup(b, group);
    EndScene(b, scene, 7);
    return EndLevel(b, script, level, 1);
}

// A clip of that size whose one object plays once for the length.
inline std::string OnceClip(int length, int size = 90, const std::string& extra = "")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><Clip w=\"" + std::to_string(size) + "\" h=\"" +
           std::to_string(size) +
           "\"><image id=\"pic\" vis=\"true\"><kp t=\"0\" p=\"0 0\" itpl=\"true\"/><kp t=\"" +
           std::to_string(length) + "\" p=\"10 0\"/></image>" + extra + "</Clip>";
}

// The tutorial as the view asks it: a step name and its pause.
struct TutorialStub : game::IHogTutorial
{
    std::string CurrentStepName() override { return step; }
    bool IsStepPaused() override { return paused; }
    bool IsFirstRoundMarked() override { return false; }
    std::string step;
    bool paused = false;
};

// The level on disk, the loader pointed at it, the clips and the tutorial stub, for as long as it lives.
struct SceneWorld
{
    SceneWorld()
    {
        const std::vector<uint8_t> bytes = SceneLevelBytes();
        m_Dir.Write("levels/level_hogv.xml", std::string(bytes.begin(), bytes.end()));
        game::ResetQuestLevelLoader(ob::fs::CPath::FromUtf8(m_Dir / "levels"));
        m_Clips.Add("hint_pair_object_fade", OnceClip(1000));
        m_Clips.Add("hint_pair_object_fade_gold", OnceClip(1000));
        m_Clips.Add("hint_pair_area_object", OnceClip(500));
        m_Clips.Add("clip_magnet_glow", OnceClip(500));
        const std::string score = "<text id=\"text_score\" vis=\"true\" tx=\"\" bnd=\"0 0 10 10\"/>";
        const std::string combo = "<text id=\"text_combo\" vis=\"true\" tx=\"\" bnd=\"0 0 10 10\"/>";
        m_Clips.Add("found_object_score", OnceClip(600, 90, score));
        m_Clips.Add("found_object_combo", OnceClip(600, 90, score + combo));
        m_Clips.Add("found_object_combo_gold", OnceClip(600, 90, score + combo));
        m_Clips.Add("hog_fire_word", OnceClip(800));
        m_Clips.Add("hog_fire_siluette", OnceClip(700));
        m_Clips.Add("hog_fire_none",
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?><Clip w=\"10\" h=\"10\"></Clip>");
    }
    ~SceneWorld() { game::ResetQuestLevelLoader(ob::fs::CPath(u"levels")); }
    SceneWorld(const SceneWorld&) = delete;
    SceneWorld& operator=(const SceneWorld&) = delete;

    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    testing_support::ClipWorld m_Clips;
    std::shared_ptr<TutorialStub> m_Tutorial = std::make_shared<TutorialStub>();
    game::CScopedService<game::IHogTutorial> m_TutorialService{m_Tutorial};
};

class HogScene : public ::testing::Test
{
protected:
    SceneWorld m_World;
    testing_support::LogCapture& m_Log = m_World.m_Log;
    testing_support::ClipWorld& m_Clips = m_World.m_Clips;
    std::shared_ptr<TutorialStub>& m_Tutorial = m_World.m_Tutorial;
};

} // namespace hog_test
