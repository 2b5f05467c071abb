/*
 * Drives CFlash against a fake movie player and recorded sound callbacks, and reads the results
 * back from two logs held by the fixture. The player factory and the sound services are static on
 * CFlash: SetUp installs the sound callbacks, UseFake installs the player, and TearDown clears
 * both. A host takes its control while it is constructed, so a test that wants a player has to
 * call UseFake first. From then on loading, stopping and pausing show up as strings in the logs,
 * and their order is part of what is checked.
 */
#include "engine/TextConv.h"
#include "engine/fs/CFileManager.h"
#include "engine/graphics/CFlash.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CTexture.h"
#include "engine/graphics/FlashSoundConnect.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/ResultCodes.h"
#include "testing/RendererTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

using namespace ob::graphics;

// The movie player as tests see it: records every call and keeps the movie's variables.
struct FakeControl : IFlashControl
{
    // Lives outside the control because the control is given away as a unique_ptr. The test can
    // still script the player's answers and read its calls through the fixture.
    struct Log
    {
        std::vector<std::string> calls;
        std::map<ob::WString, ob::WString> variables;
        ob::WString movie;
        bool refuse = false;
        bool playing = true;
    };
    explicit FakeControl(Log& log) : m_Log(log) {}
    void SetTransparent(int32_t mode) override
    {
        m_Log.calls.push_back("transparent " + std::to_string(mode));
    }
    bool PutMovie(const ob::WString& path) override
    {
        // Logged before the refusal check, so a refused load still shows "movie" in the calls
        // while the stored path stays that of the last accepted movie.
        m_Log.calls.push_back("movie");
        if (m_Log.refuse)
            return false;
        m_Log.movie = path;
        return true;
    }
    void Play() override { m_Log.calls.push_back("play"); }
    void StopPlay() override { m_Log.calls.push_back("stop"); }
    void GotoFrame(int32_t frame) override { m_Log.calls.push_back("goto " + std::to_string(frame)); }
    // operator[] gives an empty string for a name that was not set, and adds it to the map.
    // Neither this read nor the write below is logged as a call, so the pause test can change
    // pause_count and still expect an empty call list.
    ob::WString GetVariable(const ob::WString& name) override { return m_Log.variables[name]; }
    void SetVariable(const ob::WString& name, const ob::WString& value) override
    {
        m_Log.variables[name] = value;
    }
    void SetObjectRects(int32_t w, int32_t h) override
    {
        m_Log.calls.push_back("rects " + std::to_string(w) + "x" + std::to_string(h));
    }
    void Draw(uint32_t* pixels, uint32_t width, uint32_t height) override
    {
        m_Log.calls.push_back("draw");
        // On a little-endian machine this value lies in memory as 33 22 11 FF, which is why the
        // render test expects 0x33 as the first texel byte.
        for (uint32_t i = 0; i < width * height; ++i)
            pixels[i] = 0xFF112233u;
    }
    bool IsPlaying() override { return m_Log.playing; }
    Log& m_Log;
};

struct SoundLog
{
    std::vector<std::string> calls;
};

class FlashTest : public graphics_test::RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        ASSERT_TRUE(m_Context.CreateOrReset(nullptr, 200, 100, false));
        ASSERT_EQ(m_Manager.Init(ob::ShortString("profile1")), ob::res::kResOk);
        FlashSoundServices sound;
        // The fixed handle 7 ties later entries to this start: "pause 7", "resume 7" and "stop 7"
        // show that the host kept the handle it was given.
        sound.play = [this](const ob::ShortString& name)
        {
            m_Sound.calls.push_back("play " + std::string(name.c_str()));
            return 7;
        };
        sound.stop = [this](int32_t h) { m_Sound.calls.push_back("stop " + std::to_string(h)); };
        sound.pause = [this](int32_t h, bool p)
        { m_Sound.calls.push_back((p ? "pause " : "resume ") + std::to_string(h)); };
        CFlash::SetSoundServices(sound);
    }
    void TearDown() override
    {
        // Both hooks hold lambdas that captured this fixture. Left in place, they would point at a
        // destroyed object when the next test creates a host.
        CFlash::SetControlFactory({});
        CFlash::SetSoundServices({});
        RendererTest::TearDown();
    }
    void UseFake()
    {
        // The controls made here share one log, so the calls of two hosts in the same test would
        // be mixed.
        CFlash::SetControlFactory([this] { return std::make_unique<FakeControl>(m_Control); });
    }

    ob::res::CResourceManager m_Manager;
    ob::res::CGraphicsFactory m_Factory;
    FakeControl::Log m_Control;
    SoundLog m_Sound;
};

// With no factory installed the host has no control, yet it is still listed in Hosts(), so
// PauseAll meets it and must leave its count at 0. The sound names passed here must not start a
// sound either.
TEST_F(FlashTest, WithoutControlEveryOperationDoesNothing)
{
    CFlash host(u"", ob::ShortString("music"));
    EXPECT_FALSE(host.HasControl());
    EXPECT_FALSE(host.IsMoviePlaying());
    EXPECT_EQ(CFlash::Hosts().size(), 1u);
    EXPECT_FALSE(host.LoadMovie(u"intro.swf", 64, 32, ob::ShortString("music")));
    EXPECT_EQ(host.Render(), nullptr);
    host.Play();
    EXPECT_EQ(host.GetPlayState(), CFlash::kStopped);
    CFlash::PauseAll(true);
    EXPECT_EQ(host.GetHostPauseCount(), 0);
    EXPECT_TRUE(host.GetPauseCount().empty());
    EXPECT_TRUE(m_Sound.calls.empty());
}

TEST_F(FlashTest, LoadMoviePlaysWithSoundAndRendersIntoItsSurface)
{
    UseFake();
    {
        // The inner block ends the host's life before the last check, which expects its destructor
        // to have taken it off the host list.
        CFlash host(u"", ob::ShortString());
        ASSERT_TRUE(host.HasControl());
        EXPECT_EQ(m_Control.calls, (std::vector<std::string>{"transparent 2"}));
        ASSERT_TRUE(host.LoadMovie(u"/movies/intro.swf", 8, 4, ob::ShortString("theme")));
        EXPECT_EQ(m_Control.movie, u"/movies/intro.swf");
        EXPECT_EQ(host.GetPlayState(), CFlash::kPlaying);
        EXPECT_TRUE(host.IsMoviePlaying());
        m_Control.playing = false;
        EXPECT_FALSE(host.IsMoviePlaying()) << "the player's own answer";
        m_Control.playing = true;
        EXPECT_EQ(host.GetSoundHandle(), 7);
        EXPECT_EQ(m_Sound.calls, (std::vector<std::string>{"play theme"}));
        auto image = host.Render();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), 8u);
        // Looks up the bytes uploaded to the fake device for the surface's texture, which proves
        // that the player's pixels got past the host's own buffer.
        const auto& texels = m_Fake.m_Textures[image->m_Surface->m_Texture].bytes;
        ASSERT_GE(texels.size(), 4u);
        EXPECT_EQ(texels[0], 0x33);

        // A refused movie: the old one is stopped and its picture stays.
        m_Control.refuse = true;
        // Cleared so that the list below holds just the refused load: rewind and stop of the old
        // movie come first, then the attempt at the new one. The refusal comes after the old movie
        // has stopped, so the state ends as kStopped.
        m_Control.calls.clear();
        EXPECT_FALSE(host.LoadMovie(u"/movies/bad.swf", 16, 16, ob::ShortString()));
        EXPECT_EQ(m_Control.calls, (std::vector<std::string>{"goto 0", "stop", "movie"}));
        EXPECT_EQ(host.GetPlayState(), CFlash::kStopped);
        // The same image object as before, still 8 by 4, although the refused load asked for 16 by
        // 16.
        EXPECT_EQ(host.Render(), image);
        EXPECT_EQ(m_Sound.calls.back(), "stop 7");
    }
    EXPECT_TRUE(CFlash::Hosts().empty());
}

// Backslashes become slashes in both parts, a directory that already ends in a separator gets no
// second one, and a path that starts with a slash ignores the directory.
TEST_F(FlashTest, RelativePathsJoinTheCurrentDirectory)
{
    EXPECT_EQ(CFlash::ResolveMoviePath(u"movies\\intro.swf", u"C:\\game\\"), u"C:/game/movies/intro.swf");
    EXPECT_EQ(CFlash::ResolveMoviePath(u"movies\\intro.swf", u"/opt/game/"), u"/opt/game/movies/intro.swf");
    EXPECT_EQ(CFlash::ResolveMoviePath(u"/abs\\x.swf", u"/opt/game"), u"/abs/x.swf");
    UseFake();
    CFlash host(u"", ob::ShortString());
    ASSERT_TRUE(host.LoadMovie(u"movies\\intro.swf", 4, 4, ob::ShortString()));
    const ob::WString current = ob::fs::CFileManager::Instance().GetCurrentDirectory().m_Path;
    // Loaded with a backslash but compared with a path built from a slash, so the two match only
    // if both forms resolve to the same string.
    EXPECT_EQ(m_Control.movie, CFlash::ResolveMoviePath(u"movies/intro.swf", current));
    EXPECT_EQ(m_Control.movie.find(u'\\'), ob::WString::npos);
}

// The host's count and the movie's pause_count move separately. Two pauses and one resume take the
// count to 1 and the variable from 5 to 6 (5 + 1 + 1 - 1), while the sound is paused once, on the
// first call.
TEST_F(FlashTest, EngineWidePauseCountsAndKeepsPauseCountVariable)
{
    UseFake();
    CFlash playing(u"", ob::ShortString());
    ASSERT_TRUE(playing.LoadMovie(u"/a.swf", 4, 4, ob::ShortString("a")));
// g++ 12 sees an overlapping copy inside std::u16string's assignment from a literal that cannot
// happen (a known false -Wrestrict of the inlined library code).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    m_Control.variables[u"pause_count"] = u"5";
#pragma GCC diagnostic pop
    // Drops the "play a" entry left by loading, so the list below starts with the pauses.
    m_Sound.calls.clear();

    CFlash::PauseAll(true);
    CFlash::PauseAll(true);
    CFlash::PauseAll(false);
    EXPECT_EQ(playing.GetPlayState(), CFlash::kPaused);
    EXPECT_EQ(playing.GetHostPauseCount(), 1);
    EXPECT_EQ(playing.GetPauseCount(), u"6");
    EXPECT_EQ(m_Sound.calls, (std::vector<std::string>{"pause 7"}));
    CFlash::PauseAll(false);
    EXPECT_EQ(playing.GetPlayState(), CFlash::kPlaying);
    EXPECT_EQ(playing.GetPauseCount(), u"5");
    EXPECT_EQ(m_Sound.calls.back(), "resume 7");

    // A resume without a pause: count 0, nothing started, the variable lowered.
    playing.Stop();
    // Without this the calls made while loading would remain, and the empty list below could not
    // show that an unmatched resume leaves the player alone. The count stops at 0, but the
    // variable still goes from 5 to 4.
    m_Control.calls.clear();
    CFlash::PauseAll(false);
    EXPECT_EQ(playing.GetHostPauseCount(), 0);
    EXPECT_EQ(playing.GetPlayState(), CFlash::kStopped);
    EXPECT_EQ(playing.GetPauseCount(), u"4");
    EXPECT_TRUE(m_Control.calls.empty());

    // Stopped stays stopped across pause and resume.
    CFlash::PauseAll(true);
    CFlash::PauseAll(false);
    EXPECT_EQ(playing.GetPlayState(), CFlash::kStopped);
    EXPECT_TRUE(m_Control.calls.empty());
}

TEST_F(FlashTest, SoundConnectionWithoutAudioManagerGivesNoHandle)
{
    // A precondition of the test: with an audio manager already present, the -1 below would say
    // nothing about the connection.
    ASSERT_FALSE(ob::sound::CAudioManager::Exists());
    // Replaces the recording services from SetUp, so the handle is now -1 and not 7.
    ConnectFlashSound();
    UseFake();
    CFlash host(u"", ob::ShortString());
    ASSERT_TRUE(host.LoadMovie(u"/a.swf", 4, 4, ob::ShortString("a")));
    EXPECT_EQ(host.GetSoundHandle(), -1);
    // Stops a movie whose sound has no valid handle. The last check shows that neither playing nor
    // stopping brought an audio manager into being.
    host.Stop();
    DisconnectFlashSound();
    EXPECT_FALSE(ob::sound::CAudioManager::Exists());
}

} // namespace
