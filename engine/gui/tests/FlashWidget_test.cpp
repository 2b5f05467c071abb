// The Flash widget over the engine's host, without a player (the platform's case) and with a fake one.

#include "engine/graphics/CFlash.h"
#include "testing/RendererTestSupport.h"
#include "engine/gui/CFlashWidget.h"
#include "engine/gui/TemplateValues.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "testing/RendererTestSupport.h"

#include "GuiTestSupport.h"

#include <gtest/gtest.h>

using namespace ob::gui;
using ob::ShortString;
using ob::WString;

namespace
{

// The movie player behind the engine's host: counts the "still playing" questions and the stops.
struct PlayerLog
{
    // The answer the player gives when asked; a test sets it to false to let the movie end.
    bool running = true;
    int asked = 0;
    int stops = 0;
    // Counts only stops that carry the handle given out by the test's play service.
    int soundStops = 0;
};

// Writes its counts into a log owned by the test, so they can be read while the host holds the
// player. The log must outlive the player.
class FakePlayer : public ob::graphics::IFlashControl
{
public:
    explicit FakePlayer(PlayerLog& log) : m_Log(log) {}
    void SetTransparent(int32_t) override {}
    // Accepting any movie is what lets Load succeed in the test with a player.
    bool PutMovie(const WString&) override { return true; }
    void Play() override {}
    void StopPlay() override { ++m_Log.stops; }
    void GotoFrame(int32_t) override {}
    WString GetVariable(const WString&) override { return {}; }
    void SetVariable(const WString&, const WString&) override {}
    void SetObjectRects(int32_t, int32_t) override {}
    void Draw(uint32_t*, uint32_t, uint32_t) override {}
    bool IsPlaying() override
    {
        ++m_Log.asked;
        return m_Log.running;
    }

private:
    PlayerLog& m_Log;
};

class FlashWidgetTest : public graphics_test::RendererTest
{
protected:
    // Both services are static, and their lambdas refer to locals of a test body. Clearing them
    // stops a later test from calling into a dead log, and gives the test without a player the
    // empty factory it needs.
    void TearDown() override
    {
        ob::graphics::CFlash::SetControlFactory({});
        ob::graphics::CFlash::SetSoundServices({});
        RendererTest::TearDown();
    }
};

} // namespace

TEST_F(FlashWidgetTest, WithoutAPlayerTheWidgetTakesItsSizeAndDrawsOnlyItsChildren)
{
    gui_test::EnsureWidgetTypes();
    gui_test::Document doc(R"(<flash_widget width="64" height="32"/>)");
    const WidgetPtr made(WidgetTypeRegistry::Instance().CreateObject(ShortString("flash_widget")));
    auto* flash = dynamic_cast<CFlashWidget*>(made.get());
    ASSERT_NE(flash, nullptr);
    ASSERT_TRUE(ReadTemplateGuarded(*flash, doc.Element(), ob::core::CSettingsGroup::s_Empty));
    EXPECT_EQ(flash->GetSize().x, 64.0f);
    EXPECT_EQ(flash->GetSize().y, 32.0f);
    EXPECT_FALSE(flash->GetHost().IsPlaying());

    // Load reports failure because there is no player, yet the widget still takes the size it was
    // given. An empty movie name behaves the same way.
    EXPECT_FALSE(flash->Load(u"movie.swf", 400, 300, ShortString("sound")));
    EXPECT_EQ(flash->GetSize().x, 400.0f);
    EXPECT_EQ(flash->GetSize().y, 300.0f);
    EXPECT_FALSE(flash->Load(u"", 20, 10, ShortString()));
    EXPECT_EQ(flash->GetSize().x, 20.0f);

    Begin();
    flash->Render(*m_Renderer);
    EXPECT_TRUE(Drawn().empty());
    auto child = ob::misc::MakeRef<CWidget>(ShortString("c"), 0, 0);
    flash->AddChild(child);
    // Updating without a player must be harmless and must not make the host claim to be playing.
    flash->Update();
    EXPECT_FALSE(flash->GetHost().IsPlaying());
    // This widget cannot be cloned: the result is null.
    EXPECT_FALSE(flash->Clone());
}

TEST_F(FlashWidgetTest, AMovieThatEndsIsStoppedOnceByTheNextUpdate)
{
    // Declared before the widget, so it is destroyed after it and any late stop still finds its
    // counter.
    PlayerLog log;
    // Installed before the widget is built, so the host gets the fake whenever it asks for a
    // player.
    ob::graphics::CFlash::SetControlFactory([&] { return std::make_unique<FakePlayer>(log); });
    ob::graphics::FlashSoundServices sound;
    sound.play = [](const ShortString&) { return 5; };
    sound.stop = [&](int32_t handle) { log.soundStops += handle == 5; };
    ob::graphics::CFlash::SetSoundServices(sound);
    auto flash = ob::misc::MakeRef<CFlashWidget>(ShortString("f"));
    EXPECT_FALSE(flash->GetHost().IsPlaying()); // the constructor's empty movie
    ASSERT_TRUE(flash->Load(u"movie.swf", 400, 300, ShortString("sound")));
    EXPECT_EQ(flash->GetSize().x, 400.0f);
    EXPECT_TRUE(flash->GetHost().IsPlaying());
    flash->Update();
    // One question so far, and it came from Update: the two IsPlaying calls on the host above were
    // answered without asking the player.
    EXPECT_EQ(log.asked, 1);
    EXPECT_EQ(log.stops, 0);
    // The next update learns that the movie has ended and stops both the player and the sound,
    // once each. Later updates find the host already stopped and do nothing.
    log.running = false;
    flash->Update();
    EXPECT_EQ(log.stops, 1);
    EXPECT_EQ(log.soundStops, 1);
    EXPECT_FALSE(flash->GetHost().IsPlaying());
    flash->Update();
    flash->Update();
    EXPECT_EQ(log.stops, 1);
    EXPECT_EQ(log.asked, 2); // a stopped movie is not asked again
}
