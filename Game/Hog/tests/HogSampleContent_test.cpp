// A round opens on the sample content's "hog_window" with every widget its parts name, and the
// sample boosters load with the kinds and counts the content gives them.

#include "HogRoundFixture.h"

#include <gtest/gtest.h>

namespace
{

using hog_test::CTestHint;

class HogSampleContent : public hog_test::HogRound
{
protected:
    // With no templates packed here, the test registers the built content packages itself.
    bool PacksTemplates() const override { return false; }
};

TEST_F(HogSampleContent, ARoundFindsEveryWidgetOfItsLayoutAndTheBoostersLoad)
{
    for (const char* package : {"main_package", "demo_ui"})
    {
        ob::ShortString name;
        // An ASSERT, so a package that does not register ends the test at once and is named in the
        // message.
        ASSERT_EQ(m_Manager.RegisterPackageFile(ob::fs::CPath::FromUtf8(std::string(OB_BUILT_CONTENT_DIR) +
                                                                        "/packages/" + package + ".pkg"),
                                                name, true),
                  ob::res::kResOk)
            << package;
    }
    auto read = [](const std::string& path)
    {
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        // EXPECT rather than ASSERT: gtest's ASSERT macros return without a value, which a lambda
        // returning the document cannot do.
        EXPECT_TRUE(document->LoadXmlFile(ob::fs::CPath::FromUtf8(std::string(OB_BUILT_CONTENT_DIR) + path)));
        return document;
    };
    const auto boosters = read("/properties/HogBoosters.xml");
    const auto config = read("/properties/game.xml");
    // Any holder still standing is dropped before Create builds one from this test's config.
    game::CFundsHolder::Destroy();
    game::CFundsHolder& holder = game::CFundsHolder::Create(config);
    holder.GetHogBoosters().Load(*boosters, &m_Funds.m_Boosters);
    for (const char* id : {"hint_freezing", "hog_booster_x6", "hog_booster_magnet"})
        m_Funds.m_Boosters.GetBoosterState(ob::ShortString(id));
    holder.Load(m_Funds);
    ASSERT_EQ(holder.GetHogBoosters().GetBoosters().size(), 3u);
    EXPECT_EQ(Booster("hint_freezing").GetCount(), 2) << "the initial count";
    EXPECT_NE(dynamic_cast<game::CMagnetHogBooster*>(&Booster("hog_booster_magnet")), nullptr);

    // The window is handed plain pointers to both hints. Declared before it, they are destroyed
    // after it.
    CTestHint fenrik(0, 1);
    CTestHint glass(2, 0);
    testing_support::CHogRoundWindow window(1, 30000);
    window.hints = {&fenrik, &glass};
    window.Open();
    window.StartBoosters(holder.GetHogBoosters().TakeForRound(1));
    Frames(window, 5, 100);
    // Gold mode is introduced, entered and left before the log is read, so a widget reported
    // missing in any of these steps fails the zero count below.
    window.Changer().PlayGoldModeIntro([] {});
    window.Changer().SetGoldMode(true);
    window.Changer().SetGoldMode(false);
    // The round was opened with 30000 ms and has run 500 ms of frames, none of which may show in
    // the label.
    EXPECT_EQ(Label(window, "time_label"), "0:31") << "frozen by the freeze booster since its first tick";
    EXPECT_TRUE(window.IsTimeFrozen());
    EXPECT_EQ(m_Log.Count("is missing from the layout"), 0u) << m_Log.Text();
    EXPECT_NE(window.Find("hint_button_1"), nullptr);
    EXPECT_EQ(window.GetUsedBoosters().size(), 3u);
}

} // namespace
