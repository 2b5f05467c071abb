// The sample world's map as the game builds it: the built content's "main_level" with the map
// configuration of content/properties, the built descriptions and the real building kinds. Each
// building binds to its own configuration, the map's scripts put them to use, and every picture the
// map scene names is in a built package.

#include "Game/Hog/Entry/CHogEntry.h"

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DescriptionImage.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Map/CBlocker.h"
#include "Game/Map/CHouse.h"
#include "Game/Map/CProgressBar.h"
#include "Game/Map/tests/MapFixture.h"
#include "Game/Windows/Rewards/CDroppedItem.h"
#include "Game/Windows/Rewards/DropEffects.h"
#include "engine/TextConv.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CStringsFactory.h"
#include "engine/res/ResultCodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace
{

const std::string kContent = OB_BUILT_CONTENT_DIR;
const std::string kSources = SAMPLE_CONTENT_SOURCE_DIR;

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Amount(const game::CFundRates* rates, const char* resource)
{
    if (rates == nullptr)
        return -1;
    for (const game::CGameResource& own : rates->GetBaseResources())
        if (own.GetName().View() == resource)
            return own.GetCount();
    return 0;
}

class SampleMap : public map_test::MapTest
{
protected:
    SampleMap()
    {
        game::RegisterMapProgressTypes();
        game::RegisterHogEntryType();
        m_PreviousDroppedItem = qe::CObjectTypeRegistry::GetFactorySlot("DroppedItem");
        qe::CObjectTypeRegistry::GetFactorySlot("DroppedItem") = &game::CreateDroppedItemObject;
        game::SetDropRandomSource([] { return 0; });
        m_Time.SetWallStep(0);
    }
    ~SampleMap() override
    {
        m_Map.reset();
        game::CFundsHolder::Destroy();
        game::CMasterParser::SetCurrent(nullptr);
        game::SetDropRandomSource(nullptr);
        qe::CObjectTypeRegistry::GetFactorySlot("DroppedItem") = m_PreviousDroppedItem;
    }

    void SetUp() override
    {
        // The level as the build copied it; the map reads it from the test's own folder.
        std::filesystem::create_directories(m_Dir / "levels");
        std::filesystem::copy(kContent + "/levels/main_level", m_Dir / "levels/main_level",
                              std::filesystem::copy_options::recursive);
        m_WriteLevel = false;
        for (const char* file :
             {"Map.xml", "Houses.xml", "HouseTypes.xml", "GoalHouses.xml", "Blockers.xml", "Occupiers.xml",
              "hogs/hog_old_library.xml", "hogs/hog_moonlit_garden.xml", "hogs/hidden_square.xml"})
        {
            const std::string text = ReadText(kContent + "/properties/map/" + file);
            ASSERT_FALSE(text.empty()) << file;
            ASSERT_TRUE(m_Config->ReadXml(text.data(), text.size())) << file;
        }
        const std::string image = ReadText(kContent + "/properties/descriptions.bindump");
        ASSERT_FALSE(image.empty());
        m_Master = game::BuildStaticDataParsers();
        m_Master->SetImage(
            game::DescriptionImage::FromBytes(std::vector<uint8_t>(image.begin(), image.end())));
        game::CMasterParser::SetCurrent(m_Master.get());
        auto economy = ob::core::CSettingsGroup::MakeEmpty();
        const std::string game = ReadText(kContent + "/properties/game.xml");
        ASSERT_TRUE(economy->ReadXml(game.data(), game.size()));
        game::CFundsHolder::Create(economy);

        Build(false);
        m_Map->LoadOccupiers(m_Config->FindGroup(ob::ShortString("Occupiers")), &m_State);
        m_Map->BindBuildings(m_Config->FindGroup(ob::ShortString("Map")), &m_State);
    }

    int Owned(const char* resource) const
    {
        return game::CFundsHolder::Instance()->GetResource(ob::ShortString(resource)).GetCount();
    }
    void Own(const char* resource, int amount)
    {
        game::CFundsHolder& holder = *game::CFundsHolder::Instance();
        holder.AddResource(game::CGameResource(ob::ShortString(resource), amount - Owned(resource)));
    }
    // Steps the wall clock, then one frame.
    void After(int64_t ms)
    {
        m_Time.Wall().Advance(ms);
        Frame();
    }
    template <class Kind> Kind& Get(const char* name)
    {
        auto* building = dynamic_cast<Kind*>(Find(name));
        EXPECT_NE(building, nullptr) << name;
        return *building;
    }

    std::unique_ptr<game::CMasterParser> m_Master;
    qe::ObjectFactory m_PreviousDroppedItem = nullptr;
};

TEST_F(SampleMap, TheBuildingsBindToTheirConfigurationAndTheScriptsPutThemToUse)
{
    ASSERT_NE(m_Map->GetMapScene(), nullptr);
    ASSERT_EQ(m_Map->GetHogEntries().size(), 3u);
    ASSERT_EQ(m_Map->GetHouses().size(), 1u);
    ASSERT_EQ(m_Map->GetBlockers().size(), 3u);

    auto* entry = dynamic_cast<game::CHogEntry*>(m_Map->GetHogEntries()[0]);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetName().View(), "hog_old_library");
    EXPECT_EQ(entry->GetNameId(), 7021);
    EXPECT_TRUE(entry->GetIcon().Equals(ob::ShortString("icon_old_library"))) << entry->GetIcon().c_str();
    EXPECT_EQ(Amount(&entry->GetLevelRequirements(), "food"), 5);
    auto* garden = dynamic_cast<game::CHogEntry*>(m_Map->GetHogEntries()[1]);
    ASSERT_NE(garden, nullptr);
    EXPECT_EQ(garden->GetName().View(), "hog_moonlit_garden");
    EXPECT_EQ(garden->GetNameId(), 7023);
    EXPECT_EQ(Amount(&garden->GetLevelRequirements(), "food"), 6);
    auto* square = dynamic_cast<game::CHogEntry*>(m_Map->GetHogEntries()[2]);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->GetName().View(), "hidden_square");
    EXPECT_EQ(square->GetNameId(), 7025);
    EXPECT_TRUE(square->GetIcon().Equals(ob::ShortString("icon_market_square"))) << square->GetIcon().c_str();

    auto* house = dynamic_cast<game::CHouse*>(m_Map->GetHouses()[0]);
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->GetName().View(), "house_sawmill");
    EXPECT_EQ(house->GetProductName(), "wood");
    EXPECT_EQ(house->GetLevelCount(), 3);
    EXPECT_EQ(house->GetNameId(), 7001);
    EXPECT_NE(house->GetProgressBar(), nullptr);

    auto* blocker = dynamic_cast<game::CBlocker*>(m_Map->GetBlockers()[0]);
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->GetName().View(), "blocker_rocks");
    EXPECT_EQ(blocker->GetNameId(), 7011);
    EXPECT_EQ(Amount(blocker->GetRequirements(), "wood"), 30);
    EXPECT_EQ(Amount(blocker->GetRequirements(), "gold"), 20);

    // The first frames start the scripts and open the cluster: the sawmill is built and at work, the
    // library and the rocks wait for the player.
    Run(200);
    for (game::Building* building :
         {static_cast<game::Building*>(entry), static_cast<game::Building*>(garden),
          static_cast<game::Building*>(house), static_cast<game::Building*>(blocker)})
    {
        EXPECT_TRUE(building->IsClusterOpen()) << building->GetName().c_str();
        ASSERT_NE(building->GetState(), nullptr);
        EXPECT_TRUE(building->GetState()->m_Enabled.Get()) << building->GetName().c_str();
    }
    EXPECT_EQ(house->GetLevel(), 1);
    EXPECT_EQ(house->GetHouseState(), game::CHouse::kWork);
    EXPECT_TRUE(entry->IsAvailable());
    EXPECT_TRUE(garden->IsAvailable());
    EXPECT_EQ(blocker->GetBlockerState(), game::CBlocker::kEnabled);
    // The bridge and the pass east are open to taps, but their unlock triggers wait: a tap shows why.
    for (game::Building* locked : {m_Map->GetBlockers()[1], m_Map->GetBlockers()[2]})
    {
        EXPECT_TRUE(locked->GetState()->m_Enabled.Get()) << locked->GetName().c_str();
        EXPECT_FALSE(locked->IsTriggerComplete()) << locked->GetName().c_str();
        EXPECT_TRUE(locked->IsClusterOpen()) << locked->GetName().c_str();
    }
    EXPECT_EQ(m_Map->GetBlockers()[1]->GetName().View(), "blocker_bridge");
    EXPECT_EQ(m_Map->GetBlockers()[2]->GetName().View(), "blocker_pass");

    for (const char* line : {"Can't find", "Can not load", "no \"", "is no number"})
        EXPECT_EQ(m_Log.Count(line), 0u) << line;
    // The garden's scene is described with the rounds' own data; until that is in, its entry is the
    // one description the map may miss.
    EXPECT_EQ(m_Log.Count("Couldn't find"), m_Log.Count("Couldn't find element 'hog_moonlit_garden'"));
    // The decor places' and the chest's kinds live in their own libraries, which this test does not link.
    EXPECT_EQ(m_Log.Count("not registered"), m_Log.Count("not registered: 'Decoration'") +
                                                 m_Log.Count("not registered: 'DecorQuest'") +
                                                 m_Log.Count("not registered: 'Chest'"));
}

// The sawmill's wood is collected with a tap into the storage the descriptions give, and the rocks
// are paid for, worked on and passed.
TEST_F(SampleMap, TheSawmillsWoodIsCollectedAndTheRocksAreCleared)
{
    // The map's storage as the game answers it: the resource's own minimum beside the houses'.
    m_World.m_Funds->m_Capacities["wood"] =
        static_cast<int>(m_Master->GetResource(ob::ShortString("wood")).GetMinStorage());
    Own("wood", 100);
    Own("gold", 200);
    Run(200);
    auto& house = Get<game::CHouse>("house_sawmill");
    ASSERT_EQ(house.GetHouseState(), game::CHouse::kWork);

    After(60000 + 1); // the sawmill's cycle at level 1 (properties/map/HouseTypes.xml)
    EXPECT_EQ(house.GetHouseState(), game::CHouse::kIdle);
    house.OnClick({0, 0});
    EXPECT_EQ(m_Map->GetDropManager().GetAmountInFlight("wood"), 20);
    m_Map->GetDropManager().FinishAll();
    EXPECT_EQ(Owned("wood"), 120);
    EXPECT_EQ(house.GetHouseState(), game::CHouse::kWork);

    auto& rocks = Get<game::CBlocker>("blocker_rocks");
    auto& screen = *m_World.m_Screen;
    rocks.OnClick({0, 0});
    ASSERT_TRUE(screen.IsOpen("blocker_dialog"));
    EXPECT_EQ(screen.m_Open.back().m_Text, "$7011");
    screen.CloseWindow("blocker_dialog", 1);
    EXPECT_EQ(Owned("wood"), 90);
    EXPECT_EQ(Owned("gold"), 180);
    EXPECT_EQ(rocks.GetBlockerState(), game::CBlocker::kUpdate);
    After(20000 + 1); // the rocks' work (properties/map/Blockers.xml)
    EXPECT_TRUE(rocks.IsWaitingConfirm());
    rocks.OnClick({0, 0});
    EXPECT_TRUE(rocks.IsUnblocked());
    EXPECT_EQ(rocks.GetBlockerState(), game::CBlocker::kWork);
}

// Every picture the map scene draws is an image asset of the packages' lists: a misspelt id would
// leave an empty place on the map.
TEST_F(SampleMap, EveryPictureTheMapSceneNamesIsPacked)
{
    const std::string lists = ReadText(kContent + "/src/list.xml") + ReadText(kContent + "/src/world.xml");
    ASSERT_FALSE(lists.empty());
    const std::string scene = ReadText(kContent + "/levels/main_level/map.xml");
    const std::regex imageId("image_id=\"([^\"]+)\"");
    size_t checked = 0;
    for (auto it = std::sregex_iterator(scene.begin(), scene.end(), imageId); it != std::sregex_iterator();
         ++it)
    {
        const std::string asset = "<asset id=\"" + (*it)[1].str() + "\" type=\"Image\">";
        EXPECT_NE(lists.find(asset), std::string::npos) << (*it)[1];
        ++checked;
    }
    EXPECT_GT(checked, 20u);
}

// The houses' bubbles and the buildings' arrows are clips the map clones: each names a clip of the
// packages' lists, and so does every other clip the scene names.
TEST_F(SampleMap, EveryClipOfTheHousesBubblesAndTheArrowsIsPacked)
{
    const std::string lists = ReadText(kContent + "/src/list.xml") + ReadText(kContent + "/src/world.xml");
    const std::string scene = ReadText(kContent + "/levels/main_level/map.xml");
    const std::set<std::string> drawn = {"arrow",
                                         "wood_show",
                                         "wood_quiet",
                                         "wood_show_red",
                                         "wood_quiet_red",
                                         "tools_show",
                                         "tools_quiet",
                                         "bubble_dissolve",
                                         "bublle_resource_friend_wood_show",
                                         "bublle_resource_friend_wood_quiet",
                                         "bublle_resource_disslove"};
    const std::regex clip("<clip id=\"([^\"]+)\"[^>]* clip_id=\"([^\"]*)\"[^>]*>");
    size_t named = 0;
    for (auto it = std::sregex_iterator(scene.begin(), scene.end(), clip); it != std::sregex_iterator(); ++it)
    {
        const std::string object = (*it)[1], asset = (*it)[2];
        if (drawn.count(object))
        {
            EXPECT_FALSE(asset.empty()) << object << " has no clip";
            // Without a colour the clip is drawn in clear black: not at all.
            EXPECT_NE(it->str().find(" color=\"#255 "), std::string::npos) << object << " is not opaque";
            ++named;
        }
        if (!asset.empty())
        {
            EXPECT_NE(lists.find("<asset id=\"" + asset + "\" type=\"Clip\">"), std::string::npos) << asset;
        }
    }
    // Eight buildings, the chest and the decor quest's place point their arrows.
    EXPECT_EQ(named, drawn.size() - 1 + 10) << "the bubbles once, an arrow for each of the ten places";
}

// Every text the map's configuration, the quests and the static descriptions name by number is in the packed
// strings under either interface language; the game's own are in English and in German.
TEST(SampleStrings, EveryNumberedTextOfTheMapTheQuestsAndTheDescriptionsIsThereInBothLanguages)
{
    std::set<int> ids;
    const std::regex number("(?:name|name_id|descr|title_id|sre_id|measure_sre|title)=\"\\$?([0-9]+)\"");
    std::vector<std::string> files = {kSources + "/properties/HogBoosters.xml"};
    for (const char* folder :
         {"/properties/map", "/properties/map/hogs", "/properties/quests", "/sources/descriptions"})
        for (const auto& entry : std::filesystem::directory_iterator(kSources + folder))
            if (entry.path().extension() == ".xml")
                files.push_back(entry.path().string());
    for (const std::string& file : files)
    {
        const std::string text = ReadText(file);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator();
             ++it)
            ids.insert(std::stoi((*it)[1]));
    }
    ASSERT_GT(ids.size(), 20u);

    testing_support::TempDir dir;
    testing_support::LogCapture log{dir / "test.oblog"};
    for (const char* language : {"en_GB.UTF-8", "de_DE.UTF-8"})
    {
        testing_support::EnvOverride env;
        env.Unset("LC_ALL");
        env.Unset("LC_MESSAGES");
        env.Set("LANG", language);
        ob::res::CResourceManager manager;
        ASSERT_EQ(manager.Init(ob::ShortString("profile1")), ob::res::kResOk);
        ob::res::CStringsFactory strings(false);
        // The game's texts, and the round's and the quests' own in "demo_ui".
        std::vector<ob::ShortString> names;
        for (const char* package : {"demo_ui", "world_map"})
        {
            ob::ShortString name;
            ASSERT_EQ(manager.RegisterPackageFile(
                          ob::fs::CPath::FromUtf8(kContent + "/packages/" + package + ".pkg"), name, true),
                      ob::res::kResOk)
                << package;
            names.push_back(name);
        }
        for (int id : ids)
            EXPECT_NE(strings.FindString(id), nullptr) << language << ": " << id;
        // The block of the interface's language is the one loaded.
        EXPECT_EQ(ob::WideToUtf8(strings.GetString(1101)), language[0] == 'd' ? "HOLZ" : "WOOD");
        EXPECT_EQ(ob::WideToUtf8(strings.GetString(1013)),
                  language[0] == 'd' ? "DER ALTE GARTEN" : "THE OLD GARDEN");
        for (const ob::ShortString& name : names)
            EXPECT_EQ(manager.UnregisterPackage(name, true), ob::res::kResOk);
    }
}

} // namespace
