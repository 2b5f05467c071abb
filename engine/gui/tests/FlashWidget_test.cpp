// The Flash widget over the platform's host (no player here) and over a host double with a player.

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

struct HostLog
{
    bool running = true;
    bool playing = false;
    int asked = 0;
    int stops = 0;
};

class FakeHost : public IFlashMovieHost
{
public:
    explicit FakeHost(HostLog& log) : m_Log(log) {}
    bool LoadMovie(const WString& path, int32_t width, int32_t height, const ShortString&) override
    {
        if (path.empty())
            return false;
        m_Width = width;
        m_Height = height;
        m_Log.playing = true;
        return true;
    }
    std::shared_ptr<ob::graphics::CTexture> Render() override { return nullptr; }
    bool IsPlaying() const override { return m_Log.playing; }
    bool IsMovieRunning() override
    {
        ++m_Log.asked;
        return m_Log.running;
    }
    void Stop() override
    {
        ++m_Log.stops;
        m_Log.playing = false;
    }
    int32_t GetMovieWidth() const override { return m_Width; }
    int32_t GetMovieHeight() const override { return m_Height; }

private:
    HostLog& m_Log;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};

class FlashWidgetTest : public graphics_test::RendererTest
{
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
    flash->Update();
    EXPECT_FALSE(flash->GetHost().IsPlaying());
    EXPECT_FALSE(flash->Clone());
}

TEST_F(FlashWidgetTest, AMovieThatEndsIsStoppedOnceByTheNextUpdate)
{
    HostLog log;
    CFlashWidget::SetHostFactory([&] { return std::make_unique<FakeHost>(log); });
    auto flash = ob::misc::MakeRef<CFlashWidget>(ShortString("f"));
    CFlashWidget::SetHostFactory(nullptr);
    EXPECT_FALSE(log.playing); // the constructor's empty movie
    ASSERT_TRUE(flash->Load(u"movie.swf", 400, 300, ShortString("sound")));
    EXPECT_EQ(flash->GetSize().x, 400.0f);
    flash->Update();
    EXPECT_EQ(log.asked, 1);
    EXPECT_EQ(log.stops, 0);
    log.running = false;
    flash->Update();
    EXPECT_EQ(log.stops, 1);
    flash->Update();
    flash->Update();
    EXPECT_EQ(log.stops, 1);
    EXPECT_EQ(log.asked, 2); // a stopped movie is not asked again
}
