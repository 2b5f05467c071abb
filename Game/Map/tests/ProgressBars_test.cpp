// The progress bar's fill and time text, moving it, and the two level indicators.

#include "Game/Map/CProgressBar.h"
#include "Game/Map/tests/MapFixture.h"

#include "os/text.h"

#include <gtest/gtest.h>

namespace
{

using namespace map_test;

// Each test runs on one built scene holding a progress bar, a hog level indicator, a plain group
// for the time bar and a house level indicator. The types are registered before the scene is
// built, because the scene names them only by text and Bar casts its objects to the game classes.
class ProgressBars : public MapTest
{
protected:
    void SetUp() override
    {
        game::RegisterMapProgressTypes();
        for (const char* type : {"progress_bar", "HogLevelIndicator"})
            MapScene().Add(MapObject::Group(std::string(type) + "_1", type)
                               .Child(MapObject::Image("progress", "", 100, 50, 100, 10))
                               .Child(MapObject::Area("back", 100, 50, 110, 14))
                               .Child(MapObject::Area("star", 40, 45, 8, 8)));
        // The time bar is no scene object itself: this group has no type of its own, and
        // CTimeProgressBar::Init is handed it to work on these three images.
        MapScene().Add(MapObject::Group("energy_house")
                           .Child(MapObject::Image("progress_back", "", 100, 50, 104, 14))
                           .Child(MapObject::Image("progress_bar", "", 100, 50, 100, 10))
                           .Child(MapObject::Image("progress_front", "", 100, 50, 104, 14)));
        MapScene().Add(MapObject::Group("house_level", "HouseLevelIndicator")
                           .Child(MapObject::Area("back", 10, 10, 30, 30))
                           .Child(MapObject::Area("level_place", 15, 20, 4, 4)));
        Build(false);
    }
    template <typename T> T& Bar(const char* name)
    {
        auto* bar = dynamic_cast<T*>(m_Map->GetMapScene()->FindObject(ob::ShortString(name)));
        EXPECT_NE(bar, nullptr) << name;
        return *bar;
    }
    qe::CSceneObject& Part(qe::CGroupObject& bar, const char* name)
    {
        return *bar.FindChild(ob::ShortString(name));
    }
};

// Positions are centres: the full fill is 100 wide at x 100, so its left edge is 50 and the centre
// belongs at 50 + width / 2. Half gives 50 wide at 75. At 0 the width is held at 1 while the
// centre is 50, not 50.5.
TEST_F(ProgressBars, TheFillKeepsItsLeftEdgeAndIsAtLeastOneWide)
{
    auto& bar = Bar<game::CProgressBar>("progress_bar_1");
    qe::CSceneObject& fill = Part(bar, "progress");
    const struct
    {
        float value, width, x;
    } cases[] = {{0.0f, 1.0f, 50.0f}, {0.5f, 50.0f, 75.0f}, {1.0f, 100.0f, 100.0f}};
    // The cases share one bar and run in order, so the width of 1 left by the first must not
    // become the base of the second.
    for (const auto& c : cases)
    {
        bar.SetValue(c.value);
        EXPECT_FLOAT_EQ(fill.GetSize().x, c.width) << c.value;
        EXPECT_FLOAT_EQ(fill.GetSize().y, 10.0f) << c.value;
        EXPECT_FLOAT_EQ(fill.GetPosition().x, c.x) << c.value;
    }

    bar.SetPosition(300, 200); // children move together; the offsets stay
    EXPECT_FLOAT_EQ(Part(bar, "back").GetPosition().x, 300.0f);
    bar.SetValue(0.5f);
    // "back" started centred at 100 + 110 / 2 = 155 and the half fill at 75, so the fill has to
    // sit 80 left of "back" after the move too, at 220.
    EXPECT_FLOAT_EQ(fill.GetPosition().x - Part(bar, "back").GetPosition().x, 75.0f - 155.0f);
    EXPECT_FLOAT_EQ(fill.GetSize().x, 50.0f) << "the full size is taken once";
}

// A quarter of 3600 seconds is 900 gone and 2700 left: counting down shows 45 minutes, counting up
// 15.
TEST_F(ProgressBars, TheTimeTextCountsDownOrUp)
{
    auto& bar = Bar<game::CProgressBar>("progress_bar_1");
    bar.SetValue(0.25f);
    EXPECT_TRUE(bar.GetTimeText().empty()) << "no total time";
    bar.SetTotalTime(3600);
    EXPECT_EQ(os::Utf16ToUtf8(bar.GetTimeText()), "00:45:00");
    bar.SetCountDown(false);
    EXPECT_EQ(os::Utf16ToUtf8(bar.GetTimeText()), "00:15:00");
    // The copy must carry value, total and direction: without the total its text would be empty,
    // without the direction it would read 00:45:00.
    std::unique_ptr<qe::CSceneObject> copy(bar.Clone());
    EXPECT_EQ(os::Utf16ToUtf8(static_cast<game::CProgressBar&>(*copy).GetTimeText()), "00:15:00");
}

TEST_F(ProgressBars, TheHogLevelIndicatorShowsTenthsAndLevelsFromOne)
{
    auto& indicator = Bar<game::CHogLevelIndicator>("HogLevelIndicator_1");
    // Tenths are cut, not rounded: rounding 0.99 would give 1.0.
    indicator.SetValue(0.99f);
    EXPECT_FLOAT_EQ(indicator.GetValue(), 0.9f);
    indicator.SetLevel(0);
    EXPECT_EQ(os::Utf16ToUtf8(indicator.GetLevelText()), "1");

    // The distance between two parts' positions, compared exactly below, so a move has to shift
    // the parts by the same amount.
    const auto offset = [](qe::CGroupObject& group, const char* part, const char* base)
    {
        const auto a = group.FindChild(ob::ShortString(part))->GetPosition();
        const auto b = group.FindChild(ob::ShortString(base))->GetPosition();
        return std::pair(a.x - b.x, a.y - b.y);
    };
    // Both distances are taken after SetValue, since the value also moves the fill.
    const auto star = offset(indicator, "star", "back");
    const auto fill = offset(indicator, "progress", "back");
    indicator.Attach({500, 400});
    EXPECT_FLOAT_EQ(Part(indicator, "back").GetPosition().x, 500.0f);
    EXPECT_EQ(offset(indicator, "star", "back"), star);
    EXPECT_EQ(offset(indicator, "progress", "back"), fill);

    auto& house = Bar<game::CHouseLevelIndicator>("house_level");
    const auto place = offset(house, "level_place", "back");
    house.Place({100, 100});
    EXPECT_FLOAT_EQ(Part(house, "back").GetPosition().y, 100.0f);
    EXPECT_EQ(offset(house, "level_place", "back"), place);
}

// 900 of 3600 is a quarter: 25 wide, centred at 50 + 12.5 = 62.5. The text comes from the seconds
// left, which are given separately from the value.
TEST_F(ProgressBars, TheTimeBarFollowsItsValueFromItsLeftEdgeAndHidesAtTheTotal)
{
    auto& owner =
        dynamic_cast<qe::CGroupObject&>(*m_Map->GetMapScene()->FindObject(ob::ShortString("energy_house")));
    qe::CSceneObject& bar = Part(owner, "progress_bar");
    game::CTimeProgressBar time;
    time.Init(owner, 3600.0f);
    time.SetValue(900.0f);
    EXPECT_FLOAT_EQ(bar.GetSize().x, 25.0f);
    EXPECT_FLOAT_EQ(bar.GetSize().y, 10.0f);
    EXPECT_FLOAT_EQ(bar.GetPosition().x, 62.5f) << "the left edge stays at 50";
    EXPECT_FALSE(bar.IsHidden());
    EXPECT_TRUE(time.GetTimeText().empty()) << "no seconds left given";
    time.SetSecondsLeft(2700);
    EXPECT_EQ(os::Utf16ToUtf8(time.GetTimeText()), "00:45:00");

    // Reaching the total hides all three images and empties the text, although 2700 seconds left
    // are still set.
    time.SetValue(3600.0f);
    for (const char* image : {"progress_back", "progress_bar", "progress_front"})
        EXPECT_TRUE(Part(owner, image).IsHidden()) << image;
    EXPECT_TRUE(time.GetTimeText().empty());

    game::CTimeProgressBar none;
    none.Init(owner, 0.0f);
    none.SetValue(10.0f);
    EXPECT_EQ(none.GetValue(), 0.0f) << "no total: nothing changes";
}

} // namespace
