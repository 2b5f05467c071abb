// Event descriptions and standard event files read from XML: one fixture holds every case.

#include "EventsFixture.h"

#include "Game/Events/StandardEventData.h"

#include <limits>

namespace events_test
{
namespace
{

using economy_test::S;

// Parses event descriptions from XML and checks the resulting data, mostly through this one text,
// which packs an irregular entry into nearly every group: repeated ids, absent values, unknown
// tags, unsorted checkpoints. Read turns the text into a StandardEventData, and the tests then
// inspect its fields and lookups. Later cases need no shared text: they load single artefacts,
// merge counts near the integer limits, or pass broken input. Several tests depend on the same
// numbers here, so a changed value or a reordered element must be followed through all of them.
const char kFixture[] = R"(<?xml version="1.0" encoding="utf-8"?>
<standard_event id="harvest" icon_id="icon_harvest" name="Harvest Moon" descr="Bring in the crops"
                end_descr="Done" level="harvest_level" scene="harvest_scene" banner="banner_harvest"
                fb_post_start="post_start" entity_req_title="Needs">
  <event_artefacts>
    <Evtefact id="acorn" name="Acorn" descr="First" icon="acorn_old" value="1"/>
    <anything id="acorn" name="Acorn" descr="Small nut" icon="acorn_icon" value="3"/>
    <Evtefact id="leaf" name="Leaf" icon="leaf_icon"/>
  </event_artefacts>
  <hogs>
    <hog id="barn"><rewards>
      <Resource type="gold" value="5"/><Artefact type="hammer" value="1"/><Resource type="gold" value="2"/>
    </rewards></hog>
    <hog id="mill"/>
    <hog id="barn"/>
  </hogs>
  <hog_artefacts>
    <hog id="barn"><a id="acorn"/><b id="acorn"/><c id="nothing"/></hog>
  </hog_artefacts>
  <hog_requirements><Resource type="eventfire" value="10"/></hog_requirements>
  <checkpoints>
    <checkpoint id="300"><Resource type="gold" value="3"/></checkpoint>
    <checkpoint id="100"><Resource type="gold" value="1"/></checkpoint>
    <checkpoint id="200"><Resource type="gold" value="2"/></checkpoint>
    <checkpoint id="100"><Resource type="wood" value="9"/></checkpoint>
  </checkpoints>
  <rewards><reward start="1" end="3"><Resource type="gold" value="50"/></reward></rewards>
  <hog_fires><fire from="1" to="0"/><fire from="5"/><fire to="9"/></hog_fires>
  <entities>
    <entity id="scarecrow" name="Scarecrow" descr="Straw">
      <Level id="2" reward="1"/>
      <Level id="2" reward="7" rate="3" icon="scarecrow_2">
        <requirements>
          <Resource id="eventfire" value="30"/><Resource id="gold" value="5"/>
          <Evtefact id="acorn" value="2"/><Evtefact id="acorn" value="3"/>
          <Evtefact id="leaf" value="4"/><Evtefact id="leaf"/>
          <Evtefact id="ghost"/><Skipped id="eventfire" value="8"/>
        </requirements>
      </Level>
      <Level reward="4"/>
      <NotALevel id="9"/>
    </entity>
    <well id="well"/>
  </entities>
</standard_event>
)";

// The economy fixture supplies the captured log (m_Log) and the folder (m_Dir) that the bad input
// and disk tests use.
class EventData : public economy_test::EconomyTest
{
protected:
    // Hands over pointer and length, as the reader takes a byte range and not a terminated string.
    game::StandardEventData Read(const std::string& text)
    {
        return game::ReadStandardEventData(text.data(), text.size());
    }
};

TEST_F(EventData, DescriptionReadsEveryGroup)
{
    const game::StandardEventData data = Read(kFixture);
    EXPECT_EQ(data.m_Id, S("harvest"));
    EXPECT_EQ(data.m_Scene, S("harvest_scene"));
    EXPECT_EQ(economy_test::Narrow(data.m_Name), "Harvest Moon");
    EXPECT_EQ(economy_test::Narrow(data.m_EntityRequirementTitle), "Needs");

    // Checkpoints ascending; equal thresholds both kept in file order.
    ASSERT_EQ(data.m_Checkpoints.size(), 4u);
    // The file lists 300, 100, 200, 100. Sorting must also be stable: of the two 100 entries gold
    // comes first in the file, wood second, which the next two checks tell apart.
    const int thresholds[] = {100, 100, 200, 300};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(data.m_Checkpoints[i].m_Threshold, thresholds[i]) << i;
    // at() throws on an empty list, so a lost reward fails the test instead of reading out of
    // bounds.
    EXPECT_EQ(data.m_Checkpoints[0].m_Rewards.m_Resources.at(0).GetName(), S("gold"));
    EXPECT_EQ(data.m_Checkpoints[1].m_Rewards.m_Resources.at(0).GetName(), S("wood"));

    // The second definition of "acorn" wins; two grandchildren naming it give one entry of 6, an
    // undefined id a default artefact that is still merged.
    EXPECT_EQ(data.MakeEventArtefact("acorn").GetImage(), S("acorn_icon"));
    EXPECT_EQ(economy_test::Narrow(data.MakeEventArtefact("acorn").GetDescription()), "Small nut");
    EXPECT_EQ(data.MakeEventArtefact("leaf").GetCount(), 0) << "no \"value\": count stays 0";
    EXPECT_EQ(data.MakeEventArtefact("nothing").GetName(), S(""));
    const game::EventHogArtefactsData* drops = data.FindHogArtefacts("barn");
    // Stops the test here if the scene is not found, since the following lines dereference the
    // pointer.
    ASSERT_NE(drops, nullptr);
    ASSERT_EQ(drops->m_Artefacts.m_Artefacts.size(), 2u);
    EXPECT_EQ(drops->m_Artefacts.m_Artefacts[0].GetName(), S("acorn"));
    // Each of the two children adds the winning definition's value of 3, so 3 + 3 = 6. With the
    // first definition's value of 1 the sum would be 2.
    EXPECT_EQ(drops->m_Artefacts.m_Artefacts[0].GetCount(), 6);
    EXPECT_EQ(drops->m_Artefacts.m_Artefacts[1].GetName(), S(""));
    EXPECT_EQ(drops->m_Artefacts.m_Artefacts[1].GetKind(), game::kFundEventArtefact);

    // Repeated hog "Resource" rewards sum; "Artefact" is skipped; lookups take the first match.
    ASSERT_EQ(data.m_Hogs.size(), 3u);
    const game::EventHogData* barn = data.FindHogData("barn");
    // Compares addresses, because the third hog is also called "barn" but has no rewards. The
    // pointer leads into m_Hogs itself, so it is valid only while data lives and that vector is
    // unchanged.
    ASSERT_EQ(barn, &data.m_Hogs[0]);
    ASSERT_EQ(barn->m_Rewards.size(), 1u);
    EXPECT_EQ(barn->m_Rewards[0].GetName(), S("gold"));
    // Gold 5 and gold 2 merge into one entry of 7, although the hammer stands between them in the
    // file.
    EXPECT_EQ(barn->m_Rewards[0].GetCount(), 7);
    EXPECT_TRUE(data.FindHogData("mill")->m_Rewards.empty());
    EXPECT_EQ(data.FindHogData("silo"), nullptr);
    EXPECT_EQ(data.FindHogArtefacts("mill"), nullptr);

    // "to" absent or 0 is open; "from" absent is 0.
    ASSERT_EQ(data.m_HogFires.size(), 3u);
    EXPECT_EQ(data.m_HogFires[0].m_From, 1);
    // The open end is stored as the largest 32-bit integer, so a range check needs no special case
    // for it.
    EXPECT_EQ(data.m_HogFires[0].m_To, 2147483647);
    EXPECT_EQ(data.m_HogFires[1].m_From, 5);
    EXPECT_EQ(data.m_HogFires[1].m_To, 2147483647);
    EXPECT_EQ(data.m_HogFires[2].m_From, 0);
    EXPECT_EQ(data.m_HogFires[2].m_To, 9);

    ASSERT_EQ(data.m_Rewards.size(), 1u);
    EXPECT_EQ(data.m_Rewards[0].m_Start, 1);
    EXPECT_EQ(data.m_Rewards[0].m_End, 3);
    EXPECT_EQ(data.m_HogRequirements.GetBaseResources().at(0).GetCount(), 10);
}

TEST_F(EventData, EntityLevelsAndRequirements)
{
    const game::StandardEventData data = Read(kFixture);
    ASSERT_EQ(data.m_Entities.size(), 2u);
    // A reference into data, not a copy; data must outlive it.
    const game::StandardEntityData& scarecrow = data.m_Entities[0];
    EXPECT_EQ(scarecrow.m_Id, S("scarecrow"));
    EXPECT_EQ(economy_test::Narrow(scarecrow.m_Description), "Straw");
    EXPECT_TRUE(scarecrow.m_EndDescription.empty());
    // Three Level elements give two entries, because the levels are keyed by id and two of them
    // share id 2.
    ASSERT_EQ(scarecrow.m_Levels.size(), 2u) << "levels 2 and 0; the other tag is no level";

    // The second "Level" 2 is kept.
    const game::StandardEntityLevelData& level = scarecrow.m_Levels.at(2);
    // The earlier level 2 had reward 1 and neither rate nor requirements; a result of 1 here would
    // mean that the first one was kept.
    EXPECT_EQ(level.m_Reward, 7);
    EXPECT_EQ(level.m_Rate, 3);
    EXPECT_EQ(level.m_Icon, S("scarecrow_2"));
    EXPECT_EQ(scarecrow.m_Levels.at(0).m_Reward, 4) << "a Level without id is level 0";

    // eventfire 30 and gold 5: eventfire 30 only.
    ASSERT_EQ(level.m_ResourceRequirements.size(), 1u);
    EXPECT_EQ(level.m_ResourceRequirements[0].GetName(), S("eventfire"));
    EXPECT_EQ(level.m_ResourceRequirements[0].GetCount(), 30);

    // acorn 2 + 3 = 5; leaf 4 then a leaf without value counts 4 again: 8; an undefined id is a
    // default artefact with the running value (4).
    const auto& artefacts = level.m_ArtefactRequirements.m_Artefacts;
    // Merging happens by name in order of first appearance, so six Evtefact elements give three
    // entries. The Skipped element adds nothing, even though its id is a known resource.
    ASSERT_EQ(artefacts.size(), 3u);
    EXPECT_EQ(artefacts[0].GetName(), S("acorn"));
    EXPECT_EQ(artefacts[0].GetCount(), 5);
    EXPECT_EQ(artefacts[0].GetImage(), S("acorn_icon")) << "built from the description's definition";
    EXPECT_EQ(artefacts[1].GetName(), S("leaf"));
    // The value carried over is that of the previous element, not the merged total: the second
    // leaf adds 4, giving 4 + 4 = 8, and the ghost after it gets 4, not 8.
    EXPECT_EQ(artefacts[1].GetCount(), 8);
    EXPECT_EQ(artefacts[2].GetName(), S(""));
    EXPECT_EQ(artefacts[2].GetCount(), 4);

    // An entity without levels is still listed, and its tag may have any name, here "well".
    EXPECT_TRUE(data.m_Entities[1].m_Levels.empty());
}

TEST_F(EventData, CopiesAreIndependent)
{
    const game::StandardEventData original = Read(kFixture);
    game::StandardEventData copy = original;
    // Changes a value nested four containers deep. If a copy shared its levels or artefacts with
    // the source, the original would read 99 below.
    copy.m_Entities[0].m_Levels.at(2).m_ArtefactRequirements.m_Artefacts[0].SetCount(99);
    copy.m_Checkpoints.clear();
    EXPECT_EQ(original.m_Entities[0].m_Levels.at(2).m_ArtefactRequirements.m_Artefacts[0].GetCount(), 5);
    EXPECT_EQ(original.m_Checkpoints.size(), 4u);
}

TEST_F(EventData, ArtefactLoadKeepsTheCountWithoutValue)
{
    game::CEventArtefact artefact(S("old"), S("old_icon"), 4);
    // Name and icon are replaced while the count of 4 remains, since the element has no "value"
    // attribute.
    artefact.Load(*economy_test::Element(R"(<a id="acorn" name="Acorn" icon="acorn_icon"/>)"));
    EXPECT_EQ(artefact.GetName(), S("acorn"));
    EXPECT_EQ(artefact.GetImage(), S("acorn_icon"));
    EXPECT_EQ(artefact.GetCount(), 4);
    // An attribute that is present but empty differs from an absent one: it overwrites the 4.
    artefact.Load(*economy_test::Element(R"(<a id="acorn" value=""/>)"));
    EXPECT_EQ(artefact.GetCount(), 0) << "an empty value is 0";
    // AddCount returns the new total, 0 + 3, not the amount added.
    EXPECT_EQ(artefact.AddCount(3), 3);
}

TEST_F(EventData, MergedArtefactCountsStopAtTheirRange)
{
    // A reply's ids that the description lacks all make the empty artefact, so their counts add up.
    const game::EventData description;
    game::EventArtefactsCollection merged;
    // Together these make 3600000061, above the 32-bit maximum of 2147483647. Plain wrapping would
    // turn the sum into -694967235.
    for (const int32_t count : {1800000061, 1800000000})
    {
        // Both rounds produce an artefact with the same empty name, which is why the collection
        // keeps one entry.
        game::CEventArtefact artefact = description.MakeEventArtefact("undefined");
        artefact.SetCount(count);
        merged.AddArtefact(artefact);
    }
    ASSERT_EQ(merged.m_Artefacts.size(), 1u);
    EXPECT_EQ(merged.m_Artefacts[0].GetCount(), std::numeric_limits<int32_t>::max());

    game::CEventArtefact artefact(S("acorn"), S("acorn_icon"), -2000000000);
    // The exact sum, -4000000000, lies below the minimum, so the count stops at -2147483648.
    EXPECT_EQ(artefact.AddCount(-2000000000), std::numeric_limits<int32_t>::min());
    // The limited count is what is stored: adding 5 moves up from the minimum at once, with no
    // memory of the part cut off.
    EXPECT_EQ(artefact.AddCount(5), std::numeric_limits<int32_t>::min() + 5);
}

TEST_F(EventData, BadInputLoadsWhatItCan)
{
    // A number that is not decimal is logged once with its key and text, and reads as 0.
    const game::StandardEventData data = Read(
        R"(<?xml version="1.0"?><standard_event id="e"><checkpoints><c id="0x10"/><c id="50"/></checkpoints></standard_event>)");
    // The unreadable threshold does not drop its checkpoint. It stays as 0 and so sorts before 50.
    ASSERT_EQ(data.m_Checkpoints.size(), 2u);
    EXPECT_EQ(data.m_Checkpoints[0].m_Threshold, 0);
    EXPECT_EQ(data.m_Checkpoints[1].m_Threshold, 50);
    EXPECT_EQ(m_Log.Count("Settings value '0x10' of 'id' is not a number"), 1u);

    // Missing file, text that is not XML, no top-level "standard_event": an empty description.
    const game::StandardEventData missing = game::LoadStandardEventData(m_Dir / "absent_standard_event.xml");
    const game::StandardEventData garbage = Read("this is not <xml");
    // The right element sits one level too deep here, so its id "nested" must not be picked up.
    const game::StandardEventData other =
        Read(R"(<?xml version="1.0"?><event id="x"><standard_event id="nested"/></event>)");
    // Pointers let the loop visit the three results without copying them.
    for (const game::StandardEventData* empty : {&missing, &garbage, &other})
    {
        EXPECT_EQ(empty->m_Id, S(""));
        EXPECT_TRUE(empty->m_Hogs.empty());
        EXPECT_TRUE(empty->m_Entities.empty());
    }
}

TEST_F(EventData, LoadsTheFileFromDisk)
{
    const std::string path = m_Dir / "harvest_standard_event.xml";
    // sizeof counts the terminating zero of the array, which must not end up in the XML file.
    ASSERT_TRUE(os::WriteFileAtomic(path, kFixture, sizeof kFixture - 1));
    const game::StandardEventData data = game::LoadStandardEventData(path);
    EXPECT_EQ(data.m_Id, S("harvest"));
    EXPECT_EQ(data.m_Entities.size(), 2u);
}

} // namespace
} // namespace events_test
