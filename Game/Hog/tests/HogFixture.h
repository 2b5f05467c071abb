/*
 * Writes a descriptions file and one level into a temporary directory for each test, then takes
 * them through the description converter and the level loader. The parser holding the converted
 * image is made current before the level is read. m_Scene is only a pointer found in m_Level, so
 * it is good for as long as that level lives.
 */
#pragma once
// The round set-up's test world (HogWorldBytes.h) loaded: the description image current, the level
// and its scene.

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DescriptionsConverter.h"
#include "Game/Hog/PassingListGenerators.h"

#include "HogWorldBytes.h"
#include "qe/CLevelLoader.h"
#include "qe/CScene.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace hog_test
{

class HogWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Dir.Write("descriptions/hogs.xml", kDescriptions);
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(game::ConvertDescriptionsToBytes({m_Dir / "descriptions"}, image, error)) << error;
        m_Master = game::BuildStaticDataParsers();
        m_Master->SetImage(game::DescriptionImage::FromBytes(std::move(image)));
        game::CMasterParser::SetCurrent(m_Master.get());

        const std::vector<uint8_t> bytes = HogLevelBytes(40);
        m_Dir.Write("levels/level_lv.xml", std::string(bytes.begin(), bytes.end()));
        ASSERT_TRUE(m_Loader.LoadLevel(ob::ShortString("lv"))) << m_Log.Text();
        m_Level = m_Loader.CreateLevel(nullptr, nullptr);
        ASSERT_NE(m_Level, nullptr);
        m_Scene = m_Level->FindScene(ob::ShortString("hog_test"));
        ASSERT_NE(m_Scene, nullptr);
    }
    // Runs after a failed assertion in SetUp too. The current parser is a plain pointer to
    // m_Master, so it is cleared here, before the fixture's members are destroyed.
    void TearDown() override { game::CMasterParser::SetCurrent(nullptr); }

    testing_support::TempDir m_Dir;
    // Built from m_Dir, so it has to be declared after it.
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    std::unique_ptr<game::CMasterParser> m_Master;
    qe::CLevelLoader m_Loader{ob::fs::CPath::FromUtf8(m_Dir / "levels")};
    std::unique_ptr<qe::CLevel> m_Level;
    qe::CScene* m_Scene = nullptr;
};

} // namespace hog_test
