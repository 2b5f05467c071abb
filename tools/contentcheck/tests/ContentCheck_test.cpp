// The content check over a small built content folder: a package made by the packager's writer, a
// level and a property file. A template that names a missing picture fails the check with a line
// naming the asset, the element and the picture; the same content with the picture passes, and the
// names the game makes at run time (the event button's, the hint buttons' upgrade pictures) are not
// taken for missing ones.
#include "tools/contentcheck/ContentCheck.h"

#include "engine/misc/anim/ClipsXmlParser.h"
#include "engine/res/CXmlAssetDesc.h"
#include "engine/res/StringsContainer.h"
#include "testing/TempDir.h"
#include "tools/packager/PackageBuilder.h"

#include <gtest/gtest.h>

namespace
{

using namespace tools::contentcheck;

std::vector<uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

const char* const kStyles = R"(<?xml version="1.0"?>
<GUITemplates>
  <label_template id="game_text" font="main_font"/>
  <button_template id="game_button" image="button" label_template="game_text" sound_on_press="sound_click"/>
  <button_template id="event_button" image="event_button" label_template="game_text"/>
  <button_template id="hog_hint_glass_button" image="hint_glass"/>
  <window_template id="game_dialog" background="dialog_plate" open_sound="sound_click"/>
</GUITemplates>
)";

std::string QuestWindow(const std::string& portrait, const std::string& title = "$1001")
{
    return R"(<?xml version="1.0"?>
<GUI>
  <window id="quest_window" window_template="game_dialog">
    <label_widget id="title" label_template="game_text" text=")" +
           title + R"("/>
    <image_widget id="portrait" image=")" +
           portrait + R"("/>
    <button_widget id="ok" button_template="game_button" text="OK $$5"/>
  </window>
  <button_widget id="event_info_button" button_template="event_button"/>
  <hog_hint_button id="hint_button" button_template="hog_hint_glass_button"/>
</GUI>
)";
}

// A built content folder: packages/fixture.pkg with the given GUI, the pictures, a font, a sound
// and the strings 1001 and 1002 in English and 1001 only in German; a map level and sounds.xml.
class ContentCheckFolder : public ::testing::Test
{
protected:
    void Build(const std::string& gui, const std::vector<std::string>& images, const std::string& level = "",
               const std::string& clipImage = "button")
    {
        ob::tools::PackageBuilder builder("fixture", {"profile1"});
        std::string error;
        auto add = [&](const char* type, const std::string& id,
                       const std::vector<std::vector<uint8_t>>& blocks, const char* file)
        {
            ob::res::CCommonAssetDesc desc{ob::ShortString(type), ob::ShortString(id),
                                           ob::ShortString("profile1")};
            desc.m_File.Assign(file);
            ASSERT_TRUE(builder.AddAsset(desc, blocks, error)) << error;
        };
        add("Gui", "quest_window", {Bytes(gui), Bytes(kStyles)}, "gui/quest_window.xml");
        for (const std::string& image : images)
            add("Image", image, {Bytes("picture")}, "images/picture.png");
        add("Font.3", "main_font", {Bytes("font")}, "_b_main_font");
        add("Sound", "sound_click", {Bytes("ogg")}, "sounds/click.ogg");
        std::vector<uint8_t> clip;
        const std::string clipXml = R"(<?xml version="1.0"?>
<Clip w="64" h="64"><image id="arrow" vis="true" i_id=")" +
                                    clipImage + R"(" p="0 0"><kp t="0" p="0 0" c="-1"/></image></Clip>)";
        ASSERT_TRUE(ob::misc::anim::ClipsXmlParser(clipXml.data(), clipXml.size(), clip));
        add("Clip", "map_arrow", {clip}, "_b_map_arrow");
        const std::vector<uint8_t> strings = ob::res::PackStringsMulti(
            {{"en", ob::res::PackStringsChunk({{1001, u"QUEST"}, {1002, u"OLD TOM"}})},
             {"de", ob::res::PackStringsChunk({{1001, u"AUFGABE"}})}});
        add("Strings.2", "game_strings", {strings}, "_b_game_strings_profile1.xml");
        ASSERT_TRUE(builder.WriteFile(m_Dir / "content/packages/fixture.pkg", error)) << error;
        m_Dir.Write("content/levels/main_level/map.xml", level.empty() ? R"(<?xml version="1.0"?>
<scene id="map"><objects>
  <group id="house" label="1001"><image id="object" image_id="button"/><clip id="arrow" clip_id="map_arrow"/>
    <clip id="bubble_start" clip_id=""/></group>
</objects></scene>
)"
                                                                       : level);
        m_Dir.Write("content/properties/sounds.xml",
                    R"(<?xml version="1.0"?><sounds><sound event="quest_open" id="sound_click"/></sounds>)");
    }

    int Run()
    {
        m_Out.clear();
        m_Err.clear();
        return RunContentCheck({m_Dir / "content", "", {}}, m_Out, m_Err);
    }

    testing_support::TempDir m_Dir;
    std::string m_Out, m_Err;
};

const std::vector<std::string> kPictures = {"button", "dialog_plate", "giver_old_tom"};

TEST_F(ContentCheckFolder, ATemplateNamingAMissingPictureFailsNamingAssetElementAndPicture)
{
    Build(QuestWindow("giver_old_tom_happy"), kPictures);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(m_Err,
              "contentcheck: fixture.pkg asset \"quest_window\" (gui/quest_window.xml): "
              "<image_widget id=\"portrait\"> in \"quest_window\": image=\"giver_old_tom_happy\" names the "
              "image \"giver_old_tom_happy\", which no package holds\n"
              "contentcheck: 12 names checked against 1 packages: 1 missing, 0 unreadable file(s); add the "
              "asset or string to a package (tools/contentgen) or mend the name\n");
}

TEST_F(ContentCheckFolder, ContentWhoseNamesAllExistPasses)
{
    // The event button's and the glass button's pictures are made at run time ("event_button_<event>",
    // "hint_glass_upgr_1"), so their stems need no asset; "$$5" is a dollar sign, not a string.
    Build(QuestWindow("giver_old_tom"), kPictures);
    EXPECT_EQ(Run(), 0) << m_Err;
    EXPECT_EQ(m_Err, "");
    EXPECT_NE(m_Out.find("12 names checked against 1 packages"), std::string::npos) << m_Out;
}

TEST_F(ContentCheckFolder, EachKindOfMissingNameIsReported)
{
    struct Case
    {
        const char* what;
        std::string gui;
        std::string level;
        const char* expected;
        std::string clipImage = "button";
    };
    const Case cases[] = {
        {"a string no table holds", QuestWindow("giver_old_tom", "$1003 / $1001"), "",
         "<label_widget id=\"title\"> in \"quest_window\": text=\"$1003 / $1001\" names string 1003, which "
         "no "
         "strings table holds"},
        {"a string the German table lacks", QuestWindow("giver_old_tom", "$1002"), "",
         "<label_widget id=\"title\"> in \"quest_window\": text=\"$1002\" names string 1002, which the "
         "strings "
         "tables lack in \"de\""},
        {"a level's clip", QuestWindow("giver_old_tom"),
         R"(<?xml version="1.0"?><scene id="map"><objects><group id="house">
  <clip id="arrow" clip_id="map_arrow_bounce"/></group></objects></scene>)",
         "levels/main_level/map.xml: <clip id=\"arrow\"> in \"house\": clip_id=\"map_arrow_bounce\" names "
         "the clip "
         "\"map_arrow_bounce\", which no package holds"},
        {"a hidden object's name", QuestWindow("giver_old_tom"),
         R"(<?xml version="1.0"?><scene id="hog"><objects><group id="0_atlas" label="4201"/></objects></scene>)",
         "levels/main_level/map.xml: <group id=\"0_atlas\">: label=\"4201\" names string 4201, which no "
         "strings "
         "table holds"},
        {"a clip's picture", QuestWindow("giver_old_tom"), "",
         "fixture.pkg asset \"map_arrow\": <image id=\"arrow\">: i_id=\"arrow_down\" names the image "
         "\"arrow_down\", "
         "which no package holds",
         "arrow_down"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Build(c.gui, kPictures, c.level, c.clipImage);
        EXPECT_EQ(Run(), 1);
        EXPECT_NE(m_Err.find(c.expected), std::string::npos) << m_Err;
        EXPECT_NE(m_Err.find(": 1 missing,"), std::string::npos) << m_Err;
    }
}

// A map booster's button is the GUI asset of its template's name, which the game loads by that name.
TEST_F(ContentCheckFolder, AMapBoosterNamesItsButtonsGuiAsset)
{
    Build(QuestWindow("giver_old_tom"), kPictures);
    const auto boosters = [&](const char* button)
    {
        m_Dir.Write(
            "content/properties/map_boosters.xml",
            std::string(
                R"(<?xml version="1.0"?><boosters><b id="cost" title="1001" image="button" button=")") +
                button + R"("/></boosters>)");
    };
    boosters("cost_button");
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(m_Err.find("properties/map_boosters.xml: <b id=\"cost\">: button=\"cost_button\" names the GUI "
                         "asset \"cost_button\", which no package holds"),
              std::string::npos)
        << m_Err;
    EXPECT_NE(m_Err.find(": 1 missing,"), std::string::npos) << m_Err;
    boosters("quest_window");
    EXPECT_EQ(Run(), 0) << m_Err;
}

// The sales the game server serves are read as the game's own properties: their windows' pictures
// and "$N" texts must be held too.
TEST_F(ContentCheckFolder, AServedSaleNamesPicturesAndStringsThePackagesHold)
{
    Build(QuestWindow("giver_old_tom"), kPictures);
    const auto sales = [&](const char* icon, const char* title)
    {
        m_Dir.Write("content/serverdata/game/res/sales.xml",
                    std::string(R"(<?xml version="1.0"?><sales><sale id="food_pack" title=")") + title +
                        R"(" window_icon1="button" window_icon3=")" + icon + R"("/></sales>)");
    };
    sales("wood", "$1001");
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(m_Err.find("serverdata/game/res/sales.xml: <sale id=\"food_pack\">: window_icon3=\"wood\""),
              std::string::npos)
        << m_Err;
    EXPECT_NE(m_Err.find(": 1 missing,"), std::string::npos) << m_Err;
    sales("button", "$9999");
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(m_Err.find("title=\"$9999\""), std::string::npos) << m_Err;
    sales("button", "$1001");
    EXPECT_EQ(Run(), 0) << m_Err;
}

TEST_F(ContentCheckFolder, AStringTheCodeNamesInALiteralIsChecked)
{
    // Only literals count: a "$N" in a comment, a character literal or a raw string (a template
    // written into a test) is not a text the code localizes, nor is anything under tests/.
    Build(QuestWindow("giver_old_tom"), kPictures);
    m_Dir.Write("src/Game/Quests/Row.cpp", "// \"$1007\" in a comment\n"
                                           "/* \"$1008\"\n */ const char c = '\"';\n"
                                           "auto t = R\"x(<label text=\"$1009\"/>)x\";\n"
                                           "int n = 1'000; auto a = u\"$1001 \\\"$$3\\\"\";\n"
                                           "auto b = LocalizeId(\"$1003\");\n");
    m_Dir.Write("src/Game/Quests/tests/Row_test.cpp", "auto t = \"$1004\";\n");
    m_Out.clear();
    m_Err.clear();
    const Options options{m_Dir / "content", "", {m_Dir / "src/Game"}};
    EXPECT_EQ(RunContentCheck(options, m_Out, m_Err), 1);
    EXPECT_NE(m_Err.find("contentcheck: Game/Quests/Row.cpp:6: a string literal: text=\"$1003\" names string "
                         "1003, which no strings table holds\n"),
              std::string::npos)
        << m_Err;
    EXPECT_NE(m_Err.find(": 1 missing,"), std::string::npos) << m_Err;
}

TEST_F(ContentCheckFolder, AFolderWithoutPackagesIsAnError)
{
    m_Dir.MakeFolder("content/levels");
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(m_Err.find("/packages: no package to check against"), std::string::npos) << m_Err;
}

} // namespace
