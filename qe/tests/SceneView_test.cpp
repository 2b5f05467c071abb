// The hover query, the cheat overlay and the scene view on one level of hit-testable areas.

#include "qe/CSceneView.h"

#include "qe/CCheatList.h"
#include "qe/CMinigame.h"
#include "qe/CSceneScript.h"
#include "qe/SceneObjects.h"
#include "qe/tests/QuestFixture.h"

#include "engine/core/CSettingsGroup.h"
#include "engine/graphics/CRenderPipelineControl.h"
#include "engine/gui/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using namespace qe::scripts;
using ob::ShortString;
using ob::misc::FloatVector;
using ob::misc::IntVector;

std::vector<std::string> g_Ran;

class CRecordCommand : public CCommandBase
{
public:
    CRecordCommand(const CommandRecord& record, qe::CScene* scene, qe::CSavableState* owner)
        : CCommandBase(record, scene, owner)
    {
        g_Ran.emplace_back(record.FirstValue());
        m_Done = true;
    }
    void Update() override {}
};

// A minigame aimed at one scene object.
class CAimMinigame : public qe::CMinigameBase
{
public:
    void Start() override {}
    void OnComplete(int) override {}
    qe::CSceneObject* GetTargetObject() const override { return s_Target; }
    static qe::CSceneObject* s_Target;
};
qe::CSceneObject* CAimMinigame::s_Target = nullptr;

std::vector<std::pair<float, float>> Square(float x, float y)
{
    return {{x, y}, {x + 20, y}, {x + 20, y + 20}, {x, y + 20}};
}

// s1: squares "a" (0, 0), "b" (40, 0), doors "c" (80, 0), "d" (120, 0) and "e" (160, 0), a clip at
// (50, 50), a video; s2 plain, s3 with flag 2 (keeps the previous scene's videos).
std::vector<uint8_t> HoverLevelBytes(const std::vector<uint8_t>& scriptPart)
{
    using namespace qe_test;
    ByteBuilder b;
    const size_t script = Container(b);
    const Counted level = LevelHeader(b, "lv", "");
    const Counted s1 = SceneHeader(b, "s1", "", 500, 1, 200, 100, {10, 20, 180, 60});
    Area(b, "a", 1, Square(0, 0));
    Area(b, "b", 2, Square(40, 0));
    Area(b, "c", 3, Square(80, 0));
    Area(b, "d", 4, Square(120, 0));
    Area(b, "e", 5, Square(160, 0));
    Clip(b, "clip", 6, "clip_c", 50, 50, 10, 10, false, false);
    Video(b, "vid", 7, "vid", 150, 80, 8, 8, true, false);
    EndScene(b, s1, 7);
    const Counted s2 = SceneHeader(b, "s2", "", 501, 0, 10, 10);
    EndScene(b, s2, 0);
    const Counted s3 = SceneHeader(b, "s3", "", 502, 2, 10, 10);
    EndScene(b, s3, 0);
    std::vector<uint8_t> bytes = EndLevel(b, script, level, 3);
    bytes.resize(bytes.size() - 4);
    bytes.insert(bytes.end(), scriptPart.begin(), scriptPart.end());
    return bytes;
}

const char* kScript = R"(<?xml version="1.0"?>
<scene id="s1" guid="p6"><scripts>
  <action_block guid="1" id="key" object="a" active_object="key"><correct_commands><rec a="key"/></correct_commands></action_block>
  <action_block guid="2" id="plain" object="a"><correct_commands><rec a="plain"/></correct_commands></action_block>
  <action_block guid="3" id="axe" object="b" active_object="axe"><correct_commands><rec a="axe"/></correct_commands></action_block>
  <action_block guid="4" id="late" object="clip">
    <condition_inputs><i guid="9"/></condition_inputs>
    <correct_commands><rec a="late"/></correct_commands>
  </action_block>
  <action_block guid="5" id="ghost" object="missing"><correct_commands><rec a="ghost"/></correct_commands></action_block>
  <scene_block guid="6" id="door2" object="c" scene="s2"/>
  <scene_block guid="7" id="door3" object="d" scene="s3"/>
  <scene_block guid="8" id="doorx" object="e" scene="nowhere"/>
  <minigame_block guid="A" id="aim" minigame="aim"/>
  <external_event_block guid="9" id="ext"><arguments><a key="k" value="v"/></arguments></external_event_block>
</scripts></scene>
)";

class HoverLevel : public qe_test::QuestLevel
{
protected:
    void SetUp() override
    {
        g_Ran.clear();
        CCommandRegistry::Instance().Register("rec", &MakeCommand<CRecordCommand>);
        qe::CMinigameRegistry::Instance().Register(
            "aim", [] { return std::unique_ptr<qe::CMinigameBase>(std::make_unique<CAimMinigame>()); });
        qe::CCheatList::ForgetCheatFont();
        m_Dir.Write("src/s1.xml", kScript);
        const std::string xml =
            R"(<?xml version="1.0"?><level id="lv"><scenes><scene id="s1"/></scenes></level>)";
        std::vector<uint8_t> part;
        ASSERT_TRUE(
            ConvertLevelScripts(xml.data(), xml.size(), ob::fs::CPath::FromUtf8(m_Dir / "src/"), part));
        Load(HoverLevelBytes(part));
        m_S3 = m_Level->FindScene(ShortString("s3"));
        m_Script = dynamic_cast<qe::CSceneScript*>(m_S1->m_SceneScript);
        ASSERT_NE(m_Script, nullptr);
        CAimMinigame::s_Target = Object("vid");
        // Clips take their position from their engine clip, which no test loads.
        static_cast<qe::CClipObject*>(Object("clip"))->m_Clip.m_Position = {50.0f, 50.0f};
        m_Level->Update(); // starts the blocks
    }

    void TearDown() override
    {
        qe::CCheatList::ForgetCheatFont();
        CAimMinigame::s_Target = nullptr;
        if (m_RendererReady)
        {
            m_Renderer.reset();
            m_Context.SetBackend(nullptr);
        }
    }

    CBlockBase* Block(const char* id) const
    {
        for (const auto& block : m_Script->Blocks())
            if (block->Record().Id() == id)
                return block.get();
        ADD_FAILURE() << id;
        return nullptr;
    }
    qe::CCheatList& Cheats() { return m_Script->Cheats(); }
    std::string Ran()
    {
        std::string out;
        for (const auto& r : g_Ran)
            out += (out.empty() ? "" : ",") + r;
        g_Ran.clear();
        return out;
    }
    size_t Count(const std::string& line)
    {
        const std::string text = m_Log.Text();
        size_t n = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
            ++n;
        return n;
    }

    // A 1024 x 768 recording target mapped one to one; Drawn gives the draws since BeginFrame.
    void StartRenderer()
    {
        m_Context.SetBackend(&m_Fake);
        m_Renderer = std::make_unique<ob::graphics::CRenderer>(m_Context);
        m_Host.m_ClientW = 1024;
        m_Host.m_ClientH = 768;
        m_Renderer->SetHost(&m_Host);
        m_Renderer->SetSourceSize(1024, 768);
        m_RendererReady = true;
        ASSERT_TRUE(m_Renderer->BeginFrame());
        m_Fake.ClearRecord();
    }
    std::vector<os::RecordingRenderDevice::Draw> Drawn()
    {
        m_Renderer->Device().Flush();
        auto draws = m_Fake.m_Draws;
        m_Fake.ClearRecord();
        return draws;
    }

    qe::CScene* m_S3 = nullptr;
    qe::CSceneScript* m_Script = nullptr;
    os::RecordingRenderDevice m_Fake;
    ob::graphics::CD3D9Context& m_Context = ob::graphics::CD3D9Context::Instance();
    graphics_test::RecordingHost m_Host;
    std::unique_ptr<ob::graphics::CRenderer> m_Renderer;
    bool m_RendererReady = false;
};

TEST_F(HoverLevel, TheHoverQueryNamesWhatAClickWouldDo)
{
    struct Case
    {
        IntVector point;
        const char* held;
        int kind;
        const char* object;
        qe::CScene* scene;
    };
    const Case cases[] = {
        {{10, 10}, "gem", 1, "a", nullptr},    // "key" is wanted, not the gem
        {{50, 10}, "", 1, "b", nullptr},       // only an item opens it
        {{10, 10}, "key", 2, "a", nullptr},    // the wanted item
        {{10, 10}, "", 3, "a", nullptr},       // a plain click
        {{90, 10}, "", 4, "c", m_S2},          // a door
        {{130, 10}, "key", 5, "d", m_S3},      // a door to a scene that keeps the videos
        {{170, 10}, "", 4, "e", nullptr},      // a door to no scene
        {{300, 300}, "", 0, nullptr, nullptr}, // nothing
    };
    qe::CActiveBlocks& active = m_Script->ActiveBlocks();
    for (const Case& c : cases)
    {
        active.FindUnderCursor(c.point, ShortString(c.held));
        EXPECT_EQ(active.m_HoverKind, c.kind) << c.point.x << " " << c.held;
        EXPECT_EQ(active.m_HoverObject, c.object != nullptr ? Object(c.object) : nullptr) << c.point.x;
        EXPECT_EQ(active.m_HoverScene, c.scene) << c.point.x;
    }
}

TEST_F(HoverLevel, MarkersFollowTheBlocksAndSpreadOnOneObject)
{
    // Ready markers at the object's position - 12; the second on the same object 27 px left.
    const qe::CCheat* key = Cheats().FindReady(Block("key"));
    const qe::CCheat* plain = Cheats().FindReady(Block("plain"));
    ASSERT_NE(key, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(std::make_pair(key->m_X, key->m_Y), std::make_pair(-2, -2));
    EXPECT_EQ(std::make_pair(plain->m_X, plain->m_Y), std::make_pair(-29, -2));
    EXPECT_EQ(std::make_pair(key->m_Width, key->m_Height), std::make_pair(25, 25));
    // Waiting: a clip by its own position, an object that does not exist at (0, 0) with one line.
    const qe::CCheat* late = Cheats().FindWaiting(Block("late"));
    const qe::CCheat* ghost = Cheats().FindReady(Block("ghost"));
    ASSERT_NE(late, nullptr);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(std::make_pair(late->m_X, late->m_Y), std::make_pair(38, 38));
    EXPECT_EQ(std::make_pair(ghost->m_X, ghost->m_Y), std::make_pair(0, 0));
    EXPECT_EQ(Count("Can't find scene object in block 'ghost'!"), 1u);
    // The running minigame's marker waits on its target; a video's corner stays at (0, 0).
    const qe::CCheat* aim = Cheats().FindWaiting(Block("aim"));
    ASSERT_NE(aim, nullptr);
    EXPECT_EQ(aim->m_Object, reinterpret_cast<uintptr_t>(Object("vid")));
    EXPECT_EQ(std::make_pair(aim->m_X, aim->m_Y), std::make_pair(0, 0));
    for (const auto* list : {&Cheats().Ready(), &Cheats().Waiting()})
        EXPECT_TRUE(std::is_sorted(list->begin(), list->end(),
                                   [](const auto& x, const auto& y)
                                   { return std::less<const void*>()(x->m_Block, y->m_Block); }));

    // Off (as in the game): nothing answers, yet a click moves the marker to the waiting list.
    EXPECT_FALSE(Cheats().IsEnabled());
    EXPECT_FALSE(Cheats().OnHover({40, 40}));
    EXPECT_FALSE(Cheats().OnClick({40, 40}));
    EXPECT_EQ(Ran(), "");
    EXPECT_TRUE(m_S1->OnClick({10, 10}, ShortString()));
    EXPECT_EQ(Ran(), "plain");
    EXPECT_EQ(Cheats().FindReady(Block("plain")), nullptr);
    EXPECT_NE(Cheats().FindWaiting(Block("plain")), nullptr);
    // The minigame's end takes its marker away.
    Block("aim")->Fire();
    m_Level->Update();
    EXPECT_EQ(Cheats().FindWaiting(Block("aim")), nullptr);
}

TEST_F(HoverLevel, WithoutTheCheatFontMarkersStillForceTheirBlocks)
{
    StartRenderer();
    Cheats().SetEnabled(true);
    EXPECT_FALSE(Cheats().OnHover({40, 40}));
    Cheats().Draw(*m_Renderer);
    EXPECT_FALSE(Cheats().OnHover({-1, -1}));
    EXPECT_EQ(Count("Font 'cheatfont' is not found. Cheat's tooltips are disabled."), 1u);
    // Squares only: waiting ones (red) first, then ready ones (white), all untextured.
    const auto draws = Drawn();
    std::vector<uint32_t> fills;
    for (const auto& d : draws)
    {
        EXPECT_EQ(d.texture0, 0u);
        for (const auto& v : d.vertices)
            if (v.diffuse != 0xFF000000u && (fills.empty() || fills.back() != v.diffuse))
                fills.push_back(v.diffuse);
    }
    EXPECT_EQ(fills, (std::vector<uint32_t>{0xFFC80000u, 0xFFFFFFFFu}));

    // A waiting block is forced whatever its inputs; a ready one is withdrawn first, as a click does.
    EXPECT_TRUE(Cheats().OnClick({40, 40}));
    EXPECT_EQ(Ran(), "late");
    EXPECT_TRUE(Block("late")->Has(CBlockBase::kBit0));
    EXPECT_TRUE(Cheats().OnClick({-1, -1}));
    EXPECT_EQ(Ran(), "key");
    EXPECT_NE(Cheats().FindWaiting(Block("key")), nullptr);
    EXPECT_EQ(Cheats().FindReady(Block("key")), nullptr);
    EXPECT_FALSE(Cheats().OnClick({300, 300}));
    EXPECT_EQ(m_Level->Scripts()->Running(), 0);
}

TEST_F(HoverLevel, TheCheatFontShowsTheBlockIdAboveAndLeftOfThePointer)
{
    widget_test::FontsFixture fonts("cheatfont");
    StartRenderer();
    Cheats().SetEnabled(true);
    // "axe" measures 30 x 40: the tip moves left, but not up past the top.
    EXPECT_TRUE(Cheats().OnHover({50, 10}));
    const qe::CCheat* axe = Cheats().FindReady(Block("axe"));
    ASSERT_NE(axe, nullptr);
    EXPECT_TRUE(axe->m_Hovered);
    EXPECT_EQ(std::make_pair(axe->m_TipX, axe->m_TipY), std::make_pair(20, 10));
    EXPECT_TRUE(Cheats().OnHover({60, 50})); // the clip's waiting marker
    EXPECT_EQ(std::make_pair(Cheats().FindWaiting(Block("late"))->m_TipX,
                             Cheats().FindWaiting(Block("late"))->m_TipY),
              std::make_pair(60 - 40, 50 - 40));
    EXPECT_FALSE(Cheats().OnHover({300, 300}));
    EXPECT_FALSE(axe->m_Hovered);
    EXPECT_EQ(Count("Font 'cheatfont' is not found"), 0u);

    // The tip comes last, after every square: its black background at the tip (the target's
    // half-pixel offset aside). The glyphs need a device texture, which the recording device lacks.
    EXPECT_TRUE(Cheats().OnHover({50, 10}));
    Cheats().Draw(*m_Renderer);
    const auto draws = Drawn();
    ASSERT_FALSE(draws.empty());
    const auto& tip = draws.back().vertices;
    ASSERT_EQ(tip.size(), 6u);
    EXPECT_EQ(tip[0].diffuse, 0xFF000000u);
    EXPECT_EQ(std::make_pair(tip[0].x, tip[0].y), std::make_pair(19.5f, 9.5f));
    Cheats().OnHover({300, 300});
    Cheats().Draw(*m_Renderer);
    EXPECT_EQ(Drawn().size(), draws.size() - 1);
}

TEST_F(HoverLevel, ASceneViewMapsPointsThroughItsCamera)
{
    qe::CSceneView view;
    view.Camera().m_BoundsEnabled = false;
    EXPECT_FALSE(view.OnClick({512, 384}, ShortString()));
    EXPECT_FALSE(view.OnPress({512, 384}, ShortString()));
    EXPECT_FALSE(view.OnHover({512, 384}, ShortString()));
    EXPECT_FALSE(view.OnCheatClick({512, 384}));
    view.Camera().m_Zoom.value = {2.0f, 2.0f};
    view.Camera().m_Position.value = {100.0f, 50.0f};
    view.Camera().m_Changed = true;
    view.Update(); // only the camera: no scene yet
    EXPECT_FALSE(view.Camera().m_Changed);

    const auto pair = [](IntVector v) { return std::make_pair(v.x, v.y); };
    EXPECT_EQ(pair(view.SceneToScreen(IntVector{100, 50})), std::make_pair(512, 384));
    EXPECT_EQ(pair(view.SceneToScreen(IntVector{110, 50})), std::make_pair(532, 384));
    EXPECT_EQ(pair(view.ScreenToScene(IntVector{532, 384})), std::make_pair(110, 50));
    EXPECT_EQ(pair(view.ScreenToScene(IntVector{511, 383})), std::make_pair(99, 49)); // truncated
    const FloatVector f = view.SceneToScreen(FloatVector{110.5f, 49.0f});
    EXPECT_FLOAT_EQ(f.x, 533.0f);
    EXPECT_FLOAT_EQ(f.y, 382.0f);
    const FloatVector back = view.ScreenToScene(f);
    EXPECT_FLOAT_EQ(back.x, 110.5f);
    EXPECT_FLOAT_EQ(back.y, 49.0f);
    // The view matrix draws the same mapping.
    const FloatVector m = view.ViewMatrix().Transform({110.0f, 50.0f});
    EXPECT_FLOAT_EQ(m.x, 532.0f);
    EXPECT_FLOAT_EQ(m.y, 384.0f);
}

TEST_F(HoverLevel, SettingASceneClosesTheShownOneAndKeepsVideosOnlyForFlag2)
{
    qe::CSceneView view;
    // The scene shown already is closed and opened again.
    view.SetScene(m_S2);
    view.SetScene(m_S2);
    EXPECT_TRUE(m_S2->IsOpen());
    EXPECT_EQ(m_S2->Visits(), 2u);

    auto* video = static_cast<qe::CVideoObject*>(Object("vid"));
    struct Case
    {
        const char* next;
        bool keeps;
    };
    const Case cases[] = {{"s3", true}, {"s2", false}, {nullptr, false}};
    for (const Case& c : cases)
    {
        view.SetScene(m_S1);
        ASSERT_TRUE(m_S1->IsOpen());
        video->m_VideoFlags |= qe::CVideoObject::kPlayOnOpen;
        qe::CScene* next = c.next != nullptr ? m_Level->FindScene(ShortString(c.next)) : nullptr;
        view.SetScene(next);
        EXPECT_FALSE(m_S1->IsOpen()) << c.next;
        // A stopped video that does not loop forgets to play when its scene opens.
        EXPECT_EQ((video->m_VideoFlags & qe::CVideoObject::kPlayOnOpen) != 0, c.keeps) << c.next;
        EXPECT_EQ(view.GetScene(), next);
        if (next != nullptr)
        {
            EXPECT_TRUE(next->IsOpen());
        }
    }
    // The camera takes the scene's size and work area.
    view.SetScene(m_S1);
    EXPECT_EQ(view.Camera().m_ContentSize.x, 200.0f);
    EXPECT_EQ(view.Camera().m_ContentSize.y, 100.0f);
    EXPECT_EQ(view.Camera().m_WorkArea.x, 10.0f);
    EXPECT_EQ(view.Camera().m_WorkArea.height, 60.0f);
}

// Records the transform it is begun under.
class CRecordingEffect : public ob::graphics::CRenderPipelineControl
{
public:
    void OnBegin(ob::graphics::CRenderer& renderer) override
    {
        ++m_Begins;
        m_Transform = renderer.StateStack().GetTransform();
    }
    void OnEnd(ob::graphics::CRenderer&) override { ++m_Ends; }
    int m_Begins = 0;
    int m_Ends = 0;
    ob::misc::FloatMatrix m_Transform;
};

TEST_F(HoverLevel, TheViewRoutesInputAndDrawsThroughItsMatrix)
{
    qe::CSceneView view;
    view.Camera().m_BoundsEnabled = false;
    view.SetScene(m_S1);
    view.Camera().m_Zoom.value = {2.0f, 2.0f};
    view.Camera().m_Position.value = {100.0f, 50.0f};
    view.Camera().m_Changed = true;
    view.Update();

    const IntVector onA = view.SceneToScreen(IntVector{10, 10});
    EXPECT_FALSE(view.OnHover(onA, ShortString("key")));
    EXPECT_EQ(m_Script->ActiveBlocks().m_HoverKind, 2);
    EXPECT_TRUE(view.OnPress(onA, ShortString()));
    EXPECT_EQ(Ran(), "");
    EXPECT_TRUE(view.OnClick(onA, ShortString()));
    EXPECT_EQ(Ran(), "plain");
    EXPECT_FALSE(view.OnCheatClick(view.SceneToScreen(IntVector{40, 40}))); // the overlay is off

    m_Script->Cheats().SetEnabled(true);
    const IntVector onLate = view.SceneToScreen(IntVector{40, 40});
    EXPECT_FALSE(view.OnHover(onLate, ShortString())); // no cheat font: no tips, no hover
    EXPECT_TRUE(view.OnCheatClick(onLate));
    EXPECT_EQ(Ran(), "late");

    StartRenderer();
    auto effect = std::make_unique<CRecordingEffect>();
    CRecordingEffect* recording = effect.get();
    view.SetRenderEffect(std::move(effect));
    const int depth = m_Renderer->StateStack().TransformDepth();
    view.Draw(*m_Renderer);
    EXPECT_EQ(m_Renderer->StateStack().TransformDepth(), depth);
    EXPECT_EQ(recording->m_Begins, 1);
    EXPECT_EQ(recording->m_Ends, 1);
    EXPECT_FLOAT_EQ(recording->m_Transform.m00, 2.0f);
    EXPECT_FLOAT_EQ(recording->m_Transform.m20, 312.0f); // 512 - 100 x 2
    // The clip's waiting marker at (38, 38) lands at ((38 - 100) x 2 + 512, (38 - 50) x 2 + 384), less
    // the target's half-pixel offset.
    bool found = false;
    for (const auto& d : Drawn())
        for (const auto& v : d.vertices)
            found = found || (v.x == 387.5f && v.y == 359.5f);
    EXPECT_TRUE(found);
}

} // namespace
