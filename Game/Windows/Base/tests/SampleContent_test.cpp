// Every window of this library opens on the sample content's templates with every widget its code
// names.

#include "WindowFixture.h"

#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/PurchaseWindows.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CWidget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace
{

class WindowSampleContentTest : public window_test::WindowFixture
{
};

TEST_F(WindowSampleContentTest, EveryWindowFindsItsWidgets)
{
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    if (HasFatalFailure())
        return;
    auto parent = ob::misc::MakeRef<window_test::TestWindow>("parent");
    // Held: each opening replaces the parent's modal child before.
    std::vector<game::GameWindowPtr> opened;
    for (int index = 0; index < 3; ++index)
        opened.emplace_back(game::ShowMessageBox(*parent, u"TITLE", u"TEXT", index, false));
    struct Dialog : game::CDialogBox
    {
        Dialog() { LoadTemplate(); }
    };
    opened.emplace_back(game::OpenCenteredWindow<Dialog>(*parent));
    opened.emplace_back(game::ShowInfoWindow(*parent, u"TITLE", ob::ShortString("063_emerald"), u"TEXT"));
    opened.emplace_back(
        game::OpenCenteredWindow<game::CBargainWindow>(*parent, ob::ShortString("063_emerald"), 40));
    opened.emplace_back(game::OpenCenteredWindow<game::CPurchaseConfirmWindow>(*parent, 25));
    for (const game::GameWindowPtr& window : opened)
    {
        EXPECT_NE(window->GetDarkLayer(), nullptr) << window->GetName().View();
        EXPECT_TRUE(window->HasHideParent()) << window->GetName().View();
    }
    EXPECT_EQ(m_Log.Count("has no widget"), 0u) << m_Log.Text();
    EXPECT_EQ(m_Log.Count("is missing or does not read"), 0u) << m_Log.Text();
}

// A screen larger than any template: a widget in a full-screen window's flow would be stretched to it.
TEST_F(WindowSampleContentTest, FullScreenWindowsKeepTheirButtonsAtTheirOwnSizeAndPlace)
{
    const ob::misc::IntVector screen{2048, 1536};
    game::SetWindowEnvironment({[this] { return m_Step; }, [screen] { return screen; },
                                [this](const ob::gui::WindowPtr& w) { m_Roots.push_back(w); }});
    // The game's plain panel type; the game registers it at start-up.
    ob::gui::WidgetTypeRegistry::Instance().Register(
        ob::ShortString("widget"),
        ob::gui::WidgetCreator([] { return new ob::gui::CWidget(ob::ShortString(), 0, 0); }));
    ob::res::CGraphicsFactory images; // the buttons take their size from their image
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    if (HasFatalFailure())
        return;
    struct Screen : game::CWindow
    {
        explicit Screen(const char* id) { LoadWindowTemplate(id, id); }
    };
    struct Case
    {
        const char* window;
        const char* panel; // the button's parent, or null for the window
        const char* button;
    };
    for (const Case& c :
         {Case{"map_window", "two_pc", "collection_button"},
          Case{"map_window", "two_pc", "hints_collection_button"},
          Case{"map_window", "two_pc", "button_friend_location"},
          Case{"map_window", "right_panel", "add_gems"}, Case{"intro_window", nullptr, "skip_button_intro"}})
    {
        SCOPED_TRACE(std::string(c.window) + " " + c.button);
        auto window = ob::misc::MakeRef<Screen>(c.window);
        EXPECT_EQ(window->GetSize().x, 2048.0f);
        EXPECT_EQ(window->GetSize().y, 1536.0f);
        ob::gui::CBaseWidget* parent = window.get();
        if (c.panel != nullptr)
            parent = game::FindChildWidget(*window, c.panel);
        ASSERT_NE(parent, nullptr);
        auto* button = dynamic_cast<ob::gui::CButtonWidget*>(game::FindChildWidget(*parent, c.button));
        ASSERT_NE(button, nullptr);
        const ob::misc::FloatVector own = button->GetNaturalSize();
        EXPECT_GT(own.y, 0.0f);
        EXPECT_EQ(button->GetSize().x, own.x);
        EXPECT_EQ(button->GetSize().y, own.y);
        // Where the template puts it, not stacked after its siblings.
        EXPECT_EQ(button->GetPosition().x, button->GetBasePosition().x);
        EXPECT_EQ(button->GetPosition().y, button->GetBasePosition().y);
        window->UpdateTree();
        EXPECT_EQ(button->GetSize().y, own.y);
    }
}

// The dialogs are drawn for the 1536-high screen: a message box's plate holds its widgets, it stands
// on a 4:3 screen, and its text is the dialog font (twice the templates' size) at its own size.
TEST_F(WindowSampleContentTest, ADialogsPlateHoldsItsWidgetsAtTheDesignHeight)
{
    const ob::misc::IntVector screen{2048, 1536};
    game::SetWindowEnvironment({[this] { return m_Step; }, [screen] { return screen; },
                                [this](const ob::gui::WindowPtr& w) { m_Roots.push_back(w); }});
    ob::res::CGraphicsFactory images; // the buttons take their size from their image
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    if (HasFatalFailure())
        return;
    auto parent = ob::misc::MakeRef<window_test::TestWindow>("parent");
    const game::GameWindowPtr box = game::ShowMessageBox(*parent, u"TITLE", u"TEXT", 0, false);
    ASSERT_NE(box, nullptr);
    const ob::misc::FloatVector size = box->GetSize();
    EXPECT_GT(size.y, 768.0f / 2);
    EXPECT_LE(size.x, float(screen.x));
    EXPECT_LE(size.y, float(screen.y));
    for (const char* name : {"title", "message", "green", "ok_button"})
    {
        SCOPED_TRACE(name);
        const ob::gui::CBaseWidget* widget = game::FindChildWidget(*box, name);
        ASSERT_NE(widget, nullptr);
        const ob::misc::FloatVector at = widget->GetPosition(), extent = widget->GetSize();
        EXPECT_GE(at.x, 0.0f);
        EXPECT_GE(at.y, 0.0f);
        EXPECT_LE(at.x + extent.x, size.x);
        EXPECT_LE(at.y + extent.y, size.y);
    }
    const auto* message = dynamic_cast<const ob::gui::CLabelWidget*>(game::FindChildWidget(*box, "message"));
    ASSERT_NE(message, nullptr);
    // The dialogs' text is the dialog font (twice the templates' size) drawn at its own size.
    EXPECT_FLOAT_EQ(message->GetFontScale(), 1.0f);
}

// A sign the font lacks draws as nothing: every caption and string of the sample shows whole.
TEST(SampleFont, HoldsEverySignOfTheSamplesCaptionsAndStrings)
{
    namespace fs = std::filesystem;
    const fs::path source = fs::path(OB_BUILT_CONTENT_DIR) / "src";
    const auto read = [](const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const auto unescape = [](std::string text)
    {
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"&lt;", "<"},
                                       {"&gt;", ">"},
                                       {"&quot;", "\""},
                                       {"&apos;", "'"},
                                       {"&amp;", "&"}})
            for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
                text.replace(at, from.size(), to);
        return text;
    };
    const auto each = [&](const fs::path& folder, const std::regex& pattern, auto&& take)
    {
        ASSERT_TRUE(fs::is_directory(folder)) << folder;
        for (const fs::directory_entry& file : fs::directory_iterator(folder))
        {
            const std::string text = read(file.path());
            for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
                take(file.path().filename().string(), unescape((*it)[1].str()));
        }
    };
    std::set<char> font{' '};
    each(source / "fonts", std::regex(R"re(<Char Code="([^"]*)")re"),
         [&](const std::string&, const std::string& code) { font.insert(code.begin(), code.end()); });
    ASSERT_GT(font.size(), 40u);
    // Format marks are replaced before drawing.
    const std::regex placeholder("%[sdi]");
    const auto check = [&](const std::string& file, const std::string& text)
    {
        const std::string shown = std::regex_replace(text, placeholder, "");
        for (const char c : shown)
            EXPECT_TRUE(font.count(c)) << "'" << c << "' of \"" << text << "\" in " << file;
    };
    each(source / "gui", std::regex(R"re(\s(?:text|caption)="([^"]*)")re"), check);
    each(source / "strings", std::regex(R"re(<string[^>]*>([^<]*)</string>)re"), check);
}

} // namespace
