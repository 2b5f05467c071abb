/*
 * Drives converted scene scripts through a loaded level and checks which commands run, which
 * blocks complete and when the owner is asked to save. SetUp converts two XML sources to a script
 * part, puts it behind the hand-built level block and loads it; Build then makes a level from that
 * data with a counting owner. Tests act through Click, Press and Event, advance time with Update
 * and read the order of commands through Ran. A test with its own sources has to convert and Load
 * them again. The command registry and the root time group outlive a test.
 */
#include "qe/CSceneScript.h"

#include "qe/CBlockState.h"
#include "qe/CLevelScriptState.h"
#include "qe/CMinigame.h"
#include "qe/CSavableState.h"
#include "qe/tests/QuestFixture.h"

#include "engine/core/CTimeSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace qe::scripts;
using qe::CLevelScripts;

// Holds what the recording commands ran, in order. Global, because a command receives just its
// record, scene and owner; SetUp and Ran empty it.
std::vector<std::string> g_Ran;

// Records its first value and is done at once.
class CRecordCommand : public CCommandBase
{
public:
    CRecordCommand(const CommandRecord& record, qe::CScene* scene, qe::CSavableState* owner)
        : CCommandBase(record, scene, owner)
    {
        g_Ran.emplace_back(record.FirstValue());
        // The work happens in the constructor. A command that is done at once lets its tree go on
        // without waiting for an Update.
        m_Done = true;
    }
    void Update() override {}
};

// An "open_scene" that records the scene it was asked for.
class COpenSceneCommand : public CCommandBase
{
public:
    COpenSceneCommand(const CommandRecord& record, qe::CScene* scene, qe::CSavableState* owner)
        : CCommandBase(record, scene, owner)
    {
        g_Ran.push_back(std::string(record.Key(0).c_str()) + "=" + record.FirstValue());
        m_Done = true;
    }
    void Update() override {}
};

class CCountingOwner : public qe::CSavableState
{
public:
    void SaveState() override { ++m_Saves; }
    int m_Saves = 0;
};

// s1 ("p6" = 500): two action blocks on "img", one on "clip" with a 100 ms sleep, an environment
// block on "vid", a door on "grp" to s2, an or over the plain action and an external event.
// s2 ("q6" = 501): an external event, a group over one action block on "grp", a cycle.
const char* kS1 = R"(<?xml version="1.0"?>
<scene id="s1" guid="p6"><scripts>
  <action_block guid="1" id="key" object="img" active_object="key">
    <condition_inputs><i guid="7"/></condition_inputs>
    <correct_commands><rec a="key"/></correct_commands>
    <incorrect_commands><rec a="wrong"/></incorrect_commands>
    <commands active_object="axe"><rec a="axe"/></commands>
  </action_block>
  <action_block guid="2" id="plain" object="img"><correct_commands><rec a="plain"/></correct_commands></action_block>
  <action_block guid="3" id="slow" object="clip"><correct_commands><sleep a="100"/></correct_commands></action_block>
  <environment_block guid="4" id="env" object="vid"><commands active_object="coin"><rec a="env"/></commands></environment_block>
  <scene_block guid="5" id="door" object="grp" scene="s2">
    <preopen_commands><rec a="pre"/></preopen_commands>
    <postopen_commands><rec a="post"/></postopen_commands>
  </scene_block>
  <or_block guid="6" id="or"><inputs><i guid="2"/><i guid="3"/></inputs></or_block>
  <scene_event_block guid="D" id="opened" event="open"><commands><rec a="opened"/></commands></scene_event_block>
  <scene_event_block guid="E" id="closed" event="close"/>
  <external_event_block guid="7" id="ext1"><arguments><a key="k" value="v"/><a key="n" value="1"/></arguments></external_event_block>
</scripts></scene>
)";

// Inputs may point into the other scene: the group is locked by 7, the external event of s1, and
// freed by 6, its or block. The cycle B lists the body C as its loop and the body waits for B in
// turn, which closes the loop. The scene guid "q6" is 53 + 7 * 64 = 501, the number
// QuestLevelBytes gives to s2.
const char* kS2 = R"(<?xml version="1.0"?>
<scene id="s2" guid="q6"><scripts>
  <external_event_block guid="8" id="ext2"><arguments><a key="k" value="v"/><a key="n" value="1"/></arguments></external_event_block>
  <group guid="9" id="grp">
    <block_inputs><i guid="7"/></block_inputs>
    <unblock_inputs><i guid="6"/></unblock_inputs>
    <column><action_block guid="A" id="member" object="grp"><correct_commands><rec a="member"/></correct_commands></action_block></column>
  </group>
  <cycle guid="B" id="cycle">
    <loop_blocks><i guid="C"/></loop_blocks>
    <column><action_block guid="C" id="body" object="grp" active_object="gem"><unblock_inputs><i guid="B"/></unblock_inputs><correct_commands><rec a="body"/></correct_commands></action_block></column>
  </cycle>
</scripts></scene>
)";

class SceneScripts : public qe_test::QuestLevel
{
protected:
    // Does not call the base SetUp, so m_Time and m_Actions stay null in these tests.
    void SetUp() override
    {
        g_Ran.clear();
        CCommandRegistry::Instance().Register("rec", &MakeCommand<CRecordCommand>);
        m_Dir.Write("src/s1.xml", kS1);
        m_Dir.Write("src/s2.xml", kS2);
        const std::string xml =
            R"(<?xml version="1.0"?><level id="lv"><scenes><scene id="s1"/><scene id="s2"/></scenes></level>)";
        std::vector<uint8_t> part;
        // The converter reads the level source from memory and the scene sources from the
        // directory, whose path is given with its closing slash.
        ASSERT_TRUE(
            ConvertLevelScripts(xml.data(), xml.size(), ob::fs::CPath::FromUtf8(m_Dir / "src/"), part));
        Load(qe_test::QuestLevelBytes(part));
        // Load has already made a level, but without an owner; Build makes the one under test,
        // with the save counter.
        Build();
    }

    // The time system outlives the fixture, so a delta left by one test would move time in the
    // next one.
    void TearDown() override { ob::core::CTimeSystem::Instance().RootGroup()->m_Delta = 0; }

    // A fresh level from the loaded data: its scripts are the level's own.
    void Build()
    {
        // Cleared first, because the assignment below destroys the old level and its scripts; an
        // assertion that fails on the way then leaves null and not a dead pointer.
        m_Scripts = nullptr;
        m_Level = m_Loader.CreateLevel(nullptr, &m_Owner);
        ASSERT_NE(m_Level, nullptr);
        m_S1 = m_Level->FindScene(ob::ShortString("s1"));
        m_S2 = m_Level->FindScene(ob::ShortString("s2"));
        m_Scripts = m_Level->Scripts();
        ASSERT_NE(m_Scripts, nullptr);
        ASSERT_EQ(m_Scripts->SceneScripts().size(), 2u);
    }

    // Searches the scripts of both scenes and returns the first block with this id. An unknown id
    // is recorded as a failure and gives null, so the ids in a test must match the sources.
    CBlockBase* Block(const char* id) const
    {
        for (const auto& script : m_Scripts->SceneScripts())
            for (const auto& block : script->Blocks())
                if (block->Record().Id() == id)
                    return block.get();
        ADD_FAILURE() << id;
        return nullptr;
    }

    // Here held is the active object, empty for none. The result tells whether a block took the
    // click, not that the correct commands ran: a wrong object can also be taken.
    bool Click(const char* object, const char* held = "", qe::CScene* scene = nullptr)
    {
        scene = scene != nullptr ? scene : m_S1;
        return scene->m_SceneScript->OnClick(scene->FindObject(ob::ShortString(object)),
                                             ob::ShortString(held));
    }
    // Asks the same question as Click without firing a block; the pass test checks that the
    // answers agree and that nothing runs.
    bool Press(const char* object, const char* held = "", qe::CScene* scene = nullptr)
    {
        scene = scene != nullptr ? scene : m_S1;
        return scene->m_SceneScript->OnPress(scene->FindObject(ob::ShortString(object)),
                                             ob::ShortString(held));
    }
    std::string Ran()
    {
        std::string out;
        for (const auto& r : g_Ran)
            out += (out.empty() ? "" : ",") + r;
        g_Ran.clear();
        return out;
    }
    void Event(std::vector<std::pair<const char*, const char*>> pairs)
    {
        std::vector<std::pair<ob::ShortString, ob::ShortString>> event;
        for (auto [k, v] : pairs)
            event.emplace_back(ob::ShortString(k), ob::ShortString(v));
        m_Scripts->OnExternalEvent(event);
    }

    CCountingOwner m_Owner;
    CLevelScripts* m_Scripts = nullptr; // the level's
};

TEST_F(SceneScripts, ClicksTakeTheFirstMatchingPass)
{
    m_Level->Update();
    struct Case
    {
        const char* object;
        const char* held;
        bool conditions; // the key block's input done first
        const char* ran;
        bool taken;
    };
    // With "key" held but the condition open, img takes the click and runs the incorrect commands;
    // once ext1 is complete the same click runs the correct ones. "axe" is found among the block's
    // extra commands, and an empty hand goes to the plain block. The environment block on vid
    // wants its coin, so it refuses an empty hand.
    const Case cases[] = {
        {"img", "key", false, "wrong", true}, // pass 2: conditions not complete
        {"img", "axe", false, "axe", true},   // pass 3: an entry
        {"img", "", false, "plain", true},    // pass 1: only the empty active object fires
        {"img", "key", true, "key", true},    // pass 1
        {"img", "gem", true, "", false},
        {"vid", "coin", false, "env", true}, // pass 4
        {"vid", "", false, "", false},
        {"grp", "", false, "pre,post", true}, // pass 5, without "open_scene"
    };
    for (const Case& c : cases)
    {
        // A new level for each case, because a completed block would no longer take the click of
        // the next one. The first Update then starts the blocks.
        Build();
        m_Level->Update();
        if (c.conditions)
            Event({{"n", "1"}, {"k", "v"}});
        EXPECT_EQ(Press(c.object, c.held), c.taken) << c.object << " " << c.held;
        EXPECT_EQ(Ran(), "");
        EXPECT_EQ(Click(c.object, c.held), c.taken) << c.object << " " << c.held;
        EXPECT_EQ(Ran(), c.ran) << c.object << " " << c.held;
    }
}

TEST_F(SceneScripts, ActionBlocksCompleteOnlyAfterTheirCorrectTree)
{
    m_Level->Update();
    auto* key = static_cast<CActionBlock*>(Block("key"));
    EXPECT_TRUE(Click("img", "key"));
    EXPECT_EQ(Ran(), "wrong");
    // The incorrect commands leave the block as it was, with no flag set, so it can be tried
    // again.
    EXPECT_EQ(key->m_Flags, 0u);
    Event({{"k", "v"}, {"n", "1"}});
    EXPECT_TRUE(Block("ext1")->Has(CBlockBase::kBit0));
    EXPECT_TRUE(Click("img", "key"));
    EXPECT_EQ(Ran(), "key");
    EXPECT_TRUE(key->Has(CBlockBase::kBit0));
    EXPECT_FALSE(Click("img", "key"));
    // The ready array keeps active objects in byte order: "" before "key".
    const auto& ready =
        m_S1->m_SceneScript
            ? static_cast<qe::CSceneScript*>(m_S1->m_SceneScript)->ActiveBlocks().m_ReadyActions
            : std::vector<CActionBlock*>{};
    ASSERT_EQ(ready.size(), 2u);
    EXPECT_EQ(ready[0]->Record().Id(), "plain");
    EXPECT_EQ(ready[1]->Record().Id(), "slow");
}

TEST_F(SceneScripts, ARunningTreeRefusesClicksOnEverySceneAndItsEndSaves)
{
    m_Level->Update();
    auto* root = ob::core::CTimeSystem::Instance().RootGroup();
    EXPECT_TRUE(Click("clip"));
    EXPECT_EQ(m_Scripts->Running(), 1);
    // A forced block (the cheat overlay) whose tree runs is not fired a second time.
    Block("slow")->Force();
    EXPECT_EQ(m_Scripts->Running(), 1);
    // The running count belongs to the level, so one tree blocks clicks on the other scene as
    // well, and on img, whose plain block is ready.
    EXPECT_FALSE(Click("img"));
    EXPECT_FALSE(Press("img"));
    EXPECT_FALSE(Press("grp", "", m_S2));
    // The sleep is 100 ms long: after one update 60 have passed and the tree still runs, after the
    // second 120 have, so it ends and the owner saves once.
    root->m_Delta = 60;
    m_Level->Update();
    EXPECT_EQ(m_Owner.m_Saves, 0);
    m_Level->Update();
    EXPECT_EQ(m_Scripts->Running(), 0);
    EXPECT_EQ(m_Owner.m_Saves, 1);
    EXPECT_TRUE(Block("slow")->Has(CBlockBase::kBit0));
    // The or completed with the sleep; its second input changes nothing.
    EXPECT_TRUE(Block("or")->Has(CBlockBase::kBit0));
    root->m_Delta = 0;
    EXPECT_TRUE(Click("img"));
    EXPECT_EQ(m_Owner.m_Saves, 2);
}

TEST_F(SceneScripts, DoorsRunTheirPhasesAndFireAgain)
{
    m_Level->Update();
    auto* door = Block("door");
    EXPECT_TRUE(Click("grp"));
    EXPECT_EQ(Ran(), "pre,post");
    // The completion flag kBit0 stays clear, so the door can be used again, unlike an action
    // block.
    EXPECT_EQ(door->m_Flags, static_cast<uint32_t>(CBlockBase::kBit2));
    EXPECT_TRUE(Click("grp"));
    EXPECT_EQ(Ran(), "pre,post");

    CCommandRegistry::Instance().Register("open_scene", &MakeCommand<COpenSceneCommand>);
    EXPECT_TRUE(Click("grp"));
    // Registering null takes the command out again. The registry is shared by the tests, and
    // others expect a door to run just "pre,post".
    CCommandRegistry::Instance().Register("open_scene", nullptr);
    EXPECT_EQ(Ran(), "pre,scene=s2,post");
}

TEST_F(SceneScripts, ExternalEventsMatchPairsInAnyOrder)
{
    m_Level->Update();
    // Both wanted pairs are present, but the extra one spoils the match: the event must have the
    // same pairs and no more.
    Event({{"k", "v"}, {"n", "1"}, {"x", "y"}});
    EXPECT_FALSE(Block("ext1")->Has(CBlockBase::kBit0));
    EXPECT_FALSE(Block("ext2")->Has(CBlockBase::kBit0));
    Event({{"n", "1"}, {"k", "v"}});
    EXPECT_TRUE(Block("ext1")->Has(CBlockBase::kBit0));
    EXPECT_TRUE(Block("ext2")->Has(CBlockBase::kBit0));
}

TEST_F(SceneScripts, GroupsSuspendAndResumeTheirMembers)
{
    m_Level->Update();
    auto* member = Block("member");
    auto* group = Block("grp");
    // Locked until the or completes: the member is suspended.
    EXPECT_TRUE(group->Has(CBlockBase::kBit0));
    EXPECT_TRUE(member->Has(CBlockBase::kSuspended));
    qe::CCheatList& cheats = static_cast<qe::CSceneScript*>(m_S2->m_SceneScript)->Cheats();
    EXPECT_NE(cheats.FindWaiting(member), nullptr);
    EXPECT_FALSE(Click("grp", "", m_S2));
    // The plain block completes the or block in s1, and that is the group's unblock input in s2;
    // the whole chain runs inside the click.
    EXPECT_TRUE(Click("img"));
    EXPECT_EQ(Ran(), "plain");
    EXPECT_FALSE(member->Has(CBlockBase::kSuspended));
    EXPECT_NE(cheats.FindReady(member), nullptr);
    EXPECT_EQ(cheats.FindWaiting(member), nullptr);
    // Its block inputs lock the group again: the member's marker turns waiting.
    Event({{"k", "v"}, {"n", "1"}});
    EXPECT_TRUE(member->Has(CBlockBase::kSuspended));
    EXPECT_EQ(cheats.FindReady(member), nullptr);
    EXPECT_NE(cheats.FindWaiting(member), nullptr);
    EXPECT_FALSE(Click("grp", "", m_S2));
}

TEST_F(SceneScripts, GroupsResumeTheirMembersToBeClicked)
{
    m_Level->Update();
    EXPECT_TRUE(Click("img"));
    EXPECT_EQ(Ran(), "plain");
    EXPECT_TRUE(Click("grp", "", m_S2));
    EXPECT_EQ(Ran(), "member");
}

TEST_F(SceneScripts, ACompletedLoopListRerunsTheCycle)
{
    m_Level->Update();
    auto* body = Block("body");
    // The object is shared by two blocks: "gem" selects the body, as the member wants an empty
    // hand and is suspended besides.
    EXPECT_TRUE(Click("grp", "gem", m_S2));
    EXPECT_EQ(Ran(), "body");
    // The body's completion reset it and the cycle completed again, so it is ready once more.
    EXPECT_FALSE(body->Has(CBlockBase::kBit0));
    EXPECT_TRUE(Click("grp", "gem", m_S2));
    EXPECT_EQ(Ran(), "body");
}

TEST_F(SceneScripts, AnInstantLoopBodyRunsOncePerUpdate)
{
    // The body completes inside its own start: restarting it at once would never return.
    m_Dir.Write("src/s1.xml", R"(<?xml version="1.0"?><scene id="s1" guid="p6"><scripts>
      <cycle guid="1" id="spin">
        <loop_blocks><i guid="2"/></loop_blocks>
        <column><auto_action_block guid="2" id="instant"><unblock_inputs><i guid="1"/></unblock_inputs>
          <commands><rec a="pass"/></commands></auto_action_block></column>
      </cycle>
    </scripts></scene>)");
    m_Dir.Write("src/s2.xml", R"(<?xml version="1.0"?><scene id="s2" guid="q6"><scripts/></scene>)");
    const std::string xml =
        R"(<?xml version="1.0"?><level id="lv"><scenes><scene id="s1"/><scene id="s2"/></scenes></level>)";
    std::vector<uint8_t> part;
    ASSERT_TRUE(ConvertLevelScripts(xml.data(), xml.size(), ob::fs::CPath::FromUtf8(m_Dir / "src/"), part));
    Load(qe_test::QuestLevelBytes(part));
    Build();

    // The start runs the body, its completion makes the one pass of this update, the update the next.
    m_Level->Update();
    EXPECT_EQ(Ran(), "pass,pass,pass");
    // Later updates give one pass each: the completion marks the loop as pending, and the next
    // update picks it up.
    for (int frame = 0; frame < 3; ++frame)
    {
        m_Level->Update();
        EXPECT_EQ(Ran(), "pass") << frame;
    }
    EXPECT_TRUE(Block("spin")->Has(CCycleBlock::kLoopPending));

    // A checkpoint taken between passes keeps the loop going after a reload.
    qe::CLevelScriptState state(nullptr, ob::ShortString("scripts"));
    m_Scripts->SaveState(state);
    Build();
    EXPECT_TRUE(m_Scripts->LoadState(state));
    m_Level->Update();
    // One pass and not the three of a fresh start shows that the restored cycle goes on from its
    // pending flag and does not start over.
    EXPECT_EQ(Ran(), "pass");
    m_Level->Update();
    EXPECT_EQ(Ran(), "pass");
}

TEST_F(SceneScripts, SavedFlagsRestoreBlocksWhoseDependentsOnlyRecord)
{
    m_Level->Update();
    EXPECT_TRUE(Click("img"));
    EXPECT_EQ(Ran(), "plain");
    qe::CLevelScriptState state(nullptr, ob::ShortString("scripts"));
    m_Scripts->SaveState(state);
    // A state of a block that is gone is ignored.
    state.m_SceneScripts.At(0).AddBlockState(123456).m_Flags.Set(1);

    Build();
    EXPECT_TRUE(m_Scripts->LoadState(state));
    EXPECT_TRUE(Block("plain")->Has(CBlockBase::kBit0));
    // The or recorded its input without completing; the first update completes it from the flags.
    EXPECT_EQ(Block("or")->m_Flags, static_cast<uint32_t>(CBlockBase::kBit0 | CBlockBase::kBit2));
    // The member's own saved flags bring it back unsuspended, as it was.
    EXPECT_FALSE(Block("member")->Has(CBlockBase::kSuspended));
    // Restoring flags runs no commands: plain counts as complete, yet its tree is not run again.
    EXPECT_EQ(Ran(), "");
    m_Level->Update();
    EXPECT_FALSE(Click("img"));
    EXPECT_EQ(Ran(), "");
}

TEST_F(SceneScripts, SceneEventsFireByDirection)
{
    m_Level->Update();
    auto count = [this](const std::string& line)
    {
        const std::string text = m_Log.Text();
        size_t n = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
            ++n;
        return n;
    };
    for (int i = 0; i < 2; ++i)
    {
        m_S1->m_SceneScript->OnSceneEvent(true);
        m_S1->m_SceneScript->OnSceneEvent(false);
    }
    // With a tree the block completes once; without one it completes at every matching event.
    EXPECT_EQ(Ran(), "opened");
    EXPECT_TRUE(Block("opened")->Has(CBlockBase::kBit0));
    EXPECT_FALSE(Block("closed")->Has(CBlockBase::kBit0));
    EXPECT_EQ(count("block 'opened' complete"), 1u);
    EXPECT_EQ(count("block 'closed' complete"), 2u);
}

TEST_F(SceneScripts, ARecordNamingNoSceneIsSkipped)
{
    // "z9" is 62 + 10 * 64 = 702, and the level has scenes 500 and 501, so the record finds no
    // scene.
    m_Dir.Write("src/s2.xml", R"(<?xml version="1.0"?><scene id="s2" guid="z9"><scripts/></scene>)");
    const std::string xml =
        R"(<?xml version="1.0"?><level id="lv"><scenes><scene id="s1"/><scene id="s2"/></scenes></level>)";
    std::vector<uint8_t> part;
    ASSERT_TRUE(ConvertLevelScripts(xml.data(), xml.size(), ob::fs::CPath::FromUtf8(m_Dir / "src/"), part));
    // Build is left out here: it asserts two scene scripts, and this level ends up with one.
    Load(qe_test::QuestLevelBytes(part));
    ASSERT_NE(m_Level->Scripts(), nullptr);
    EXPECT_EQ(m_Level->Scripts()->SceneScripts().size(), 1u);
    EXPECT_EQ(m_S2->m_SceneScript, nullptr);
    EXPECT_NE(m_Log.Text().find("names no scene of level 'lv'"), std::string::npos);
}

class CTestMinigame : public qe::CMinigameBase
{
public:
    void Start() override { ++s_Starts; }
    void OnComplete(int) override {}
    // Static, because the registry's factory makes the instances and the test has to count starts
    // across them. It must be reset before use.
    static int s_Starts;
};
int CTestMinigame::s_Starts = 0;

TEST_F(SceneScripts, MinigamesFinishOnceAndLateReportsAreIgnored)
{
    // The group names the existing block 2 as its member by guid, without nesting it. The events
    // "off" and "on" are its lock and its release.
    m_Dir.Write("src/s1.xml", R"(<?xml version="1.0"?><scene id="s1" guid="p6"><scripts>
      <action_block guid="1" id="plain" object="img"><correct_commands><rec a="plain"/></correct_commands></action_block>
      <minigame_block guid="2" id="mg" minigame="puzzle"/>
      <minigame_block guid="3" id="missing" minigame="x"/>
      <group guid="4" id="grp"><block_inputs><i guid="5"/></block_inputs><unblock_inputs><i guid="6"/></unblock_inputs>
        <column><m guid="2"/></column></group>
      <external_event_block guid="5" id="off"><arguments><a key="e" value="off"/></arguments></external_event_block>
      <external_event_block guid="6" id="on"><arguments><a key="e" value="on"/></arguments></external_event_block>
    </scripts></scene>)");
    m_Dir.Write("src/s2.xml", R"(<?xml version="1.0"?><scene id="s2" guid="q6"><scripts/></scene>)");
    const std::string xml =
        R"(<?xml version="1.0"?><level id="lv"><scenes><scene id="s1"/><scene id="s2"/></scenes></level>)";
    std::vector<uint8_t> part;
    ASSERT_TRUE(ConvertLevelScripts(xml.data(), xml.size(), ob::fs::CPath::FromUtf8(m_Dir / "src/"), part));
    Load(qe_test::QuestLevelBytes(part));
    qe::CMinigameRegistry::Instance().Register(
        "puzzle", [] { return std::unique_ptr<qe::CMinigameBase>(std::make_unique<CTestMinigame>()); });
    CTestMinigame::s_Starts = 0;
    Build();
    // The group holds the minigame block suspended until "on".
    m_Level->Update();
    EXPECT_EQ(CTestMinigame::s_Starts, 0);
    Event({{"e", "on"}});
    EXPECT_NE(m_Log.Text().find("Minigame is not registered: 'x'"), std::string::npos);
    auto* mg = static_cast<CMinigameBlock*>(Block("mg"));
    ASSERT_NE(mg->m_Minigame, nullptr);
    EXPECT_EQ(mg->m_Minigame->m_Block, mg);
    EXPECT_EQ(CTestMinigame::s_Starts, 1);

    // Kept to serve as the sender of a late report. Suspend and Resume replace the minigame, so
    // nothing here may read through this pointer afterwards.
    qe::CMinigameBase* first = mg->m_Minigame;
    mg->Suspend();
    mg->Resume();
    EXPECT_EQ(CTestMinigame::s_Starts, 2);
    mg->NotifyMinigameFinished(first); // late report of the replaced minigame
    // A report counts only when it names the block's current minigame. The ignored one starts no
    // tree, so clicks are still taken.
    EXPECT_EQ(m_Scripts->Running(), 0);
    EXPECT_TRUE(Click("img"));

    mg->NotifyMinigameFinished(mg->m_Minigame);
    // The accepted report makes the block count as running but does not complete it yet;
    // completion, the cleared pointer and the save follow in the next Update.
    EXPECT_EQ(m_Scripts->Running(), 1);
    EXPECT_EQ(m_Owner.m_Saves, 1); // from the click
    m_Level->Update();
    EXPECT_TRUE(mg->Has(CBlockBase::kBit0));
    EXPECT_EQ(mg->m_Minigame, nullptr);
    EXPECT_EQ(m_Scripts->Running(), 0);
    EXPECT_EQ(m_Owner.m_Saves, 2);
}

} // namespace
