#pragma once
// game::CVisitMapWindow ("friend_location_quilo_window"): a friend's island, shown over the player's
// map screen while a visit is on. It builds a game::CVisitMap from the friend's game state (nothing of
// it is ever saved), takes over the camera of the screen it replaces (zoom first, so the position
// is clamped for the new zoom), shows the friend's name, picture and the visit counter, and keeps
// the player's own wood, food and gold in its resource panel. Its own drop manager serves the drops
// of the friend's houses. While it is shown its owner (the player's map screen) is hidden.
//
// Escape is taken and does nothing; "R" asks the server to lift the visit's limits while the "debug"
// setting is on. "close_button" goes back to the player's map. Main thread only.

#include "Game/Map/CMapBase.h"
#include "Game/Map/Windows/CMapWindowBase.h"
#include "Game/Windows/Rewards/CDropManager.h"

#include <functional>
#include <memory>

namespace game
{

class CDecorStore;
class CGameState;
class CVisit;
class CVisitMap;

class CVisitMapWindow : public CMapWindowBase
{
public:
    static constexpr const char* kTemplate = "friend_location_quilo_window";
    static constexpr int32_t kEscape = 10014;
    static constexpr int32_t kKeyR = 82;

    // The friend's state is shared: the window may outlive its place in the states cache.
    explicit CVisitMapWindow(std::shared_ptr<CGameState> friendState, MapOptions options = {});
    ~CVisitMapWindow() override;

    bool OnKeyDown(int32_t key, uint32_t modifiers, intptr_t systemData, bool flag) override;
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    void Update() override;
    void Show() override;
    void Close() override {}
    void CreateTutorialWidget() override;

    void UpdateHud() override { UpdateResourcePanel(); }
    bool IsOverHud(const ob::misc::IntVector&) override { return false; }
    bool OnSceneDrag(const ob::misc::IntVector&, float, int32_t) override { return false; }
    void OnTapAnywhere() override {}

    void RefreshFriendLabels();
    void RefreshSign();
    void OnVisitChanged();

    // Run once the window is up.
    void SetShowCallback(std::function<void()> callback) { m_ShowCallback = std::move(callback); }
    CDropManager& GetDropManager() { return *m_DropManager; }
    CVisitMap* GetVisitMap() const { return m_Map.get(); }
    CSceneView* GetSceneView() const { return m_SceneView; }

private:
    void RefreshHouses();

    std::function<void()> m_ShowCallback;
    std::unique_ptr<CDropManager> m_DropManager;
    std::weak_ptr<CVisit> m_Visit;
    std::shared_ptr<CGameState> m_FriendState;
    std::unique_ptr<CVisitMap> m_Map;
    std::unique_ptr<CDecorStore> m_DecorStore;
};

} // namespace game
