/*
 * Runs script commands against the objects of a small level and checks what they change and when
 * they report being done. A test builds a command record as bytes, the registry turns it into a
 * command, and Frames then plays updates of chosen lengths by setting the root time group's delta
 * before each one. Some commands finish during construction, so many checks read IsDone straight
 * after Make. The registry, the time system and the audio manager are shared by the whole process,
 * so whatever a test changes in them it also restores.
 */
#include "qe/scripts/CCommandRegistry.h"

#include "engine/sound/CAudioManager.h"
#include "qe/tests/QuestFixture.h"
#include "qe/tests/ScriptBytes.h"
#include "testing/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace qe::scripts;
using namespace qe_test;

// Adds command creation and hand-made frames to the level fixture; no real time passes, so
// durations can be checked to the millisecond.
class Commands : public QuestLevel
{
protected:
    // The delta belongs to the singleton time system and would otherwise carry over into the next
    // test.
    void TearDown() override { Root()->m_Delta = 0; }

    static ob::core::CTimeGroup* Root() { return ob::core::CTimeSystem::Instance().RootGroup(); }

    // A command made from the record bytes, which are kept for the command's life.
    CommandPtr Make(std::vector<uint8_t> bytes, qe::CScene* scene = nullptr)
    {
        // The command refers to these bytes by address. When m_Records grows, the inner vectors
        // are moved and keep their heap buffers, so records handed out earlier stay where they
        // are.
        m_Records.push_back(std::move(bytes));
        return CCommandRegistry::Instance().Create(CommandRecord(m_Records.back().data(), 0),
                                                   scene != nullptr ? scene : m_S1, nullptr);
    }
    CommandPtr Make(const std::string& name, const Args& args) { return Make(NamedBytes(name, args)); }

    // Frames of the given deltas; true when the command is done after the last.
    static bool Frames(CCommandBase& command, std::initializer_list<int32_t> deltas)
    {
        for (int32_t delta : deltas)
        {
            // The delta has to be set before Update, which takes the length of the frame from it.
            Root()->m_Delta = delta;
            command.Update();
        }
        Root()->m_Delta = 0;
        return command.IsDone();
    }

    // Commands are locals of the test body and so are destroyed before the fixture, which keeps
    // each record alive longer than the command reading it.
    std::vector<std::vector<uint8_t>> m_Records;
};

TEST_F(Commands, HideFadesOverItsDurationThenShowBringsTheObjectBack)
{
    qe::CSceneObject* img = Object("img");
    CommandPtr hide = Make("hide", {{"a", "img"}, {"b", "500"}});
    ASSERT_NE(hide, nullptr);
    EXPECT_FALSE(hide->IsDone());
    EXPECT_EQ(img->m_Alpha, 1.0f);
    EXPECT_FALSE(Frames(*hide, {100}));
    // 100 of 500 ms are gone, so the alpha is 1 - 100 / 500 = 0.8.
    EXPECT_FLOAT_EQ(img->m_Alpha, 0.8f);
    // After 400 ms the object is almost transparent but still counts as visible; the hidden state
    // is set only when the fade completes.
    EXPECT_FALSE(Frames(*hide, {100, 100, 100}));
    EXPECT_FALSE(img->IsHidden());
    EXPECT_TRUE(Frames(*hide, {250})); // a step consumes at most the time left
    EXPECT_TRUE(img->IsHidden());
    // Once a fade is over, m_Alpha reads -1, a value outside the 0 to 1 of a fade in progress. An
    // instant show leaves the same value.
    EXPECT_EQ(img->m_Alpha, -1.0f);

    // Nothing happens to a hidden object.
    img->m_Alpha = 0.25f;
    EXPECT_TRUE(Make("hide", {{"a", "img"}, {"b", "500"}})->IsDone());
    EXPECT_EQ(img->m_Alpha, 0.25f);

    EXPECT_TRUE(Make("show", {{"a", "img"}})->IsDone());
    EXPECT_FALSE(img->IsHidden());
    EXPECT_EQ(img->m_Alpha, -1.0f);

    // A fading show, and commands that finish at once without effect.
    CommandPtr hideNow = Make("hide", {{"a", "img"}});
    // Without a duration the hide takes effect during construction and needs no frame.
    EXPECT_TRUE(hideNow->IsDone());
    EXPECT_TRUE(img->IsHidden());
    CommandPtr show = Make("show", {{"a", "img"}, {"b", "200"}});
    // A fading show starts from alpha 0 as soon as it is made; 50 of 200 ms then give 0.25.
    EXPECT_EQ(img->m_Alpha, 0.0f);
    EXPECT_FALSE(Frames(*show, {50}));
    EXPECT_FLOAT_EQ(img->m_Alpha, 0.25f);
    EXPECT_TRUE(Frames(*show, {150}));
    EXPECT_EQ(img->m_Alpha, -1.0f);
    img->m_Flags |= qe::kFlagHiddenToo; // hidden by the other flag only: not shown
    EXPECT_TRUE(Make("show", {{"a", "img"}})->IsDone());
    EXPECT_TRUE(img->IsHidden());
    // Clears both hidden states at once, so the loop below starts from a visible object and can
    // tell if a command hid it.
    img->m_Flags = 0;
    // No arguments, too many arguments and an unknown target: each still gives a command, not
    // null, which is done at once and leaves the image alone.
    for (const Args& args : {Args{}, Args{{"a", "img"}, {"b", "1"}, {"c", "2"}}, Args{{"a", "missing"}}})
    {
        CommandPtr none = Make("hide", args);
        EXPECT_TRUE(none->IsDone());
        EXPECT_FALSE(img->IsHidden());
    }
}

TEST_F(Commands, AFadeEndsWhenTheSceneLetsItsObjectGo)
{
    CommandPtr hide = Make("hide", {{"a", "img"}, {"b", "500"}});
    // Removal only marks the object; it is deleted in the scene's next Update. The command was
    // made before that and must notice that its target is gone instead of fading it.
    m_S1->RemoveObject(Object("img"));
    m_S1->Update(); // deletes the object
    EXPECT_EQ(Object("img"), nullptr);
    EXPECT_TRUE(Frames(*hide, {100}));
}

TEST_F(Commands, SleepCountsFrameDeltas)
{
    // Fractions of a millisecond are dropped, so 0.05 is no wait at all.
    EXPECT_TRUE(Make("sleep", {{"a", "0.05"}})->IsDone());
    EXPECT_TRUE(Make("sleep", {})->IsDone());
    // Sleep takes exactly one argument; with two it doesn't wait.
    EXPECT_TRUE(Make("sleep", {{"a", "10"}, {"b", "10"}})->IsDone());
    EXPECT_TRUE(Make("sleep", {{"a", "soon"}})->IsDone()); // reads as 0
    CommandPtr sleep = Make("sleep", {{"a", "1000.9"}});
    // 300 + 300 + 300 + 99 = 999 is one short of the 1000 that remain of "1000.9", and the single
    // millisecond below completes it.
    EXPECT_FALSE(Frames(*sleep, {300, 300, 300, 99}));
    EXPECT_TRUE(Frames(*sleep, {1}));
}

TEST_F(Commands, CompositesRunTheirChildren)
{
    // All children instant (one not even creatable): done during construction.
    CommandPtr instant = Make(CompositeBytes(1, {NamedBytes("sleep", {{"a", "0.05"}}), NamedBytes("nope", {}),
                                                 NamedBytes("show", {{"a", "img"}})}));
    EXPECT_TRUE(instant->IsDone());
    EXPECT_EQ(m_Log.Count("Command is not registered: 'nope'"), 1u);
    // An empty composite is done at once in either form; the first value is 1 for a sequence and 0
    // for a parallel.
    EXPECT_TRUE(Make(CompositeBytes(1, {}))->IsDone());
    EXPECT_TRUE(Make(CompositeBytes(0, {}))->IsDone());

    CommandPtr parallel =
        Make(CompositeBytes(0, {NamedBytes("sleep", {{"a", "100"}}), NamedBytes("sleep", {{"a", "300"}})}));
    // After 200 ms the 100 ms child is finished and removed, leaving the 300 ms one as the only
    // child. The last 100 ms end both it and the composite.
    EXPECT_FALSE(Frames(*parallel, {100, 100}));
    EXPECT_EQ(static_cast<CParallelCommand&>(*parallel).m_Children.size(), 1u);
    EXPECT_TRUE(Frames(*parallel, {100}));

    // A sequence runs one child at a time: hide starts once the sleep is over.
    CommandPtr sequence = Make(CompositeBytes(
        1, {NamedBytes("sleep", {{"a", "100"}}), NamedBytes("hide", {{"a", "img"}, {"b", "100"}})}));
    // The frame that ends the sleep isn't passed on to the next child: hide gets its first time in
    // the following frame, so the alpha is still 1 here.
    EXPECT_FALSE(Frames(*sequence, {100}));
    EXPECT_EQ(Object("img")->m_Alpha, 1.0f);
    EXPECT_TRUE(Frames(*sequence, {100}));
    EXPECT_TRUE(Object("img")->IsHidden());
}

TEST_F(Commands, TargetsResolveAcrossScenesAndGroups)
{
    // Any command will do, since FindTarget is what is tested; a sleep without arguments touches
    // no object.
    CommandPtr command = Make("sleep", {});
    qe::CSceneObject* s1Child =
        static_cast<qe::CGroupObject*>(Object("grp"))->FindChild(ob::ShortString("child"));
    qe::CSceneObject* s2Child =
        static_cast<qe::CGroupObject*>(Object("grp", m_S2))->FindChild(ob::ShortString("child"));
    // Both scenes have a "grp.child". If the lookups gave the same object, the table couldn't show
    // which scene a path was resolved in.
    ASSERT_NE(s1Child, s2Child);
    // A path is an object id, optionally with a scene and a slash in front and a child after a
    // dot. Without a scene it is looked up in the command's own, here s1. The 90 letters are more
    // than the 88 bytes of text an id has in the level data, and must simply find nothing.
    const struct
    {
        std::string path;
        qe::CSceneObject* expected;
    } cases[] = {
        {"img", Object("img")},    {"grp.child", s1Child}, {"s2/grp.child", s2Child},
        {"s1/img", Object("img")}, {"s2/img", nullptr},    {"nowhere/img", nullptr},
        {"img.child", nullptr}, // not a group
        {"grp.none", nullptr},     {"grp", Object("grp")}, {std::string(90, 'i'), nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(command->FindTarget(c.path.c_str()), c.expected) << c.path;
}

TEST_F(Commands, ARegistrationReplacesTheBuiltInAndUnknownNamesGiveNull)
{
    struct Marked : CCommandBase
    {
        using CCommandBase::CCommandBase;
        // Becomes done only through Update and never touches its target, so the image stays
        // visible below.
        void Update() override { m_Done = true; }
    };
    CCommandRegistry& registry = CCommandRegistry::Instance();
    for (const char* name : {"hide", "show", "sleep", "play_sound", "play_animation", "stop_video"})
        EXPECT_TRUE(registry.IsRegistered(name)) << name;
    EXPECT_FALSE(registry.IsRegistered("open_scene"));

    registry.Register("hide", &MakeCommand<Marked>);
    CommandPtr replaced = Make("hide", {{"a", "img"}});
    EXPECT_NE(dynamic_cast<Marked*>(replaced.get()), nullptr);
    EXPECT_FALSE(Object("img")->IsHidden());
    // The registry is shared by all tests, so the built-in hide has to be put back.
    registry.Register("hide", &MakeCommand<CHideCommand>);

    EXPECT_EQ(Make("nope", {}), nullptr);
    EXPECT_EQ(m_Log.Count("Command is not registered: 'nope'"), 1u);
}

TEST_F(Commands, PlaySoundStopsWithAFadeAfterItsTime)
{
    sound_test::FakeTime time;
    // Two clocks are at work: frame deltas drive the command, while the audio manager follows the
    // fake time, which moves only through Step.
    ob::sound::CAudioManager* audio = ob::sound::CAudioManager::Create(time.time);
    sound_test::FakeSourceProvider sources;
    sound_test::MapCatalog catalog;
    audio->SetSourceProvider(&sources);
    audio->SetCatalog(&catalog);
    const std::vector<uint8_t> data(16, 1);
    catalog.Add("snd", data);

    // With two arguments the time comes first and the sound second; a single argument is the sound
    // alone.
    CommandPtr timed = Make("play_sound", {{"a", "2000"}, {"b", "snd"}});
    auto& sound = static_cast<CPlaySoundCommand&>(*timed);
    ASSERT_NE(sound.m_Sound, 0);
    EXPECT_TRUE(audio->IsPlaying(sound.m_Sound));
    EXPECT_FALSE(Frames(*timed, {1000, 999}));
    EXPECT_TRUE(Frames(*timed, {1}));
    // Faded over 300 ms, not cut.
    time.Step(100);
    audio->Update();
    EXPECT_TRUE(audio->IsPlaying(sound.m_Sound));
    time.Step(300);
    audio->Update();
    audio->Update();
    EXPECT_FALSE(audio->IsPlaying(sound.m_Sound));

    // A time of -1 means no end: the command is done at once so that a script can go on, yet the
    // sound keeps playing, just as it does without a time.
    CommandPtr forever = Make("play_sound", {{"a", "-1"}, {"b", "snd"}});
    EXPECT_TRUE(forever->IsDone());
    CommandPtr plain = Make("play_sound", {{"a", "snd"}});
    EXPECT_TRUE(plain->IsDone());
    time.Step(5000);
    audio->Update();
    EXPECT_TRUE(audio->IsPlaying(static_cast<CPlaySoundCommand&>(*forever).m_Sound));
    EXPECT_TRUE(audio->IsPlaying(static_cast<CPlaySoundCommand&>(*plain).m_Sound));
    EXPECT_EQ(static_cast<CPlaySoundCommand&>(*Make("play_sound", {})).m_Sound, 0);
    // The manager holds pointers to the fake sources and catalog, which are locals, so it has to
    // go before they do.
    ob::sound::CAudioManager::DestroyInstance();
}

TEST_F(Commands, PlayAnimationAndStopVideo)
{
    qe::SetClipLengthHook([](const ob::misc::anim::CClip&) { return int32_t{400}; });
    CommandPtr clip = Make("play_animation", {{"a", "clip"}});
    // The hook can be removed right away because the clip's length is read while the command is
    // made; the 400 ms still apply below.
    qe::SetClipLengthHook(nullptr);
    EXPECT_TRUE(static_cast<qe::CClipObject*>(Object("clip"))->IsPlaying());
    EXPECT_FALSE(Frames(*clip, {399}));
    EXPECT_TRUE(Frames(*clip, {1}));
    // A given time works on an object that isn't a clip, here an image. Without one, a group has
    // no length to wait for and is done at once.
    CommandPtr timed = Make("play_animation", {{"a", "img"}, {"b", "50"}});
    EXPECT_FALSE(timed->IsDone());
    EXPECT_TRUE(Frames(*timed, {50}));
    EXPECT_TRUE(Make("play_animation", {{"a", "grp"}})->IsDone());
    EXPECT_TRUE(Make("play_animation", {{"a", "missing"}})->IsDone());

    auto* video = static_cast<qe::CVideoObject*>(Object("vid"));
    // Sets the flag first so that the test sees the command clear it, even though the video has no
    // player.
    video->m_VideoFlags |= qe::CVideoObject::kPlayOnOpen;
    EXPECT_TRUE(Make("stop_video", {{"a", "vid"}})->IsDone());
    EXPECT_EQ(video->m_VideoFlags & qe::CVideoObject::kPlayOnOpen, 0);
    EXPECT_EQ(video->m_Player, nullptr);
}

} // namespace
