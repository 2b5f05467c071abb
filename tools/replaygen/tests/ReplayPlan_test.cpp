// The replay writer on a small content: points come from the scene's tap areas and the window
// template's fixed places, the file reads back through the engine's reader, and each name the
// content lacks fails the step that named it.
#include "tools/replaygen/ReplayPlan.h"

#include "engine/core/app/HeadlessRun.h"
#include "engine/core/app/InputReplay.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

using namespace tools::replaygen;

const std::map<std::string, std::string> kContent = {
    {"levels/map.xml", R"(<?xml version="1.0"?>
<scene id="map"><objects>
  <image id="land" offset="1366 768" size="2732 1536"/>
  <group id="hog_old_library"><area id="area"><point offset="100 200"/><point offset="140 200"/>
    <point offset="140 260"/><point offset="100 260"/></area></group>
</objects></scene>)"},
    {"levels/hog.xml", R"(<?xml version="1.0"?>
<scene id="hog" size="1366 768"><objects>
  <group id="0_atlas"><area id="area"><point offset="10 10"/><point offset="30 30"/></area>
    <area id="hint_area"><point offset="0 0"/><point offset="500 500"/></area></group>
  <group id="0_diary"><area id="area"><point offset="50 60"/></area></group>
  <image id="backdrop" offset="683 384"/>
</objects></scene>)"},
    {"gui/start.xml", R"(<?xml version="1.0"?>
<GUI><gui_group>
  <window id="hog_start_window" width="800" height="600">
    <vbox><label_widget id="title"/></vbox>
    <box_widget id="panel" abs_pos="true" anchor="right-bottom,right-bottom" x="-20" y="-20" width="200" height="100">
      <button id="play" abs_pos="true" anchor="center,center" x="0" y="10" width="120" height="40"/>
    </box_widget>
    <button id="home" abs_pos="true" anchor="1 1, 1 1" x="-20" y="-20"/>
    <button id="corner" abs_pos="true" x="30" y="40"/>
    <button id="middle" abs_pos="true" anchor="center,1 1" x="-100" y="-60"/>
  </window>
  <window id="hog_pause_window">
    <button id="resume" abs_pos="true" x="10" y="10" width="120" height="40"/>
  </window>
</gui_group></GUI>)"},
};

const ContentReader kRead = [](const std::string& path, std::string& text)
{
    const auto found = kContent.find(path);
    if (found == kContent.end())
        return false;
    text = found->second;
    return true;
};

std::string Plan(const std::string& steps)
{
    return R"(<?xml version="1.0"?><replay screen="2732 1536" start="1000" pause="500">
  <scene name="map" file="levels/map.xml"/>
  <scene name="hog" file="levels/hog.xml" at="683 384" scale="2"/>
  <gui name="start" file="gui/start.xml"/>)" +
           steps + "</replay>";
}

std::vector<std::pair<int, int>> Presses(const std::vector<Record>& records)
{
    std::vector<std::pair<int, int>> points;
    for (const Record& r : records)
        if (r.kind == 0)
            points.emplace_back(r.x, r.y);
    return points;
}

TEST(ReplayPlan, EachStepClicksWhereTheContentPlacesItsNameAndTheFileReadsBack)
{
    std::vector<Record> records;
    std::string error;
    ASSERT_TRUE(BuildReplay(Plan(R"(<click scene="map" object="hog_old_library"/>
        <click gui="start" window="hog_start_window" button="play"/>
        <find_all scene="hog"/><wait ms="2000"/><key code="27"/>)"),
                            kRead, records, error))
        << error;
    // The tap area's centre; the button's centre in its fixed panel of the centred window; every
    // object with a tap area, placed by the scene's origin and scale (the backdrop has none).
    const std::vector<std::pair<int, int>> expected = {
        {120, 230}, {1646, 1008}, {683 + 40, 384 + 40}, {683 + 100, 384 + 120}};
    EXPECT_EQ(Presses(records), expected);
    ASSERT_EQ(records.size(), 4u * 3 + 2);
    // Move, press, release; the steps follow one another by the pause; the wait holds the key back.
    EXPECT_EQ(records[0].time, 1000);
    EXPECT_EQ(records[0].kind, 2);
    EXPECT_EQ(records[2].kind, 1);
    EXPECT_EQ(records[3].time, 1000 + 120 + 500);
    EXPECT_EQ(records[12].kind, 5);
    EXPECT_EQ(records[12].value, 27);
    EXPECT_EQ(records[12].time, records[11].time + 500 + 2000);
    for (size_t i = 1; i < records.size(); ++i)
        EXPECT_GE(records[i].time, records[i - 1].time);

    ob::core::InputReplay reader;
    ASSERT_TRUE(reader.Load(Serialise(records)));
    ASSERT_EQ(reader.Records().size(), records.size());
    for (size_t i = 0; i < records.size(); ++i)
    {
        const ob::core::InputReplay::Record& read = reader.Records()[i];
        EXPECT_EQ(read.time, records[i].time);
        EXPECT_EQ(read.kind, records[i].kind);
        EXPECT_EQ(read.value, records[i].value);
        if (read.kind <= 2)
        {
            EXPECT_EQ(std::make_pair(int(read.x), int(read.y)),
                      std::make_pair(int(records[i].x), int(records[i].y)));
        }
    }
}

TEST(ReplayPlan, AButtonMovedBy40UnitsMovesTheTapButNotTheRunsSeed)
{
    // The start window's play button 40 units to the right in a second content.
    std::map<std::string, std::string> moved = kContent;
    std::string& start = moved["gui/start.xml"];
    const std::string before = R"(anchor="center,center" x="0" y="10")";
    start.replace(start.find(before), before.size(), R"(anchor="center,center" x="40" y="10")");
    const ContentReader readMoved = [&](const std::string& path, std::string& text)
    {
        const auto found = moved.find(path);
        return found != moved.end() && (text = found->second, true);
    };
    const std::string steps = R"(<click scene="map" object="hog_old_library"/>
        <click gui="start" window="hog_start_window" button="play"/><find_all scene="hog"/>)";
    for (const bool stated : {true, false})
    {
        std::string plan = Plan(steps);
        if (stated)
            plan.replace(plan.find("<replay "), 8, R"(<replay seed="4711" )");
        std::vector<Record> records, movedRecords;
        std::string error;
        ASSERT_TRUE(BuildReplay(plan, kRead, records, error, "playthrough")) << error;
        ASSERT_TRUE(BuildReplay(plan, readMoved, movedRecords, error, "playthrough")) << error;
        const std::vector<std::pair<int, int>> taps = Presses(records), movedTaps = Presses(movedRecords);
        ASSERT_EQ(taps.size(), movedTaps.size());
        EXPECT_EQ(movedTaps[1].first, taps[1].first + 40);
        EXPECT_EQ(movedTaps[1].second, taps[1].second);

        // The engine reads the same seed from both files, the plan's or its name's, though their
        // bytes differ; the seed record is the first, at time 0, and plays nothing.
        const std::vector<uint8_t> bytes = Serialise(records), movedBytes = Serialise(movedRecords);
        EXPECT_NE(ob::core::ReplaySeed(bytes), ob::core::ReplaySeed(movedBytes));
        ob::core::InputReplay reader, movedReader;
        ASSERT_TRUE(reader.Load(bytes));
        ASSERT_TRUE(movedReader.Load(movedBytes));
        const uint32_t seed =
            stated ? 4711u : ob::core::ReplaySeed({'p', 'l', 'a', 'y', 't', 'h', 'r', 'o', 'u', 'g', 'h'});
        EXPECT_EQ(ob::core::RunSeed(reader.Records(), bytes), seed);
        EXPECT_EQ(ob::core::RunSeed(movedReader.Records(), movedBytes), seed);
        EXPECT_EQ(reader.Records()[0].kind, ob::core::InputReplay::kSeedKind);
        EXPECT_EQ(reader.Records()[0].time, 0);
        EXPECT_EQ(reader.Records().size(), 1 + 3u * (1 + 1 + 2));
    }
}

TEST(ReplayPlan, APlanWithoutSeedOrNameHasNoSeedRecordAndABadSeedFails)
{
    std::vector<Record> records;
    std::string error;
    ASSERT_TRUE(BuildReplay(Plan(R"(<key code="27"/>)"), kRead, records, error)) << error;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, 5);
    for (const char* seed : {"", "-1", "4294967296", "12x", " 5", "99999999999999999999999"})
    {
        std::string plan = Plan("");
        plan.replace(plan.find("<replay "), 8, std::string("<replay seed=\"") + seed + "\" ");
        EXPECT_FALSE(BuildReplay(plan, kRead, records, error, "named")) << seed;
        EXPECT_EQ(error, "the plan's seed needs a number from 0 to 4294967295") << seed;
    }
    std::string plan = Plan("");
    plan.replace(plan.find("<replay "), 8, R"(<replay seed="4294967295" )");
    ASSERT_TRUE(BuildReplay(plan, kRead, records, error)) << error;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(Serialise(records), (std::vector<uint8_t>{16, 0, 0, 0, 1,    0,    0,    0,    0, 0, 0, 0,
                                                        8,  0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
}

TEST(ReplayPlan, AWindowTheGamePlacesItselfIsReadFromItsGivenCorner)
{
    // The same button, its window at 100 50 instead of the screen's centre; a bad corner fails.
    std::vector<Record> records;
    std::string error;
    ASSERT_TRUE(BuildReplay(Plan(R"(<gui name="placed" file="gui/start.xml" at="100 50"/>
        <click gui="placed" window="hog_start_window" button="play"/>)"),
                            kRead, records, error))
        << error;
    const std::vector<std::pair<int, int>> expected = {{100 + 800 - 20 - 100, 50 + 600 - 20 - 50 + 10}};
    EXPECT_EQ(Presses(records), expected);
    EXPECT_FALSE(
        BuildReplay(Plan(R"(<gui name="placed" file="gui/start.xml" at="100"/>)"), kRead, records, error));
    EXPECT_NE(error.find("at needs"), std::string::npos) << error;
}

TEST(ReplayPlan, AButtonWithoutASizeIsClickedAtItsAnchorPointWhereThatLiesInsideIt)
{
    // The window centred at 966 468: the first pixel of a button placed by its corner, the middle of
    // one anchored by its centre. One anchored by its lower right corner fails (in the table below).
    std::vector<Record> records;
    std::string error;
    ASSERT_TRUE(BuildReplay(Plan(R"(<click gui="start" window="hog_start_window" button="corner"/>
        <click gui="start" window="hog_start_window" button="middle"/>)"),
                            kRead, records, error))
        << error;
    const std::vector<std::pair<int, int>> expected = {{966 + 30, 468 + 40},
                                                       {966 + 800 - 100, 468 + 600 - 60}};
    EXPECT_EQ(Presses(records), expected);
}

TEST(ReplayPlan, AScenesCameraCentresItAndAFullScreenWindowAnchorsToTheScreensEdges)
{
    // The 1366 x 768 scene centred on a 2048 x 1536 screen at scale 2 (2732 x 1536): 342 to the left.
    // The window as large as the screen: its panel stands 20 from the screen's corner.
    std::vector<Record> records;
    std::string error;
    const std::string plan = R"(<?xml version="1.0"?><replay screen="2048 1536" start="0" pause="0">
  <scene name="hog" file="levels/hog.xml" at="centre" scale="2"/>
  <gui name="full" file="gui/start.xml" fullscreen="true"/>
  <find_all scene="hog"/><click gui="full" window="hog_start_window" button="play"/></replay>)";
    ASSERT_TRUE(BuildReplay(plan, kRead, records, error)) << error;
    const std::vector<std::pair<int, int>> expected = {
        {-342 + 2 * 20, 2 * 20}, {-342 + 2 * 50, 2 * 60}, {2048 - 20 - 100, 1536 - 20 - 50 + 10}};
    EXPECT_EQ(Presses(records), expected);

    // A scene without a size has no centre; a full-screen window has no corner of its own.
    for (const char* bad : {R"(<scene name="m" file="levels/map.xml" at="centre"/>)",
                            R"(<gui name="g" file="gui/start.xml" fullscreen="true" at="0 0"/>)"})
        EXPECT_FALSE(BuildReplay(Plan(bad), kRead, records, error)) << bad;
}

TEST(ReplayPlan, ADragPressesAtTheScreensMiddleMovesToTheObjectAndReleasesThere)
{
    std::vector<Record> records;
    std::string error;
    ASSERT_TRUE(BuildReplay(Plan(R"(<drag scene="hog" object="0_diary" ms="100"/><key code="16"/>)"), kRead,
                            records, error))
        << error;
    // Move and press at the middle, five moves 20 ms apart on the line, the release on the object.
    ASSERT_EQ(records.size(), 2u + 5 + 1 + 2);
    EXPECT_EQ(records[0].kind, 2);
    EXPECT_EQ(std::make_pair(int(records[1].x), int(records[1].y)), std::make_pair(1366, 768));
    EXPECT_EQ(records[1].kind, 0);
    const std::pair<int, int> object{683 + 100, 384 + 120};
    // The third move, three fifths of the way: 1366 - 583 x 0.6, 768 - 264 x 0.6.
    EXPECT_EQ(std::make_pair(int(records[4].x), int(records[4].y)), std::make_pair(1016, 610));
    for (size_t i = 2; i < 7; ++i)
    {
        EXPECT_EQ(records[i].kind, 2);
        EXPECT_EQ(records[i].time, 1000 + 60 + int(i - 1) * 20);
    }
    EXPECT_EQ(std::make_pair(int(records[6].x), int(records[6].y)), object);
    EXPECT_EQ(records[7].kind, 1);
    EXPECT_EQ(std::make_pair(int(records[7].x), int(records[7].y)), object);
    EXPECT_EQ(records[8].time, records[7].time + 500);
    for (const char* bad :
         {R"(<drag scene="hog" object="0_map"/>)", R"(<drag scene="town" object="0_diary"/>)",
          R"(<drag scene="hog" object="0_diary" ms="70000"/>)"})
        EXPECT_FALSE(BuildReplay(Plan(bad), kRead, records, error)) << bad;
}

TEST(ReplayPlan, AWidgetIsDraggedFromItsCentreByTheOffsetAndTheWheelTurnsOverIt)
{
    // The start window's panel: its fixed place in the centred window, centre 1646 998.
    std::vector<Record> records;
    std::string error;
    ASSERT_TRUE(
        BuildReplay(Plan(R"(<drag gui="start" window="hog_start_window" widget="panel" by="0 -100" ms="40"/>
        <wheel gui="start" window="hog_start_window" widget="panel" notches="-3"/>
        <wheel gui="start" window="hog_start_window" widget="play" notches="2" pause="0"/><key code="16"/>)"),
                    kRead, records, error))
        << error;
    // Move and press at the centre, two moves 20 ms apart, the release 100 higher; then a move to
    // the panel's centre and its wheel record, and the same over the button with no pause after it.
    ASSERT_EQ(records.size(), 2u + 2 + 1 + 2 + 2 + 2);
    EXPECT_EQ(std::make_pair(int(records[1].x), int(records[1].y)), std::make_pair(1646, 998));
    EXPECT_EQ(records[1].kind, 0);
    EXPECT_EQ(std::make_pair(int(records[2].x), int(records[2].y)), std::make_pair(1646, 948));
    EXPECT_EQ(records[4].kind, 1);
    EXPECT_EQ(std::make_pair(int(records[4].x), int(records[4].y)), std::make_pair(1646, 898));
    EXPECT_EQ(records[4].time, 1000 + 120 + 40);
    EXPECT_EQ(records[5].kind, 2);
    EXPECT_EQ(records[5].time, records[4].time + 500);
    EXPECT_EQ(records[6].kind, 4);
    EXPECT_EQ(records[6].time, records[5].time + 60);
    EXPECT_EQ(std::make_pair(int(records[6].x), int(records[6].y)), std::make_pair(1646, 998));
    EXPECT_EQ(std::make_pair(int(records[8].x), int(records[8].y)), std::make_pair(1646, 1008));
    EXPECT_EQ(records[9].kind, 5);
    EXPECT_EQ(records[9].time, records[8].time);

    // The engine's reader gives the notches back signed.
    ob::core::InputReplay reader;
    ASSERT_TRUE(reader.Load(Serialise(records)));
    ASSERT_EQ(reader.Records().size(), records.size());
    EXPECT_EQ(int16_t(reader.Records()[6].value), -3);
    EXPECT_EQ(int16_t(reader.Records()[8].value), 2);

    const struct
    {
        const char* step;
        const char* says;
    } bad[] = {
        {R"(<wheel gui="start" window="hog_start_window" widget="panel"/>)", "notches"},
        {R"(<wheel gui="start" window="hog_start_window" widget="panel" notches="0"/>)", "notches"},
        {R"(<wheel gui="start" window="hog_start_window" widget="panel" notches="40000"/>)", "notches"},
        {R"(<wheel gui="start" window="hog_start_window" widget="panel" notches="1.5"/>)", "notches"},
        {R"(<wheel gui="menu" window="hog_start_window" widget="panel" notches="1"/>)", "no gui \"menu\""},
        {R"(<wheel gui="start" window="hog_start_window" widget="title" notches="1"/>)", "no fixed place"},
        {R"(<drag gui="start" window="hog_start_window" widget="panel"/>)", "by needs"},
        {R"(<drag gui="start" window="hog_start_window" widget="panel" by="0 -40000"/>)",
         "off the replay's range"},
        {R"(<drag gui="start" window="hog_start_window" widget="panel" by="0 1" ms="70000"/>)", "ms needs"},
        {R"(<drag gui="start" window="hog_start_window" widget="shelf" by="0 1"/>)", "has no \"shelf\""},
    };
    for (const auto& c : bad)
    {
        EXPECT_FALSE(BuildReplay(Plan(c.step), kRead, records, error)) << c.step;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.step << "\n" << error;
    }
}

TEST(ReplayPlan, APointOfASceneIsTappedWhereNoObjectLiesAndAStepKeepsItsOwnPause)
{
    // A run of quick misses: scene points placed by the scene's origin and scale, 100 ms apart; the
    // step after them keeps the plan's pause again.
    std::vector<Record> records;
    std::string error;
    ASSERT_TRUE(BuildReplay(Plan(R"(<click scene="hog" point="400 300" pause="100"/>
        <click scene="hog" point="0.5 -2" pause="0"/><key code="27" pause="100"/>
        <click scene="map" object="hog_old_library"/><click scene="map" object="hog_old_library"/>)"),
                            kRead, records, error))
        << error;
    const std::vector<std::pair<int, int>> expected = {
        {683 + 800, 384 + 600}, {684, 380}, {120, 230}, {120, 230}};
    EXPECT_EQ(Presses(records), expected);
    ASSERT_EQ(records.size(), 4u * 3 + 2);
    EXPECT_EQ(records[3].time, records[0].time + 120 + 100);
    EXPECT_EQ(records[6].time, records[3].time + 120);
    EXPECT_EQ(records[8].time, records[6].time + 60 + 100);
    EXPECT_EQ(records[11].time, records[8].time + 120 + 500);

    for (const char* bad :
         {R"(<click scene="hog" point="400"/>)", R"(<click scene="hog" point="4 5" pause="-1"/>)"})
        EXPECT_FALSE(BuildReplay(Plan(bad), kRead, records, error)) << bad;
}

TEST(ReplayPlan, AWheelMovesToItsPointAndTurnsThereEitherWay)
{
    std::vector<Record> records;
    std::string error;
    ASSERT_TRUE(BuildReplay(Plan(R"(<wheel scene="hog" point="400 300" notches="-3"/>
        <wheel scene="map" object="hog_old_library" notches="2" pause="100"/><key code="16"/>)"),
                            kRead, records, error))
        << error;
    ASSERT_EQ(records.size(), 2u + 2 + 2);
    EXPECT_EQ(records[0].kind, 2);
    EXPECT_EQ(records[1].kind, 4);
    EXPECT_EQ(std::make_pair(int(records[1].x), int(records[1].y)), std::make_pair(683 + 800, 384 + 600));
    EXPECT_EQ(int16_t(records[1].value), -3);
    EXPECT_EQ(records[1].time, records[0].time + 60);
    EXPECT_EQ(records[2].time, records[1].time + 500);
    EXPECT_EQ(std::make_pair(int(records[3].x), int(records[3].y)), std::make_pair(120, 230));
    EXPECT_EQ(int16_t(records[3].value), 2);
    EXPECT_EQ(records[4].time, records[3].time + 100);

    // The engine's reader plays it as a wheel of those notches.
    ob::core::InputReplay replay;
    ASSERT_TRUE(replay.Load(Serialise(records)));
    EXPECT_EQ(replay.Records()[1].kind, 4);
    EXPECT_EQ(int16_t(replay.Records()[1].value), -3);

    for (const char* bad :
         {R"(<wheel scene="hog" point="4 5"/>)", R"(<wheel scene="hog" point="4 5" notches="0"/>)",
          R"(<wheel scene="hog" point="4 5" notches="-40000"/>)",
          R"(<wheel scene="hog" point="4 5" notches="2x"/>)", R"(<wheel notches="1"/>)"})
        EXPECT_FALSE(BuildReplay(Plan(bad), kRead, records, error)) << bad;
}

TEST(ReplayPlan, ANameTheContentLacksFailsItsStepAndSaysWhich)
{
    const struct
    {
        std::string steps, says;
    } cases[] = {
        {R"(<click scene="map" object="hog_new_library"/>)",
         "step 4 <click>: levels/map.xml has no object \"hog_new_library\""},
        {R"(<click scene="town" object="x"/>)", "no scene \"town\""},
        {R"(<scene name="x" file="levels/none.xml"/>)", "the content has no levels/none.xml"},
        {R"(<click gui="start" window="hog_finish_window" button="play"/>)",
         "no window template \"hog_finish_window\""},
        {R"(<click gui="start" window="hog_start_window" button="close"/>)", "has no \"close\""},
        {R"(<click gui="start" window="hog_start_window" button="title"/>)",
         "\"title\" of the window \"hog_start_window\" has no fixed place: \"vbox\""},
        {R"(<click gui="start" window="panel" button="play"/>)", "no window template \"panel\""},
        {R"(<click gui="start" window="hog_pause_window" button="resume"/>)",
         "the window \"hog_pause_window\" has no width and height to centre it by"},
        // Its size comes from its picture, which the document does not give: its anchor point, its
        // lower right corner, lies just outside it.
        {R"(<click gui="start" window="hog_start_window" button="home"/>)",
         "the button \"home\" of the window \"hog_start_window\" has no width and height, and its anchor "
         "point lies outside it"},
        {R"(<tap scene="map"/>)", "<tap>: is no step"},
        {R"(<wait/>)", "needs a number ms"},
        {R"(<key code="70000"/>)", "key code"},
        {R"(<scene name="bad" file="gui/start.xml"/>)", "has no <scene><objects>"},
        {R"(<wait ms="2147483000"/><click scene="map" object="hog_old_library"/>)", "past its time range"},
    };
    for (const auto& c : cases)
    {
        std::vector<Record> records;
        std::string error;
        EXPECT_FALSE(BuildReplay(Plan(c.steps), kRead, records, error)) << c.steps;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.steps << "\n" << error;
    }
    std::vector<Record> records;
    std::string error;
    // No screen, or one no replay's 16-bit points can cover (a side that no int holds included).
    for (const char* screen : {"", " screen=\"1.5e41 768\"", " screen=\"1366 nan\"", " screen=\"40000 768\""})
    {
        EXPECT_FALSE(BuildReplay(std::string("<replay") + screen + " start=\"0\" pause=\"0\"/>", kRead,
                                 records, error))
            << screen;
        EXPECT_NE(error.find("screen"), std::string::npos) << error;
    }
}

} // namespace
