/*
 * Sets up everything a hidden-object round needs around it, so that tests can run real windows and
 * boosters frame by frame. SetUp registers the widget types, starts the resource manager, packs
 * two GUI layouts written here as XML strings, and adds the clips they name. A test then may call
 * Holder to create the global funds holder over the fixture's own funds state, and drives clips
 * and window together through Frame. The seams to windows, levels and the booster tutorial are
 * filled by recording objects that stay installed as long as the fixture lives. TearDown destroys
 * the funds holder, since it is global and would otherwise reach the next test.
 */
#pragma once
// The round harness's test world: the scene world of the view tests, a packed "hog_window" (the
// layout, the hint button's template, the hint kinds' button styles and the freezing widget), a
// packed "hog_start_window_02" (the booster list and booster view), the clips they play, the game's
// widget types, recording stand-ins of the round's seams, and a funds holder over a funds state.

#include "HogSceneFixture.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/CHogBoostersList.h"
#include "Game/Economy/CHogHint.h"
#include "Game/Hog/CHogHintButton.h"
#include "Game/Hog/HogBoosters.h"
#include "Game/Hog/HogHudWidgets.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/Windows/Common/GameCreators.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/ResultCodes.h"
#include "os/text.h"
#include "testing/HogRoundHarness.h"
#include "tools/packager/PackageBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace hog_test
{

// A small text element to be placed inside a clip; the clip "combo" carries two of them, "text_w1"
// and "text_w2".
inline std::string TextObject(const char* id)
{
    return std::string("<text id=\"") + id + "\" vis=\"true\" tx=\"\" bnd=\"0 0 10 10\"/>";
}

// One button style per hint kind, with both names built from the kind: "lamp" gives
// "hog_hint_lamp_button" with the image "img_lamp".
inline std::string HintButtonStyles()
{
    std::string styles;
    for (const char* kind :
         {"fenrik", "totem", "glass", "torch", "compass", "lamp", "dust", "dandelion", "sphere"})
        styles +=
            std::string("<button_template id=\"hog_hint_") + kind + "_button\" image=\"img_" + kind + "\"/>";
    return "<GUITemplates>" + styles + "</GUITemplates>";
}

// Returns one document with three top-level elements: the window, the hint button and the freezing
// widget. The last two stand beside the window and not in it, so they can be created by their own
// ids.
inline std::string HogWindowGui()
{
    std::string buttons;
    // Four slots 120 apart, at x 0, 120, 240 and 360, which fill the panel's width of 480 exactly.
    // Each gets a hidden placeholder of the same number.
    for (int i = 1; i <= 4; ++i)
        buttons += "<hog_hint_button id=\"hint_button_" + std::to_string(i) + "\" abs_pos=\"true\" x=\"" +
                   std::to_string((i - 1) * 120) + "\" y=\"10\"/><box_widget id=\"placeholder_" +
                   std::to_string(i) + "\" hidden=\"true\"/>";
    std::string boosters;
    // Three icon and cover pairs numbered from 1, with the covers hidden at first.
    for (int i = 1; i <= 3; ++i)
        boosters += "<image_widget id=\"buster_icon" + std::to_string(i) +
                    "\"/><box_widget id=\"buster_cover" + std::to_string(i) + "\" hidden=\"true\"/>";
    // The gold clips start hidden beside their normal ones and use the same clip names. The glow
    // clip sits one level deeper, inside "score_progress".
    return "<GUI><widget id=\"hog_window\">"
           "<clip_widget id=\"progress_clip\" clip=\"progress\"/>"
           "<clip_widget id=\"combo_clip\" clip=\"combo\"/>"
           "<clip_widget id=\"progress_clip_gold\" clip=\"progress\" hidden=\"true\"/>"
           "<clip_widget id=\"combo_clip_gold\" clip=\"combo\" hidden=\"true\"/>"
           "<box_widget id=\"score_progress\"><box_widget id=\"border\"/>"
           "<clip_widget id=\"progress_clip_glow\" clip=\"glow\" hidden=\"true\"/></box_widget>"
           "<label_widget id=\"score_label\"/><label_widget id=\"time_label\"/>"
           "<box_widget id=\"buttons_panel\" width=\"480\" height=\"120\">" +
           buttons + "</box_widget><box_widget id=\"booster_panel\">" + boosters +
           "</box_widget><box_widget id=\"hidden_objects_count\"/>"
           "<gui_hog_panel_list_widget id=\"gui_hog_panel_list_widget\"/></widget>"
           "<hog_hint_button id=\"hint_button\" width=\"100\" height=\"100\"><box_widget id=\"count_image\"/>"
           "<label_widget "
           "id=\"count_label\"/>"
           "<button_widget id=\"buy_button\" x=\"60\" y=\"60\" width=\"40\" height=\"40\"/>"
           "<box_widget id=\"timer_image\"/><label_widget "
           "id=\"timer_label\"/>"
           "</hog_hint_button>"
           "<widget id=\"hog_hint_freezing_widget\"><clip_widget id=\"timer_freezing\" clip=\"freezing\" "
           "hidden=\"true\"/><clip_widget id=\"timer_unfreezing\" clip=\"unfreezing\" "
           "hidden=\"true\"/></widget>"
           "</GUI>";
}

// Returns the start window with its booster list, then a list of three booster widgets and a
// single booster view as elements of their own.
inline std::string StartWindowGui()
{
    std::string view =
        "<image_widget id=\"icon\"/><box_widget id=\"super_count\"><label_widget id=\"count\"/>"
        "</box_widget><button_widget id=\"add_button\"/><button_widget id=\"info_button\"/>"
        "<button_widget id=\"icon_button\" x=\"50\" y=\"75\" width=\"40\" height=\"40\"/>"
        "<box_widget id=\"check_image_circle\" hidden=\"true\"/>"
        "<clip_widget id=\"tutorial_clip\" hidden=\"true\"/>";
    // The five glow widgets differ in id alone: they share the clip "glow" and start hidden.
    for (const char* clip : {"clip_buster_glow_up", "clip_buster_glow_down", "clip_buster_glow1_up",
                             "clip_buster_glow1_down", "clip_buster_glow_up_loop"})
        view += std::string("<clip_widget id=\"") + clip + "\" clip=\"glow\" hidden=\"true\"/>";
    return "<GUI><widget id=\"hog_start_window\"><hog_boosters_list_widget id=\"boosters\" abs_pos=\"true\" "
           "x=\"20\" y=\"310\" width=\"300\" height=\"150\"/>"
           "<box_widget id=\"tutorial_research_arrow\" hidden=\"true\"/></widget>"
           "<hog_boosters_list_widget id=\"list\"><hog_booster_widget id=\"booster_widget_1\"/>"
           "<hog_booster_widget id=\"booster_widget_2\" x=\"100\" y=\"20\"/><hog_booster_widget "
           "id=\"booster_widget_3\"/>"
           "</hog_boosters_list_widget>"
           "<hog_booster_widget id=\"booster\" x=\"7\" y=\"9\" width=\"100\" height=\"130\">" +
           view + "</hog_booster_widget></GUI>";
}

// A "HogBoosters" document of the given booster elements.
inline std::string BoostersXml(const std::string& elements)
{
    // Adds the XML header and the root, so a test writes just the booster elements it needs.
    return "<?xml version=\"1.0\"?><HogBoosters>" + elements + "</HogBoosters>";
}

// A hint of the kind with its charges and upgrade level.
class CTestHint : public game::CHogHint
{
public:
    // Kind and level go through the base class's setters, while the count is kept here.
    CTestHint(int kind, int32_t count, int level = 0) : m_Count(count)
    {
        SetHintKind(kind);
        SetUpgradeLevel(level);
    }
    // Stays true at a count of 0 too, so a test must look at the count to tell an empty hint.
    bool IsAvailable() const override { return true; }
    int32_t GetCount() const override { return m_Count; }
    void SetCount(int32_t count) override { m_Count = count; }
    void AddOne() override { ++m_Count; }
    // Stops at zero: using a hint without charges leaves 0 and not -1.
    void UseOne() override { m_Count = m_Count > 0 ? m_Count - 1 : 0; }
    const ob::WString& GetTitle() const override { return m_Title; }
    ob::ShortString GetImageName() const override { return {}; }

private:
    int32_t m_Count = 0;
    ob::WString m_Title;
};

class HogRound : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The engine's own widget types are registered first, then the game's are added to the
        // same registry, before any layout is packed or built.
        ob::gui::RegisterWidgetTypes();
        game::ProvideHogCreators();
        // Each name is an element name of the layouts above, such as "hog_hint_button". The game's
        // creator for it is looked up and handed to the engine's registry under that name.
        for (const char* type : {"hog_hint_button", "hog_boosters_list_widget", "hog_booster_widget",
                                 "gui_hog_panel_list_widget"})
            ob::gui::WidgetTypeRegistry::Instance().Register(
                ob::ShortString(type), ob::gui::WidgetCreator(game::CGameCreators::Instance().Widget(type)));
        // The profile "profile1" is named again by the package builder and the Gui element below;
        // these have to agree. If the start fails, SetUp ends here and gtest does not run the
        // test's body.
        ASSERT_EQ(m_Manager.Init(ob::ShortString("profile1")), ob::res::kResOk);
        // A derived fixture can turn this off by overriding PacksTemplates, and then registers
        // packages of its own. The clips below are added in either case.
        if (PacksTemplates())
        {
            AddGuiAsset("hog_window", HogWindowGui(), HintButtonStyles());
            AddGuiAsset("hog_start_window_02", StartWindowGui(), "<GUITemplates/>");
        }
        // The first five names are those used by the clip attributes in the layouts above, so a
        // clip renamed in one place must be renamed in the other.
        m_Clips.Add("progress", OnceClip(1000));
        m_Clips.Add("combo", OnceClip(800, 90, TextObject("text_w1") + TextObject("text_w2")));
        m_Clips.Add("glow", OnceClip(500, 90, TextObject("number_score_gold_anim")));
        m_Clips.Add("freezing", OnceClip(400));
        m_Clips.Add("unfreezing", OnceClip(300));
        m_Clips.Add("multiplier_border_unusually_weegle", OnceClip(1200));
        m_Clips.Add("multiplier_border_unusually_weegle_text", OnceClip(1200));
        m_Clips.Add("start_3500", OnceClip(3500));
        m_Clips.Add("start_1500", OnceClip(1500));
    }
    // Runs while the members still exist, so the holder goes before the m_Funds state it was
    // loaded from.
    void TearDown() override { game::CFundsHolder::Destroy(); }
    // False: the test registers the packages itself (the sample content's).
    virtual bool PacksTemplates() const { return true; }

    // Takes a layout from XML text to a registered package: write the two files, pack them, save
    // the package, register it. It returns void because ASSERT needs that; a failure leaves this
    // helper and marks the test as failed.
    void AddGuiAsset(const std::string& id, const std::string& gui, const std::string& styles)
    {
        // The files must be on disk before the builder is called, since it is given names and a
        // folder and not the text itself.
        m_World.m_Dir.Write("gui/" + id + ".xml", "<?xml version=\"1.0\"?>" + gui);
        m_World.m_Dir.Write("gui/" + id + "_t.xml", "<?xml version=\"1.0\"?>" + styles);
        ob::tools::PackageBuilder builder(id, {"profile1"});
        std::string error;
        // The file names in this element have no folder; the "gui" folder is passed separately as
        // the next argument.
        ASSERT_TRUE(builder.AddAssetFromXml(id, "Gui",
                                            "<?xml version=\"1.0\"?><Gui id=\"profile1\" file=\"" + id +
                                                ".xml\" templates_file=\"" + id + "_t.xml\"/>",
                                            m_World.m_Dir / "gui", error))
            << error;
        // The package goes one folder above its sources and is registered below from that same
        // path.
        ASSERT_TRUE(builder.WriteFile(m_World.m_Dir / (id + ".pkg"), error)) << error;
        ob::ShortString name;
        ASSERT_EQ(
            m_Manager.RegisterPackageFile(ob::fs::CPath::FromUtf8(m_World.m_Dir / (id + ".pkg")), name, true),
            ob::res::kResOk);
    }

    // The funds holder over m_Funds with the boosters of the document; the held counts, by name.
    game::CFundsHolder& Holder(const std::string& boosters,
                               std::initializer_list<std::pair<const char*, int>> counts = {},
                               const std::string& config = "<game/>")
    {
        // Drops the holder of an earlier call, so a test may call this again with other boosters
        // or another configuration.
        game::CFundsHolder::Destroy();
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        const std::string configText = "<?xml version=\"1.0\"?>" + config;
        auto gameConfig = ob::core::CSettingsGroup::MakeEmpty();
        // A malformed configuration fails the test here, rather than showing up later as odd
        // booster values.
        EXPECT_TRUE(gameConfig->ReadXml(configText.data(), configText.size()));
        game::CFundsHolder& holder = game::CFundsHolder::Create(gameConfig);
        const std::string text = BoostersXml(boosters);
        EXPECT_TRUE(document->ReadXml(text.data(), text.size()));
        // The boosters are loaded from the document first and tied to the booster part of m_Funds.
        // After that the whole holder is loaded from the same state.
        holder.GetHogBoosters().Load(*document, &m_Funds.m_Boosters);
        m_Funds.m_Saved.Set(true);
        holder.Load(m_Funds);
        // The test's counts go in after both loads, so loading cannot overwrite them. Find's
        // result is used at once, so a name given here has to be in the document.
        for (const auto& [name, count] : counts)
            holder.GetHogBoosters().Find(ob::ShortString(name))->SetCountSilently(count);
        return holder;
    }
    game::CHogBooster& Booster(const char* name)
    {
        // Needs a holder, so Holder must have been called earlier in the test.
        game::CHogBooster* booster =
            game::CFundsHolder::Instance()->GetHogBoosters().Find(ob::ShortString(name));
        EXPECT_NE(booster, nullptr) << name;
        return *booster;
    }

    std::string Label(const testing_support::CHogRoundWindow& window, const char* name)
    {
        auto* label = dynamic_cast<ob::gui::CLabelWidget*>(window.Find(name));
        return label != nullptr ? os::Utf16ToUtf8(label->GetText()) : "<none: " + std::string(name) + ">";
    }
    static bool Hidden(ob::gui::CBaseWidget* widget)
    {
        EXPECT_NE(widget, nullptr);
        // A null widget counts as hidden after the failure is recorded, which avoids dereferencing
        // it.
        return widget == nullptr || widget->HasFlags(ob::gui::kWidgetHidden);
    }

    // The clip world's clock and the window's frame together.
    void Frame(testing_support::CHogRoundWindow& window, int32_t ms)
    {
        // The clips move first, so the window's frame already sees their new positions. Both get
        // the same step; moving just one of them would let clips and round drift apart.
        m_Clips.Step(static_cast<uint64_t>(ms));
        window.Frame(ms);
    }
    void Frames(testing_support::CHogRoundWindow& window, int count, int32_t ms = 16)
    {
        // With the default step, 10 frames advance both clocks by 160 ms, in small steps as in
        // play and not in one jump.
        for (int i = 0; i < count; ++i)
            Frame(window, ms);
    }

    // Declared first because the two references below are bound to its members and the packages
    // are written into its folder.
    SceneWorld m_World;
    testing_support::LogCapture& m_Log = m_World.m_Log;
    testing_support::ClipWorld& m_Clips = m_World.m_Clips;
    ob::res::CResourceManager m_Manager;
    ob::res::CGuiFactory m_Factory;
    game::CFundsState m_Funds{nullptr, ob::ShortString("funds_state")};
    // Shared with the services below, so a test can read here what the round asked of its windows,
    // levels and tutorial.
    std::shared_ptr<testing_support::CHogRoundTestWindows> m_Windows =
        std::make_shared<testing_support::CHogRoundTestWindows>();
    std::shared_ptr<testing_support::CHogRoundTestLevels> m_Levels =
        std::make_shared<testing_support::CHogRoundTestLevels>();
    std::shared_ptr<testing_support::CHogRoundTestBoosterTutorial> m_BoosterTutorial =
        std::make_shared<testing_support::CHogRoundTestBoosterTutorial>();
    // Declared after the objects they install. Members are destroyed in reverse order, so these
    // scopes end before the fixture lets go of the objects.
    game::CScopedService<game::IHogRoundWindows> m_WindowsService{m_Windows};
    game::CScopedService<game::IHogRoundLevels> m_LevelsService{m_Levels};
    game::CScopedService<game::IHogBoosterTutorial> m_TutorialService{m_BoosterTutorial};
};

} // namespace hog_test
