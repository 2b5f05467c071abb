// The sample world's hidden-object scenes, played on the built content: every scene's description,
// level, pictures and texts resolve, a round of each search mode is won by tapping every object,
// a new player's magnifying glass shows an object to find, the totem marks asked objects and the
// torch burns a decoy, the pairs round's dandelion and amulet point out pairs and the shape round's
// sphere lights silhouettes, and the quests that rounds complete name
// scenes that exist.

#include "HogWindowFixture.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Hog/CHogHintButton.h"
#include "Game/Hog/CHogMechMultiObjects.h"
#include "Game/Hog/Hints/CHogHintAmuletView.h"
#include "Game/Hog/Hints/CHogHintDandelionView.h"
#include "Game/Hog/Hints/CHogHintGlassView.h"
#include "Game/Hog/Hints/CHogHintSphereView.h"
#include "Game/Hog/Hints/CHogHintTorchView.h"
#include "Game/Hog/Hints/CHogHintTotemView.h"
#include "Game/Hog/Hints/HintViewHelpers.h"
#include "Game/Hog/Hints/HogHints.h"
#include "Game/Hog/HogHudWidgets.h"
#include "Game/Hog/HogHuds.h"
#include "Game/Hog/HogObjects.h"
#include "Game/Hog/Windows/CHogPunishmentWindow.h"
#include "Game/Services/EconomyHints.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/Windows/Common/GameCreators.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/misc/anim/CClip.h"
#include "engine/res/CParticlesFactory.h"
#include "os/file.h"
#include "testing/PressWidget.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <regex>
#include <set>

namespace
{

using ob::ShortString;

// The root of the built content is fixed when the test is compiled. Strings, levels, descriptions
// and quests are all read from paths below it.
const std::string kContent = OB_BUILT_CONTENT_DIR;
// The order matters to the tests that pick a scene by index: the pairs round uses the library at 0
// and the sphere's shape round the garden at 1.
const char* const kScenes[] = {"hog_old_library", "hog_moonlit_garden"};

boost::shared_ptr<ob::core::CSettingsGroup> ReadXml(const std::string& path)
{
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns one. A failed load still gives the caller a document, and the failure names the
    // path.
    EXPECT_TRUE(document->LoadXmlFile(ob::fs::CPath::FromUtf8(path))) << path;
    return document;
}

void Press(ob::gui::CBaseWidget& root, const char* name)
{
    ob::gui::CBaseWidget* widget = game::FindChildWidget(root, name);
    // ASSERT leaves only this helper, so the calling test goes on after a missing widget. The name
    // in the message tells which one it was.
    ASSERT_NE(widget, nullptr) << name;
    testing_support::PressWidget(*widget);
}

// The ids of the sample strings of the hidden-object scenes.
std::set<long> SceneStringIds()
{
    std::set<long> ids;
    const auto document = ReadXml(kContent + "/src/strings/hog_en.xml");
    const ob::core::CSettingsGroup* root = document->FindGroup(ShortString("strings"));
    EXPECT_NE(root, nullptr);
    // Without a "strings" group the failure is already noted above, and the document's own
    // children are walked so that no null is followed. An id that is not a number would enter the
    // set as 0.
    for (const auto& child : root != nullptr ? root->GetChildren() : document->GetChildren())
        ids.insert(std::strtol(child->GetAttributeValue(ShortString("id")).c_str(), nullptr, 10));
    return ids;
}

// Runs the real window over the built content with a fake clock and a fixed random source, so
// rounds repeat exactly. SetUp installs process-wide state and TearDown takes it back; Open starts
// a round and Tick moves time and windows together.
class HogWorldSampleContent : public window_test::WindowFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes up first and, in TearDown, comes down last, so what is installed
        // in between can rely on it.
        WindowFixture::SetUp();
        // The game's screen on a 4:3 window: the sample's layouts are made for the design height.
        game::SetWindowEnvironment({[this] { return m_Step; },
                                    [] {
                                        return ob::misc::IntVector{2048, 1536};
                                    },
                                    [this](const ob::gui::WindowPtr& root) { m_Roots.push_back(root); }});
        game::ProvideHogCreators();
        // These widget types are made by the game's own creators. They must be registered before a
        // layout that names them is built, which happens in Open.
        for (const char* type : {"hog_hint_button", "hog_boosters_list_widget", "hog_booster_widget",
                                 "gui_hog_panel_list_widget"})
            ob::gui::WidgetTypeRegistry::Instance().Register(
                ShortString(type), ob::gui::WidgetCreator(game::CGameCreators::Instance().Widget(type)));
        os::EngineClock().SetSource(&m_Engine);
        // A step right after the change of source takes up the fake clock's time, so the jump from
        // the former clock does not count as part of the first Tick.
        ob::core::CTimeSystem::Instance().Step();
        game::CServiceRegistry::Instance().Install<game::ITutorial>(m_Tutorial);
        game::CServiceRegistry::Instance().Install<game::IMapTutorial>(m_Intro);
        // A source that always gives 0 makes the choice of objects the same in every run, so the
        // tests can rely on fixed counts.
        game::SetHogRandomSource([] { return 0; });
        RegisterSamplePackages(kContent);
        game::ResetQuestLevelLoader(ob::fs::CPath::FromUtf8(kContent + "/levels"));

        std::vector<uint8_t> image;
        // ASSERT stops SetUp when the image cannot be read, and gtest then skips the test body,
        // which would find no descriptions.
        ASSERT_TRUE(os::ReadWholeFile(kContent + "/properties/descriptions.bindump", image));
        m_Master = game::BuildStaticDataParsers();
        m_Master->SetImage(game::DescriptionImage::FromBytes(std::move(image)));
        // SetCurrent is given a plain pointer and m_Master keeps the ownership. TearDown clears
        // the pointer while the parser still exists.
        game::CMasterParser::SetCurrent(m_Master.get());
        m_Map = ob::misc::MakeRef<window_test::TestWindow>("map_window");
    }
    void TearDown() override
    {
        // The map goes first and takes with it any round still open over it, while the
        // descriptions, the random source and the clock are still in place.
        m_Map = nullptr;
        game::CMasterParser::SetCurrent(nullptr);
        game::SetHogRandomSource(nullptr);
        game::ResetQuestLevelLoader(ob::fs::CPath(u"levels"));
        ob::core::CTimeSystem::Instance().Step();
        os::EngineClock().SetSource(nullptr);
        WindowFixture::TearDown();
    }

    void Tick(int32_t ms = 16)
    {
        // The step reported to the windows and the engine clock move by the same amount, so
        // Tick(100) is 100 ms for both. The windows are updated last, after the time system has
        // taken the new time; earlier they would work with the previous frame's.
        m_Step = ms;
        m_Engine.Advance(static_cast<uint64_t>(ms));
        ob::core::CTimeSystem::Instance().Step();
        m_Map->UpdateTree();
    }

    // A new player's adventure round on the scene in the search mode, opened over the map window
    // with the scene's own difficulty settings, from the frame where play starts.
    ob::misc::CRefPtr<game::CHogWindow> Open(const char* hog, int mode)
    {
        // The settings and the state are members because the window is given their addresses.
        // Another Open replaces both, so the round before it has to be closed first, as the loops
        // in the tests do.
        m_Settings = game::CHogDifficultySettings(m_Master->GetHog(ShortString(hog)));
        m_State = std::make_unique<game::CHogState>(nullptr, ShortString(hog));
        m_State->SetPlayMode(game::kHogPlayAdventure);
        m_State->m_Difficulty.Set(0);
        // The mode picks the search: 0 is the text round, 1 the shape round and 2 the pairs round.
        // It is set before the window is built from the state.
        m_State->m_Mode.Set(mode);
        game::HogWindowArgs args;
        args.hogId = ShortString(hog);
        args.state = m_State.get();
        args.settings = &m_Settings;
        args.observer = &m_Observer;
        auto window = ob::misc::MakeRef<game::CHogWindow>(args);
        m_Map->ShowModalFullscreen(window);
        // Waits until the map shows this window and its fourth frame has come, the frame where an
        // adventure round's clock starts. After 20 frames it gives up, and the check below reports
        // the scene.
        for (int i = 0; i < 20 && (m_Map->GetModalChild() != window || window->GetFrameCount() < 4); ++i)
            Tick();
        EXPECT_EQ(window->GetFrameCount(), 4) << hog;
        // Eight frames of 16 ms make 128 ms.
        for (int i = 0; i < 8; ++i) // past the tap guard of the opening gesture
            Tick();
        return window;
    }

    // Starts at 5000 and moves only when Tick advances it, so waits in these tests are counted in
    // frames and take no real time.
    os::FakeClock m_Engine{5000};
    ob::res::CGraphicsFactory m_Graphics;
    ob::res::CParticlesFactory m_Particles;
    testing_support::ClipWorld m_Clips;
    std::unique_ptr<game::CMasterParser> m_Master;
    game::CHogDifficultySettings m_Settings;
    std::unique_ptr<game::CHogState> m_State;
    hog_window_test::CRecordingObserver m_Observer;
    std::shared_ptr<hog_window_test::CIntroTutorial> m_Intro =
        std::make_shared<hog_window_test::CIntroTutorial>();
    window_test::TestWindowPtr m_Map;
};

TEST_F(HogWorldSampleContent, EachSceneHasItsLevelPicturesSilhouettesHintAreasAndTexts)
{
    // The ids are read once and serve every check on a title, an object's name or a category.
    const std::set<long> strings = SceneStringIds();
    for (const char* hog : kScenes)
    {
        SCOPED_TRACE(hog);
        const game::HogDescription description = m_Master->GetHog(ShortString(hog));
        ASSERT_TRUE(description);
        EXPECT_EQ(description.GetQuestSceneId().View(), hog) << "the level and its scene share the id";
        EXPECT_EQ(strings.count(description.GetDescriptionSreId()), 1u) << "the title";
        for (const ShortString& image : {description.GetAvatarId(), description.GetIcon()})
            EXPECT_TRUE(m_Graphics.GetImage(image)) << image.c_str();

        const ob::misc::CRefPtr<game::CHogWindow> window = Open(hog, 0);
        qe::CScene* scene = window->GetView()->GetScene();
        ASSERT_NE(scene, nullptr);
        std::set<std::string> names;
        for (qe::CSceneObject* object : scene->Objects())
        {
            // The prefix tells findable objects from the rest of the scene. Others need no
            // silhouette, hint area or name and are passed over.
            if (!game::HasDifficultyPrefix(object->GetName().View()))
                continue;
            const std::string name = object->GetName().c_str();
            names.insert(name);
            SCOPED_TRACE(name);
            EXPECT_NE(game::GetHogObjectImage(object, true), nullptr) << "the picture";
            EXPECT_NE(game::GetHogObjectImage(object, false), nullptr) << "the silhouette";
            qe::CSceneObject* picture = game::GetHogObjectPart(object);
            qe::CSceneObject* hintArea = game::GetHogHintArea(object);
            ASSERT_NE(hintArea, nullptr);
            const ob::misc::FloatVector centre = picture->GetPosition();
            // A picture's position is its centre, not its corner. The fractions are cut off, since
            // the hit test takes whole scene units.
            const ob::misc::IntVector point{static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y)};
            EXPECT_TRUE(game::HogObjectHitTest(object, point)) << "its tap area covers its centre";
            // The hint area must be at least as large as the picture on both axes, or a hint could
            // touch the object and still miss the area.
            EXPECT_GE(hintArea->GetSize().x, picture->GetSize().x);
            EXPECT_GE(hintArea->GetSize().y, picture->GetSize().y);
            // The record's label holds the number of the object's name as text. The set answers 1
            // for a known number and 0 for any other.
            EXPECT_EQ(strings.count(std::strtol(object->GetRecord().Label(), nullptr, 10)), 1u) << "its name";
        }
        // A new player's round asks for eight objects, so a scene with fewer could not fill it.
        // The bound also fails a scene in which the loop found nothing to check.
        EXPECT_GE(names.size(), 8u);
        // The passing lists name only the scene's objects, and every pair category has a title.
        const game::HogTaskGroupDescription group = m_Master->GetHogTaskGroup(ShortString(hog));
        for (const char* id : {"pairs_objects_for_generation", "excluding_objects_for_generation",
                               "excluding_objects_for_shapes"})
        {
            const game::HogPassingListDescription list = group.FindPassingList(ShortString(id));
            ASSERT_TRUE(list) << id;
            const game::CCollectionHandle categories = list.GetCategories();
            game::CCollectionElementIter category(categories);
            // Advance(i) places the iterator on the element before Current() is read. The loop
            // ends at the collection's size, or earlier if Advance refuses.
            for (uint32_t i = 0; i < categories.GetSize() && category.Advance(i); ++i)
            {
                const game::HogHiddenCategoryDescription description(category.Current());
                EXPECT_EQ(strings.count(description.GetDescriptionSreId()), 1u) << id;
                const game::CCollectionHandle objects = description.GetObjectNames();
                game::CCollectionElementIter object(objects);
                // The names were gathered while walking the scene above, so the lists can only be
                // checked after that loop. A name that the scene lacks gives 0 here.
                for (uint32_t j = 0; j < objects.GetSize() && object.Advance(j); ++j)
                    EXPECT_EQ(names.count(object.Current().Name().c_str()), 1u)
                        << id << ": " << object.Current().Name().c_str();
            }
        }
        m_Map->CloseModalChild();
        Tick();
    }
    // A picture or scene that cannot be found is reported in the log rather than by a return value
    // the test could see, so the log is searched after both scenes have been opened.
    EXPECT_EQ(m_Log.Count("Scene not found"), 0u) << m_Log.Text();
    EXPECT_EQ(m_Log.Count("Can't find shape"), 0u) << m_Log.Text();
    EXPECT_EQ(m_Log.Count("Shape is not image"), 0u) << m_Log.Text();
}

TEST_F(HogWorldSampleContent, ARoundOfEachSearchModeIsWonByTappingEveryObject)
{
    struct Case
    {
        const char* hog;
        int mode;
    };
    // Two scenes in two modes make four rounds, and all of them must start with eight objects to
    // find.
    for (const Case c : {Case{kScenes[0], 0}, Case{kScenes[0], 1}, Case{kScenes[1], 0}, Case{kScenes[1], 1}})
    {
        SCOPED_TRACE(std::string(c.hog) + " mode " + std::to_string(c.mode));
        m_Observer.calls.clear();
        ob::misc::CRefPtr<game::CHogWindow> window = Open(c.hog, c.mode);
        game::CHogMechanicsController* mechanics = window->GetMechanics();
        ASSERT_NE(mechanics, nullptr);
        EXPECT_EQ(mechanics->GetRemainingCount(), 8) << "a new player's round";
        // Eight finds are needed and 20 passes allowed, so a tap that finds nothing fails its
        // check below without hanging the test. The list is fetched anew each pass because every
        // find shortens it.
        for (int taps = 0; taps < 20 && !window->IsRoundFinished(); ++taps)
        {
            std::vector<qe::CSceneObject*> remaining;
            mechanics->GetRemainingObjects(remaining);
            ASSERT_FALSE(remaining.empty());
            // The object's centre is known in scene units while OnTap expects a point on the
            // screen, so it goes through the view. The result depends on the camera and is worked
            // out just before the tap.
            const ob::misc::FloatVector centre = game::GetHogObjectPart(remaining.front())->GetPosition();
            const ob::misc::IntVector point = window->GetView()->SceneToScreenI(
                {static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y)});
            const int32_t before = mechanics->GetRemainingCount();
            window->OnTap(point, false);
            // A find may be counted some frames after its tap. The loop waits up to 30 frames for
            // the count to fall, say from 8 to 7, or for the round to finish, and the check then
            // compares with the count before the tap.
            for (int i = 0; i < 30 && mechanics->GetRemainingCount() == before && !window->IsRoundFinished();
                 ++i)
                Tick();
            EXPECT_LT(mechanics->GetRemainingCount(), before) << remaining.front()->GetName().c_str();
            for (int i = 0; i < 5; ++i)
                Tick();
        }
        window.reset(); // the observer hears of the end once the window is gone
        // The map still holds the window while it fades out, so letting go of the test's reference
        // does not destroy it at once. A hundred frames allow 1.6 s.
        for (int i = 0; i < 100 && m_Map->GetModalChild() != nullptr; ++i)
            Tick();
        ASSERT_EQ(m_Map->GetModalChild(), nullptr);
        ASSERT_EQ(m_Observer.calls.size(), 2u);
        int score = 0;
        // sscanf returns 1 only when the word matches and a number follows it. The exact score is
        // left open and must merely be above zero.
        ASSERT_EQ(std::sscanf(m_Observer.calls[0].c_str(), "completed %d", &score), 1) << m_Observer.calls[0];
        EXPECT_GT(score, 0);
        EXPECT_EQ(m_Observer.calls[1], "closed true");
    }
    // Every name the rounds look up resolves: objects, table rows and passing lists, clips and their
    // texts, the layout's widgets.
    for (const char* line : {"Couldn't find object", "Couldn't find element", "has no text object",
                             "names no scene of level", "is missing from the layout", "has no child"})
        EXPECT_EQ(m_Log.Count(line), 0u) << line << "\n" << m_Log.Text();
}

TEST_F(HogWorldSampleContent, TheRoundCoversA43AndA169ScreenAndEveryObjectShowsClearOfItsPanels)
{
    struct Rect
    {
        float left, top, right, bottom;
    };
    // A widget's position is its top left corner, so its size is added to it. Scene pictures are
    // placed by their centre and get their rectangle in another way further down.
    auto rectOf = [](const ob::gui::CBaseWidget& widget)
    {
        const ob::misc::FloatVector at = widget.GetPosition(), size = widget.GetSize();
        return Rect{at.x, at.y, at.x + size.x, at.y + size.y};
    };
    // The comparisons are strict, so rectangles that only touch do not overlap: a right edge at
    // 100 and a left edge at 100 fail 100 < 100.
    auto overlap = [](const Rect& a, const Rect& b)
    { return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom; };

    for (const ob::misc::IntVector screen :
         {ob::misc::IntVector{2048, 1536}, ob::misc::IntVector{2730, 1536}})
    {
        // 2048 by 1536 is 4:3, and 2730 by 1536 is 16:9 to within a pixel. The height stays the
        // same, so it is the width that tries the layout.
        const float w = static_cast<float>(screen.x), h = static_cast<float>(screen.y);
        // The environment is replaced before Open, so the round is laid out for this screen. The
        // size is captured by value, since the loop's variable is gone after its pass while the
        // function is kept.
        game::SetWindowEnvironment({[this] { return m_Step; }, [screen] { return screen; },
                                    [this](const ob::gui::WindowPtr& root) { m_Roots.push_back(root); }});
        for (const char* hog : kScenes)
        {
            SCOPED_TRACE(std::string(hog) + " on " + std::to_string(screen.x));
            const ob::misc::CRefPtr<game::CHogWindow> window = Open(hog, 0);
            EXPECT_FLOAT_EQ(window->GetSize().x, w);
            EXPECT_FLOAT_EQ(window->GetSize().y, h);

            // The bars and buttons keep to the screen's edges, the score bar to its middle.
            std::map<std::string, Rect> panels;
            for (const char* name :
                 {"search_panel", "buttons_panel", "booster_panel", "score_progress", "timer", "close"})
            {
                const ob::gui::CBaseWidget* panel = game::FindChildWidget(*window, name);
                ASSERT_NE(panel, nullptr) << name;
                panels[name] = rectOf(*panel);
                EXPECT_GE(panels[name].left, 0.0f) << name;
                EXPECT_LE(panels[name].right, w) << name;
                EXPECT_LE(panels[name].bottom, h) << name;
            }
            // A lower limit on the bottom edge pins the panel near the screen's edge: with a
            // height of 1536 it must end below 1496. The loop above has already made sure that it
            // does not pass 1536.
            EXPECT_GT(panels["search_panel"].bottom, h - 40.0f);
            EXPECT_GT(panels["buttons_panel"].bottom, h - 60.0f);
            EXPECT_GT(panels["buttons_panel"].right, w - 40.0f);
            EXPECT_GT(panels["close"].right, w - 40.0f);
            // The two edges add up to the screen's width exactly when the bar is centred. A bar
            // 800 wide on 2048 would run from 624 to 1424, and 624 + 1424 = 2048.
            EXPECT_FLOAT_EQ(panels["score_progress"].left + panels["score_progress"].right, w);
            EXPECT_FALSE(overlap(panels["search_panel"], panels["buttons_panel"]));

            // The camera centres the scene at zoom 1: every findable picture lies on the screen and
            // under none of the panels.
            qe::CScene* scene = window->GetView()->GetScene();
            ASSERT_NE(scene, nullptr);
            // Half of the difference between screen and scene is the margin on each side. A scene
            // 2048 wide on the 2730 screen would start at (2730 - 2048) / 2 = 341. For a scene
            // larger than the screen the margin is negative and its edges are cut off.
            const float left = (w - static_cast<float>(scene->m_Width)) / 2.0f;
            const float top = (h - static_cast<float>(scene->m_Height)) / 2.0f;
            int objects = 0;
            for (qe::CSceneObject* object : scene->Objects())
            {
                if (!game::HasDifficultyPrefix(object->GetName().View()))
                    continue;
                ++objects;
                const qe::CSceneObject* picture = game::GetHogObjectPart(object);
                ASSERT_NE(picture, nullptr) << object->GetName().c_str();
                const ob::misc::FloatVector centre = picture->GetPosition(), size = picture->GetSize();
                // Scene coordinates become screen coordinates by adding the margins, without
                // scaling because the zoom is 1. Half the size to each side of the centre gives
                // the edges.
                const Rect shown{left + centre.x - size.x / 2.0f, top + centre.y - size.y / 2.0f,
                                 left + centre.x + size.x / 2.0f, top + centre.y + size.y / 2.0f};
                EXPECT_TRUE(shown.left >= 0.0f && shown.top >= 0.0f && shown.right <= w && shown.bottom <= h)
                    << object->GetName().c_str();
                for (const auto& [name, panel] : panels)
                    EXPECT_FALSE(overlap(shown, panel)) << object->GetName().c_str() << " under " << name;
            }
            // Without this count a scene with no findable object would pass, since the loop would
            // have checked nothing.
            EXPECT_GE(objects, 8);
            m_Map->CloseModalChild();
            Tick();
        }
    }
}

// A new game's funds from the sample's starting resources, with the hint code behind the economy.
struct NewPlayersFunds
{
    // The members are built before this body runs, so the hint service is already installed and
    // the funds exist when Load needs them.
    NewPlayersFunds()
    {
        auto config = ob::core::CSettingsGroup::MakeEmpty();
        EXPECT_TRUE(config->LoadXmlFile(ob::fs::CPath::FromUtf8(kContent + "/properties/game.xml")));
        game::CFundsHolder::Create(config).Load(funds);
    }
    // The holder is destroyed before the members, so the funds it was loaded from and the hint
    // service outlive it. In the tests this object is declared ahead of the window, which
    // therefore goes first.
    ~NewPlayersFunds() { game::CFundsHolder::Destroy(); }

    game::CScopedService<game::IEconomyHints> hints{game::MakeHogEconomyHints()};
    game::CFundsState funds{nullptr, ShortString("funds_state")};
};

// The round's button of the hint kind; null when the round offers none.
game::CHogHintButton* HintButton(game::CHogWindow& window, int kind)
{
    // Looks through the direct children of the panel and returns the first button whose hint is of
    // the kind; buttons without a hint are passed over. The tests use 1 for the totem, 2 the
    // glass, 3 the torch, 4 the amulet, 7 the dandelion and 8 the sphere.
    for (const ob::gui::WidgetPtr& child : game::FindChildWidget(window, "buttons_panel")->GetChildren())
        if (auto* button = dynamic_cast<game::CHogHintButton*>(child.get()))
            if (button->GetHint() != nullptr && button->GetHint()->GetHintKind() == kind)
                return button;
    return nullptr;
}

TEST_F(HogWorldSampleContent, ANewPlayersGlassHintShowsAnObjectStillToFind)
{
    NewPlayersFunds newGame;
    game::CFundsState& funds = newGame.funds;

    ob::misc::CRefPtr<game::CHogWindow> window = Open(kScenes[0], 0);
    game::CHogHintButton* button = HintButton(*window, 2);
    ASSERT_NE(button, nullptr) << "the text round offers the glass";
    // The hint is taken by reference from the button, so the counts read later are live: 3 at
    // first and 2 after the press.
    game::CHogHint& hint = *button->GetHint();
    EXPECT_EQ(hint.GetCount(), 3);
    EXPECT_EQ(hint.GetParam(ShortString("lifetime"), 0).View(), "20");
    EXPECT_FALSE(button->HasFlags(ob::gui::kWidgetHidden));
    // The button's face and the collection's picture of the glass.
    for (const char* image : {"hint_glass_upgr_1", "art_hint_glass_upgr_1"})
        EXPECT_TRUE(m_Graphics.GetImage(ShortString(image))) << image;
    // The button's face and the picture named by the hint are two images that differ in the "art_"
    // prefix, and both have to be in the content.
    EXPECT_EQ(hint.GetImageName().View(), "art_hint_glass_upgr_1");

    // One press takes a charge, raises the saved usage count from 0 to 1 and puts up the view. All
    // three are checked before another frame is run.
    testing_support::PressWidget(*button);
    EXPECT_EQ(hint.GetCount(), 2) << "one charge";
    EXPECT_EQ(funds.GetHintState("hint_glass").m_UsageCnt.Get(), 1);
    auto* view = dynamic_cast<game::CHogHintGlassView*>(button->GetActiveView().get());
    ASSERT_NE(view, nullptr) << "no lesson stands before a new player's first glass";
    EXPECT_GT(view->GetLensSize().x, 0.0f) << "the glass clip has its lens";
    EXPECT_GT(view->GetLensSize().y, 0.0f);
    EXPECT_GT(view->m_Lifetime, 0);
    // Forty frames of 16 ms make 640 ms.
    for (int i = 0; i < 40; ++i) // past the fade-in
        Tick();

    // Dragged over an asked object, the lens makes it shine; the object is still to be found.
    const std::vector<qe::CSceneObject*> asked = game::AskedSingleObjects(window->GetMechanics());
    ASSERT_FALSE(asked.empty());
    qe::CSceneObject* target = asked.front();
    const ob::misc::FloatVector centre = game::GetHogObjectPart(target)->GetPosition();
    const ob::misc::IntVector point =
        window->GetView()->SceneToScreenI({static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y)});
    // The lens is measured on the screen, not from the corner of the view, so the view is moved by
    // the distance from the lens's centre to the target. With the view at x 100, a lens from 150
    // and 80 wide, and a target at 500, the centre is 190 and the new x is 100 + 500 - 190 = 410.
    const game::CHogHintGlassView::LensT lens = view->GetLens();
    const ob::misc::IntVector glass = view->GetPosition();
    view->MoveTo({glass.x + point.x - static_cast<int32_t>(lens.x + view->GetLensSize().x / 2),
                  glass.y + point.y - static_cast<int32_t>(lens.y + view->GetLensSize().y / 2)});
    // The shine is looked for after a frame has run, so the view has had an update at its new
    // place.
    Tick();
    EXPECT_TRUE(view->HasShine(target)) << target->GetName().c_str();
    // The full list is fetched again after the shine, because lighting an object must not count as
    // finding it.
    std::vector<qe::CSceneObject*> remaining;
    window->GetMechanics()->GetRemainingObjects(remaining);
    EXPECT_NE(std::find(remaining.begin(), remaining.end(), target), remaining.end());
    ob::misc::anim::CClip shine;
    EXPECT_TRUE(shine.Load(ShortString("glass_shine_object_upgr_1")));

    // The glass lasts its lifetime, fades, and gives the buttons back with the charge spent.
    for (int i = 0; i < 300 && button->GetActiveView(); ++i)
        Tick(100);
    EXPECT_EQ(button->GetActiveView(), nullptr);
    EXPECT_EQ(hint.GetCount(), 2);
    // The button comes back because charges remain. The checks on the count before and after show
    // that the end of the view costs nothing more.
    EXPECT_NE(button->GetState(), ob::gui::kButtonDisabled) << "two charges left";
    EXPECT_FALSE(window->IsRoundFinished());
    for (const char* line : {"Couldn't find", "Out of bounds", "has no", "is missing", "not valid"})
        EXPECT_EQ(m_Log.Count(line), 0u) << line << "\n" << m_Log.Text();
    m_Map->CloseModalChild();
    Tick();
}

TEST_F(HogWorldSampleContent, ANewPlayersTotemMarksAskedObjectsAndTheTorchBurnsADecoy)
{
    NewPlayersFunds newGame;
    ob::misc::CRefPtr<game::CHogWindow> window = Open(kScenes[0], 0);
    game::CHogMechanicsController* mechanics = window->GetMechanics();
    game::CHogHintButton* totemButton = HintButton(*window, 1);
    game::CHogHintButton* torchButton = HintButton(*window, 3);
    ASSERT_NE(totemButton, nullptr) << "the text round offers the totem";
    ASSERT_NE(torchButton, nullptr) << "and the torch";
    EXPECT_NE(HintButton(*window, 2), nullptr) << "beside the glass";
    for (const char* image : {"hint_totem_upgr_1", "art_hint_totem_upgr_1", "totem_lvl02",
                              "hint_torch_upgr_1", "art_hint_torch_upgr_1"})
        EXPECT_TRUE(m_Graphics.GetImage(ShortString(image))) << image;
    // The helper taps and runs no frames, so each caller decides what to wait for.
    const auto tap = [&](qe::CSceneObject* object)
    {
        const ob::misc::FloatVector centre = game::GetHogObjectPart(object)->GetPosition();
        window->OnTap(window->GetView()->SceneToScreenI(
                          {static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y)}),
                      false);
    };

    // Left standing, the totem sends its ring out when its time is up and marks asked objects.
    testing_support::PressWidget(*totemButton);
    EXPECT_EQ(newGame.funds.GetHintState("hint_totem").m_UsageCnt.Get(), 1);
    auto* totem = dynamic_cast<game::CHogHintTotemView*>(totemButton->GetActiveView().get());
    ASSERT_NE(totem, nullptr);
    EXPECT_GT(totem->GetImageSize().x, 0) << "the totem's picture";
    // Past its 3 s and the ring's spread (a scene unit a millisecond).
    for (int i = 0; i < 400 && !(totem->GetPhase() == game::CHogHintTotemView::kRing &&
                                 totem->GetClipTime() > totem->GetRingDuration());
         ++i)
        Tick(16);
    ASSERT_FALSE(totem->GetMarks().empty()) << "phase " << totem->GetPhase();
    EXPECT_GT(totem->GetRingRadius(), 0) << "the off clip gives the ring its reach";
    // The marked objects are copied before any is tapped. Finding them makes the marks fade and
    // ends the view, so neither the marks nor the totem pointer can be relied on during the taps.
    std::vector<qe::CSceneObject*> marked;
    for (const game::CHogHintView::MarkT& mark : totem->GetMarks())
        marked.push_back(mark.object);
    // The asked objects are fetched before the taps as well, since each find changes what the
    // round asks for.
    const std::vector<qe::CSceneObject*> asked = game::AskedSingleObjects(mechanics);
    for (qe::CSceneObject* object : marked)
        EXPECT_NE(std::find(asked.begin(), asked.end(), object), asked.end()) << object->GetName().c_str();
    // Found, the marks fade and the view ends.
    for (qe::CSceneObject* object : marked)
    {
        // The taps go one at a time, each waiting up to 30 frames for the count to fall, so that a
        // failure names the object whose tap did not count.
        const int32_t before = mechanics->GetRemainingCount();
        tap(object);
        for (int i = 0; i < 30 && mechanics->GetRemainingCount() == before; ++i)
            Tick();
        EXPECT_LT(mechanics->GetRemainingCount(), before) << object->GetName().c_str();
        for (int i = 0; i < 5; ++i)
            Tick();
    }
    for (int i = 0; i < 100 && totemButton->GetActiveView(); ++i)
        Tick();
    EXPECT_EQ(totemButton->GetActiveView(), nullptr);

    // The torch, grabbed where it stands and dragged so that its flame lies on a decoy, burns it; the
    // torch goes out when its time is up.
    testing_support::PressWidget(*torchButton);
    auto* torch = dynamic_cast<game::CHogHintTorchView*>(torchButton->GetActiveView().get());
    ASSERT_NE(torch, nullptr);
    // Sixty frames of 16 ms make 960 ms.
    for (int i = 0; i < 60; ++i) // past the lighting
        Tick();
    // The drag has to start on the torch itself; its position is the point where it can be taken
    // hold of.
    const ob::misc::IntVector grab = torch->GetPosition();
    ASSERT_TRUE(window->OnDrag(grab, 0.0f, 1, false));
    EXPECT_TRUE(torch->IsDragging()) << "the torch's handle takes the drag where it is drawn";
    // What shows but is not to be found: a decoy of the round (not an object just found, which has
    // flown off).
    std::vector<qe::CSceneObject*> remaining;
    mechanics->GetRemainingObjects(remaining);
    qe::CSceneObject* decoy = nullptr;
    // Takes the first round object that has a picture, is not among those still to be found, is
    // not hidden and has not faded to alpha 0. The list can hold null entries, so that is tested
    // first.
    for (qe::CSceneObject* object : window->GetRoundObjects())
        if (decoy == nullptr && object != nullptr && game::GetHogObjectPart(object) != nullptr &&
            std::find(remaining.begin(), remaining.end(), object) == remaining.end() && !object->IsHidden() &&
            object->m_Alpha != 0.0f)
            decoy = object;
    ASSERT_NE(decoy, nullptr) << "the round's decoys are among its objects";
    const ob::misc::FloatVector at = game::GetHogObjectPart(decoy)->GetPosition();
    // The drag moves the torch's own point, so the offset of the flame is added to the decoy's
    // place. For a decoy at (800, 600) the torch is held at (825, 875), and the flame's centre
    // falls on (800, 600).
    const ob::misc::IntVector onDecoy =
        window->GetView()->SceneToScreenI({static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)});
    // The flame's centre stands 25 left of the torch's point and 275 above it.
    window->OnDrag({onDecoy.x + 25, onDecoy.y + 275}, 0.0f, 2, false);
    window->OnDrag({onDecoy.x + 25, onDecoy.y + 275}, 0.0f, 3, false);
    EXPECT_TRUE(torch->IsBurning(decoy)) << decoy->GetName().c_str();
    ob::misc::anim::CClip fire;
    EXPECT_TRUE(fire.Load(ShortString("torch_combustion")));
    // Up to 200 steps of 100 ms allow 20 s for the torch to go out.
    for (int i = 0; i < 200 && torchButton->GetActiveView(); ++i)
        Tick(100);
    EXPECT_EQ(torchButton->GetActiveView(), nullptr);
    // Alpha 0 is the mark of a burnt object. The round must still be running afterwards, because a
    // decoy is not one of its tasks.
    EXPECT_EQ(decoy->m_Alpha, 0.0f) << "burnt away";
    EXPECT_EQ(newGame.funds.GetHintState("hint_torch").m_UsageCnt.Get(), 1);
    EXPECT_FALSE(window->IsRoundFinished());
    for (const char* line : {"Couldn't find", "Out of bounds", "has no", "is missing", "not valid"})
        EXPECT_EQ(m_Log.Count(line), 0u) << line << "\n" << m_Log.Text();
    m_Map->CloseModalChild();
    Tick();
}

// The log lines of a missing or broken picture, clip or particle description.
constexpr const char* kMissingAssetLines[] = {"Couldn't find", "Out of bounds", "has no",
                                              "is missing",    "not valid",     "cannot load particle"};

TEST_F(HogWorldSampleContent, APairsRoundsDandelionAndAmuletPointOutPairsAndAreEachUsedOnce)
{
    NewPlayersFunds newGame;
    ob::misc::CRefPtr<game::CHogWindow> window = Open(kScenes[0], 2);
    auto* pairs = dynamic_cast<game::CHogMechPairsObjects*>(window->GetMechanics());
    ASSERT_NE(pairs, nullptr);
    // In a pairs round the count is of tasks, not of objects. It goes from 3 to 2 with the
    // dandelion's pair, to 1 with the amulet's, and the last pair wins the round.
    EXPECT_EQ(pairs->GetRemainingCount(), 3) << "every pair category of the library is a task";
    game::CHogHintButton* dandelionButton = HintButton(*window, 7);
    game::CHogHintButton* amuletButton = HintButton(*window, 4);
    ASSERT_NE(dandelionButton, nullptr) << "the pairs round offers the dandelion";
    ASSERT_NE(amuletButton, nullptr) << "and the amulet";
    EXPECT_EQ(HintButton(*window, 2), nullptr) << "but not the text round's glass";
    for (const char* image : {"hint_dandelion_upgr_1", "art_hint_dandelion_upgr_1", "hint_compass_upgr_1",
                              "art_hint_amulet_upgr_1"})
        EXPECT_TRUE(m_Graphics.GetImage(ShortString(image))) << image;
    // Taps each object and runs five frames after it. The count is not checked per tap, because a
    // task counts once its whole pair is found; the callers look at it afterwards.
    const auto tapAll = [&](const std::vector<qe::CSceneObject*>& objects)
    {
        for (qe::CSceneObject* object : objects)
        {
            const ob::misc::FloatVector centre = game::GetHogObjectPart(object)->GetPosition();
            window->OnTap(window->GetView()->SceneToScreenI(
                              {static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y)}),
                          false);
            for (int i = 0; i < 5; ++i)
                Tick();
        }
    };

    // Left standing, the dandelion dissolves by itself and its seeds land on the first task's pair.
    testing_support::PressWidget(*dandelionButton);
    EXPECT_EQ(newGame.funds.GetHintState("hint_dandelion").m_UsageCnt.Get(), 1);
    auto* dandelion = dynamic_cast<game::CHogHintDandelionView*>(dandelionButton->GetActiveView().get());
    ASSERT_NE(dandelion, nullptr);
    // Up to 600 frames, or 9.6 s, are allowed for the dandelion to dissolve. The ASSERT after the
    // loop tells a phase that was reached from a wait that ran out.
    for (int i = 0; i < 600 && dandelion->GetPhase() != game::CHogHintDandelionView::kMarking; ++i)
        Tick();
    ASSERT_EQ(dandelion->GetPhase(), game::CHogHintDandelionView::kMarking);
    // A copy, because finding the pair changes the task list and the objects are still needed for
    // the tapping.
    const std::vector<qe::CSceneObject*> first = pairs->TaskObjects().front();
    for (int i = 0; i < 400 && dandelion->GetSeed(1).state == game::CHogHintDandelionView::SeedT::kFlying;
         ++i)
        Tick();
    // The two seeds go to the task's first two objects, each to the nearer.
    const std::set<qe::CSceneObject*> seeded = {dandelion->GetSeed(0).target, dandelion->GetSeed(1).target};
    EXPECT_EQ(seeded, (std::set<qe::CSceneObject*>{first[0], first.size() > 1 ? first[1] : first[0]}));
    EXPECT_NE(dandelion->GetSeed(0).state, game::CHogHintDandelionView::SeedT::kFlying) << "landed";
    // That task found, the selections fade and the view ends.
    tapAll(first);
    for (int i = 0; i < 100 && dandelionButton->GetActiveView(); ++i)
        Tick();
    EXPECT_EQ(dandelionButton->GetActiveView(), nullptr);
    EXPECT_EQ(pairs->GetRemainingCount(), 2);

    // The amulet shows, points its rays at a pair still asked, and breaks once that pair is found.
    testing_support::PressWidget(*amuletButton);
    EXPECT_EQ(newGame.funds.GetHintState("hint_amulet").m_UsageCnt.Get(), 1);
    auto* amulet = dynamic_cast<game::CHogHintAmuletView*>(amuletButton->GetActiveView().get());
    ASSERT_NE(amulet, nullptr);
    // The amulet can only be asked for its pair once the intro is over; 200 frames allow 3.2 s for
    // it.
    for (int i = 0; i < 200 && amulet->GetPhase() == game::CHogHintAmuletView::kIntro; ++i)
        Tick();
    ASSERT_EQ(amulet->GetPhase(), game::CHogHintAmuletView::kReady);
    EXPECT_GT(amulet->GetRayReach(), 0.0f) << "the ray clip's width";
    // Copied out, because the amulet breaks and its view ends once these objects have been tapped.
    const std::vector<qe::CSceneObject*> pointed = amulet->GetPairObjects();
    ASSERT_GE(pointed.size(), 2u);
    // The pair may belong to any task still open, so every task is searched for its first object.
    // A pair already found would not be in the list.
    bool asked = false;
    for (const std::vector<qe::CSceneObject*>& task : pairs->TaskObjects())
        asked = asked || std::find(task.begin(), task.end(), pointed[0]) != task.end();
    EXPECT_TRUE(asked) << pointed[0]->GetName().c_str();
    tapAll(pointed);
    for (int i = 0; i < 200 && amuletButton->GetActiveView(); ++i)
        Tick();
    EXPECT_EQ(amuletButton->GetActiveView(), nullptr);
    EXPECT_EQ(pairs->GetRemainingCount(), 1);
    // Both hints stand at 0 charges after one use each, unlike the glass of the text round, which
    // starts with 3.
    EXPECT_EQ(dandelionButton->GetHint()->GetCount(), 0);
    EXPECT_EQ(amuletButton->GetHint()->GetCount(), 0);

    // The last task wins the round.
    tapAll(pairs->TaskObjects().front());
    for (int i = 0; i < 30 && !window->IsRoundFinished(); ++i)
        Tick();
    EXPECT_TRUE(window->IsRoundFinished());
    for (const char* line : kMissingAssetLines)
        EXPECT_EQ(m_Log.Count(line), 0u) << line << "\n" << m_Log.Text();
    // The test's reference is dropped before the map closes the round, so the window is not kept
    // alive by the test.
    window.reset();
    m_Map->CloseModalChild();
    Tick();
}

TEST_F(HogWorldSampleContent, AShapeRoundsSphereLightsSilhouettesUntilItsTimeIsUp)
{
    NewPlayersFunds newGame;
    ob::misc::CRefPtr<game::CHogWindow> window = Open(kScenes[1], 1);
    game::CHogHintButton* button = HintButton(*window, 8);
    ASSERT_NE(button, nullptr) << "the shape round offers the sphere";
    EXPECT_EQ(HintButton(*window, 4), nullptr) << "but not the pairs round's amulet";
    // In a shape round the silhouettes are slots of the HUD, so the sphere's effect is read there
    // and not in the scene.
    auto* hud = dynamic_cast<game::CHogHudShapes*>(window->GetHud());
    ASSERT_NE(hud, nullptr);
    testing_support::PressWidget(*button);
    EXPECT_EQ(newGame.funds.GetHintState("hint_sphere").m_UsageCnt.Get(), 1);
    EXPECT_EQ(button->GetHint()->GetCount(), 0);
    auto* sphere = dynamic_cast<game::CHogHintSphereView*>(button->GetActiveView().get());
    ASSERT_NE(sphere, nullptr);
    ASSERT_EQ(sphere->GetFlights().size(), 2u) << "its two trails";
    // Phase 0 lasts while the trails are on their way. 300 frames allow 4.8 s, and the loop below
    // then requires both of them to have arrived.
    for (int i = 0; i < 300 && sphere->GetPhase() == 0; ++i)
        Tick();
    for (const game::CHogHintSphereView::Flight& flight : sphere->GetFlights())
    {
        EXPECT_TRUE(flight.arrived);
        // A flight names its target by slot number, and the flash of that slot must be lit. This
        // ties the sphere's view to what the player sees in the HUD.
        const game::CHogHudShapes::SlotFlash* flash = hud->Flash(flight.slot);
        ASSERT_NE(flash, nullptr);
        EXPECT_TRUE(flash->active) << "slot " << flight.slot;
    }
    // Its 6 s up, the highlights fade and the view ends.
    for (int i = 0; i < 100 && button->GetActiveView(); ++i)
        Tick(100);
    EXPECT_EQ(button->GetActiveView(), nullptr);
    EXPECT_FALSE(window->IsRoundFinished());
    for (const char* line : kMissingAssetLines)
        EXPECT_EQ(m_Log.Count(line), 0u) << line << "\n" << m_Log.Text();
    m_Map->CloseModalChild();
    Tick();
}

TEST_F(HogWorldSampleContent, ThePauseWindowOfARoundHasItsButtons)
{
    ob::misc::CRefPtr<game::CHogWindow> window = Open(kScenes[0], 0);
    // The local Press fails with the widget's name if the layout lacks it, so this line also
    // checks that the sample's layout has its "close" button.
    Press(*window, "close");
    auto* pause = dynamic_cast<game::CHogPauseWindow*>(window->GetModalChild().get());
    ASSERT_NE(pause, nullptr);
    for (const char* name : {"continue_hog_button", "end_hog_button", "avatar"})
        EXPECT_NE(game::FindChildWidget(*pause, name), nullptr) << name;
    Press(*pause, "end_hog_button");
    // The observer is told when the window is destroyed, and the reference held here would keep it
    // alive. It is dropped before waiting for the fade-out.
    window.reset();
    for (int i = 0; i < 100 && m_Map->GetModalChild() != nullptr; ++i)
        Tick();
    EXPECT_EQ(m_Observer.calls, std::vector<std::string>{"closed false"});
}

TEST_F(HogWorldSampleContent, RandomTapsArePunishedForAsLongAsTheSampleClipLasts)
{
    game::CScopedService<game::IHogPunishmentWindows> windows(game::MakeHogPunishmentWindows());
    ob::misc::CRefPtr<game::CHogWindow> window = Open(kScenes[0], 0);
    // The point is given in scene units and converted, so it stays on the same empty spot of the
    // picture whatever the screen. A new object placed there would turn the misses into finds.
    const ob::misc::IntVector blank = window->GetView()->SceneToScreenI({700, 380}); // between the objects
    // Five misses on one spot make the run that is punished, the same number as on the small
    // scene.
    for (int i = 0; i < 5; ++i)
    {
        window->OnTap(blank, false);
        Tick();
    }
    auto* punishment = dynamic_cast<game::CHogPunishmentWindow*>(window->GetModalChild().get());
    ASSERT_NE(punishment, nullptr);
    // 150 frames of 16 ms are 2400 ms, so the clip is still playing. The next loop adds up to 1600
    // ms, and 4000 ms in all is well past its 3000.
    for (int i = 0; i < 150; ++i) // 2.4 s of the clip's 3 s
        Tick();
    EXPECT_NE(window->GetModalChild(), nullptr) << "still punished";
    for (int i = 0; i < 100 && window->GetModalChild() != nullptr; ++i)
        Tick();
    EXPECT_EQ(window->GetModalChild(), nullptr);
    EXPECT_EQ(window->GetMechanics()->GetRemainingCount(), 8) << "a miss finds nothing";
}

// A clip shows nothing outside its frame, and its users place the frame, not the nodes: every node
// of every round clip, at every keypoint, lies inside its clip's frame, and has an extent there.
TEST_F(HogWorldSampleContent, EveryRoundClipIsDrawnInsideItsFrame)
{
    std::string list;
    ASSERT_TRUE(os::ReadWholeFile(kContent + "/src/list.xml", list));
    // The pattern expects the id first and the type right after it, with single spaces. An entry
    // written in another way is passed over, and the count at the end guards against a pattern
    // that matches next to nothing.
    const std::regex asset("<asset id=\"([^\"]+)\" type=\"Clip\">");
    size_t clips = 0;
    // The iterator refers into the list's text, which therefore has to stay alive and unchanged
    // during the loop. Group 1 of each match is the id between the quotes.
    for (auto it = std::sregex_iterator(list.begin(), list.end(), asset); it != std::sregex_iterator(); ++it)
    {
        const std::string id = (*it)[1];
        ob::misc::anim::CClip clip;
        ASSERT_TRUE(clip.Load(ShortString(id.c_str()))) << id;
        const ob::misc::anim::ClipRect frame = clip.m_Rect;
        // A clip without nodes would pass the frame check unseen, since there would be nothing to
        // compare.
        ASSERT_FALSE(clip.Objects().empty()) << id;
        for (const ob::misc::anim::CClipObject* object : clip.Objects())
        {
            // Each entry pairs a position with four corners. The node's own state comes first and
            // one entry per keypoint follows, so a node without keypoints is still checked.
            std::vector<std::pair<ob::misc::FloatVector, ob::misc::anim::Corners>> quads = {
                {object->GetPosition(), object->GetCorners()}};
            for (const ob::misc::anim::KeyPoint& key : object->GetKeys())
                quads.emplace_back(key.m_Position, key.m_Corners);
            bool drawn = false; // a bar may grow from nothing, but not stay nothing
            for (const auto& [at, corners] : quads)
            {
                // Corners 0 and 2 are opposite, so their difference is the width and the height.
                // One state with both above zero is enough for the node to count as drawn.
                drawn = drawn || (corners[2].x - corners[0].x > 0.0f && corners[2].y - corners[0].y > 0.0f);
                for (const ob::misc::FloatVector& corner : corners)
                {
                    // Corners are relative to the node's position: a position of (100, 50) with a
                    // corner of (-20, -10) gives (80, 40). A corner exactly on the frame's edge
                    // still counts as inside.
                    const float x = at.x + corner.x, y = at.y + corner.y;
                    EXPECT_TRUE(x >= frame.x && x <= frame.x + frame.w && y >= frame.y &&
                                y <= frame.y + frame.h)
                        << id << ": (" << x << ", " << y << ") outside the frame " << frame.x << " "
                        << frame.y << " " << frame.w << " " << frame.h;
                }
            }
            EXPECT_TRUE(drawn) << id << ": a node drawn at no size at all";
        }
        ++clips;
    }
    // Makes sure that the loop had clips to check; an empty match would otherwise let the test
    // pass.
    EXPECT_GT(clips, 20u);
}

TEST_F(HogWorldSampleContent, TheFirstThreeQuestsAreWonInTheScenesRounds)
{
    const std::set<long> strings = SceneStringIds();
    const auto document = ReadXml(kContent + "/properties/quests/quests.xml");
    const ob::core::CSettingsGroup* quests = document->FindGroup(ShortString("quests"));
    ASSERT_NE(quests, nullptr);
    // The map holds plain pointers into the document, so the document has to outlive it.
    std::map<std::string, const ob::core::CSettingsGroup*> byId;
    for (const auto& child : quests->GetChildren())
        byId[child->GetAttributeValue(ShortString("id")).c_str()] = child.get();
    for (const char* id : {"q00_orange", "q01_library", "q02_lens"})
    {
        SCOPED_TRACE(id);
        // The id must be present before the map is indexed, because operator[] would insert a null
        // pointer for an unknown key and the next line would follow it.
        ASSERT_EQ(byId.count(id), 1u);
        const ob::core::CSettingsGroup& quest = *byId[id];
        // These attributes hold a text's number behind a one-character sign, so the + 1 steps over
        // it: "$1234" is read as 1234.
        for (const char* key : {"name", "descr", "end_descr"})
            EXPECT_EQ(strings.count(
                          std::strtol(quest.GetAttributeValue(ShortString(key)).c_str() + 1, nullptr, 10)),
                      1u)
                << key;
        const ob::core::CSettingsGroup* conditions = quest.FindGroup(ShortString("complete_conditions"));
        ASSERT_NE(conditions, nullptr);
        // A quest without conditions would leave the loop below with nothing to check and pass.
        ASSERT_FALSE(conditions->GetChildren().empty());
        for (const auto& condition : conditions->GetChildren())
        {
            EXPECT_EQ(condition->GetAttributeValue(ShortString("type")), "hog_search");
            // The condition's id is the scene's own id. It has to lead both to a description and
            // to a level file that loads, since a round needs the two of them.
            const ShortString hog(condition->GetAttributeValue(ShortString("id")).c_str());
            EXPECT_TRUE(m_Master->GetHog(hog)) << hog.c_str();
            EXPECT_TRUE(game::QuestLevelLoader().LoadLevel(hog)) << hog.c_str();
            EXPECT_EQ(strings.count(std::strtol(
                          condition->GetAttributeValue(ShortString("descr")).c_str() + 1, nullptr, 10)),
                      1u);
        }
    }
}

// Every text of the quests and the quest lines is one of the quests' own, not a number another text
// (an artefact's name, say) already uses.
TEST_F(HogWorldSampleContent, EveryQuestTextHasANumberOfItsOwn)
{
    const std::set<long> strings = SceneStringIds();
    const auto document = ReadXml(kContent + "/properties/quests/quests.xml");
    size_t texts = 0;
    // The walk calls itself for the children, which a lambda held in auto could not do by its own
    // name. The std::function is captured by reference and so must outlive every call.
    const std::function<void(const ob::core::CSettingsGroup&)> walk =
        [&](const ob::core::CSettingsGroup& element)
    {
        for (const auto& attribute : element.GetAttributes())
            if (!attribute.Value().empty() && attribute.Value()[0] == '$')
            {
                EXPECT_EQ(strings.count(std::strtol(attribute.Value().c_str() + 1, nullptr, 10)), 1u)
                    << element.GetAttributeValue(ShortString("id")).c_str() << " " << attribute.Key().c_str()
                    << "=" << attribute.Value();
                ++texts;
            }
        for (const auto& child : element.GetChildren())
            walk(*child);
    };
    // Starts at the document itself, so every element at every depth is reached, the quest lines
    // as well as the quests.
    walk(*document);
    // Shows that the walk came upon texts at all; a document without any "$" value would otherwise
    // pass.
    EXPECT_GT(texts, 20u);
}

} // namespace
