#pragma once
// The three hidden-object boosters and what each does to a round when its start clip reaches its
// apply point: the freeze stops the clock (and lengthens a timed round's limit) under a freezing
// widget, the gold mode starts the score's gold mode, the magnet collects objects by itself. Main
// thread only.

#include "Game/Economy/CHogBooster.h"
#include "Game/Hog/HogBoosterEffects.h"

#include "engine/misc/CRefCountedObj.h"

#include <memory>

namespace game
{

class CHogTimeFreezingWidget;

// "hint_freezing": "freezing_time" (ms).
class CFreezeTimeHogBooster : public CHogBooster
{
public:
    CFreezeTimeHogBooster(const ob::core::CSettingsGroup& element, CHogBoostersCollectionState* states);
    ~CFreezeTimeHogBooster() override;
    void Apply(IHogWindow& window) override;

    int32_t GetFreezingTime() const { return m_FreezingTime; }
    CHogTimeFreezingWidget* GetFreezingWidget() const { return m_Widget.get(); }

private:
    int32_t m_FreezingTime = 0;
    ob::misc::CRefPtr<CHogTimeFreezingWidget> m_Widget;
};

// "hog_booster_x6" (and any unknown id): "multiplicator", "combo_time".
class CGoldModeHogBooster : public CHogBooster
{
public:
    CGoldModeHogBooster(const ob::core::CSettingsGroup& element, CHogBoostersCollectionState* states);
    void Apply(IHogWindow& window) override;
    const HogGoldMode& GetGoldMode() const { return m_GoldMode; }

private:
    HogGoldMode m_GoldMode;
};

// "hog_booster_magnet": "obj_count". It flies its objects to the start clip's flash and acts 2000 ms
// before the clip ends.
class CMagnetHogBooster : public CHogBooster
{
public:
    static constexpr int32_t kEarlyMs = 2000;

    CMagnetHogBooster(const ob::core::CSettingsGroup& element, CHogBoostersCollectionState* states);
    void Start(IHogWindow& window) override;
    void Apply(IHogWindow& window) override;
    const HogMagnet& GetMagnet() const { return m_Magnet; }

private:
    HogMagnet m_Magnet;
};

// By "id": "hog_booster_x6" gold mode, "hog_booster_magnet" magnet, "hint_freezing" freeze, any other
// gold mode.
std::unique_ptr<CHogBooster> CreateHogBooster(const ob::core::CSettingsGroup& element,
                                              CHogBoostersCollectionState* states);

} // namespace game
