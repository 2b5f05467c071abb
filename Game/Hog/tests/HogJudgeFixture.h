/*
 * Builds a small packed level in memory and supplies recording doubles, so tests of the judging
 * parts can tap known points and then compare plain strings and numbers. The fixture writes the
 * level into the test world's folder, the recording view opens it by name, and the mechanics under
 * test report to the view, the HUDs and the changer. The view and the changer's gold mode log a
 * call and then pass it on to the real base class, while the HUDs just log. Objects are recorded
 * by name rather than by pointer, with "-" for a null one. Time stands still unless a test moves
 * it.
 */
#pragma once
// The judging parts' test world: a stand-in hidden-object window, a changer that records what the
// score shows, HUDs that record what the mechanics tell them, a view that records delayed hides, and
// the level "hogm" whose scene "hogm" holds the targets (tap areas of 100 x 100).

#include "HogSceneFixture.h"

#include "Game/Hog/CHogInterfaceChanger.h"
#include "Game/Hog/CHogViewSingleScene.h"
#include "Game/Hog/HogHuds.h"
#include "Game/Hog/IHogWindow.h"

#include "engine/gui/CWidget.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace hog_test
{

// The areas' top-left corners: "0_t0" to "0_t7" in a row at y 100 ("0_t1" overlaps "0_t0" by half),
// then at y 400 the group "1_grp" (an "area", an "object" and a "silhouette"), the group "2_bare" (an
// "area" alone), "3_solo" and the unprefixed "decor".
struct AreaSpot
{
    const char* name;
    float x, y;
};
inline constexpr AreaSpot kTargets[] = {{"0_t0", 100, 100},  {"0_t1", 150, 100}, {"0_t2", 400, 100},
                                        {"0_t3", 600, 100},  {"0_t4", 800, 100}, {"0_t5", 1000, 100},
                                        {"0_t6", 1200, 100}, {"0_t7", 1400, 100}};
inline constexpr AreaSpot kGroup{"1_grp", 100, 400};
inline constexpr AreaSpot kBare{"2_bare", 400, 400};
inline constexpr AreaSpot kSolo{"3_solo", 600, 400};
inline constexpr AreaSpot kDecor{"decor", 800, 400};

// Corners in order around the square, starting at the given one: (100, 100) gives (100, 100),
// (200, 100), (200, 200), (100, 200).
inline std::vector<std::pair<float, float>> Square(float x, float y)
{
    return {{x, y}, {x + 100, y}, {x + 100, y + 100}, {x, y + 100}};
}

// A point well inside the spot's area (and, for "0_t0", outside "0_t1").
inline ob::misc::IntVector Inside(const AreaSpot& spot, int dx = 70)
{
    // The offset is added after the cast to whole numbers. For "0_t2" at (400, 100) the default
    // gives (470, 150).
    return {static_cast<int32_t>(spot.x) + dx, static_cast<int32_t>(spot.y) + 50};
}

// Packs the level as bytes. Containers are opened and closed in nested order, and the counts
// handed to the closing calls have to match what was written in between.
inline std::vector<uint8_t> JudgeLevelBytes()
{
    using namespace qe_test;
    ByteBuilder b;
    const size_t script = Container(b);
    const Counted level = LevelHeader(b, "hogm", "");
    const Counted scene = SceneHeader(b, "hogm", "", 88, 0, 2048, 1536);
    // Counts up through all objects, group children included, so no two share an id: the eight
    // targets take 1 to 8, "1_grp" 9, its children 10 to 12, and "decor" ends with 16.
    uint64_t guid = 1;
    uint32_t objects = 0;
    for (const AreaSpot& t : kTargets)
    {
        Area(b, t.name, guid++, Square(t.x, t.y));
        ++objects;
    }
    const size_t group = BeginGroup(b, kGroup.name, guid++, 3);
    Area(b, "area", guid++, Square(kGroup.x, kGroup.y));
    // The child named "object" is the part of a group that a magnet moves. "2_bare" has none,
    // which gives the tests a group that cannot fly.
    Image(b, "object", guid++, "img_o", kGroup.x + 50, kGroup.y + 50, 60, 30);
    Image(b, "silhouette", guid++, "img_s", kGroup.x + 50, kGroup.y + 50, 60, 30);
    EndGroup(b, group);
    const size_t bare = BeginGroup(b, kBare.name, guid++, 1);
    Area(b, "area", guid++, Square(kBare.x, kBare.y));
    EndGroup(b, bare);
    Area(b, kSolo.name, guid++, Square(kSolo.x, kSolo.y));
    Area(b, kDecor.name, guid++, Square(kDecor.x, kDecor.y));
    // Two groups and two lone areas, so 8 + 4 = 12 objects at the scene's top level. The groups'
    // children are left out here because BeginGroup was given their numbers, 3 and 1.
    objects += 4;
    EndScene(b, scene, objects);
    return EndLevel(b, script, level, 1);
}

// The hidden-object window as the round's parts reach it.
class CStandInWindow : public game::IHogWindow
{
public:
    CStandInWindow() : m_Root(ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString("hog_window"), 0, 0u)) {}

    ob::gui::CBaseWidget& GetWidget() override { return *m_Root; }
    // The parts tested with this window get by without a round state; one that asks for it stops
    // the process.
    game::CHogState& GetRoundState() override { std::abort(); }
    game::CHogView* GetView() override { return nullptr; }
    std::vector<game::CHogHint*> GetHints() const override { return {}; }
    game::CHogHint* GetFriendHint() const override { return nullptr; }
    bool IsRoundFinished() const override { return false; }
    bool IsTimeFrozen() const override { return false; }
    int32_t GetPausedCount() const override { return 0; }
    void SetHintButtonsDisabled(bool disabled) override { hintButtonCalls.push_back(disabled); }
    int32_t GetApplicationTimeMs() const override { return appTimeMs; }
    void ShowModalChild(const ob::gui::WindowPtr& child) override { modalChildren.push_back(child); }

    // The test's own clock: it moves when a test writes to it, so time spans are exact and do not
    // depend on the machine's speed.
    int32_t appTimeMs = 0;
    std::vector<bool> hintButtonCalls;
    std::vector<ob::gui::WindowPtr> modalChildren;

private:
    ob::gui::WidgetPtr m_Root;
};

// Writes each slot the score calls as a line; a gold intro waits for EndIntro unless it runs at once.
class CRecordingChanger : public game::CHogInterfaceChanger
{
public:
    explicit CRecordingChanger(game::IHogWindow& window) : CHogInterfaceChanger(window) {}

    void SetScore(int32_t score) override { calls.push_back("score " + std::to_string(score)); }
    void SetMultiplier(int32_t multiplier) override { calls.push_back("x" + std::to_string(multiplier)); }
    void SetComboProgress(float progress) override
    {
        // Cuts the six decimals of std::to_string down to four characters, without rounding: 0.5
        // becomes "0.50" and 0.999 becomes "0.99".
        calls.push_back("combo " + std::to_string(progress).substr(0, 4));
    }
    void SetGoldMode(bool on) override
    {
        calls.push_back(on ? "gold on" : "gold off");
        // The base step still runs, so leaving gold mode also shows up in the window's
        // hintButtonCalls.
        CHogInterfaceChanger::SetGoldMode(on);
    }
    void PlayGoldModeIntro(std::function<void()> callback) override
    {
        calls.push_back("intro");
        // By default the callback is held, so a test can look at the state between the intro's
        // start and its end. A further intro before EndIntro replaces the held callback.
        if (introAtOnce)
            callback();
        else
            intro = std::move(callback);
    }
    void EndIntro()
    {
        // Moved out and cleared before it runs: a callback that starts another intro then stores
        // its new function without having it wiped here, and a second EndIntro does nothing.
        auto callback = std::move(intro);
        intro = nullptr;
        if (callback)
            callback();
    }
    bool Called(const std::string& line) const
    {
        for (const std::string& call : calls)
            if (call == line)
                return true;
        return false;
    }

    std::vector<std::string> calls;
    std::function<void()> intro;
    bool introAtOnce = false;
};

struct HideCall
{
    std::string name;
    std::string replacement;
    // The delay as passed by the mechanics: 0 for a plain find, 1000 and more for a magnet's.
    int32_t delayMs;
};

// Turns a null object into "-", so a cell that stays empty is recorded as "0_t5>-".
inline std::string NameOf(const qe::CSceneObject* object)
{
    return object != nullptr ? std::string(object->GetName().View()) : std::string("-");
}

class CRecordingView : public game::CHogViewSingleScene
{
public:
    CRecordingView() : CHogViewSingleScene(ob::ShortString("hogm"), false, {kViewWidth, kViewHeight}) {}
    void HideLater(qe::CSceneObject* object, qe::CSceneObject* replacement, int32_t delayMs) override
    {
        hides.push_back({NameOf(object), NameOf(replacement), delayMs});
        // Passed on after logging, so the object is really hidden and later taps and visibility
        // checks see the true scene.
        CHogViewSingleScene::HideLater(object, replacement, delayMs);
    }
    qe::CSceneObject* Object(const char* name) const
    {
        // EXPECT is used because gtest's ASSERT macros cannot leave a function that returns a
        // value; on a wrong name the caller gets null.
        qe::CSceneObject* object = GetScene()->FindObject(ob::ShortString(name));
        EXPECT_NE(object, nullptr) << name;
        return object;
    }
    std::vector<HideCall> hides;
};

class CRecordingObjectsHud : public game::IHogHudSceneObjects
{
public:
    void Update(int32_t) override {}
    void Draw(ob::graphics::CRenderer&) override {}
    void ReplaceObject(qe::CSceneObject* found, qe::CSceneObject* replacement) override
    {
        // The shown list is left as it was, so it keeps the set from the last SetObjects while the
        // changes collect here.
        replaced.push_back(NameOf(found) + ">" + NameOf(replacement));
    }
    void SetObjects(qe::CSceneObject* const* first, qe::CSceneObject* const* last) override
    {
        // The call brings a complete half-open range, so the earlier names go first; first equal
        // to last leaves the list empty.
        shown.clear();
        for (; first != last; ++first)
            shown.push_back(NameOf(*first));
    }
    std::vector<std::string> shown;
    std::vector<std::string> replaced;
};

class CRecordingPairsHud : public game::IHogHudPairsTitles
{
public:
    void Update(int32_t) override {}
    void Draw(ob::graphics::CRenderer&) override {}
    void ReplaceTitle(const game::HogPairsTask& found, const game::HogPairsTask* replacement) override
    {
        // Same form as the objects HUD but with title ids: "101>106" when a waiting task takes the
        // cell, "902>-" when none does.
        replaced.push_back(
            std::to_string(found.titleId) + ">" +
            (replacement != nullptr ? std::to_string(replacement->titleId) : std::string("-")));
    }
    void SetTitles(const game::HogPairsTask* first, const game::HogPairsTask* last) override
    {
        titles.clear();
        for (; first != last; ++first)
            titles.push_back(first->titleId);
    }
    void SetSelectedTitle(int32_t titleId) override { selected = titleId; }
    void SetPairsMechanics(const game::IHogPairsSelection* mechanics) override { selection = mechanics; }

    std::vector<int32_t> titles;
    std::vector<std::string> replaced;
    // 0 means that no title is selected; the mechanics go back to it when a task is completed.
    int32_t selected = 0;
    // Not owned. Tests compare the address, and it is valid no longer than the mechanics that
    // passed it.
    const game::IHogPairsSelection* selection = nullptr;
};

// The scene world with the level "hogm" beside "hogv".
class HogJudge : public HogScene
{
protected:
    // Writing the file in this base constructor puts it in place before a derived fixture builds
    // its members, among them a view of "hogm".
    HogJudge()
    {
        const std::vector<uint8_t> bytes = JudgeLevelBytes();
        m_World.m_Dir.Write("levels/level_hogm.xml", std::string(bytes.begin(), bytes.end()));
    }
};

} // namespace hog_test
