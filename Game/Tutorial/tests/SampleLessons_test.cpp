// The sample world's tutorial level (content/levels/tutorial_level) over a recording environment: the
// order of its lessons, what each step lets through, and where its one checkpoint falls. The game's
// script commands act on the tutorial that owns the level, as the registered ones do on the game's.

#include "TutorialFixture.h"

#include "qe/CScene.h"
#include "qe/CSceneObject.h"
#include "qe/scripts/CCommandRegistry.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

namespace
{

using ::testing::ElementsAre;
using qe::scripts::CCommandBase;
using qe::scripts::CommandRecord;

game::CTutorial& OwnerOf(qe::CSavableState* owner)
{
    return *dynamic_cast<game::CTutorial*>(owner);
}

template <void (*Apply)(game::CTutorial&, const std::string&)> class CTutorialCommand : public CCommandBase
{
public:
    CTutorialCommand(const CommandRecord& record, qe::CScene* scene, qe::CSavableState* owner)
        : CCommandBase(record, scene, owner)
    {
        Apply(OwnerOf(owner), std::string(record.FirstValue()));
        m_Done = true;
    }
    void Update() override {}
};

void StartStep(game::CTutorial& t, const std::string& a) { t.StartStep(ob::ShortString(a.c_str())); }
void EndStep(game::CTutorial& t, const std::string& a) { t.EndStep(ob::ShortString(a.c_str())); }
void EnableClick(game::CTutorial& t, const std::string& a) { t.SetEnableClick(a == "true"); }
void EnableTap(game::CTutorial& t, const std::string& a) { t.SetEnableTap(a == "true"); }
void ProxyTap(game::CTutorial& t, const std::string& a) { t.SetProxyTap(a == "true"); }
void SaveTutorial(game::CTutorial& t, const std::string&) { t.MarkDirty(); }

class SampleLessons : public TutorialFixture
{
protected:
    void SetUp() override
    {
        auto& registry = qe::scripts::CCommandRegistry::Instance();
        registry.Register("start_step", &qe::scripts::MakeCommand<CTutorialCommand<&StartStep>>);
        registry.Register("end_step", &qe::scripts::MakeCommand<CTutorialCommand<&EndStep>>);
        registry.Register("enable_click", &qe::scripts::MakeCommand<CTutorialCommand<&EnableClick>>);
        registry.Register("enable_tap", &qe::scripts::MakeCommand<CTutorialCommand<&EnableTap>>);
        registry.Register("proxy_tap", &qe::scripts::MakeCommand<CTutorialCommand<&ProxyTap>>);
        registry.Register("save_tutorial", &qe::scripts::MakeCommand<CTutorialCommand<&SaveTutorial>>);
        m_Tutorial = std::make_unique<game::CTutorial>(Environment(), ob::fs::CPath::FromUtf8(SAMPLE_LEVELS_DIR));
        m_Tutorial->LoadLevel();
        ASSERT_NE(m_Tutorial->GetLevel(), nullptr);
        m_Tutorial->GetLevel()->Update(); // starts every block
    }

    qe::CScene& Scene(const char* window)
    {
        qe::CScene* scene = m_Tutorial->FindScene(ob::ShortString(window));
        EXPECT_NE(scene, nullptr) << window;
        return *scene;
    }
    bool Hidden(const char* window, const char* object)
    {
        const qe::CSceneObject* found = Scene(window).FindObject(ob::ShortString(object));
        EXPECT_NE(found, nullptr) << object;
        return found == nullptr || found->IsHidden();
    }
    void Post(std::vector<std::pair<std::string, std::string>> fields)
    {
        game::TriggerTutorialMessage message(fields.begin(), fields.end());
        m_Tutorial->PostMessage(message);
    }
    // The map's arrow, then the library's start window's step and its SEARCH button.
    void ReachTheRound()
    {
        m_Tutorial->SendEnableTutorial();
        Scene("hog_start_window_02").Open();
        ASSERT_EQ(m_Tutorial->GetCurrentStep(), ob::ShortString("step_01_library"));
        // The button's press point (its first pixel) and its middle lie in the opening.
        EXPECT_TRUE(Scene("hog_start_window_02").OnPress({920, 820}, ob::ShortString()));
        EXPECT_TRUE(Scene("hog_start_window_02").OnClick({1112, 876}, ob::ShortString()));
    }
    bool Saved() const { return std::find(m_Log.begin(), m_Log.end(), "save") != m_Log.end(); }
};

TEST_F(SampleLessons, TheArrowTheStartWindowsStepAndTheGlassStepLeadToTheCheckpointAfterTheWonRound)
{
    EXPECT_TRUE(Hidden("map_window", "arrow_hog_old_library"));
    m_Tutorial->SendEnableTutorial();
    EXPECT_FALSE(Hidden("map_window", "arrow_hog_old_library"));
    EXPECT_FALSE(m_Tutorial->IsActive()) << "no step on the map: its windows must close";

    qe::CScene& start = Scene("hog_start_window_02");
    start.Open();
    EXPECT_EQ(m_Tutorial->GetCurrentStep(), ob::ShortString("step_01_library"));
    EXPECT_TRUE(m_Tutorial->IsClickEnabled());
    EXPECT_TRUE(Hidden("map_window", "arrow_hog_old_library"));
    EXPECT_FALSE(start.OnPress({1120, 20}, ob::ShortString())) << "the close button is held";
    EXPECT_TRUE(start.OnClick({1112, 876}, ob::ShortString()));
    EXPECT_TRUE(m_Tutorial->GetCurrentStep().Empty());
    EXPECT_FALSE(m_Tutorial->IsClickEnabled());

    Post({{"type", "start_hog"}, {"id", "hog_old_library"}, {"mode", "0"}});
    EXPECT_EQ(m_Tutorial->GetCurrentStep(), ob::ShortString("step_02_glass"));
    EXPECT_TRUE(m_Tutorial->IsClickEnabled());
    EXPECT_TRUE(m_Tutorial->IsProxyTap()) << "taps on the round's scene go through";
    EXPECT_FALSE(Hidden("hog_window", "arrow_glass"));
    EXPECT_FALSE(Scene("hog_window").OnPress({1700, 1316}, ob::ShortString())) << "another hint button";
    EXPECT_TRUE(Scene("hog_window").OnPress({1868, 1316}, ob::ShortString())) << "the glass";

    Post({{"type", "use_hint"}, {"id", "hint_glass"}});
    EXPECT_TRUE(m_Tutorial->GetCurrentStep().Empty());
    EXPECT_FALSE(m_Tutorial->IsClickEnabled());
    EXPECT_FALSE(m_Tutorial->IsProxyTap());
    EXPECT_TRUE(Hidden("hog_window", "arrow_glass"));
    EXPECT_FALSE(Saved()) << "nothing is stored before the round is won";

    Post({{"type", "hog_search"}, {"id", "hog_old_library"}});
    EXPECT_THAT(m_Log, ::testing::Contains("save"));
    EXPECT_THAT(m_Tutorial->GetCompletedSteps(),
                ElementsAre(ob::ShortString("step_01_library"), ob::ShortString("step_02_glass")));
    ASSERT_EQ(m_State.m_CompleteSteps.Size(), 2u);
    EXPECT_TRUE(m_State.m_Step.Get().Empty());
    EXPECT_FALSE(m_State.m_EnableClick.Get());
    EXPECT_FALSE(m_Tutorial->IsDirty());

    m_Log.clear();
    Post({{"type", "hog_search"}, {"id", "hog_old_library"}});
    Scene("hog_start_window_02").Close(false);
    Scene("hog_start_window_02").Open();
    EXPECT_FALSE(m_Tutorial->IsActive()) << "each lesson runs once";
    EXPECT_FALSE(Saved());
}

TEST_F(SampleLessons, ARoundWonWithoutTheGlassEndsItsStepBeforeTheCheckpoint)
{
    ReachTheRound();
    Post({{"type", "start_hog"}, {"id", "hog_old_library"}, {"mode", "1"}});
    ASSERT_EQ(m_Tutorial->GetCurrentStep(), ob::ShortString("step_02_glass"));
    Post({{"type", "hog_search"}, {"id", "hog_old_library"}});
    EXPECT_TRUE(m_Tutorial->GetCurrentStep().Empty());
    EXPECT_FALSE(m_Tutorial->IsProxyTap());
    EXPECT_THAT(m_Log, ::testing::Contains("save"));
    ASSERT_EQ(m_State.m_CompleteSteps.Size(), 2u);
    EXPECT_EQ(m_State.m_CompleteSteps.At(1), ob::ShortString("step_02_glass"));
}

TEST_F(SampleLessons, OtherRoundsAndRoundsBeforeTheStartWindowsLessonStartNoStep)
{
    m_Tutorial->SendEnableTutorial();
    // A chest's or a decor quest's round first, and the library's round with no start window lesson.
    for (const char* id : {"chest", "hog_old_library"})
    {
        Post({{"type", "start_hog"}, {"id", id}, {"mode", "0"}});
        EXPECT_FALSE(m_Tutorial->IsActive()) << id;
    }
    Post({{"type", "hog_search"}, {"id", "hog_old_library"}});
    Post({{"type", "use_hint"}, {"id", "hint_glass"}});
    EXPECT_FALSE(Saved());
    EXPECT_TRUE(m_Tutorial->GetCompletedSteps().empty());

    // Then the lessons still run in order.
    Scene("hog_start_window_02").Open();
    Scene("hog_start_window_02").OnClick({1112, 876}, ob::ShortString());
    Post({{"type", "start_hog"}, {"id", "chest"}, {"mode", "0"}});
    EXPECT_FALSE(m_Tutorial->IsActive()) << "a chest's round after the lesson";
    Post({{"type", "start_hog"}, {"id", "hog_old_library"}, {"mode", "2"}});
    EXPECT_EQ(m_Tutorial->GetCurrentStep(), ob::ShortString("step_02_glass"));
}

} // namespace
