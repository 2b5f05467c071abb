/*
 * Stands in for the windows, levels and booster tutorial of a round. Purchase windows do not
 * appear. They close at once with 0 through one shared helper, so a round that waits for a
 * purchase answer carries on without one. The level lookups answer 0 for any score, and the
 * tutorial ignores its calls.
 */
#include "Game/Services/HogBoosterTutorial.h"
#include "Game/Services/HogRoundLevels.h"
#include "Game/Services/HogRoundWindows.h"

namespace game
{

namespace
{

class CNoRoundWindows final : public IHogRoundWindows
{
public:
    void OpenTimePurchase(ob::gui::CBaseWidget&, int, bool, Closed closed) override { Decline(closed); }
    void OpenHintPurchase(ob::gui::CBaseWidget&, const std::string&, bool, Closed closed) override
    {
        Decline(closed);
    }
    void OpenBoosterPurchase(ob::gui::CBaseWidget&, CHogBooster&, bool, bool, Closed closed) override
    {
        Decline(closed);
    }

private:
    // The single place that decides the purchase answer, so changing the 0 changes it for time,
    // hints and boosters together. The callback runs inside the Open call, and an empty one is
    // skipped.
    static void Decline(const Closed& closed)
    {
        if (closed)
            closed(0);
    }
};

class CNoRoundLevels final : public IHogRoundLevels
{
public:
    int GetEventLevelForScore(int) override { return 0; }
    int GetDecorQuestLevelForScore(int) override { return 0; }
};

class CNoBoosterTutorial final : public IHogBoosterTutorial
{
public:
    void Reset() override {}
    void Start(ob::gui::CBaseWidget&) override {}
    void OnViewShown(ob::gui::CBaseWidget&, ob::gui::CBaseWidget*) override {}
};

} // namespace

std::shared_ptr<IHogRoundWindows> IHogRoundWindows::CreateDouble()
{
    return std::make_shared<CNoRoundWindows>();
}

std::shared_ptr<IHogRoundLevels> IHogRoundLevels::CreateDouble()
{
    return std::make_shared<CNoRoundLevels>();
}

std::shared_ptr<IHogBoosterTutorial> IHogBoosterTutorial::CreateDouble()
{
    return std::make_shared<CNoBoosterTutorial>();
}

} // namespace game
