// Punishment for random tapping, by application time: the desktop and phone limits, forgetting
// misses after a find, and opening the punishment window over the stand-in window.

#include "HogJudgeFixture.h"

#include "Game/Data/HogDescription.h"
#include "Game/Hog/CHogPunishmentController.h"
#include "Game/Services/HogPunishmentWindows.h"
#include "Game/Services/ServiceRegistry.h"

#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <vector>

namespace
{

using game::CHogPunishmentController;
using hog_test::CStandInWindow;

// The misses (by their gaps in ms) that OnTapGesture answers true for, 1-based.
std::vector<int> Punished(CHogPunishmentController& controller, CStandInWindow& window,
                          const std::vector<int>& gaps)
{
    std::vector<int> punished;
    for (size_t i = 0; i < gaps.size(); ++i)
    {
        // The clock moves before the tap, so the first gap lies ahead of the first miss and
        // belongs to no span. Five misses are judged by the four gaps between them.
        window.appTimeMs += gaps[i];
        if (controller.OnTapGesture())
            punished.push_back(static_cast<int>(i) + 1);
        // Seven is the larger of the two limits, the phone's. Staying below it shows that old
        // misses are dropped and do not pile up.
        EXPECT_LT(controller.PendingCount(), 7u);
    }
    return punished;
}

TEST(HogPunishment, TooManyMissesInTheWindowPunish)
{
    struct Case
    {
        const char* what;
        bool phone;
        std::vector<int> gaps;
        std::vector<int> punished;
    };
    // Four gaps of 700 make 2800 ms, within the limit of 3000. The punishment empties the queue,
    // so the next one comes five misses later, at the 10th.
    const std::vector<int> every700(10, 700);
    const std::vector<int> every760(12, 760);
    // On the desktop five misses within 3000 ms punish, on the phone seven within 4200. Both
    // limits are inclusive: 4 x 750 = 3000 and 6 x 700 = 4200 still count.
    const Case kCases[] = {
        {"700 apart: 2800 ms over five, then five more", false, every700, {5, 10}},
        {"760 apart: each check spans 3040 ms", false, every760, {}},
        // Spans of four gaps: 3040, 2800 (760 x 3 + 520), then the queue starts again.
        {"a quick fifth after slow ones", false, {0, 760, 760, 760, 760, 520}, {6}},
        {"exactly 3000 ms", false, {0, 750, 750, 750, 750}, {5}},
        {"phone: six quick ones do not", true, {0, 600, 600, 600, 600, 600}, {}},
        {"phone: the seventh within 4200 ms does", true, {0, 700, 700, 700, 700, 700, 700}, {7}},
        {"phone: 4201 ms is too slow", true, {0, 700, 700, 700, 700, 700, 701}, {}},
    };
    for (const Case& c : kCases)
    {
        CStandInWindow window;
        window.appTimeMs = 100000;
        CHogPunishmentController controller(window, c.phone);
        EXPECT_EQ(Punished(controller, window, c.gaps), c.punished) << c.what;
    }
}

TEST(HogPunishment, AFindStartsTheCountAgain)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "test.oblog");
    CStandInWindow window;
    CHogPunishmentController controller(window, false);
    // Misses at 100, 200, 300 and 400 ms. Without the Clear below, the next one would be the fifth
    // within the limit.
    EXPECT_TRUE(Punished(controller, window, {100, 100, 100, 100}).empty());
    controller.Clear();
    EXPECT_EQ(controller.PendingCount(), 0u);
    EXPECT_TRUE(Punished(controller, window, {100, 100, 100, 100}).empty()) << "four after the find";
    // The four after the find came at 500 to 800 ms, so this one at 900 is the fifth. The result
    // is 1 because counting starts anew with each call of Punished.
    EXPECT_EQ(Punished(controller, window, {100}), std::vector<int>{1});
    EXPECT_EQ(log.Count("[CHogPunishmentController::OnTapGesture()][3]: app time = 900"), 1u) << log.Text();
}

class RecordingPunishmentWindows : public game::IHogPunishmentWindows
{
public:
    ob::gui::WindowPtr CreatePunishmentWindow(game::IHogWindow& window,
                                              const game::HogDescription& /*description*/) override
    {
        owners.push_back(&window);
        made = ob::misc::MakeRef<ob::gui::CWindow>();
        // A reference is kept, so the test can check that this very window became the modal child.
        return made;
    }
    std::vector<game::IHogWindow*> owners;
    ob::gui::WindowPtr made;
};

TEST(HogPunishment, StartOpensThePunishmentWindowAsTheModalChild)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "test.oblog");
    CStandInWindow window;
    const game::HogDescription description;

    // With no service installed the call still logs its start but opens nothing.
    game::StartHogPunishment(window, description);
    EXPECT_TRUE(window.modalChildren.empty()) << "no punishment windows installed";

    auto windows = std::make_shared<RecordingPunishmentWindows>();
    // From here on the same call finds a service. The test keeps its own pointer to read what was
    // recorded.
    game::CScopedService<game::IHogPunishmentWindows> scope(windows);
    game::StartHogPunishment(window, description);
    EXPECT_EQ(windows->owners, std::vector<game::IHogWindow*>{&window});
    ASSERT_EQ(window.modalChildren.size(), 1u);
    EXPECT_EQ(window.modalChildren[0], windows->made);
    // One line for each of the two calls, the one without a service included.
    EXPECT_EQ(log.Count("[Punish][1]: Start Punish"), 2u) << log.Text();
}

} // namespace
