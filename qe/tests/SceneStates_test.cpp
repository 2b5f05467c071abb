/*
 * Pins the JSON form of saved level, scene and script state by comparing whole compact strings, so
 * a changed key name, key order or default value fails a test. State objects are filled through
 * their Add methods or by Load, then read back through fields or Save. Lookups by id are checked
 * by address, because elements may share an id.
 */
#include "qe/CLevelState.h"

#include "Game/State/StateKey.h"

#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/writer.h>

namespace
{

Json::Value Parse(const std::string& text)
{
    Json::Value v;
    Json::Reader reader;
    // EXPECT rather than ASSERT, since gtest's ASSERT macros need a void function; after a parse
    // failure the test carries on with whatever is in v.
    EXPECT_TRUE(reader.parse(text, v)) << text;
    return v;
}

std::string Compact(const Json::Value& v)
{
    Json::FastWriter writer;
    // FastWriter ends its output with a newline by default, which would break the exact string
    // comparisons.
    writer.omitEndingLineFeed();
    return writer.write(v);
}

class SceneStates : public ::testing::Test
{
protected:
    // Must stay declared before m_Log, whose initializer uses this path; destruction runs in
    // reverse, so the log goes first.
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
};

} // namespace

TEST_F(SceneStates, FreshLevelStateSavesEveryKeyEmpty)
{
    qe::CLevelState level(nullptr, "level_state");
    Json::Value saved;
    level.Save(saved);
    EXPECT_EQ(Compact(saved),
              R"({"level_id":"","level_script_state":{"scene_scripts":[]},"scene_states":[]})");

    qe::CSceneState& scene = level.AddSceneState(7);
    qe::CGroupObjectState& group = scene.AddGroupState(9);
    group.AddObjectState(10);
    scene.m_Visited.Set(2);
    // The map starts empty, so key 5 is created here and saved as a first/second pair.
    scene.m_ZOrder.GetOrAdd(5).Set(0.5f);
    Json::Value sceneJson;
    scene.Save(sceneJson);
    EXPECT_EQ(Compact(sceneJson),
              R"({"groups":[{"flags":0,"id":9,"objects":[{"flags":0,"id":10,"z":0.0}],"z":0.0}],)"
              R"("id":7,"objects":[],"visited":2,"zorder":[{"first":5,"second":0.5}]})");
}

TEST_F(SceneStates, FindObjectStateSearchesObjectsThenGroups)
{
    qe::CSceneState scene(nullptr, "");
    EXPECT_EQ(scene.FindObjectState(1), nullptr);
    qe::CGroupObjectState& group = scene.AddGroupState(1);
    EXPECT_EQ(scene.FindObjectState(1), &group);
    // Shares id 1 with the group, so the next lookup switches from the group to this object.
    qe::CSceneObjectState& object = scene.AddObjectState(1);
    EXPECT_EQ(scene.FindObjectState(1), &object) << "objects come first";

    // Adding never looks first.
    qe::CSceneObjectState& again = scene.AddObjectState(1);
    EXPECT_NE(&again, &object);
    EXPECT_EQ(scene.m_Objects.Size(), 2u);
    EXPECT_EQ(scene.FindObjectState(1), &object);
    EXPECT_EQ(scene.FindObjectState(2), nullptr);
}

TEST_F(SceneStates, DuplicateBlockStatesAreKeptAndSavedBack)
{
    qe::CSceneScriptState script(nullptr, "");
    // The id is 2^32 + 5, so cutting it to 32 bits would give 5 and fail the checks below.
    const std::string text =
        R"({"block_states":[{"flags":1,"id":4294967301},{"flags":6,"id":4294967301}],"id":-2})";
    ASSERT_TRUE(script.Load(Parse(text)));
    EXPECT_EQ(script.m_Id.Get(), -2);
    ASSERT_EQ(script.m_BlockStates.Size(), 2u);
    qe::CBlockState* found = gamestate::FindElement(script.m_BlockStates, &qe::CBlockState::m_Id, 4294967301);
    EXPECT_EQ(found, &script.m_BlockStates.At(0));
    // Writes through the found pointer: the first duplicate goes from 1 to 3 while the second
    // keeps 6.
    found->m_Flags.Set(3);
    Json::Value saved;
    script.Save(saved);
    EXPECT_EQ(Compact(saved),
              R"({"block_states":[{"flags":3,"id":4294967301},{"flags":6,"id":4294967301}],"id":-2})");

    qe::CBlockState& added = script.AddBlockState(8);
    EXPECT_EQ(added.m_Flags.Get(), 0);
    EXPECT_EQ(script.m_BlockStates.Size(), 3u);
}

TEST_F(SceneStates, LoadingSceneStatesReplacesThem)
{
    qe::CLevelState level(nullptr, "level_state");
    level.AddSceneState(1);
    level.AddSceneState(2);
    ASSERT_TRUE(level.Load(
        Parse(R"({"level_id":"main_level","scene_states":[{"id":3,"zorder":[{"first":8,"second":1.5}]}]})")));
    EXPECT_TRUE(level.m_LevelId.Get() == "main_level");
    // One element, not three: scenes 1 and 2 are gone after the load.
    ASSERT_EQ(level.m_SceneStates.Size(), 1u);
    const qe::CSceneState& scene = level.m_SceneStates.At(0);
    EXPECT_EQ(scene.m_Id.Get(), 3);
    ASSERT_EQ(scene.m_ZOrder.Size(), 1u);
    EXPECT_EQ(scene.m_ZOrder.At(0).m_First.Get(), 8);
    EXPECT_EQ(scene.m_ZOrder.At(0).m_Second.Get(), 1.5f);
    EXPECT_EQ(m_Log.Count("[load_savable_container][0]: 'scene_states' loaded 1 element(s)."), 1u);
}
