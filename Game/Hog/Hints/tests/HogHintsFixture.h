#pragma once
// The hints' test world: hint descriptions converted from XML into the current master parser, the
// level "hogf" (targets for the fenrik flight and groups of known sizes for the marks), the trail's
// particle descriptions, the mark clip, the engine clock on a fake one, and a stand-in window that
// owns the running view the way the hidden-object window does.

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DescriptionImage.h"
#include "Game/Data/DescriptionsConverter.h"
#include "Game/Data/StaticDataParsers.h"
#include "Game/Hog/CHogHintView.h"
#include "Game/Hog/CHogMechanicsController.h"
#include "Game/Hog/CHogScore.h"
#include "Game/Hog/PassingListGenerators.h"
#include "Game/Hog/tests/HogJudgeFixture.h"
#include "Game/Services/RandomSource.h"
#include "engine/misc/anim/ParticleXml.h"
#include "engine/res/CParticlesFactory.h"
#include "os/clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace hints_test
{

using ob::ShortString;

// Targets (100 x 100 areas) by centre: "0_a" (600, 500), "0_b" (1000, 500), "0_c" (1000, 1000),
// "0_d" (200, 1200). Groups by their "object": "1_thin" 10 x 40, "1_mid" 200 x 100, "1_big"
// 400 x 300; "2_area" has an "object" 50 x 50 at (300, 300) and a "hint_area" 100 x 80 at (320, 340).
inline std::vector<uint8_t> FenrikLevelBytes()
{
    using namespace qe_test;
    ByteBuilder b;
    const size_t script = Container(b);
    const Counted level = LevelHeader(b, "hogf", "");
    const Counted scene = SceneHeader(b, "hogf", "", 99, 0, 2048, 1536);
    uint64_t guid = 1;
    Area(b, "0_a", guid++, hog_test::Square(550, 450));
    Area(b, "0_b", guid++, hog_test::Square(950, 450));
    Area(b, "0_c", guid++, hog_test::Square(950, 950));
    Area(b, "0_d", guid++, hog_test::Square(150, 1150));
    struct Sized
    {
        const char* name;
        float w, h;
    };
    for (const Sized& g : {Sized{"1_thin", 10, 40}, Sized{"1_mid", 200, 100}, Sized{"1_big", 400, 300}})
    {
        const size_t group = BeginGroup(b, g.name, guid++, 1);
        Image(b, "object", guid++, "img_o", 700, 700, g.w, g.h);
        EndGroup(b, group);
    }
    const size_t area = BeginGroup(b, "2_area", guid++, 2);
    Image(b, "object", guid++, "img_o", 300, 300, 50, 50);
    Image(b, "hint_area", guid++, "img_h", 320, 340, 100, 80);
    EndGroup(b, area);
    EndScene(b, scene, 8);
    return EndLevel(b, script, level, 1);
}

// The stand-in window owns the view as the hidden-object window does: ClearActiveHint lets it go.
class CViewOwner : public hog_test::CStandInWindow
{
public:
    void ClearActiveHint() override
    {
        ++clears;
        view.reset();
    }
    ob::gui::CBaseWidget* GetPressedHintButton() const override { return pressedButton.get(); }
    void SetTapsNotJudged(bool value) override { tapsNotJudged = value; }
    // The panels are the root's children of those names, by their position and size.
    bool HitsHudPanel(const ob::misc::IntVector& point) override
    {
        for (const char* name : {"search_panel", "buttons_panel"})
            if (const ob::gui::WidgetPtr panel = GetWidget().FindChild(ShortString(name), false))
            {
                const ob::misc::FloatVector at = panel->GetPosition();
                const ob::misc::FloatVector size = panel->GetSize();
                const auto x = static_cast<float>(point.x);
                const auto y = static_cast<float>(point.y);
                if (x >= at.x && y >= at.y && x < at.x + size.x && y < at.y + size.y)
                    return true;
            }
        return false;
    }

    // The window's frame step for a view: a local copy, so that a view may end itself inside Tick.
    void Tick()
    {
        if (const std::shared_ptr<game::CHogHintView> running = view)
        {
            running->Tick();
            if (view == running && running->m_Finished)
                ++endPaths;
        }
    }

    std::shared_ptr<game::CHogHintView> view;
    ob::gui::WidgetPtr pressedButton;
    bool tapsNotJudged = false;
    int clears = 0;
    int endPaths = 0;
};

// A random source that answers from a script, then 0.
class CScriptedRandom final : public game::IRandomSource
{
public:
    int Next() override
    {
        if (m_Next < values.size())
            return values[m_Next++];
        return 0;
    }
    std::vector<int> values;

private:
    size_t m_Next = 0;
};

class HogHints : public hog_test::HogJudge
{
protected:
    HogHints()
    {
        os::EngineClock().SetSource(&m_Engine);
        ob::core::CTimeSystem::Instance().Step();
        const std::vector<uint8_t> bytes = FenrikLevelBytes();
        m_World.m_Dir.Write("levels/level_hogf.xml", std::string(bytes.begin(), bytes.end()));
        ob::res::RegisterParticleServices();
        for (const char* name : {"f02_hint_tail_smoke", "f02_hint_tail_smoke2", "f02_hint_tail_sparcs"})
            AddParticles(name, "emission=\"50\" life_time_max=\"100\" life_time_min=\"100\" flags=\"2048\"");
        m_Clips.Add("hint_show_area", hog_test::OnceClip(1000));
    }
    ~HogHints() override
    {
        game::CMasterParser::SetCurrent(nullptr);
        ob::res::CParticlesFactory::SetParticleServices({});
        ob::core::CTimeSystem::Instance().Step();
        os::EngineClock().SetSource(nullptr);
    }

    // The hint descriptions of the XML body (NEW_HINT_ADDITIONAL_INFO elements) as the current image.
    void UseDescriptions(const std::string& body)
    {
        m_World.m_Dir.Write("descriptions/hints.xml",
                            "<?xml version=\"1.0\" encoding=\"utf-8\"?><hints>" + body + "</hints>");
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(game::ConvertDescriptionsToBytes({m_World.m_Dir / "descriptions"}, image, error))
            << error;
        m_Master = game::BuildStaticDataParsers();
        m_Master->SetImage(game::DescriptionImage::FromBytes(std::move(image)));
        game::CMasterParser::SetCurrent(m_Master.get());
    }
    game::HintAdditionalInfoDescr Description(const char* name) const
    {
        return m_Master->GetHintAdditionalInfo(ShortString(name));
    }

    void AddParticles(const char* name, const std::string& attributes)
    {
        const std::string xml =
            "<?xml version=\"1.0\"?><particle " + attributes + " max_life_particles=\"500\"/>";
        auto* desc = new ob::res::CCommonAssetDesc(ShortString("ParticlesSystem"), ShortString(name),
                                                   ShortString("p"));
        desc->ReleaseProfile();
        desc->m_File.Assign((std::string(name) + ".xml").c_str());
        ASSERT_EQ(m_Particles.OnNewResource(desc, testing_support::HeapAssetData(xml)), ob::res::kResOk);
    }

    // One engine frame of the step: the clock, then the engine's time system.
    void Step(int32_t ms)
    {
        m_Engine.Advance(static_cast<uint64_t>(ms));
        ob::core::CTimeSystem::Instance().Step();
        m_Clips.clock.Advance(static_cast<uint64_t>(ms));
        m_Clips.time.Step();
    }

    os::FakeClock m_Engine{5000};
    ob::res::CParticlesFactory m_Particles;
    std::unique_ptr<game::CMasterParser> m_Master;
};

} // namespace hints_test
