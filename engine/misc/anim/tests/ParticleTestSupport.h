#pragma once
// A particles factory with the particle reader registered, descriptions added from attribute
// texts, a time system on a fake clock and a log capture: what the particle tests share.

#include "engine/misc/anim/CParticleSystem.h"
#include "engine/misc/anim/ParticleXml.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CParticlesFactory.h"
#include "engine/res/CXmlAssetDesc.h"
#include "engine/res/ResultCodes.h"
#include "os/clock.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace particle_test
{

using ob::graphics::CParticleSystem;

// A particles factory with the reader registered, a time system on a fake clock and a log capture.
class ParticleWorld
{
public:
    ParticleWorld() { ob::res::RegisterParticleServices(); }
    ~ParticleWorld() { ob::res::CParticlesFactory::SetParticleServices({}); }

    // Adds a description made of the attributes under the name.
    void Add(const char* name, const std::string& attributes)
    {
        // Descriptions get a cap of 500 unless they set one.
        const std::string cap =
            attributes.find("max_life_particles") == std::string::npos ? " max_life_particles=\"500\"" : "";
        const std::string xml = "<?xml version=\"1.0\"?><particle " + attributes + cap + "/>";
        auto* data = new ob::res::CAssetData();
        auto* copy = new uint8_t[xml.size()];
        std::memcpy(copy, xml.data(), xml.size());
        data->m_Buffers[0] = {copy, static_cast<uint32_t>(xml.size()), ob::fs::kFileBufferHeapArray};
        data->m_Count = 1;
        auto* desc = new ob::res::CCommonAssetDesc(ob::ShortString("ParticlesSystem"), ob::ShortString(name),
                                                   ob::ShortString("p"));
        desc->ReleaseProfile();
        desc->m_File.Assign((std::string(name) + ".xml").c_str());
        ASSERT_EQ(m_Factory.OnNewResource(desc, data), ob::res::kResOk);
    }
    std::unique_ptr<CParticleSystem> Make(const char* name)
    {
        auto system = std::make_unique<CParticleSystem>(m_Time.CreateTimer(nullptr));
        EXPECT_TRUE(system->Load(ob::ShortString(name)));
        return system;
    }

    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    os::FakeClock m_Clock{1000};
    ob::core::CTimeSystem m_Time{m_Clock};
    ob::res::CParticlesFactory m_Factory;
};

} // namespace particle_test
