/*
 * Builds a small level in memory, writes it to a temporary directory and loads it, so tests work
 * on real scenes and objects. Load runs the whole path from bytes through the loader to the level
 * and refreshes the scene pointers; SetUp adds the time groups. A test with scripts passes its
 * script part to QuestLevelBytes.
 */
#pragma once
// A small built level for the action and command tests: scene "s1" with an image "img", a clip
// "clip", a group "grp" holding an image "child", and a video "vid"; scene "s2" with a group "grp"
// holding an image "child".

#include "qe/CLevelLoader.h"
#include "qe/CScene.h"
#include "qe/SceneObjects.h"
#include "qe/tests/LevelBytes.h"

#include "engine/core/CTimeSystem.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace qe_test
{

inline std::vector<uint8_t> QuestLevelBytes(const std::vector<uint8_t>& scriptPart = {})
{
    ByteBuilder b;
    const size_t script = Container(b);
    const Counted level = LevelHeader(b, "lv", "");
    const Counted s1 = SceneHeader(b, "s1", "", 500, 1, 200, 100);
    Image(b, "img", 11, "img_a", 10, 10, 4, 4);
    Clip(b, "clip", 12, "clip_c", 50, 50, 10, 10, false, false);
    const size_t group = BeginGroup(b, "grp", 13, 1);
    Image(b, "child", 14, "img_b", 20, 20, 4, 4);
    EndGroup(b, group);
    Video(b, "vid", 15, "vid", 0, 0, 8, 8, true, false);
    EndScene(b, s1, 4);
    const Counted s2 = SceneHeader(b, "s2", "", 501, 0, 10, 10);
    const size_t group2 = BeginGroup(b, "grp", 16, 1);
    Image(b, "child", 17, "img_b", 20, 20, 4, 4);
    EndGroup(b, group2);
    EndScene(b, s2, 1);
    std::vector<uint8_t> bytes = EndLevel(b, script, level, 2);
    if (!scriptPart.empty())
    {
        // The block ends in four placeholder bytes where the script part belongs; the given part
        // takes their place, so the script offset in the container stays right.
        bytes.resize(bytes.size() - 4);
        bytes.insert(bytes.end(), scriptPart.begin(), scriptPart.end());
    }
    return bytes;
}

class QuestLevel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Load(QuestLevelBytes());
        // Taken from the level loaded here; a later Load does not renew it.
        m_Time = m_Level->TimeGroup();
        m_Actions = ob::core::CTimeSystem::Instance().FindTimeGroup("qe_actions");
        ASSERT_NE(m_Time, nullptr);
        ASSERT_NE(m_Actions, nullptr);
    }

    void Load(const std::vector<uint8_t>& bytes)
    {
        // The old level goes before the loader replaces the data it was made from. The scene
        // pointers must not be used until they are looked up again below.
        m_Level.reset();
        m_Dir.Write("levels/level_lv.xml", std::string(bytes.begin(), bytes.end()));
        ASSERT_TRUE(m_Loader.LoadLevel(ob::ShortString("lv"))) << m_Log.Text();
        m_Level = m_Loader.CreateLevel(nullptr, nullptr);
        ASSERT_NE(m_Level, nullptr);
        m_S1 = m_Level->FindScene(ob::ShortString("s1"));
        m_S2 = m_Level->FindScene(ob::ShortString("s2"));
        ASSERT_NE(m_S1, nullptr);
        ASSERT_NE(m_S2, nullptr);
    }

    qe::CSceneObject* Object(const char* name, qe::CScene* scene = nullptr) const
    {
        return (scene != nullptr ? scene : m_S1)->FindObject(ob::ShortString(name));
    }

    // Order matters: the level is declared after the loader and the loader after the directory, so
    // they are destroyed in the reverse order.
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    qe::CLevelLoader m_Loader{ob::fs::CPath::FromUtf8(m_Dir / "levels")};
    std::unique_ptr<qe::CLevel> m_Level;
    qe::CScene* m_S1 = nullptr;
    qe::CScene* m_S2 = nullptr;
    ob::core::CTimeGroup* m_Time = nullptr;    // the level's group, set by hand
    ob::core::CTimeGroup* m_Actions = nullptr; // "qe_actions", set by hand
};

} // namespace qe_test
