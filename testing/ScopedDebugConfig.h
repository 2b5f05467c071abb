#pragma once
// The game's configuration with debugging allowed ("debug" 1) for the life of the object, for tests
// of what only a debug build shows a player (cheat buttons); the configuration before it comes back
// at the end.

#include "engine/core/CGameConfig.h"
#include "engine/core/CSettingsGroup.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_support
{

class ScopedDebugConfig
{
public:
    ScopedDebugConfig() : m_Saved(ob::core::CGameConfig::Instance().m_Settings)
    {
        auto config = ob::core::CSettingsGroup::MakeEmpty();
        const std::string xml = R"(<?xml version="1.0"?><settings debug="1"/>)";
        EXPECT_TRUE(config->ReadXml(xml.data(), xml.size()));
        ob::core::CGameConfig::Instance().m_Settings = config;
    }
    ~ScopedDebugConfig() { ob::core::CGameConfig::Instance().m_Settings = m_Saved; }
    ScopedDebugConfig(const ScopedDebugConfig&) = delete;
    ScopedDebugConfig& operator=(const ScopedDebugConfig&) = delete;

private:
    decltype(ob::core::CGameConfig::Instance().m_Settings) m_Saved;
};

} // namespace testing_support
