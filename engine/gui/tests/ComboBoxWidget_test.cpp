// The combo box: the chosen line from "selected", opening and closing by the label, the button and
// presses elsewhere, picking a line, its forced height and its parts after reading.

#include "ListWidgetsTestSupport.h"
#include "engine/gui/CComboBoxWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"

#include <gtest/gtest.h>

#include <string>

using namespace ob::gui;
using ob::ShortString;
using ob::misc::IntVector;

namespace
{

const char* const kTemplates =
    R"(<GUITemplates>)"
    R"(<combobox_template id="c" list_template="l" back_image="bg" sound_on_open="open" sound_on_select="pick">)"
    R"(<label_insets left="2" right="3"/></combobox_template>)"
    R"(<list_template id="l" font="test_font" background="bg"/>)"
    R"(</GUITemplates>)";

constexpr float kButtonW = 30;
constexpr float kButtonH = 24;

class Combo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Images.Add("bg", 120, 24);
        RegisterWidgetTypes();
    }
    ob::misc::CRefPtr<CComboBoxWidget> Read(const std::string& attributes, int lines = 3)
    {
        std::string xml = "<combobox_widget combobox_template=\"c\" " + attributes + "><strings>";
        for (int i = 0; i < lines; ++i)
            xml += "<string text=\"line" + std::string(1, static_cast<char>('a' + i)) + "\"/>";
        xml += "</strings></combobox_widget>";
        lists_test::Xml element(xml);
        lists_test::Xml templates(kTemplates);
        ob::misc::CRefPtr<CComboBoxWidget> box(dynamic_cast<CComboBoxWidget*>(
            WidgetTypeRegistry::Instance().CreateObject(ShortString("combobox_widget"))));
        EXPECT_TRUE(box);
        m_Parent->AddChild(box);
        box->ReadTemplate(element.Element(), templates.Element());
        // This button reads no state images from its style, so it is given its size here.
        box->GetButton()->SetSize(kButtonW, kButtonH);
        box->SetSize(150, 0);
        box->GetLabel()->SetSize(120, kButtonH);
        box->GetButton()->SetPosition(120, 0);
        m_Parent->m_Events.clear();
        m_Sounds.Take();
        return box;
    }
    static std::u16string Shown(const CComboBoxWidget& box) { return box.GetLabel()->GetText(); }

    lists_test::ImageShelf m_Images;
    lists_test::FontShelf m_Fonts;
    lists_test::SoundRecorder m_Sounds;
    ob::misc::CRefPtr<lists_test::EventParent> m_Parent = ob::misc::MakeRef<lists_test::EventParent>();
};

TEST_F(Combo, SelectedChoosesTheLabelText)
{
    struct Case
    {
        const char* attributes;
        std::u16string text;
    };
    const Case cases[] = {
        {"", u"linea"},           {"selected=\"2\"", u"linec"}, {"selected=\"3\"", u""},
        {"selected=\"-2\"", u""}, {"selected=\"-1\"", u""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        auto box = Read(c.attributes);
        EXPECT_EQ(Shown(*box), c.text);
        EXPECT_FALSE(box->IsListOpen());
    }
    auto box = Read("selected=\"-2\"");
    EXPECT_EQ(box->GetList()->GetLineCount(), 3u);
    EXPECT_EQ(box->GetList()->GetSelected(), -1);
}

TEST_F(Combo, PartsAfterReading)
{
    for (const char* height : {"list_height=\"0\"", "list_height=\"-3\"", ""})
        EXPECT_EQ(Read(height)->GetList()->GetListHeight(), 5);
    auto box = Read("list_height=\"2\"");
    EXPECT_EQ(box->GetList()->GetListHeight(), 2);
    EXPECT_EQ(box->GetList()->GetName().View(), "__ob_combobo_widgetx_list");
    EXPECT_TRUE(box->GetList()->HasFlags(kWidgetHidden));
    EXPECT_TRUE(box->GetList()->HasFlags(kWidgetDisabled));
    EXPECT_FLOAT_EQ(box->GetLabel()->GetInsets().left, 2);
    EXPECT_FLOAT_EQ(box->GetLabel()->GetInsets().right, 3);
    EXPECT_EQ(box->GetBackground()->GetImage().m_Flags & 3u, 3u);
    EXPECT_EQ(box->GetOpenSound().View(), "open");
    std::vector<ShortString> names;
    EXPECT_EQ(box->CollectDependencies(names, ShortString()), 0u);
    bool hasBack = false, hasOpen = false;
    for (const ShortString& n : names)
    {
        hasBack = hasBack || n.View() == "bg";
        hasOpen = hasOpen || n.View() == "open";
    }
    EXPECT_TRUE(hasBack);
    EXPECT_TRUE(hasOpen);
}

TEST_F(Combo, OpeningByTheLabelPlaysTheOpenSound)
{
    auto box = Read("");
    EXPECT_TRUE(box->OnMouseDown({10, 10}, 0, 0, false));
    EXPECT_TRUE(box->IsListOpen());
    EXPECT_EQ(m_Parent->Count("list_showed"), 1);
    EXPECT_EQ(m_Sounds.Take(), std::vector<std::string>{"open"});
    EXPECT_FLOAT_EQ(box->GetSize().y, kButtonH + box->GetList()->GetSize().y);
    EXPECT_FLOAT_EQ(box->GetList()->GetPosition().y, kButtonH);

    // A second press on the label closes it, without an event.
    m_Parent->m_Events.clear();
    box->OnMouseDown({10, 10}, 0, 0, false);
    EXPECT_FALSE(box->IsListOpen());
    EXPECT_TRUE(m_Parent->m_Events.empty());
}

TEST_F(Combo, OpeningByTheButtonIsSilent)
{
    auto box = Read("");
    box->OnEvent("Pressed", box->GetButton());
    EXPECT_TRUE(box->IsListOpen());
    EXPECT_EQ(m_Parent->Count("list_showed"), 1);
    EXPECT_EQ(m_Parent->Count("Pressed"), 1);
    EXPECT_TRUE(m_Sounds.Take().empty());
    box->OnEvent("pressed", box->GetButton());
    EXPECT_FALSE(box->IsListOpen());
}

TEST_F(Combo, PickingALine)
{
    auto box = Read("");
    box->ShowList(true);
    m_Parent->m_Events.clear();
    std::vector<CBaseWidget*> senders;
    m_Parent->m_OnEvent = [&](const char*) { senders.push_back(m_Parent->m_LastSender); };
    // The second line, in the list under the button row.
    const float lineHeight = box->GetList()->GetLineHeight();
    box->OnMouseDown({10, static_cast<int>(kButtonH + lineHeight * 1.5f)}, 0, 0, false);
    EXPECT_EQ(m_Parent->m_Events, (std::vector<std::string>{"line_selected", "line_selected"}));
    ASSERT_EQ(senders.size(), 2u);
    EXPECT_EQ(senders[0], box->GetList());
    EXPECT_EQ(senders[1], box.get());
    EXPECT_EQ(Shown(*box), u"lineb");
    EXPECT_FALSE(box->IsListOpen());
    EXPECT_FLOAT_EQ(box->GetSize().y, kButtonH);
    const std::vector<std::string> played = m_Sounds.Take();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back(), "pick");
}

TEST_F(Combo, PressElsewhereClosesSilently)
{
    auto box = Read("");
    box->ShowList(true);
    m_Parent->m_Events.clear();
    m_Sounds.Take();
    box->OnMouseDown({400, 400}, 0, 0, true);
    EXPECT_FALSE(box->IsListOpen());
    EXPECT_TRUE(m_Parent->m_Events.empty());
    EXPECT_TRUE(m_Sounds.Take().empty());
}

TEST_F(Combo, SetSizeForcesTheHeight)
{
    auto box = Read("");
    box->SetSize(200, 500);
    EXPECT_FLOAT_EQ(box->GetSize().x, 200);
    EXPECT_FLOAT_EQ(box->GetSize().y, kButtonH);
    box->ShowList(true);
    box->SetSize(200, 500);
    EXPECT_FLOAT_EQ(box->GetSize().y, kButtonH + box->GetList()->GetSize().y);
    EXPECT_GT(box->GetList()->GetSize().y, 0);
}

} // namespace
