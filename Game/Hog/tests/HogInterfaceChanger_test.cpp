// The base interface changer: leaving gold mode restores the normal score widgets and the hint
// buttons; a gold intro's callback runs at once.

#include "Game/Hog/CHogInterfaceChanger.h"
#include "Game/Hog/IHogWindow.h"

#include "engine/gui/CWidget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace game;
using ob::gui::kWidgetHidden;

namespace
{

// Gives the changer a real widget tree to work on and logs the hint button calls; the other
// members answer with neutral values.
class CRecordingWindow : public IHogWindow
{
public:
    CRecordingWindow() : m_Root(Make("hog_window"))
    {
        for (const char* name : {"progress_clip", "progress_clip_gold", "progress_clip_glow"})
            m_Root->AddChild(Make(name));
    }

    ob::gui::CBaseWidget& GetWidget() override { return *m_Root; }
    // A reference must be returned and this window has no round state, so a call ends the test
    // process instead of handing out something invalid.
    CHogState& GetRoundState() override { std::abort(); }
    CHogView* GetView() override { return nullptr; }
    std::vector<CHogHint*> GetHints() const override { return {}; }
    CHogHint* GetFriendHint() const override { return nullptr; }
    bool IsRoundFinished() const override { return false; }
    bool IsTimeFrozen() const override { return false; }
    int32_t GetPausedCount() const override { return 0; }
    void SetHintButtonsDisabled(bool disabled) override { hintButtonCalls.push_back(disabled); }
    int32_t GetApplicationTimeMs() const override { return 0; }
    void ShowModalChild(const ob::gui::WindowPtr&) override {}

    bool Hidden(const char* name) const
    {
        ob::gui::WidgetPtr child = m_Root->FindChild(ob::ShortString(name));
        if (!child)
        {
            // A misspelt widget name is reported here and the null child is not dereferenced. The
            // report matters because false is also a legal answer, so a wrong name could otherwise
            // pass an EXPECT_FALSE.
            ADD_FAILURE() << name;
            return false;
        }
        return child->HasFlags(kWidgetHidden);
    }

    std::vector<bool> hintButtonCalls;

private:
    static ob::gui::WidgetPtr Make(const char* name)
    {
        return ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString(name), 0, 0u);
    }
    ob::gui::WidgetPtr m_Root;
};

TEST(HogInterfaceChangerTest, LeavingGoldModeRestoresTheNormalClipsAndHintButtons)
{
    CRecordingWindow window;
    CHogInterfaceChanger changer(window);
    // Hidden by hand first, so that the visible state checked after gold mode ends has to come
    // from the changer.
    window.GetWidget().FindChild(ob::ShortString("progress_clip"))->SetFlags(kWidgetHidden);

    changer.SetGoldMode(true);
    EXPECT_TRUE(window.hintButtonCalls.empty());
    EXPECT_TRUE(window.Hidden("progress_clip"));

    changer.SetGoldMode(false);
    EXPECT_FALSE(window.Hidden("progress_clip"));
    EXPECT_TRUE(window.Hidden("progress_clip_gold"));
    EXPECT_TRUE(window.Hidden("progress_clip_glow"));
    // Exactly one call over the whole on and off cycle, made on leaving and passing false to
    // enable the buttons again.
    EXPECT_EQ(window.hintButtonCalls, std::vector<bool>{false});
}

TEST(HogInterfaceChangerTest, GoldIntroCallsItsCallbackAtOnce)
{
    CRecordingWindow window;
    CHogInterfaceChanger changer(window);
    int calls = 0;
    // The callback counts through a reference and must have run when the call returns, so the
    // check needs no frame or clock.
    changer.PlayGoldModeIntro([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    // Invoking an empty std::function throws std::bad_function_call, so this passes only if the
    // changer tests it first.
    changer.PlayGoldModeIntro({});
    EXPECT_EQ(calls, 1);
}

} // namespace
