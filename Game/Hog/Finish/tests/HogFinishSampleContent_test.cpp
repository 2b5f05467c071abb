// The finish windows open on the sample content's layouts and find every widget they name.

#include "Game/Hog/Finish/CHogFinishEventWindow.h"
#include "Game/Hog/Finish/tests/HogFinishFixture.h"
#include "Game/Social/CAllianceScrollWidget.h"
#include "Game/Windows/Common/GameCreators.h"
#include "Game/Windows/Common/WidgetHelpers.h"

namespace
{

class HogFinishSampleContent : public hog_finish_test::HogFinishFixture
{
protected:
    // Keeps SetUp from packing its own two layouts, so the windows below are built from the
    // registered sample packages.
    bool PacksLayouts() const override { return false; }
};

TEST_F(HogFinishSampleContent, EveryLayoutHoldsTheWidgetsItsWindowNames)
{
    // The creators have to be provided before one is fetched by name for the registration that
    // follows.
    game::ProvideSocialWidgetCreators();
    ob::gui::WidgetTypeRegistry::Instance().Register(
        ob::ShortString("alliance_scroll_widget"),
        ob::gui::WidgetCreator(game::CGameCreators::Instance().Widget("alliance_scroll_widget")));
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    game::HogFinishRound entry = EntryRound();
    game::HogFinishRound chest = EntryRound();
    // A required score makes this a chest round; it is opened without awards.
    chest.chestRequiredScore = 400;
    chest.awards = {};
    for (game::HogFinishRound* round : {&entry, &chest})
    {
        game::CHogFinishWindow* window = Open(*round);
        // The leaderboard's rows are laid out and scrolled by the records list.
        if (round == &entry)
        {
            // The fixture's own layout has a plain box here, so only this test sees the real
            // widget type.
            EXPECT_NE(dynamic_cast<game::CAllianceScrollWidget*>(
                          game::FindChildWidget(*window, "records_scroll_area")),
                      nullptr);
        }
        UntilPresentation(*window);
        // One second of presentation, so that widgets looked up after construction are covered
        // too.
        Ticks(10, 100);
        window->SetFlags(ob::gui::kWidgetPendingRemoval);
        Tick();
    }
    game::OpenHogFinishEventWindow(
        *m_Map, 100, 20, 0, 40, {game::CGameResource("eventfire", 2)},
        {game::CEventArtefact(ob::ShortString("shell"), ob::ShortString("063_emerald"), 2)});
    Ticks(10, 100);
    // The log has collected messages from the three windows opened above, and one missing widget
    // is enough to fail; the log text is printed to name it.
    EXPECT_EQ(m_Log.Count("has no widget"), 0u) << m_Log.Text();
    EXPECT_EQ(m_Log.Count("is missing"), 0u) << m_Log.Text();
    // TearDown removes only scrolled_list, so this type has to be taken out here.
    ob::gui::WidgetTypeRegistry::Instance().Unregister(ob::ShortString("alliance_scroll_widget"));
}

} // namespace
