// The layout check over a small built content folder: a package made by the packager with a font of
// 12 x 16 cells, a button picture, strings in English and German, and windows (LayoutFixture.h). A clean
// window passes; a caption as wide as its button, a text wider than its button, a child outside its window, a
// window wider than a 4:3 screen and a text that only its German is too wide for are each reported with the
// template, the widget and the numbers.
#include "tools/contentcheck/LayoutCheck.h"

#include "tools/contentcheck/ContentCheck.h"
#include "tools/contentcheck/tests/LayoutFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using namespace tools::contentcheck;
using ::testing::HasSubstr;

// Each window of the fixture, by what it shows.
const char* const kWindows = R"(<?xml version="1.0"?>
<GUI>
  <window id="clean_window" width="600" height="400">
    <label_widget abs_pos="true" id="title" label_template="text" text="TITLE" x="20" y="20"/>
    <label_widget abs_pos="true" id="count" label_template="text" x="20" y="60"/>
    <button_widget abs_pos="true" id="ok" button_template="button" text="OK" x="20" y="300"/>
  </window>
  <window id="tight_caption_window" width="600" height="400">
    <button_widget abs_pos="true" id="collections" button_template="button" text="COLLECTIONS" x="20" y="20"/>
  </window>
  <window id="wide_text_window" fullscreen="true">
    <hbox width="80" align="center">
      <button_widget id="visit" flex="1" button_template="button" text="VISIT FRIENDS"/>
    </hbox>
  </window>
  <window id="child_outside_window" width="600" height="400">
    <box_widget abs_pos="true" id="panel" x="20" y="20" width="300" height="100">
      <button_widget abs_pos="true" id="close" button_template="button" text="X" x="280" y="10"/>
    </box_widget>
  </window>
  <window id="wide_window" width="2400" height="600"/>
  <window id="quest_window" width="600" height="400">
    <box_widget abs_pos="true" id="row" x="20" y="20" width="200" height="40">
      <label_widget abs_pos="true" id="quest_name" label_template="text" x="0" y="0"/>
    </box_widget>
  </window>
  <window id="german_window" width="600" height="400">
    <box_widget abs_pos="true" id="row" x="20" y="20" width="200" height="40">
      <label_widget abs_pos="true" id="caption" label_template="text" text="$1" x="0" y="0"/>
    </box_widget>
  </window>
</GUI>
)";

class LayoutCheckFolder : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(layout_fixture::BuildContent(m_Dir, kWindows)); }

    // The faults of one template, without its name.
    std::vector<std::string> FaultsOf(const LayoutReport& report, const std::string& templateId)
    {
        std::vector<std::string> faults;
        for (const std::string& fault : report.faults)
            if (fault.rfind(templateId + " [", 0) == 0)
                faults.push_back(fault.substr(templateId.size() + 1));
        return faults;
    }

    testing_support::TempDir m_Dir;
};

TEST_F(LayoutCheckFolder, ReportsEachFaultWithTemplateWidgetAndNumbers)
{
    LayoutOptions options;
    options.content = m_Dir / "content";
    options.languages = {"de", "en"};
    const LayoutReport report = CheckContentLayouts(options);
    ASSERT_TRUE(report.errors.empty()) << report.errors.front();
    EXPECT_EQ(report.windows, 7u);

    // A short caption with room round it, a label the game fills with a count: nothing to report.
    EXPECT_THAT(FaultsOf(report, "clean_window"), ::testing::IsEmpty());

    // The button is as wide as its caption (11 cells of 12), so the text sits on its frame.
    EXPECT_THAT(FaultsOf(report, "tight_caption_window"),
                ::testing::ElementsAre(
                    "[2048 x 1536, 2732 x 1536]: collections: caption \"COLLECTIONS\" (132 x 16 at "
                    "(20, 32)) does not fit the button (132 x 40 at (20, 20)) with a margin of 4: "
                    "4 past the left, 4 past the right"));

    // The full-screen window's box gives the hbox 80 units, and the hbox its flexible button all of
    // them (centred on the screen's height); the caption needs 13 cells, drawn from the left edge on.
    const std::vector<std::string> wide = FaultsOf(report, "wide_text_window");
    ASSERT_EQ(wide.size(), 1u) << ::testing::PrintToString(report.faults);
    EXPECT_THAT(wide[0], HasSubstr("visit: caption \"VISIT FRIENDS\" (156 x 16"));
    EXPECT_THAT(wide[0], HasSubstr("does not fit the button (80 x 40 at (0, 748))"));
    EXPECT_THAT(wide[0], HasSubstr("4 past the left, 80 past the right"));

    // The close button (12 x 40 with its caption "X": the picture's 48) pokes past the panel's right edge.
    EXPECT_THAT(
        FaultsOf(report, "child_outside_window"),
        ::testing::ElementsAre("[2048 x 1536, 2732 x 1536]: panel/close: stands outside its parent panel "
                               "(300 x 100 at (20, 20)): 48 x 40 at (300, 30), 28 past the right"));

    // The quest's name is filled at run time: with no list of the content's names, the longest text
    // of the tables that reads as a name ("SETTINGS"; the German has four words) fits its row.
    EXPECT_THAT(FaultsOf(report, "quest_window"), ::testing::IsEmpty());

    // Each language of the strings is laid out: only the German text (31 cells) is wider than its row.
    EXPECT_THAT(
        FaultsOf(report, "german_window"),
        ::testing::ElementsAre("[2048 x 1536, 2732 x 1536; de]: row/caption: stands outside its parent row "
                               "(200 x 40 at (20, 20)): 372 x 16 at (20, 20), 172 past the right"));

    // Centred on a 4:3 screen, a window 2400 wide leaves it on both sides; the wide screen holds it.
    EXPECT_THAT(
        FaultsOf(report, "wide_window"),
        ::testing::ElementsAre("[2048 x 1536]: (the window): is off the screen: 2400 x 600 at (-176, 468), "
                               "176 past the left, 176 past the right"));
}

TEST_F(LayoutCheckFolder, FaultsFailTheContentCheckUnlessOnlyReported)
{
    // The content names string 1 as a quest's name: the quest window's run-time name is checked
    // with its longest, the German.
    m_Dir.Write("content/properties/quests.xml",
                R"(<?xml version="1.0"?><quests><quest id="q" name="$1"/></quests>)");
    Options options;
    options.content = m_Dir / "content";
    options.layout = true;
    std::string out, err;
    EXPECT_EQ(RunLayoutCheck(options, out, err), 1);
    EXPECT_THAT(
        err, HasSubstr("contentcheck: layout: wide_window [2048 x 1536]: (the window): is off the screen"));
    EXPECT_THAT(
        err, HasSubstr("contentcheck: layout: quest_window [2048 x 1536, 2732 x 1536]: row/quest_name: "
                       "stands outside its parent row (200 x 40 at (20, 20)): 372 x 16 at (20, 20), 172 past "
                       "the right (quest_name filled at run time, checked with \"EINSTELLUNGEN DES GANZEN "
                       "SPIELS\")"));
    EXPECT_THAT(err,
                HasSubstr("7 window templates at 2048 x 1536 and 2732 x 1536 and 0 other templates laid out: "
                          "6 fault(s), 0 error(s); mend the templates"));

    options.layoutReportOnly = true;
    options.layoutReport = m_Dir / "faults.txt";
    out.clear();
    err.clear();
    EXPECT_EQ(RunLayoutCheck(options, out, err), 0);
    EXPECT_THAT(err,
                HasSubstr("6 fault(s), 0 error(s), listed in " + options.layoutReport + " (reported only)"));
    EXPECT_THAT(m_Dir.Read("faults.txt"),
                HasSubstr("wide_window [2048 x 1536]: (the window): is off the screen"));
}

// What the check leaves alone: each window below lays out as a player sees it correctly.
const char* const kLeftAlone = R"(<?xml version="1.0"?>
<GUI>
  <widget id="round_layout" width="2048" height="1536">
    <box_widget abs_pos="true" id="hints" anchor="1 1, 1 1" x="-20" y="-20" width="400" height="200"/>
    <box_widget abs_pos="true" id="search" anchor="0 1, 0 1" x="20" y="-20" width="1200" height="200"/>
  </widget>
  <window id="hidden_window" width="600" height="400">
    <button_widget abs_pos="true" id="ok" button_template="button" text="OK" x="20" y="300"/>
    <button_widget abs_pos="true" id="no" button_template="button" text="NO" x="40" y="310" hidden="true"/>
    <label_widget abs_pos="true" id="note" label_template="text" text="A NOTE TOO LONG" x="20" y="20"
        width="40" height="20" hidden="true"/>
    <box_widget abs_pos="true" id="drawer" x="20" y="100" width="100" height="40" hidden="true">
      <button_widget abs_pos="true" id="far" button_template="button" text="FAR" x="200" y="0"/>
    </box_widget>
    <box_widget abs_pos="true" id="tip" x="560" y="20" width="100" height="40" hidden="true"/>
  </window>
  <window id="backdrop_window" width="600" height="400">
    <box_widget abs_pos="true" id="cell" x="20" y="20" width="200" height="200">
      <image_widget abs_pos="true" id="icon_back" image="picture" x="0" y="0" width="200" height="200"/>
      <image_widget abs_pos="true" id="icon" image="picture" x="40" y="40" width="120" height="120"/>
      <label_widget abs_pos="true" id="name" label_template="text" text="LONG NAME" x="100" y="170"/>
    </box_widget>
  </window>
  <window id="tap_window" width="600" height="400">
    <button_widget abs_pos="true" id="tap" x="20" y="20" width="100" height="100"/>
    <image_widget abs_pos="true" id="art" image="picture" x="20" y="20" width="100" height="100"/>
  </window>
</GUI>
)";

TEST(LayoutCheckLeavesAlone, ScreenLayoutsHiddenWidgetsBackdropsAndTapAreas)
{
    testing_support::TempDir dir;
    ASSERT_TRUE(layout_fixture::BuildContent(dir, kLeftAlone));
    LayoutOptions options;
    options.content = dir / "content";
    const LayoutReport report = CheckContentLayouts(options);
    ASSERT_TRUE(report.errors.empty()) << report.errors.front();
    EXPECT_EQ(report.windows, 3u);
    EXPECT_EQ(report.templates, 1u);
    // The round's layout is sized to each screen, so what it anchors to the bottom edges stands
    // inside it; hidden widgets are not compared or measured, except that the hidden tip still
    // has to stand inside its shown window; a picture covering its cell is the cell's backdrop; a
    // button that draws nothing is a tap area over the picture, not an empty box. The name that
    // runs past its cell is reported for that alone, not for the backdrop it also passes.
    EXPECT_THAT(report.faults,
                ::testing::ElementsAre(
                    "backdrop_window [2048 x 1536, 2732 x 1536]: cell/name: stands outside its parent cell "
                    "(200 x 200 at (20, 20)): 108 x 16 at (120, 190), 8 past the right",
                    "hidden_window [2048 x 1536, 2732 x 1536]: tip: stands outside its parent hidden_window "
                    "(600 x 400 at (0, 0)): 100 x 40 at (560, 20), 60 past the right"));
}

TEST(LayoutCheckRunTimeTexts, ALabelIsFilledWithTheLongestNameOfItsKind)
{
    testing_support::TempDir dir;
    ASSERT_TRUE(layout_fixture::BuildContent(dir, R"(<?xml version="1.0"?>
<GUI>
  <window id="rewards_window" width="600" height="400">
    <box_widget abs_pos="true" id="cell" x="20" y="20" width="60" height="40">
      <label_widget abs_pos="true" id="artefact_name" label_template="text" x="0" y="0"/>
    </box_widget>
    <box_widget abs_pos="true" id="friend_cell" x="20" y="100" width="60" height="40">
      <label_widget abs_pos="true" id="name" label_template="text" x="0" y="0"/>
    </box_widget>
    <box_widget abs_pos="true" id="row" x="20" y="200" width="60" height="40">
      <label_widget abs_pos="true" id="title" label_template="text" x="0" y="0"/>
    </box_widget>
  </window>
</GUI>
)",
                                             "fixture", R"(<string id="2">AXE</string>)",
                                             R"(<string id="2">AXT</string>)"));
    LayoutOptions options;
    options.content = dir / "content";
    options.nameStrings = {1, 2};
    options.kindStrings = {{"artefact", {2}}};
    options.kindNames = {{"person", {"WREN"}}};
    const LayoutReport report = CheckContentLayouts(options);
    ASSERT_TRUE(report.errors.empty()) << report.errors.front();
    // The artefact's name is checked with the longest artefact name and the friend's with the
    // longest person's name, both of which fit; a title of no kind the check can tell gets the
    // longest name of all.
    ASSERT_EQ(report.faults.size(), 1u) << ::testing::PrintToString(report.faults);
    EXPECT_THAT(report.faults[0], HasSubstr("row/title: stands outside its parent row"));
    EXPECT_THAT(report.faults[0], HasSubstr("checked with \"SETTINGS\""));
    EXPECT_EQ(NameKind("artefact_collection_widget"), "collection");
    EXPECT_EQ(NameKind("decor_quest_window"), "quest");
    EXPECT_EQ(NameKind("hidden_object"), "object");
    EXPECT_EQ(NameKind("score_label"), "");
}

TEST_F(LayoutCheckFolder, AFolderWithoutPackagesIsAnError)
{
    LayoutOptions options;
    options.content = m_Dir / "nothing";
    const LayoutReport report = CheckContentLayouts(options);
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_THAT(report.errors[0], HasSubstr("no package to lay out"));
    EXPECT_TRUE(report.faults.empty());
}

} // namespace
