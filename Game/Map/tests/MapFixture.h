#pragma once
// The map tests' world: a temporary folder with the level sources written by the scene builder, the
// configuration read from XML texts, the fake clocks, a seeded random source, the recording stand-ins
// and the recording renderer.

#include "Game/Map/Building.h"
#include "Game/Map/CCluster.h"
#include "Game/Map/CMap.h"
#include "Game/Map/MapMinigames.h"
#include "Game/State/Classes/CMapState.h"

#include "engine/core/CSettingsGroup.h"
#include "qe/CMinigame.h"
#include "qe/CScene.h"
#include "testing/GameWorldClock.h"
#include "testing/GameWorldServices.h"
#include "testing/LogCapture.h"
#include "testing/MapRecordingRenderer.h"
#include "testing/MapSceneBuilder.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace map_test
{

using game_test::MapBuilding;
using game_test::MapCluster;
using game_test::MapObject;

class MapTest : public ::testing::Test
{
protected:
    MapTest()
    {
        game::RegisterMapModelTypes();
        // The map binds entries as buildings; their own kind lives above the map.
        qe::CObjectTypeRegistry::GetFactorySlot("HogEntry") = [](qe::CScene* scene) -> qe::CSceneObject*
        { return new game::Building(scene); };
        game::RegisterMapModelMinigames();
    }
    ~MapTest() override
    {
        m_Map.reset();
        qe::CMinigameRegistry::Instance().Clear();
    }

    // The map scene "map" (flag bit 0) with one open cluster over the whole scene, unless the test
    // builds its own scenes.
    game_test::MapScene& MapScene()
    {
        if (m_Builder.m_Scenes.empty())
            m_Builder.Scene("map", 1);
        return m_Builder.m_Scenes.back();
    }

    // Configuration texts: each top element becomes a child of the configuration root.
    void Config(const std::string& xml)
    {
        const std::string text = "<?xml version=\"1.0\"?>" + xml;
        ASSERT_TRUE(m_Config->ReadXml(text.data(), text.size())) << xml;
    }

    // Writes the level, makes the map and binds the "Map" group to the state.
    void Build(bool bind = true)
    {
        m_Map.reset();
        if (m_WriteLevel)
            m_Builder.Write(m_Dir / "levels");
        m_Map = std::make_unique<game::CMap>(Options());
        if (bind)
            m_Map->BindBuildings(m_Config->FindGroup(ob::ShortString("Map")), &m_State);
    }

    game::MapOptions Options() const
    {
        game::MapOptions options;
        options.m_LevelsFolder = ob::fs::CPath::FromUtf8(m_Dir / "levels");
        options.m_Config = m_Config.get();
        return options;
    }

    // One frame: the clocks, then the map.
    void Frame()
    {
        m_Time.Frame();
        m_Map->Update();
    }
    void Run(int ms)
    {
        for (int passed = 0; passed < ms; passed += m_Time.FrameMs())
            Frame();
    }
    // What the map scene draws.
    std::vector<std::string> Draw()
    {
        m_Renderer.Begin();
        m_Map->GetMapScene()->Draw(m_Renderer.Renderer());
        return m_Renderer.DrawnNames();
    }

    game::Building* Find(const char* name) const
    {
        return dynamic_cast<game::Building*>(m_Map->GetMapScene()->FindObject(ob::ShortString(name)));
    }
    qe::CSceneObject* Child(const char* parent, const char* child) const
    {
        auto* group =
            dynamic_cast<qe::CGroupObject*>(m_Map->GetMapScene()->FindObject(ob::ShortString(parent)));
        return group != nullptr ? group->FindChild(ob::ShortString(child)) : nullptr;
    }

    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    game_test::CWorldTime m_Time;
    game_test::CWorldRandom m_Random{7};
    game_test::CGameWorldServices m_World;
    game_test::CMapRecordingRenderer m_Renderer;
    game_test::CMapSceneBuilder m_Builder;
    ob::core::SettingsGroupPtr m_Config = ob::core::CSettingsGroup::MakeEmpty();
    game::CMapState m_State{nullptr, ob::ShortString()};
    std::unique_ptr<game::CMap> m_Map;
    bool m_WriteLevel = true;
};

} // namespace map_test
