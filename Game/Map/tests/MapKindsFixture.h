/*
 * Puts the building kinds' world together in stages and takes it apart in the reverse spirit. The
 * constructor swaps process-wide hooks, SetUp loads descriptions and funds and fills the scene
 * with prototypes, and a derived test then adds its own objects, configuration and saved states
 * before it calls BuildMap. From there After moves time and frames together, while the small
 * helpers read or set funds, visibility and fed trigger events. Since the hooks and
 * current-instance pointers are shared by the whole process, the destructor has to put them back
 * for the next test.
 */
#pragma once
// The world of the building kinds' tests: the map world with the wall clock held still (tests step
// it by hand), the economy tests' descriptions (so requirements name their artefacts), a funds
// holder, the scene's prototypes the kinds clone (progress bar, house level indicator, house
// bubbles, dropped item) and clips for bubbles and attention clips.

#include "Game/Map/tests/MapFixture.h"

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DescriptionsConverter.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Map/CProgressBar.h"
#include "Game/Windows/Rewards/CDroppedItem.h"
#include "Game/Windows/Rewards/DropEffects.h"
#include "testing/MapAssets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace map_test
{

class MapKindsTest : public MapTest
{
protected:
    // Length of "clip"; "long_clip" gets three times as much, 900 ms.
    static constexpr int kClipMs = 300;

    MapKindsTest()
    {
        game::RegisterMapProgressTypes();
        // GetFactorySlot returns a reference to the shared slot, so the old factory is kept here
        // and written back by the destructor.
        m_PreviousDroppedItem = qe::CObjectTypeRegistry::GetFactorySlot("DroppedItem");
        qe::CObjectTypeRegistry::GetFactorySlot("DroppedItem") = &game::CreateDroppedItemObject;
        // Each random draw gives 0, which makes the drops repeatable from run to run.
        game::SetDropRandomSource([] { return 0; });
        m_Time.SetWallStep(0);
    }
    ~MapKindsTest() override
    {
        // The map goes first, while the funds and the parser still exist. It is an inherited
        // member, so without this reset it would outlive both them and m_Master.
        m_Map.reset();
        game::CFundsHolder::Destroy();
        game::CMasterParser::SetCurrent(nullptr);
        game::SetDropRandomSource(nullptr);
        qe::CObjectTypeRegistry::GetFactorySlot("DroppedItem") = m_PreviousDroppedItem;
    }

    void SetUp() override
    {
        std::vector<uint8_t> image;
        std::string error;
        // A failed assertion leaves SetUp at once, so nothing below runs on a half-read image; the
        // converter's own error text is printed.
        ASSERT_TRUE(game::ConvertDescriptionsToBytes({std::string(MAP_ECONOMY_DATA_DIR) + "/descriptions"},
                                                     image, error))
            << error;
        m_Master = game::BuildStaticDataParsers();
        m_Master->SetImage(game::DescriptionImage::FromBytes(std::move(image)));
        // The global keeps a plain pointer while m_Master keeps the ownership, which is why the
        // destructor clears the pointer before the member dies.
        game::CMasterParser::SetCurrent(m_Master.get());
        auto config = ob::core::CSettingsGroup::MakeEmpty();
        const std::string text = "<?xml version=\"1.0\"?><game/>";
        ASSERT_TRUE(config->ReadXml(text.data(), text.size()));
        game::CFundsHolder::Create(config);
        for (const char* clip : {"clip", "long_clip"})
            ASSERT_TRUE(m_Clips.AddClip(clip, std::string(clip) == "clip" ? kClipMs : 3 * kClipMs));
        MapScene()
            .Add(MapObject::Group("arrow_layer"))
            .Add(MapObject::Group("house_progressbar_layer"))
            .Add(MapObject::Group("dropped_fund_item", "DroppedItem")
                     .Flags(qe::kFlagHidden)
                     .Child(MapObject::Area("shadow", 0, 0, 8, 8)))
            .Add(MapObject::Group("drop_layer"))
            .Add(MapCluster("cluster_01", 0, 0, 4000, 3000, false))
            .Add(MapObject::Group("progress_bar", "progress_bar")
                     .Child(MapObject::Area("progress", 0, 0, 40, 8))
                     .Child(MapObject::Area("back", 0, 0, 44, 10)))
            .Add(MapObject::Group("house_level_indicator", "HouseLevelIndicator")
                     .Child(MapObject::Area("back", 0, 0, 30, 30))
                     .Child(MapObject::Area("level_place", 5, 5, 4, 4)));
        // All ten children play the same "clip", so each lasts kClipMs whatever its id.
        MapObject bubbles = MapObject::Group("house_bubbles");
        for (const char* clip : {"wood_show", "wood_quiet", "wood_show_red", "wood_quiet_red", "tools_show",
                                 "tools_quiet", "bubble_dissolve", "bublle_resource_friend_wood_show",
                                 "bublle_resource_friend_wood_quiet", "bublle_resource_disslove"})
            bubbles.Child(MapObject::Clip(clip, "clip", 0, 0).Flags(qe::kFlagHidden));
        MapScene().Add(bubbles);
    }

    // A hidden clip child.
    static MapObject HiddenClip(const std::string& id, const char* clip = "clip")
    {
        return MapObject::Clip(id, clip, 0, 0).Flags(qe::kFlagHidden);
    }
    static MapObject HiddenPart(const std::string& id)
    {
        return game_test::MapProbe(id, 0, 0, 4, 4).Flags(qe::kFlagHidden);
    }

    // Builds the map with the occupiers loaded first, as the map window does.
    void BuildMap()
    {
        // Passing false leaves the binding out, so that it can follow by hand after the store
        // artefacts and occupiers are loaded.
        Build(false);
        m_Map->LoadStoreArtefacts(m_Config->FindGroup(ob::ShortString("StoreArtefacts")));
        m_Map->LoadOccupiers(m_Config->FindGroup(ob::ShortString("Occupiers")), &m_State);
        m_Map->BindBuildings(m_Config->FindGroup(ob::ShortString("Map")), &m_State);
        // Clips play only once their resources are in.
        for (qe::CSceneObject* object : m_Map->GetMapScene()->Objects())
            while (!object->LoadResources())
            {
            }
    }

    // Sets the amount instead of adding to it: with 3 owned, asking for 10 adds 7 and asking for 1
    // adds -2.
    void Own(const char* resource, int amount)
    {
        game::CFundsHolder& holder = *game::CFundsHolder::Instance();
        const int now = holder.GetResource(ob::ShortString(resource)).GetCount();
        holder.AddResource(game::CGameResource(ob::ShortString(resource), amount - now));
    }
    int Owned(const char* resource) const
    {
        return game::CFundsHolder::Instance()->GetResource(ob::ShortString(resource)).GetCount();
    }
    bool Shown(const char* parent, const char* child) const
    {
        // A missing child records a failure with its path and then reads as not shown, so a
        // mistyped name cannot pass as a hidden object.
        const qe::CSceneObject* object = Child(parent, child);
        EXPECT_NE(object, nullptr) << parent << "/" << child;
        return object != nullptr && !object->IsHidden();
    }
    // Here null simply means not shown, with no failure recorded.
    bool Shown(const qe::CSceneObject* object) const { return object != nullptr && !object->IsHidden(); }
    // Steps the wall clock, then one frame.
    void After(int64_t ms)
    {
        // The clock moves before the frame so that the frame already sees the new time. The whole
        // step falls into one frame: After(300) is not a run of small ones.
        m_Time.Wall().Advance(ms);
        Frame();
    }
    int64_t Now() const { return m_Time.WallMs(); }
    // Compares the whole recorded line, argument included, as in "open_cluster 01".
    bool Fed(const std::string& event) const
    {
        const auto& fed = m_World.m_Triggers->m_Fed;
        return std::find(fed.begin(), fed.end(), event) != fed.end();
    }

    game_test::CMapAssets m_Clips;
    std::unique_ptr<game::CMasterParser> m_Master;
    qe::ObjectFactory m_PreviousDroppedItem = nullptr;
};

} // namespace map_test
