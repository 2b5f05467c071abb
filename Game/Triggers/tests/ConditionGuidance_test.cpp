#include "TriggerFixture.h"

#include "Game/Economy/CHogHint.h"
#include "engine/res/CStringsFactory.h"
#include "os/text.h"
#include "testing/QuestWindowsGuidance.h"
#include "testing/StringsTableFixture.h"

namespace triggers_test
{
namespace
{

using Kind = game::IConditionGuidance::Kind;

// A building in an open cluster that can be used, so a test switches off only the property it is
// about. Fields not set here, such as the icons and the occupied flag, keep the defaults of the
// struct.
game::GuidanceBuilding Building(const std::string& name, const std::string& type = {}, int level = 0)
{
    game::GuidanceBuilding building;
    building.name = name;
    building.type = type;
    building.level = level;
    building.clusterOpen = true;
    building.usable = true;
    return building;
}

class ConditionGuidanceTest : public TriggersTest
{
protected:
    void SetUp() override
    {
        TriggersTest::SetUp();
        // The expected journal lines and descriptions are made of these texts. For instance "Use
        // %s" of 497 and "Lamp" of 301 give "Use Lamp". 7001 and 7002 serve the hog search test
        // alone, as a building's title and as the condition's own description.
        testing_support::AddStringsTable(m_Strings, {{301, u"Lamp"},
                                                     {497, u"Use %s"},
                                                     {1063, u"text"},
                                                     {1064, u"shape"},
                                                     {1065, u"pairs"},
                                                     {1706, u"No place for %s (%s)"},
                                                     {1707, u"No such building"},
                                                     {1725, u"the friend"},
                                                     {2727, u"Drive the occupier off first"},
                                                     {3938, u"Nothing to upgrade"},
                                                     {4030, u"Already upgraded"},
                                                     {6190, u"Scroll to zoom"},
                                                     {6142, u"Zoom with the wheel"},
                                                     {7001, u"Swamp"},
                                                     {7002, u"Search the %s"}});
    }

    // The economy's descriptions, with the lamp's search mode and the dust without one.
    void HintsHolder()
    {
        // The helper returns void because ASSERT_TRUE needs that: on failure it returns from the
        // function it stands in.
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(
            game::ConvertDescriptionsToBytes({std::string(ECONOMY_DATA_DIR) + "/descriptions"}, image, error))
            << error;
        // The order matters: the parsers get their image and are made current before the funds
        // holder is created and loaded, and Hint can look up the lamp only once the holder exists.
        m_Master = game::BuildStaticDataParsers();
        m_Master->SetImage(game::DescriptionImage::FromBytes(std::move(image)));
        game::CMasterParser::SetCurrent(m_Master.get());
        // Drops a holder that is still around, so that Create starts a fresh one with no gems.
        game::CFundsHolder::Destroy();
        game::CFundsHolder::Create(Document("<game initial_gems=\"0\"/>")).Load(m_Funds);
        Hint("hint_lamp")->SetSearchMode(1);
    }
    // The holder hands out const artefacts; the const_cast lets a test change a hint's mode or
    // level in place. The result is null for an unknown name or an artefact that is no hint, and
    // callers use it unchecked, so the name must be a hint in the loaded data.
    static game::CHogHint* Hint(const char* name)
    {
        return dynamic_cast<game::CHogHint*>(const_cast<game::CGameArtefact*>(
            game::CFundsHolder::Instance()->FindArtefact(ob::ShortString(name))));
    }

    std::vector<std::string> m_Journal;
    std::shared_ptr<testing_support::GuidanceStandIn> m_Guidance =
        std::make_shared<testing_support::GuidanceStandIn>(m_Journal);
    game::CScopedService<game::IConditionGuidance> m_Scope{m_Guidance};
    ob::res::CStringsFactory m_Strings{false};
};

TEST_F(ConditionGuidanceTest, HogSearchKeepsTheEntryItsFirstGoToFound)
{
    game::GuidanceBuilding swamp = Building("hidden_swamp");
    swamp.icon = "icon_swamp";
    swamp.titleId = 7001;
    // The wanted entry stands second, so a lookup that took the first entry instead of matching
    // the id would focus hidden_witch.
    m_Guidance->buildings[Kind::HogEntry] = {Building("hidden_witch"), swamp};
    auto condition = Condition(R"(<c type="hog_search" id="hidden_swamp" descr="$7002"/>)");

    // The building's title fills the %s of text 7002, and this works before any GoTo.
    EXPECT_EQ(os::Utf16ToUtf8(condition->GetDescription()), "Search the Swamp");
    condition->GoTo();
    // The map changes: the condition still points where it first went.
    game::GuidanceBuilding other = Building("hidden_swamp");
    other.icon = "icon_other";
    m_Guidance->buildings[Kind::HogEntry] = {other};
    condition->GoTo();
    EXPECT_EQ(m_Journal, (std::vector<std::string>{"focus hidden_swamp", "focus hidden_swamp"}));
    EXPECT_EQ(condition->GetIconName().View(), "icon_swamp");

    // The earlier condition would still have its entry, so a new one is needed to see a failed
    // lookup: no icon, and the journal stays at its two lines.
    m_Guidance->buildings[Kind::HogEntry].clear();
    auto missing = Condition(R"(<c type="hog_level" id="hidden_swamp" lvl="2"/>)");
    missing->GoTo();
    EXPECT_TRUE(missing->GetIconName().Empty());
    EXPECT_EQ(m_Journal.size(), 2u);
}

TEST_F(ConditionGuidanceTest, UpgradeHouseOfAnOccupiedHouseMovesTheCameraOnlyAfterTheBox)
{
    // Level 1 is below the wanted 2, so the house does qualify for an upgrade; being occupied is
    // what puts the message first.
    game::GuidanceBuilding sawmill = Building("sawmill_01", "sawmill", 1);
    sawmill.occupied = true;
    m_Guidance->buildings[Kind::House] = {sawmill};
    auto condition = Condition(R"(<c type="upgrade_house" id="" house_type="sawmill" lvl="2"/>)");
    condition->GoTo();
    EXPECT_EQ(m_Journal, (std::vector<std::string>{"message map Drive the occupier off first"}));
    // Closing the box runs the rest of the guidance. The arrow then points at the occupier's
    // button and not at the upgrade button.
    m_Guidance->CloseMessage();
    EXPECT_EQ(m_Journal,
              (std::vector<std::string>{"message map Drive the occupier off first", "focus_then sawmill_01",
                                        "house_widget sawmill_01", "arrow_hint occupier_button_arrow"}));
}

TEST_F(ConditionGuidanceTest, HouseLookupsFollowMapOrderAndTheirRules)
{
    struct Case
    {
        const char* name;
        const char* xml;
        std::vector<std::string> journal;
        const char* icon;
    };
    game::GuidanceBuilding built = Building("sawmill_02", "sawmill", 2);
    built.boostIcon = "boost_saw";
    game::GuidanceBuilding upgrading = Building("mill_01", "mill", 1);
    upgrading.state = 2;
    // First in map order and of the wanted type, but in a closed cluster. It separates the lookups
    // that need an open cluster from those that do not.
    game::GuidanceBuilding closed = Building("sawmill_01", "sawmill", 0);
    closed.clusterOpen = false;
    // Its type, and not its name, is what the joined id "chief" + "_house" has to match.
    game::GuidanceBuilding goal = Building("goal_chief", "chief_house", 0);
    goal.questDescription = u"Bring %s to the chief";
    game::GuidanceBuilding occupied = Building("farm_01", "farm");
    occupied.occupied = true;
    occupied.icon = "farm_icon";
    occupied.occupierIcon = "troll_icon";
    m_Guidance->buildings[Kind::House] = {closed, built, upgrading, occupied};
    m_Guidance->buildings[Kind::GoalHouse] = {goal};
    // The keys are a building's name and the wanted level, not the level the building has now.
    m_Guidance->levelIcons = {{"sawmill_01/3", "saw_3"}, {"goal_chief/1", "chief_1"}};

    // For level 3 the camera skips sawmill_01 because its cluster is closed and goes to
    // sawmill_02, while the icon "saw_3" still comes from sawmill_01, the first house of the type.
    // For level 2 no icon is listed under sawmill_01/2, so it stays empty. A boost by type does
    // take the closed sawmill_01. Where an id names a house, the type "x" is ignored, as for
    // mill_01 and sawmill_02. The occupied farm shows "troll_icon" and not its own "farm_icon".
    const Case kCases[] = {
        {"a built house below the level gets the panel's upgrade arrow",
         R"(<c type="upgrade_house" id="" house_type="sawmill" lvl="3"/>)",
         {"focus_then sawmill_02", "house_widget sawmill_02", "arrow_hint upgrade_button_arrow"},
         "saw_3"},
        {"an upgrading house only gets the camera",
         R"(<c type="upgrade_house" id="mill_01" house_type="x" lvl="2"/>)",
         {"focus mill_01"},
         ""},
        {"the house at the level exactly, when none is below it",
         R"(<c type="upgrade_house" id="" house_type="sawmill" lvl="2"/>)",
         {"focus_then sawmill_02", "house_widget sawmill_02", "arrow_hint upgrade_button_arrow"},
         ""},
        {"no house: the goal house of the joined id",
         R"(<c type="upgrade_house" id="chief" house_type="_house" lvl="1"/>)",
         {"focus goal_chief"},
         "chief_1"},
        {"boost: the first house of the type",
         R"(<c type="boost_house" id="" house_type="sawmill"/>)",
         {"focus sawmill_01"},
         ""},
        {"boost by name",
         R"(<c type="boost_house" id="sawmill_02" house_type="x"/>)",
         {"focus sawmill_02"},
         "boost_saw"},
        {"unlock an occupied building: the occupier's icon",
         R"(<c type="unlock_house" id="farm_01" enemy="troll"/>)",
         {"focus_then farm_01", "house_widget farm_01", "arrow_hint occupier_button_arrow"},
         "troll_icon"},
        {"unlock without the building",
         R"(<c type="unlock_house" id="nowhere" enemy="troll"/>)",
         {"message map No such building"},
         ""},
        {"use_goal without a blocker points from the goal house",
         R"(<c type="use_goal" id="goal_chief" artefact="idol"/>)",
         {"pointed goal_chief idol", "focus goal_chief"},
         ""},
        {"use_goal without either does nothing", R"(<c type="use_goal" id="none" artefact="idol"/>)", {}, ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        m_Journal.clear();
        auto condition = Condition(c.xml);
        condition->GoTo();
        EXPECT_EQ(m_Journal, c.journal);
        // Read after GoTo, so the icon belongs to whatever building that call settled on.
        EXPECT_EQ(condition->GetIconName().View(), c.icon);
    }
}

TEST_F(ConditionGuidanceTest, UseHintPointsAtTheEntriesOfItsKindOrSaysWhyNot)
{
    HintsHolder();
    game::GuidanceBuilding text = Building("hidden_text");
    text.hintKind = 0;
    game::GuidanceBuilding shape = Building("hidden_shape");
    shape.hintKind = 1;
    // Of the lamp's kind but not usable, so it must never be pointed at, neither by kind nor by
    // the hint that takes all kinds.
    game::GuidanceBuilding locked = Building("hidden_locked");
    locked.hintKind = 1;
    locked.usable = false;
    game::GuidanceBuilding night = Building("hidden_night");
    night.hintKind = 3;

    // The fenrik hint takes every usable entry; none usable: nothing at all.
    m_Guidance->buildings[Kind::HogEntry] = {locked};
    auto fenrik = Condition(R"(<c type="use_hint" id="hint_fenrik"/>)");
    fenrik->GoTo();
    EXPECT_TRUE(m_Journal.empty());
    m_Guidance->buildings[Kind::HogEntry] = {text, shape, locked};
    // The same condition finds entries now that it missed before: a failed lookup is not
    // remembered.
    fenrik->GoTo();
    EXPECT_EQ(fenrik->GetIconName().View(), "hint_fenrik");
    EXPECT_EQ(os::Utf16ToUtf8(fenrik->GetDescription()), "Use the friend");

    auto lamp = Condition(R"(<c type="use_hint" id="hint_lamp"/>)");
    lamp->GoTo();
    EXPECT_EQ(os::Utf16ToUtf8(lamp->GetDescription()), "Use Lamp");
    // One entry is usable but of kind 0, the other is of kind 1 but locked. The lamp, with mode 1,
    // matches neither and says so, naming its kind "shape".
    m_Guidance->buildings[Kind::HogEntry] = {text, locked};
    lamp->GoTo();
    // The dust names no search mode: it is of the fourth kind, with no kind name.
    m_Guidance->buildings[Kind::HogEntry] = {night};
    auto dust = Condition(R"(<c type="use_hint" id="hint_dust"/>)");
    dust->GoTo();
    // With no entry left the message is built from an empty name and an empty kind, hence the two
    // spaces and the empty brackets.
    m_Guidance->buildings[Kind::HogEntry] = {};
    dust->GoTo();
    // Six GoTo calls but five lines, since the first one, with only the locked entry, left
    // nothing.
    EXPECT_EQ(m_Journal,
              (std::vector<std::string>{"point_at hidden_text hidden_shape", "point_at hidden_shape",
                                        "message map No place for Lamp (shape)", "point_at hidden_night",
                                        "message map No place for  ()"}));
}

TEST_F(ConditionGuidanceTest, UpgradeHintOpensTheHintsTabOrSaysThereIsNothing)
{
    HintsHolder();
    auto lamp = Condition(R"(<c type="upgrade_hint" id="hint_lamp"/>)");
    lamp->GoTo();
    // An empty id stands for whichever hint can still be upgraded; here that is the lamp, so both
    // conditions open the same tab.
    auto any = Condition(R"(<c type="upgrade_hint" id=""/>)");
    any->GoTo();
    EXPECT_EQ(any->GetIconName().View(), "icon_upgrade_hint");
    // Both conditions already exist when the levels change, so the next GoTo must read the level
    // anew. The named hint is then "Already upgraded", while the empty id finds no hint left and
    // reports "Nothing to upgrade".
    Hint("hint_lamp")->SetUpgradeLevel(1);
    Hint("hint_dust")->SetUpgradeLevel(2);
    lamp->GoTo();
    any->GoTo();
    EXPECT_EQ(m_Journal,
              (std::vector<std::string>{"hint_collections 1 hint_lamp", "hint_collections 1 hint_lamp",
                                        "message top Already upgraded", "message top Nothing to upgrade"}));
}

TEST_F(ConditionGuidanceTest, ZoomAndArtefactConditionsNameTheirMessagesAndIcons)
{
    HintsHolder();
    auto scroll = Condition(R"(<c type="zoom_scroll" id=""/>)");
    scroll->GoTo();
    EXPECT_EQ(scroll->GetIconName().View(), "pc_icon_map_view_02");
    // The description is text 6142, while GoTo shows text 6190, so the two must not be mixed up.
    EXPECT_EQ(os::Utf16ToUtf8(scroll->GetDescription()), "Zoom with the wheel");
    // Both spend conditions have the same type, and the artefact decides the way: the toolbox
    // opens the collections, the hammer leads to its source.
    auto spendHead = Condition(R"(<c type="spend_artifact" id="toolbox"/>)");
    spendHead->GoTo();
    auto spendPiece = Condition(R"(<c type="spend_artifact" id="hammer"/>)");
    spendPiece->GoTo();
    EXPECT_EQ(spendPiece->GetIconName().View(), "img_hammer");
    auto resource = Condition(R"(<c type="get_resource" id="wood" amount="5"/>)");
    resource->GoTo();
    EXPECT_EQ(resource->GetIconName().View(), "img_wood");
    EXPECT_EQ(m_Journal,
              (std::vector<std::string>{"message centre Scroll to zoom", "artefact_collections toolbox",
                                        "artefact_source hammer", "resource_source wood"}));
}

} // namespace
} // namespace triggers_test
