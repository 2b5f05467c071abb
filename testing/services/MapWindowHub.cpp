#include "Game/Services/MapDecorations.h"
#include "Game/Services/MapFrameServices.h"
#include "Game/Services/MapServicesList.h"
#include "Game/Services/MapWindowTutorial.h"

namespace game
{

namespace
{

class CInertServicesList final : public IMapServicesList
{
public:
    void Fill(ob::gui::CWindow&) override {}
    void Update() override {}
    void AddServiceButton(const void*, const std::string&, int) override {}
    void RemoveServiceButton(const void*) override {}
    void Clear() override {}
    bool IsPointOver(const ob::misc::IntVector&) override { return false; }
    bool OnEvent(const char*, ob::gui::CBaseWidget*) override { return false; }
};

class CInertEventSchedule final : public IMapEventSchedule
{
public:
    void Update() override {}
};

class CInertSales final : public IMapSales
{
public:
    void Update() override {}
    void RequestSales() override {}
};

class CInertVisitTick final : public IMapVisitTick
{
public:
    void Tick() override {}
};

class CInertFriendsTick final : public IMapFriendsTick
{
public:
    void Tick() override {}
};

class CInertCrossPromotion final : public IMapCrossPromotion
{
public:
    bool IsCheckRequested() override { return false; }
    void CheckQuests() override {}
    void MarkStartedOnMap() override {}
};

class CInertDecorations final : public IMapDecorations
{
public:
    void InitChest() override {}
    void CreateStore(ob::gui::CWindow&, CMapState*) override {}
    ob::gui::WidgetPtr CreatePanel() override { return {}; }
    void InitPanel() override {}
    void UpdateQuest() override {}
    void SetDecorMode(bool) override {}
    void SelectDecor(const std::string&) override {}
    void Destroy() override {}
};

class CInertMapWindowTutorial final : public IMapWindowTutorial
{
public:
    void UpdateLevel() override {}
    void SendEnableTutorial() override {}
    int GetVersion() override { return 0; }
    void SetVersion(int) override {}
    bool IsIntroQuestComplete() override { return false; }
    bool IsRunning() override { return false; }
};

} // namespace

std::shared_ptr<IMapServicesList> IMapServicesList::CreateInert()
{
    return std::make_shared<CInertServicesList>();
}

std::shared_ptr<IMapEventSchedule> IMapEventSchedule::CreateInert()
{
    return std::make_shared<CInertEventSchedule>();
}

std::shared_ptr<IMapSales> IMapSales::CreateInert()
{
    return std::make_shared<CInertSales>();
}

std::shared_ptr<IMapVisitTick> IMapVisitTick::CreateInert()
{
    return std::make_shared<CInertVisitTick>();
}

std::shared_ptr<IMapFriendsTick> IMapFriendsTick::CreateInert()
{
    return std::make_shared<CInertFriendsTick>();
}

std::shared_ptr<IMapCrossPromotion> IMapCrossPromotion::CreateInert()
{
    return std::make_shared<CInertCrossPromotion>();
}

std::shared_ptr<IMapDecorations> IMapDecorations::CreateInert()
{
    return std::make_shared<CInertDecorations>();
}

std::shared_ptr<IMapWindowTutorial> IMapWindowTutorial::CreateInert()
{
    return std::make_shared<CInertMapWindowTutorial>();
}

} // namespace game
