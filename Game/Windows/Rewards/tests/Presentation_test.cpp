// The attention marker's timing, the music cross-fade's audio calls and the blackout clip's fades
// and drawing.

#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Rewards/CAttentionEffect.h"
#include "Game/Windows/Rewards/CBlackoutClip.h"
#include "Game/Windows/Rewards/MusicCrossFade.h"
#include "qe/tests/QuestFixture.h"
#include "testing/AudioTestSupport.h"
#include "testing/RendererTestSupport.h"
#include "testing/RewardsServiceRecorders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

class AttentionMarker : public qe_test::QuestLevel
{
protected:
    void At(int32_t ms)
    {
        m_Time->m_Time = ms;
        m_Actions->m_Time = ms;
    }
    void TearDown() override { At(0); }
};

TEST_F(AttentionMarker, ShowsForThreeAndAHalfSecondsAtFullAlphaThroughTheHold)
{
    auto* marker = static_cast<qe::CClipObject*>(Object("clip"));
    marker->m_Flags = qe::kFlagHidden;
    game::CAttentionEffect effect;
    At(1000);
    effect.Start(marker);
    EXPECT_FALSE(marker->IsHidden());
    EXPECT_TRUE(marker->IsPlaying()) << "restarted from its beginning";
    bool held = true;
    int32_t hiddenAt = 0;
    for (int32_t t = 1010; t <= 5000 && hiddenAt == 0; t += 10)
    {
        At(t);
        effect.Update();
        // The check starts 260 ms after Start and ends at 3250 ms, which leaves 250 ms at either
        // end for the fades. One flag collects the result over 300 steps, so a failure is reported
        // once.
        if (t >= 1260 && t <= 4250)
            held = held && marker->m_Alpha == 1.0f;
        if (marker->IsHidden())
            hiddenAt = t;
    }
    EXPECT_TRUE(held);
    // 250 + 3000 + 250 = 3500 ms is the whole run. The upper limit allows two more steps of 10 ms,
    // as the end is noticed by an update and not at the exact time.
    EXPECT_GE(hiddenAt - 1000, 3500);
    EXPECT_LE(hiddenAt - 1000, 3520) << "hidden within the two frames that report the last fade";
    EXPECT_FLOAT_EQ(marker->m_Alpha, 0.0f);
    EXPECT_FALSE(effect.m_Current);
}

TEST_F(AttentionMarker, ASecondStartRunsASecondSequenceToItsEnd)
{
    auto* marker = static_cast<qe::CClipObject*>(Object("clip"));
    game::CAttentionEffect effect;
    At(1000);
    effect.Start(marker);
    At(2000);
    effect.Update();
    // Started while the first sequence is in its hold. The two run side by side: the first began
    // at 1000 and ends at 4500, the second began at 2000 and ends at 5500. The marker is therefore
    // already hidden a second before the runner is empty.
    effect.Start(marker);
    int32_t hiddenAt = 0;
    int32_t doneAt = 0;
    for (int32_t t = 2010; t <= 7000 && doneAt == 0; t += 10)
    {
        At(t);
        effect.Update();
        if (marker->IsHidden() && hiddenAt == 0)
            hiddenAt = t;
        if (effect.m_Runner.IsEmpty())
            doneAt = t;
    }
    EXPECT_GE(hiddenAt, 4500) << "the first sequence hides it at its end";
    EXPECT_LE(hiddenAt, 4520);
    EXPECT_GE(doneAt, 5500) << "the second one still runs to its own end";
    EXPECT_LE(doneAt, 5520);
    EXPECT_TRUE(marker->IsHidden());
}

// An audio manager that records the calls the cross-fade makes.
class RecordingAudio : public ob::sound::CBaseAudioManager
{
public:
    explicit RecordingAudio(ob::core::CTimeSystem& time) : CBaseAudioManager(time) {}
    // Each override writes its arguments as one line, with times cut to whole numbers, so a test
    // can compare the whole sequence of calls, order included, with a list of strings.
    bool StopByName(const ob::ShortString& name, float fade) override
    {
        calls.push_back("stop " + std::string(name.c_str()) + " " + std::to_string(static_cast<int>(fade)));
        return true;
    }
    int32_t PlaySound(const ob::ShortString& name, float pan, float volume, int32_t priority, int32_t repeat,
                      float unused) override
    {
        calls.push_back("play " + std::string(name.c_str()) + " " + std::to_string(static_cast<int>(pan)) +
                        " " + std::to_string(static_cast<int>(volume)) + " " + std::to_string(priority) +
                        " " + std::to_string(repeat) + " " + std::to_string(static_cast<int>(unused)));
        // Only the hog track gets a handle; any other name returns 0, which lets a test take the
        // path where no sound was started.
        return name.View() == "track_hogs01" ? 7 : 0;
    }
    float GetVolume(int32_t handle) const override
    {
        calls.push_back("get_volume " + std::to_string(handle));
        return 0.75f;
    }
    bool SetVolume(int32_t handle, float volume, float duration, float delay) override
    {
        calls.push_back("set_volume " + std::to_string(handle) + " " + std::to_string(volume) + " " +
                        std::to_string(static_cast<int>(duration)) + " " +
                        std::to_string(static_cast<int>(delay)));
        return true;
    }
    bool ChangeVolume(int32_t handle, float delta, float duration, float delay) override
    {
        calls.push_back("change_volume " + std::to_string(handle) + " " + std::to_string(delta) + " " +
                        std::to_string(static_cast<int>(duration)) + " " +
                        std::to_string(static_cast<int>(delay)));
        return true;
    }
    mutable std::vector<std::string> calls;
};

TEST(MusicCrossFade, FadesOneTrackOutAndRampsTheOtherBackToItsVolume)
{
    EXPECT_EQ(game::GetHogMusicTrack().View(), "track_hogs01");
    EXPECT_EQ(game::GetMapMusicTrack().View(), "track_map");
    EXPECT_EQ(&game::GetMapMusicTrack(), &game::GetMapMusicTrack());

    sound_test::FakeTime time;
    RecordingAudio audio(time.time);
    testing_support::RewardsServices rewards;
    // The new track starts first and is then shaped through its handle: its volume, 0.75, has to
    // be read before it is set to 0, or the ramp would have no goal. The ramp adds 0.75 over 1500
    // ms after a delay of 1500 ms, so it begins when the old track has faded out.
    game::CrossFadeMusic(&audio, game::GetMapMusicTrack(), game::GetHogMusicTrack(), 1500);
    EXPECT_EQ(audio.calls, (std::vector<std::string>{
                               "stop track_map 1500", "play track_hogs01 -2 -2 -2 -2 -2", "get_volume 7",
                               "set_volume 7 0.000000 0 0", "change_volume 7 0.750000 1500 1500"}));

    audio.calls.clear();
    // Here the played track returns 0, so no volume call may follow, or it would be made with a
    // handle that names no sound.
    game::CrossFadeMusic(&audio, game::GetHogMusicTrack(), game::GetMapMusicTrack(), 800);
    EXPECT_EQ(audio.calls,
              (std::vector<std::string>{"stop track_hogs01 800", "play track_map -2 -2 -2 -2 -2"}))
        << "no handle: only the fade-out";

    audio.calls.clear();
    // The flag is read through the rewards services, which have to exist for the whole test. It
    // stops both directions before any call is made, so even the old track is not faded.
    rewards.map->flags.insert("cheat_stop_music");
    game::CrossFadeMusic(&audio, game::GetMapMusicTrack(), game::GetHogMusicTrack(), 1500);
    game::CrossFadeMusic(&audio, game::GetHogMusicTrack(), game::GetMapMusicTrack(), 1500);
    EXPECT_TRUE(audio.calls.empty()) << "the cheat keeps the music as it is";
}

// A fade driven by frames of a given step.
class Blackout : public graphics_test::RendererTest
{
protected:
    void SetUp() override
    {
        graphics_test::RendererTest::SetUp();
        // The first function gives the frame step, the second the screen size. Init comes after,
        // because it takes the screen width from here. The step function captures this, so
        // TearDown has to replace the environment before the fixture is gone.
        game::SetWindowEnvironment({[this] { return m_Step; },
                                    [] {
                                        return ob::misc::IntVector{200, 100};
                                    },
                                    {}});
        m_Blackout.Init(ob::ShortString("totem_blackout"), ob::misc::Color{0, 0, 0, 200});
    }
    void TearDown() override
    {
        game::SetWindowEnvironment({});
        graphics_test::RendererTest::TearDown();
    }
    int32_t m_Step = 100;
    game::CBlackoutClip m_Blackout;
};

TEST_F(Blackout, FadesInInIntegerStepsAndOutAtOnceFromZero)
{
    EXPECT_EQ(m_Blackout.m_ScreenWidth, 200);
    EXPECT_EQ(m_Blackout.m_Scale, 1.0f);
    m_Blackout.m_State = game::CBlackoutClip::kFadingIn;
    m_Blackout.m_Remaining = m_Blackout.m_Total = 500;
    std::vector<int32_t> alphas;
    while (m_Blackout.m_State == game::CBlackoutClip::kFadingIn)
    {
        // The alpha is worked out from the time left before the step is taken off: 255 x (500 -
        // 500) / 500 = 0, then 255 x 100 / 500 = 51, up to 204 with 100 ms left. The sixth update
        // finds nothing left and switches to shown.
        const int32_t consumed = m_Blackout.Update();
        if (m_Blackout.m_State == game::CBlackoutClip::kFadingIn)
        {
            alphas.push_back(m_Blackout.m_Alpha);
            EXPECT_EQ(consumed, 100);
        }
        ASSERT_LT(alphas.size(), 10u);
    }
    EXPECT_EQ(alphas, (std::vector<int32_t>{0, 51, 102, 153, 204}));
    EXPECT_EQ(m_Blackout.m_State, game::CBlackoutClip::kShown);

    m_Blackout.m_State = game::CBlackoutClip::kFadingOut;
    // With no time left the change of state happens in the same update and uses none of the frame,
    // whatever the total says.
    m_Blackout.m_Remaining = 0;
    m_Blackout.m_Total = 300;
    EXPECT_EQ(m_Blackout.Update(), 0);
    EXPECT_EQ(m_Blackout.m_State, game::CBlackoutClip::kOff);
}

TEST_F(Blackout, DarkensTheScreenAroundTheHoleAndFadesThroughTheColourStack)
{
    struct Quad
    {
        float x0, y0, x1, y1;
        uint32_t diffuse;
    };
    // Turns the recorded vertices back into rectangles: six in a row are the two triangles of one
    // quad, whose box is their smallest and largest x and y.
    auto quads = [this]
    {
        std::vector<Quad> out;
        const std::vector<os::RenderVertex> drawn = Drawn();
        for (size_t i = 0; i + 5 < drawn.size() + 1; i += 6)
        {
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (size_t k = i; k < i + 6; ++k)
            {
                x0 = std::min(x0, drawn[k].x);
                y0 = std::min(y0, drawn[k].y);
                x1 = std::max(x1, drawn[k].x);
                y1 = std::max(y1, drawn[k].y);
            }
            out.push_back({x0, y0, x1, y1, drawn[i].diffuse});
        }
        return out;
    };

    Begin();
    m_Blackout.Draw(*m_Renderer);
    EXPECT_TRUE(quads().empty()) << "off draws nothing";

    // A clip that did not load has no size: the darkening covers the whole screen.
    m_Blackout.m_State = game::CBlackoutClip::kShown;
    Begin();
    m_Blackout.Draw(*m_Renderer);
    float area = 0;
    for (const Quad& q : quads())
        area += (q.x1 - q.x0) * (q.y1 - q.y0);
    EXPECT_NEAR(area, 200.0f * 100.0f, 200.0f) << "within the half-pixel mapping";

    // A 40 x 20 hole at (100, 50), doubled by the hole scale: left, right, above, below.
    m_Blackout.m_Clip.m_Position = {100.0f, 50.0f};
    m_Blackout.m_Clip.m_Size = {40.0f, 20.0f};
    m_Blackout.m_Scale = 2.0f;
    Begin();
    m_Blackout.Draw(*m_Renderer);
    std::vector<Quad> shown = quads();
    ASSERT_EQ(shown.size(), 4u);
    const float expected[4][4] = {{0, 0, 60, 100}, {140, 0, 200, 100}, {60, 0, 140, 30}, {60, 70, 140, 100}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(shown[i].x0, expected[i][0], 1.0f) << i;
        EXPECT_NEAR(shown[i].y0, expected[i][1], 1.0f) << i;
        EXPECT_NEAR(shown[i].x1, expected[i][2], 1.0f) << i;
        EXPECT_NEAR(shown[i].y1, expected[i][3], 1.0f) << i;
    }
    const uint32_t shownDiffuse = shown[0].diffuse;

    // Fading: the colour is modulated by the fade alpha, and the stack is left as it was.
    m_Blackout.m_State = game::CBlackoutClip::kFadingIn;
    m_Blackout.m_Alpha = 51;
    // The fade works by changing the renderer's colour for the draw, so it must be put back, or
    // whatever is drawn next would fade too.
    const ob::misc::Color before = m_Renderer->StateStack().GetColor();
    Begin();
    m_Blackout.Draw(*m_Renderer);
    std::vector<Quad> fading = quads();
    ASSERT_EQ(fading.size(), 4u);
    // The top byte of the diffuse colour is its alpha. A fade of 51 out of 255 takes 200 down to
    // about 40; only the decrease is checked.
    EXPECT_LT(fading[0].diffuse >> 24, shownDiffuse >> 24);
    EXPECT_EQ(m_Renderer->StateStack().GetColor(), before);
}

} // namespace
