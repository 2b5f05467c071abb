// The finish windows open on the sample content's layouts and find every widget they name.

#include "Game/Hog/Finish/CHogFinishEventWindow.h"
#include "Game/Hog/Finish/tests/HogFinishFixture.h"

namespace
{

class HogFinishSampleContent : public hog_finish_test::HogFinishFixture
{
protected:
    bool PacksLayouts() const override { return false; }
};

TEST_F(HogFinishSampleContent, EveryLayoutHoldsTheWidgetsItsWindowNames)
{
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    game::HogFinishRound entry = EntryRound();
    game::HogFinishRound chest = EntryRound();
    chest.chestRequiredScore = 400;
    chest.awards = {};
    for (game::HogFinishRound* round : {&entry, &chest})
    {
        game::CHogFinishWindow* window = Open(*round);
        UntilPresentation(*window);
        Ticks(10, 100);
        window->SetFlags(ob::gui::kWidgetPendingRemoval);
        Tick();
    }
    game::OpenHogFinishEventWindow(
        *m_Map, 100, 20, 0, 40, {game::CGameResource("eventfire", 2)},
        {game::CEventArtefact(ob::ShortString("shell"), ob::ShortString("063_emerald"), 2)});
    Ticks(10, 100);
    EXPECT_EQ(m_Log.Count("has no widget"), 0u) << m_Log.Text();
    EXPECT_EQ(m_Log.Count("is missing"), 0u) << m_Log.Text();
}

} // namespace
