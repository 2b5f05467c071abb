// The checkbox: a click with its event and sound order, the silent ApplyCheckState, the fade of the
// mark in game time, the label on either side, reading a template, and the disabled look.

#include "ListWidgetsTestSupport.h"
#include "engine/gui/CCheckboxWidget.h"
#include "testing/RendererTestSupport.h"

#include <gtest/gtest.h>

using namespace ob::gui;
using ob::ShortString;
using ob::misc::IntVector;

namespace
{

// Each test reads a checkbox from a small template while the shelves supply its images and font,
// the recorder keeps its sounds and the parent its events. Read puts the style on the shared
// template and the instance text on the element itself.
class Checkbox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The layout test depends on these sizes: a 20 pixel box with a 10 pixel mark leaves 5 on
        // each side.
        m_Images.Add("box", 20, 20);
        m_Images.Add("check", 10, 10);
    }
    ob::misc::CRefPtr<CCheckboxWidget> Read(const std::string& style, const std::string& instance)
    {
        auto box = ob::misc::MakeRef<CCheckboxWidget>();
        // The box joins its parent before the template is read, so the event raised by reading is
        // recorded too. Tests that count events clear the list first.
        m_Parent->AddChild(box);
        lists_test::Xml templates("<GUITemplates><checkbox_template id=\"c\" box_image=\"box\" "
                                  "check_image=\"check\" font=\"test_font\" " +
                                  style + "/></GUITemplates>");
        lists_test::Xml element("<checkbox_widget checkbox_template=\"c\" " + instance + "/>");
        box->ReadTemplate(element.Element(), templates.Element());
        return box;
    }
    // Game time of the root group.
    static void Advance(int32_t ms) { ob::core::CTimeSystem::Instance().RootGroup()->Advance(ms); }

    lists_test::ImageShelf m_Images;
    lists_test::FontShelf m_Fonts;
    lists_test::SoundRecorder m_Sounds;
    // Members are destroyed in reverse order. Being last, the parent lets go of its widgets before
    // the images, fonts and sound recorder go.
    ob::misc::CRefPtr<lists_test::EventParent> m_Parent = ob::misc::MakeRef<lists_test::EventParent>();
};

} // namespace

TEST_F(Checkbox, ClickTogglesWithEventAndSoundOrder)
{
    auto box = Read(R"(sound_on_check="tick" sound_on_check_true="on" sound_on_check_false="off")", "");
    EXPECT_EQ(m_Parent->Count("check_changed"), 1) << "reading a template notifies";
    m_Parent->m_Events.clear();
    // Take hands over the recorded sounds and empties the recorder, so each later check sees only
    // what happened since.
    m_Sounds.Take();

    EXPECT_FALSE(box->OnMouseDown(IntVector{1, 1}, 0, 0, true)) << "nothing in the broadcast pass";
    EXPECT_TRUE(box->OnMouseDown(IntVector{1, 1}, 0, 0, false));
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(m_Parent->Count("check_changed"), 1);
    // The general sound comes first on each change, followed by the one for the new state: "on"
    // when checked, "off" when cleared.
    EXPECT_EQ(m_Sounds.Take(), (std::vector<std::string>{"tick", "on"}));
    EXPECT_TRUE(box->OnMouseDown(IntVector{1, 1}, 0, 0, false));
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(m_Sounds.Take(), (std::vector<std::string>{"tick", "off"}));

    m_Parent->m_Events.clear();
    // With false as second argument the state changes without the event and the sounds that a
    // click gives.
    box->ApplyCheckState(true, false);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_TRUE(m_Parent->m_Events.empty());
    EXPECT_TRUE(m_Sounds.Take().empty());
    EXPECT_FALSE(box->GetCheck()->HasFlags(kWidgetHidden)) << "without a check time the mark shows at once";
}

TEST_F(Checkbox, OverAndLostOver)
{
    auto box = Read("", "");
    m_Parent->m_Events.clear();
    EXPECT_TRUE(box->OnMouseMove(IntVector{2, 2}, 0, false));
    // A second move inside answers true again but adds no second "overed". Leaving answers false
    // and adds "lost_over".
    EXPECT_TRUE(box->OnMouseMove(IntVector{3, 2}, 0, true));
    EXPECT_FALSE(box->OnMouseMove(IntVector{300, 2}, 0, true));
    EXPECT_EQ(m_Parent->m_Events, (std::vector<std::string>{"overed", "lost_over"}));
}

TEST_F(Checkbox, MarkFadesInGameTimeAndReversesHalfWay)
{
    auto box = Read(R"(check_time="200")", "");
    EXPECT_EQ(box->GetCheckTime(), 200);
    EXPECT_EQ(box->GetFadeTimer()->m_Paused, 0) << "a check time resumes the timer";
    box->Update();
    EXPECT_EQ(box->GetCheck()->GetImage().m_Color.a, 0);
    box->ApplyCheckState(true, true);
    Advance(100);
    box->Update();
    // 100 of 200 ms gives 255 * 100 / 200 = 127, rounded down.
    EXPECT_EQ(box->GetCheck()->GetImage().m_Color.a, 127);
    box->ApplyCheckState(false, true);
    Advance(50);
    box->Update();
    // The timer counts back from 100 by 50 ms, and 255 * 50 / 200 = 63, rounded down. A fade that
    // began again from full would give a higher alpha here.
    EXPECT_EQ(box->GetCheck()->GetImage().m_Color.a, 63) << "back from the current alpha";
    box->ApplyCheckState(true, true);
    // Far more than the 200 ms is let pass, so the timer overshoots and has to be held at its end.
    Advance(1000);
    box->Update();
    EXPECT_EQ(box->GetCheck()->GetImage().m_Color.a, 255);
    EXPECT_EQ(box->GetFadeTimer()->m_Elapsed, 200) << "clamped and written back";

    // The count lives in the widget, so the new pointer can take its reference from the raw one
    // while the temporary still keeps the clone alive.
    ob::misc::CRefPtr<CCheckboxWidget> copy(static_cast<CCheckboxWidget*>(box->DeepClone().get()));
    EXPECT_TRUE(copy->IsChecked());
    EXPECT_EQ(copy->GetFadeTimer()->m_Paused, 0);
    ASSERT_NE(copy->GetCheck(), nullptr);
    // The copy needs a mark of its own, or fading one checkbox would change the other.
    EXPECT_NE(copy->GetCheck(), box->GetCheck());
}

TEST_F(Checkbox, LabelLeftOfTheBox)
{
    auto box = Read(R"(text_loc="left" indent="4")", R"(text="hello")");
    EXPECT_EQ(box->GetLabelSide(), 0);
    EXPECT_FLOAT_EQ(box->GetLabel()->GetSize().x, 50);
    EXPECT_FLOAT_EQ(box->GetLabel()->GetPosition().x, 0);
    // The label is 50 wide and the indent 4, so the box starts at 54. The mark is centred in it at
    // 54 + (20 - 10) / 2 = 59, and the whole widget ends at 54 + 20 = 74.
    EXPECT_FLOAT_EQ(box->GetBox()->GetPosition().x, 54);
    EXPECT_FLOAT_EQ(box->GetCheck()->GetPosition().x, 59);
    EXPECT_FLOAT_EQ(box->GetSize().x, 74);
    EXPECT_FLOAT_EQ(box->GetSize().y, 20);
    EXPECT_EQ(box->GetChildren().size(), 5u) << "the constructor's parts are gone";

    auto right = Read(R"(indent="4")", R"(text="hello" checked="true")");
    EXPECT_EQ(right->GetLabelSide(), 1);
    // With the label on the right, the default, it starts after the box and the indent: 20 + 4 =
    // 24.
    EXPECT_FLOAT_EQ(right->GetLabel()->GetPosition().x, 24);
    EXPECT_TRUE(right->IsChecked());
}

TEST_F(Checkbox, DependenciesListPartsAndSounds)
{
    auto box = Read(R"(sound_on_check="tick")", "");
    std::vector<ShortString> names;
    EXPECT_EQ(box->CollectDependencies(names, ShortString()), 0u);
    std::vector<std::string> got;
    for (const ShortString& n : names)
        got.emplace_back(n.View());
    // Each name is only searched for, so neither the order of the list nor repeated names matter.
    EXPECT_NE(std::find(got.begin(), got.end(), "box"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "tick"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "test_font"), got.end());
}

// A separate fixture, because these checks need a renderer to draw the box with.
class CheckboxDraw : public graphics_test::RendererTest
{
protected:
    lists_test::ImageShelf m_Images;
};

TEST_F(CheckboxDraw, GreyImagesWithoutResourceKeepTheNormalLook)
{
    m_Images.Add("box", 20, 20);
    // The grey image is on the shelf in both rounds; only the template's attribute differs, so
    // that alone decides the look.
    m_Images.Add("grey", 20, 20);
    for (const bool withGrey : {false, true})
    {
        auto box = ob::misc::MakeRef<CCheckboxWidget>();
        lists_test::Xml templates(std::string("<GUITemplates><checkbox_template id=\"c\" box_image=\"box\"") +
                                  (withGrey ? " gray_box_image=\"grey\"" : "") + "/></GUITemplates>");
        lists_test::Xml element(R"(<checkbox_widget checkbox_template="c"/>)");
        box->ReadTemplate(element.Element(), templates.Element());
        box->SetFlags(kWidgetDisabled);
        Begin();
        box->Render(*m_Renderer);
        // Exactly one of the two boxes is shown: the grey one when the template names an image for
        // it, otherwise the normal one, so a disabled checkbox does not vanish.
        EXPECT_EQ(box->GetBox()->HasFlags(kWidgetHidden), withGrey);
        EXPECT_EQ(box->GetGrayBox()->HasFlags(kWidgetHidden), !withGrey);
    }
}
