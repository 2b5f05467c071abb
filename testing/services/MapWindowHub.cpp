/*
 * Stands in for the helpers a map window fills, updates and ticks: service buttons, schedule,
 * sales, visits, friends, promotion, decorations and tutorial. Updates and ticks do no work, so
 * they can run any number of times per frame. Nothing passed in is stored, which means that no
 * call has to come before another and windows and widgets are not kept alive here.
 */
#include "Game/Services/MapDecorations.h"
#include "Game/Services/MapFrameServices.h"
#include "Game/Services/MapServicesList.h"
#include "Game/Services/MapWindowTutorial.h"

namespace game
{

namespace
{

// No button is kept, so removing one that was not added, or clearing twice, has no effect.
class CServicesListDouble final : public IMapServicesList
{
public:
    void Fill(ob::gui::CWindow&) override {}
    void Update() override {}
    void AddServiceButton(const void*, const std::string&, int) override {}
    void RemoveServiceButton(const void*) override {}
    void Clear() override {}
    // False for any point, so the list does not claim input that lies over it. OnEvent likewise
    // reports events as unhandled.
    bool IsPointOver(const ob::misc::IntVector&) override { return false; }
    bool OnEvent(const char*, ob::gui::CBaseWidget*) override { return false; }
};

class CEventScheduleDouble final : public IMapEventSchedule
{
public:
    void Update() override {}
};

class CSalesDouble final : public IMapSales
{
public:
    void Update() override {}
    // The request produces no sales and no later notice, so repeated requests do not pile up.
    void RequestSales() override {}
};

class CVisitTickDouble final : public IMapVisitTick
{
public:
    void Tick() override {}
};

class CFriendsTickDouble final : public IMapFriendsTick
{
public:
    void Tick() override {}
};

// No check is ever requested, so a caller that asks first will not reach CheckQuests. Calling it
// directly does nothing either.
class CCrossPromotionDouble final : public IMapCrossPromotion
{
public:
    bool IsCheckRequested() override { return false; }
    void CheckQuests() override {}
    void MarkStartedOnMap() override {}
};

// Setup, use and Destroy are all empty, so a test may skip or repeat any of them.
class CDecorationsDouble final : public IMapDecorations
{
public:
    void InitChest() override {}
    void CreateStore(ob::gui::CWindow&, CMapState*) override {}
    // The panel pointer is empty, so a caller must check it before attaching it to a window.
    ob::gui::WidgetPtr CreatePanel() override { return {}; }
    void InitPanel() override {}
    void UpdateQuest() override {}
    void SetDecorMode(bool) override {}
    void SelectDecor(const std::string&) override {}
    void Destroy() override {}
};

class CMapWindowTutorialDouble final : public IMapWindowTutorial
{
public:
    void UpdateLevel() override {}
    void SendEnableTutorial() override {}
    // Stays 0 after SetVersion, because the setter discards its value. Code that compares versions
    // therefore sees 0 on each read.
    int GetVersion() override { return 0; }
    void SetVersion(int) override {}
    bool IsIntroQuestComplete() override { return false; }
    bool IsRunning() override { return false; }
};

} // namespace

std::shared_ptr<IMapServicesList> IMapServicesList::CreateDouble()
{
    return std::make_shared<CServicesListDouble>();
}

std::shared_ptr<IMapEventSchedule> IMapEventSchedule::CreateDouble()
{
    return std::make_shared<CEventScheduleDouble>();
}

std::shared_ptr<IMapSales> IMapSales::CreateDouble()
{
    return std::make_shared<CSalesDouble>();
}

std::shared_ptr<IMapVisitTick> IMapVisitTick::CreateDouble()
{
    return std::make_shared<CVisitTickDouble>();
}

std::shared_ptr<IMapFriendsTick> IMapFriendsTick::CreateDouble()
{
    return std::make_shared<CFriendsTickDouble>();
}

std::shared_ptr<IMapCrossPromotion> IMapCrossPromotion::CreateDouble()
{
    return std::make_shared<CCrossPromotionDouble>();
}

std::shared_ptr<IMapDecorations> IMapDecorations::CreateDouble()
{
    return std::make_shared<CDecorationsDouble>();
}

std::shared_ptr<IMapWindowTutorial> IMapWindowTutorial::CreateDouble()
{
    return std::make_shared<CMapWindowTutorialDouble>();
}

} // namespace game
