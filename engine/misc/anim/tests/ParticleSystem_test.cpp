// The particle system on a fake clock with descriptions from the particles factory: random source,
// budget and cap, emission, update, emitter moves, warm-up and drawing on the recording device.

#include "ParticleTestSupport.h"
#include "engine/core/CGameConfig.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/misc/anim/ParticleXml.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CParticlesFactory.h"
#include "engine/res/CXmlAssetDesc.h"
#include "engine/res/ResultCodes.h"
#include "os/clock.h"
#include "testing/LogCapture.h"
#include "testing/RendererTestSupport.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace
{

using namespace particle_test;
using ob::graphics::ParticleRandom;
using ob::graphics::ResetParticleRandom;

// The random state is shared by the whole process, so it is reset before each test to make the
// particles repeatable.
class ParticleSystemTest : public ::testing::Test, public ParticleWorld
{
protected:
    void SetUp() override { ResetParticleRandom(); }
};

// Each draw multiplies the 32-bit state by 16807, letting it wrap, and scales bits 16 to 30 into 0
// to 1. From 7 the state becomes 117649, whose upper part is 1, so the first value is about
// 0.00003; the next state, 1977326743, gives 30171 or about 0.92.
TEST(ParticleRandomTest, SequenceFromSeven)
{
    ResetParticleRandom();
    uint32_t state = 7;
    for (int i = 0; i < 5; ++i)
    {
        state *= 16807u;
        EXPECT_FLOAT_EQ(ParticleRandom(), static_cast<float>((state >> 16) & 0x7FFF) * 0.000030518509f);
    }
    EXPECT_EQ(ob::graphics::ParticleRandomState(), state);
    ResetParticleRandom();
    EXPECT_EQ(ob::graphics::ParticleRandomState(), 7u);
}

// The cap on live particles is the budget, births per second times a factor, unless the declared
// maximum or the hard limit of 512 is lower. The factor is kept when the budget decides and is -1
// otherwise.
TEST_F(ParticleSystemTest, BudgetAndCap)
{
    struct Case
    {
        const char* attributes;
        int32_t cap;
        float factor;
    };
    // A budget is 1.5 times the seconds that count. In the third case that is the system life of 1
    // s: 100 x 1.5 = 150. Flag 2048 makes the particle life of 2 s count instead: 100 x 3 = 300. A
    // burst (4096) needs just its own 30. A declared maximum of -1 gives 512, though the budget
    // would be 30.
    const Case kCases[] = {
        {"emission=\"1000\" life_time_max=\"2000\" flags=\"2048\" max_life_particles=\"2000\"", 512, -1.0f},
        {"emission=\"10\" life_time_max=\"2000\" flags=\"2048\" max_life_particles=\"-1\"", 512, -1.0f},
        {"emission=\"100\" life_time_max=\"2000\" system_life_time=\"1000\" max_life_particles=\"1000\"", 150,
         1.5f},
        {"emission=\"100\" life_time_max=\"2000\" system_life_time=\"1000\" max_life_particles=\"100\"", 100,
         -1.0f},
        {"emission=\"100\" life_time_max=\"2000\" system_life_time=\"1000\" flags=\"2048\" "
         "max_life_particles=\"1000\"",
         300, 3.0f},
        {"emission=\"30\" flags=\"4096\" max_life_particles=\"50\"", 30, 1.0f},
    };
    int n = 0;
    for (const Case& c : kCases)
    {
        const std::string name = "p" + std::to_string(n++);
        Add(name.c_str(), c.attributes);
        auto system = Make(name.c_str());
        EXPECT_EQ(system->m_Desc.m_MaxLifeParticles, c.cap) << c.attributes;
        EXPECT_FLOAT_EQ(system->BudgetFactor(), c.factor) << c.attributes;
    }
    // SetEmission grows the cap with the budget, at most 512.
    auto system = Make("p2");
    system->SetEmission(200);
    EXPECT_EQ(system->m_Desc.m_MaxLifeParticles, 300);
    system->SetEmission(1000);
    EXPECT_EQ(system->m_Desc.m_MaxLifeParticles, 512);
    system->SetEmission(-3);
    EXPECT_EQ(system->m_Desc.m_Emission, 0.0f);
}

// A missing texture is only logged and the description still loads. A missing description makes
// Load return false, and the old one stays in force.
TEST_F(ParticleSystemTest, LoadFailuresKeepWhatWasThere)
{
    Add("fire", "emission=\"10\" tex_id=\"missing\"");
    auto system = Make("fire");
    EXPECT_EQ(m_Log.Count("texture not found: missing"), 1u);
    EXPECT_FALSE(system->Load(ob::ShortString("nothing")));
    EXPECT_EQ(m_Log.Count("[particle][3]: cannot load particle: nothing"), 1u);
    // The rate of 10 comes from "fire", so the failed load replaced nothing.
    EXPECT_EQ(system->m_Desc.m_Emission, 10.0f);
    EXPECT_FALSE(system->Load(ob::ShortString()));
    std::vector<ob::ShortString> names;
    EXPECT_EQ(system->CollectDependencies(names, ob::ShortString()), 0u);
    ASSERT_EQ(names.size(), 1u);
    // The texture is reported as a dependency by name, even though it could not be found.
    EXPECT_EQ(names[0], "missing");
}

TEST_F(ParticleSystemTest, EmissionCarriesItsRemainder)
{
    // The lives of 60000 ms keep deaths out of the count, so each difference in LiveCount is a
    // number of births.
    Add("steady", "emission=\"10\" life_time_max=\"60000\" life_time_min=\"60000\" flags=\"2048\"");
    auto system = Make("steady");
    std::vector<int> births;
    for (int i = 0; i < 6; ++i)
    {
        const int before = system->LiveCount();
        system->Emit(250);
        births.push_back(system->LiveCount() - before);
    }
    // 250 ms at 10 per second is 2.5 births. The half left over is carried on, so calls alternate
    // between 2 and 3 and no birth is lost: 15 after 1500 ms.
    EXPECT_EQ(births, (std::vector<int>{2, 3, 2, 3, 2, 3}));

    // 34816 is 2048 plus 0x8000, and the latter switches emission off. No remainder may build up
    // while quiet, or it would come out as extra births later.
    for (const char* attributes : {"emission=\"0\" flags=\"2048\"", "emission=\"10\" flags=\"34816\""})
    {
        // Index 10 is the first digit after emission=" and tells the two cases apart.
        Add(attributes[10] == '0' ? "zero" : "off", attributes);
        auto quiet = Make(attributes[10] == '0' ? "zero" : "off");
        quiet->Emit(1000);
        EXPECT_EQ(quiet->LiveCount(), 0) << attributes;
        EXPECT_EQ(quiet->EmissionRemainder(), 0.0f) << attributes;
    }
}

// With flag 4096 the emission is a number of particles, not a rate. All 30 are born in the first
// update, and no more until Reset clears the particles and allows the burst again.
TEST_F(ParticleSystemTest, BurstOncePerReset)
{
    Add("burst", "emission=\"30\" flags=\"4096\" life_time_max=\"1000\" life_time_min=\"1000\"");
    auto system = Make("burst");
    system->Update(20);
    EXPECT_EQ(system->LiveCount(), 30);
    system->Update(20);
    EXPECT_EQ(system->LiveCount(), 30);
    system->Reset();
    EXPECT_EQ(system->LiveCount(), 0);
    system->Update(20);
    EXPECT_EQ(system->LiveCount(), 30);
    // The second burst reuses the room, so storage does not grow beyond one burst.
    EXPECT_LE(system->StorageSize(), 30u);
}

TEST_F(ParticleSystemTest, ExpiringEmitterStops)
{
    Add("short", "emission=\"100\" system_life_time=\"100\" life_time_max=\"5000\" life_time_min=\"5000\" "
                 "max_life_particles=\"500\"");
    auto system = Make("short");
    // At age 50 of 100 ms the emitter is still alive and gives 100 x 0.05 = 5 births. The second
    // update brings the age to 100 before emitting, so it has expired and adds none.
    system->Update(50); // the age is advanced before the emission
    const int born = system->LiveCount();
    EXPECT_EQ(born, 5);
    system->Update(50);
    EXPECT_EQ(system->LiveCount(), born);
}

// Size runs from 0 to 2 over the first half of the life and from 2 to 10 over the second. With 500
// ms per half that is 2 / 500 = 0.004 and 8 / 500 = 0.016 per millisecond.
TEST_F(ParticleSystemTest, HalfLifeSwitchAndDeath)
{
    Add("one",
        "emission=\"1\" flags=\"4096\" life_time_max=\"1000\" life_time_min=\"1000\" size=\"0 2 10 0 0\"");
    auto system = Make("one");
    system->Emit(0);
    ASSERT_EQ(system->LiveCount(), 1);
    // The reference points into the system's storage, so it is good only until the particle is
    // removed and is not used after that.
    const ob::graphics::Particle& p = system->Particles()[0];
    EXPECT_EQ(p.m_Life, 1000);
    system->UpdateParticles(0); // a paused timer's frame changes nothing
    EXPECT_EQ(system->LiveCount(), 1);
    EXPECT_EQ(p.m_Age, 0u);
    system->UpdateParticles(499);
    EXPECT_NEAR(p.m_Size, 0.004f * 499, 1e-4f);
    system->UpdateParticles(1); // age 500: the second speed
    // The age is advanced before the speed is chosen: reaching exactly 500 already uses the second
    // speed, for 1.996 + 0.016 = 2.012.
    EXPECT_NEAR(p.m_Size, 0.004f * 499 + 0.016f, 1e-4f);
    // A particle dies only when its age exceeds its life, so it lives through age 1000 and goes at
    // 1001.
    system->UpdateParticles(500); // age 1000: still alive
    EXPECT_EQ(system->LiveCount(), 1);
    system->UpdateParticles(1);
    EXPECT_EQ(system->LiveCount(), 0);
    EXPECT_EQ(system->StorageSize(), 0u);
}

TEST_F(ParticleSystemTest, NegativeStepsOfABackwardTimer)
{
    Add("burst", "emission=\"3\" flags=\"4096\" life_time_max=\"1000\" life_time_min=\"1000\"");
    auto system = Make("burst");
    // A timer running backwards gives negative steps. The burst still happens, and the unsigned
    // age has to stay 0: -16 stored in it would be a huge age and kill every particle at once.
    system->Update(-16);
    ASSERT_EQ(system->LiveCount(), 3);
    EXPECT_EQ(system->Particles()[2].m_Age, 0u);
    system->UpdateParticles(-16);
    EXPECT_EQ(system->LiveCount(), 3);
}

// Lives are stored in 16 bits, so 70000 is held at 65500 instead of wrapping to 4464. Ages need
// the same care: a step of 70000 cut to 16 bits would also be 4464 and the particle would wrongly
// survive.
TEST_F(ParticleSystemTest, ALongStepKillsALongLife)
{
    Add("long", "emission=\"1\" flags=\"4096\" life_time_max=\"70000\" life_time_min=\"70000\"");
    auto system = Make("long");
    system->Emit(0);
    ASSERT_EQ(system->LiveCount(), 1);
    EXPECT_EQ(system->Particles()[0].m_Life, 65500);
    system->UpdateParticles(70000);
    EXPECT_EQ(system->LiveCount(), 0);
}

TEST_F(ParticleSystemTest, SwapRemovalKeepsTheOthers)
{
    Add("mixed", "emission=\"4\" flags=\"4096\" life_time_max=\"2000\" life_time_min=\"10\"");
    auto system = Make("mixed");
    system->Emit(0);
    ASSERT_EQ(system->LiveCount(), 4);
    // The lives are copied before the update, because removing a particle rearranges the storage.
    std::vector<uint16_t> lives;
    for (int i = 0; i < 4; ++i)
        lives.push_back(system->Particles()[i].m_Life);
    const uint16_t shortest = *std::min_element(lives.begin(), lives.end());
    // One millisecond past the shortest life kills exactly the particles with that life, ties
    // included, as death needs an age above the life. The survivors must still be the right ones
    // after the rearrangement.
    system->UpdateParticles(shortest + 1);
    int expected = 0;
    for (uint16_t life : lives)
        expected += life > shortest ? 1 : 0;
    EXPECT_EQ(system->LiveCount(), expected);
    for (int i = 0; i < system->LiveCount(); ++i)
        EXPECT_GT(system->Particles()[i].m_Life, shortest);
}

// The direction comes from the last move, with 0 along +y: a move along +x gives -pi/2, and one
// along -y gives pi. PreviousPosition holds where that move began.
TEST_F(ParticleSystemTest, EmitterMoves)
{
    Add("follow", "emission=\"10\" flags=\"8192\" life_time_max=\"1000\" life_time_min=\"1000\"");
    auto system = Make("follow");
    system->SetEmitterPosition(0, 0);
    system->SetEmitterPosition(10, 0);
    EXPECT_FLOAT_EQ(system->MovementDirection(), static_cast<float>(-M_PI / 2));
    system->SetEmitterPosition(10, 10);
    EXPECT_FLOAT_EQ(system->MovementDirection(), 0.0f);
    system->SetEmitterPosition(10, 0);
    EXPECT_FLOAT_EQ(system->MovementDirection(), static_cast<float>(M_PI));
    EXPECT_FLOAT_EQ(system->PreviousPosition().y, 10.0f);

    // Births of one step are spread along the last move; live particles move only with 0x800000.
    Add("trail", "emission=\"2\" flags=\"4096\" life_time_max=\"1000\" life_time_min=\"1000\"");
    auto trail = Make("trail");
    trail->SetEmitterPosition(0, 0);
    trail->SetEmitterPosition(100, 0);
    // The last move went from 0 to 100, so two births are spaced 100 / 2 = 50 apart, counted back
    // from the emitter: 100 and 50.
    trail->Emit(10);
    ASSERT_EQ(trail->LiveCount(), 2);
    EXPECT_FLOAT_EQ(trail->Particles()[0].m_Position.x, 100.0f);
    EXPECT_FLOAT_EQ(trail->Particles()[1].m_Position.x, 50.0f);
    // This description lacks 0x800000, so the living particle stays at 50 when the emitter moves
    // on. Its birth point is the emitter's position at birth, 100, not the place it was put.
    trail->SetEmitterPosition(150, 0);
    EXPECT_FLOAT_EQ(trail->Particles()[1].m_Position.x, 50.0f);
    EXPECT_EQ(trail->Particles()[1].m_BirthPoint[0], 100);
}

TEST_F(ParticleSystemTest, AdvanceRunsTwentyMillisecondSteps)
{
    // A burst particle born in the first step and pulled by gravity shows the later steps' sizes.
    Add("fall",
        "emission=\"1\" flags=\"4096\" life_time_max=\"5000\" life_time_min=\"5000\" grav_max=\"1000\" "
        "grav_min=\"1000\"");
    auto system = Make("fall");
    system->GetTimer()->m_Elapsed = 100;
    // Advance(50) splits into steps of 20, 20 and 10. The particle is born in the first and does
    // not age in it, so its age ends at 20 + 10 = 30 while the system's is 50.
    system->Advance(50);
    EXPECT_EQ(system->GetTimer()->m_Elapsed, 150);
    EXPECT_EQ(system->Age(), 50);
    ASSERT_EQ(system->LiveCount(), 1);
    const float g = 1000.0f;
    const float v2 = g * 0.02f;
    // Speed is updated before position in each step: 1000 x 0.02 = 20 moves it 0.4, then 20 + 10 =
    // 30 moves it 0.3, giving 0.7. Other step sizes would give another sum, which is how the test
    // sees them.
    const float y = v2 * 0.02f + (v2 + g * 0.01f) * 0.01f; // steps of 20 then 10 after the birth
    EXPECT_NEAR(system->Particles()[0].m_Position.y, y, 1e-5f);
    EXPECT_EQ(system->Particles()[0].m_Age, 30u);

    // After Reset the age starts from 0 again, and a single step of 20 only gives birth: the
    // particle has neither aged nor fallen. Advance(0) runs no step at all.
    system->Reset();
    system->Advance(20);
    EXPECT_EQ(system->Age(), 20);
    EXPECT_EQ(system->Particles()[0].m_Age, 0u);
    EXPECT_EQ(system->Particles()[0].m_Position.y, 0.0f);
    system->Advance(0);
    EXPECT_EQ(system->Age(), 20);
}

TEST_F(ParticleSystemTest, CopiesRunOnTheirOwnTimer)
{
    Add("burst", "emission=\"5\" flags=\"4096\" life_time_max=\"1000\" life_time_min=\"1000\"");
    auto system = Make("burst");
    system->Update(10);
    system->GetTimer()->m_Elapsed = 77;
    // The copy gets a new timer that starts at the original's elapsed time, and particles of its
    // own: killing all five in the copy leaves the original's five alone.
    CParticleSystem copy(*system);
    EXPECT_NE(copy.GetTimer(), system->GetTimer());
    EXPECT_EQ(copy.GetTimer()->m_Elapsed, 77);
    EXPECT_EQ(copy.LiveCount(), 5);
    copy.UpdateParticles(2000);
    EXPECT_EQ(copy.LiveCount(), 0);
    EXPECT_EQ(system->LiveCount(), 5);
}

// Joins the recording renderer to the particle world. The 20 x 10 texture is set by hand through
// UseTexture and gives a particle of size 1 a quad of 20 x 10.
class ParticleDraws : public graphics_test::RendererTest, public ParticleWorld
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        Begin();
        ResetParticleRandom();
        m_Texture =
            std::make_shared<ob::graphics::CTexture>(new ob::graphics::CSurface(20, 10, 0), nullptr, nullptr);
    }
    std::shared_ptr<ob::graphics::CTexture> m_Texture;
};

TEST_F(ParticleDraws, TwoTrianglesPerVisibleParticle)
{
    // Flags 4608 are the burst bit 4096 plus 0x200, which selects additive blending. Colours go
    // from opaque white at birth to opaque black at half life.
    Add("dots",
        "emission=\"3\" flags=\"4608\" life_time_max=\"1000\" life_time_min=\"1000\" size=\"1 1 1 0 0\" "
        "start_color=\"-1\" mid_color=\"-16777216\" end_color=\"-16777216\" var_color=\"0\" "
        "base_var_color=\"0\"");
    auto system = Make("dots");
    system->UseTexture(m_Texture);
    system->SetEmitterPosition(50, 40);
    system->Emit(0);
    ASSERT_EQ(system->LiveCount(), 3);
    system->Draw(*m_Renderer);
    auto v = Drawn();
    // Three particles of two triangles each make 18 vertices. With the emitter at (50, 40) the
    // quad spans 40 to 60 and 35 to 45, and 0.5 undoes the half-pixel shift of the vertices.
    ASSERT_EQ(v.size(), 18u);
    // A 20 x 10 quad about the emitter, corners TL, TR, BL, BL, TR, BR.
    EXPECT_FLOAT_EQ(v[0].x + 0.5f, 40.0f);
    EXPECT_FLOAT_EQ(v[0].y + 0.5f, 35.0f);
    EXPECT_FLOAT_EQ(v[5].x + 0.5f, 60.0f);
    EXPECT_FLOAT_EQ(v[5].y + 0.5f, 45.0f);
    EXPECT_EQ(v[0].diffuse, 0xFFFFFFFFu);
    EXPECT_EQ(m_Renderer->Device().m_AppliedBlend, ob::graphics::BlendAdditive);

    // Half way to half life: half way from white to opaque black; the renderer colour scales it.
    system->UpdateParticles(250);
    m_Renderer->SetColor({255, 255, 255, 128});
    system->Draw(*m_Renderer);
    v = Drawn();
    ASSERT_EQ(v.size(), 18u);
    // The alpha repeats the float product and truncation step by step, because rounding in 128 /
    // 255 could decide between 127 and 128.
    const uint32_t a = static_cast<uint32_t>(static_cast<int>(255 * (128 / 255.0f))) & 0xFF;
    const uint32_t c = static_cast<uint32_t>(127.5f) & 0xFF;
    EXPECT_EQ(v[0].diffuse, (a << 24) | (c << 16) | (c << 8) | c);

    // Nothing with the current alpha 0, nothing for particles below 0.1.
    m_Renderer->SetColor({255, 255, 255, 0});
    system->Draw(*m_Renderer);
    EXPECT_TRUE(Drawn().empty());
    m_Renderer->SetColor({255, 255, 255, 255});
    // The draw scale doubles the half width from 10 to 20, which moves the left edge from 40 to
    // 30.
    system->m_DrawScale = {2, 2};
    system->Draw(*m_Renderer);
    v = Drawn();
    EXPECT_FLOAT_EQ(v[0].x + 0.5f, 30.0f);
}

TEST_F(ParticleDraws, AreaStatisticsReachTheRendererAboveDebugOne)
{
    Add("counted",
        "emission=\"2\" flags=\"4096\" life_time_max=\"1000\" life_time_min=\"1000\" size=\"2 2 2 0 0\"");
    auto system = Make("counted");
    system->UseTexture(m_Texture);
    system->Emit(0);
    // This is a reference into the process-wide configuration, so the old value is saved and put
    // back before the ASSERT below, which could leave the test early.
    uint32_t& debug = ob::core::CGameConfig::Instance().m_Debug;
    const uint32_t saved = debug;
    ob::graphics::CRenderTimers& timers = m_Renderer->GetRenderTimers();
    timers.Clear();
    debug = 1;
    system->Draw(*m_Renderer);
    EXPECT_TRUE(timers.Empty()) << "nothing is gathered at debug 1";
    debug = 2;
    system->Draw(*m_Renderer);
    system->Draw(*m_Renderer);
    debug = saved;
    // Both draws add to one entry, stored under the name of the description.
    EXPECT_EQ(timers.Entries().size(), 1u);
    const ob::graphics::RenderAreas* areas = timers.Find(ob::ShortString("counted"));
    ASSERT_NE(areas, nullptr);
    EXPECT_EQ(areas->m_Count, 4u);                           // two particles, two draws
    // At size 2 the 20 x 10 texture covers 40 x 20 = 800 per particle, so four drawn particles add
    // up to 3200. The texture area ignores the size and counts 200 each.
    EXPECT_DOUBLE_EQ(areas->m_Area, 4 * (4.0 * 10 * 5 * 4)); // size^2 x hw x 2 x hh x 2 each
    EXPECT_DOUBLE_EQ(areas->m_TextureArea, 4 * 200.0);
    timers.Clear();
    // The vertices of the three draws are taken and discarded, as only the statistics matter here.
    Drawn();
}

TEST_F(ParticleDraws, TinyParticlesAndShortLives)
{
    // At 0.05 the particles are below the drawing limit of 0.1, so the batch stays empty although
    // both are alive.
    Add("tiny",
        "emission=\"2\" flags=\"4096\" life_time_max=\"1\" life_time_min=\"1\" size=\"0.05 0.05 0.05 0 0\"");
    auto system = Make("tiny");
    system->UseTexture(m_Texture);
    system->Emit(0);
    system->Draw(*m_Renderer);
    EXPECT_TRUE(Drawn().empty());

    // A life of 1 ms halves to 0 in whole numbers, so a colour speed can't be found by dividing by
    // it. The start colour, -16711936 or 0xFF00FF00, is used unchanged, and the white mid colour
    // would show up if it were not.
    Add("flash", "emission=\"1\" flags=\"4096\" life_time_max=\"1\" life_time_min=\"1\" size=\"1 1 1 0 0\" "
                 "start_color=\"-16711936\" mid_color=\"-1\" var_color=\"0\" base_var_color=\"0\"");
    auto flash = Make("flash");
    flash->UseTexture(m_Texture);
    flash->Emit(0);
    // Age 1 equals the life without exceeding it, so the particle is still there to be drawn.
    flash->UpdateParticles(1);
    flash->Draw(*m_Renderer);
    const auto v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].diffuse, 0xFF00FF00u); // a half life of 0 draws the start colour
}

} // namespace
