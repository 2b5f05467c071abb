/*
 * Gives tests a game::CTutorial whose calls to the game end up as lines in m_Log, in the order
 * they were made. Environment builds the recording functions, and MakeTutorial writes the scenes
 * of m_Builder and creates the tutorial from them.
 */
#pragma once
// A tutorial over a recording environment and, when a test asks, a tutorial level written to a
// temporary folder.

#include "Game/State/Classes/CTutorialState.h"
#include "Game/Tutorial/CTutorial.h"

#include "testing/MapSceneBuilder.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class TutorialFixture : public ::testing::Test
{
protected:
    // The functions capture this fixture and read its flags when called, so a test may change
    // m_Phone or m_IntroDone after the tutorial is made.
    game::TutorialEnvironment Environment()
    {
        game::TutorialEnvironment env;
        env.state = [this] { return m_HasState ? &m_State : nullptr; };
        env.saveGame = [this] { m_Log.push_back("save"); };
        env.finishDrops = [this] { m_Log.push_back("drops"); };
        env.postToMap = [this](const game::TriggerTutorialMessage& message)
        {
            // A message with type "a" and id "b" becomes "map type=a id=b", with the fields in the
            // message's own order.
            std::string line = "map";
            for (const auto& [name, text] : message)
                line += " " + name + "=" + text;
            m_Log.push_back(line);
        };
        env.stepComplete = [this](const std::string& step) { m_Log.push_back("trigger " + step); };
        env.sendStatistics = [this](const std::string& step) { m_Log.push_back("statistics " + step); };
        env.isQuestComplete = [this](std::string_view quest) { return quest == "q00_orange" && m_IntroDone; };
        env.isPhoneProfile = [this] { return m_Phone; };
        env.isDebug = [this] { return m_Debug; };
        return env;
    }

    // The level's scenes are written by then; each call makes a fresh tutorial.
    game::CTutorial& MakeTutorial(bool load = true)
    {
        if (!m_Builder.m_Scenes.empty())
            m_Builder.Write(m_Dir.Path() + "/levels", "tutorial_level");
        // Destroys the old tutorial before the new one is constructed; the assignment alone would
        // do it afterwards.
        m_Tutorial.reset();
        m_Tutorial = std::make_unique<game::CTutorial>(Environment(),
                                                       ob::fs::CPath::FromUtf8(m_Dir.Path() + "/levels"));
        if (load)
            m_Tutorial->LoadLevel();
        return *m_Tutorial;
    }

    testing_support::TempDir m_Dir;
    game_test::CMapSceneBuilder m_Builder;
    game::CTutorialState m_State{nullptr, ob::ShortString("tutorial_state")};
    bool m_HasState = true;
    bool m_IntroDone = false;
    bool m_Phone = false;
    bool m_Debug = false;
    std::vector<std::string> m_Log;
    // Declared last and so destroyed first, while the state and log its environment points to
    // still exist.
    std::unique_ptr<game::CTutorial> m_Tutorial;
};
