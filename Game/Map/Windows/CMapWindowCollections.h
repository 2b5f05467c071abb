#pragma once
// game::CMapWindowCollections: the map window as the collection windows and the occupation window
// see it (the map's sources, fire cost and clusters, the badges, the event screen), installed with
// the map window's screen and forgotten when it goes. It also opens the map screen's artefact and
// hint collections windows.

#include "Game/Services/CollectionsScreen.h"
#include "Game/Services/OccupationWindows.h"

#include <memory>

namespace game
{

class CMap;
class CMapWindow;
class IWindowHandle;

class CMapWindowCollections final : public ICollectionsScreen,
                                    public IOccupationWindows,
                                    public std::enable_shared_from_this<CMapWindowCollections>
{
public:
    explicit CMapWindowCollections(CMapWindow* window);

    void Install();
    // Forgets the window and puts the previous services back.
    void Uninstall();

    void ShowHintCollections(int flag, int tab, const std::string& artefact);
    void ShowArtefactCollections(const std::string& artefact,
                                 const std::shared_ptr<IWindowHandle>& returnWindow);

    // ---- ICollectionsScreen ----
    bool HasArtefactSource(const std::string& artefact) override;
    void GoToArtefactSource(const std::string& artefact) override;
    void GoToArtefactSourceAfterClose(const std::string& artefact, ob::gui::CWindow* window) override;
    void GoToSuggestedHogEntry() override;
    int32_t GetFireCost() override;
    bool GetBuildingCluster(const std::string& building, std::string& cluster) override;
    ob::gui::CWindow* GetMapWindow() override;
    void UpdateArtefactsBadge() override;
    void UpdateHintsCountBadge() override;
    bool IsEventScreenOpen() override;
    void CloseEventScreen() override;
    bool IsHogRoundOpen() override;

    // ---- IOccupationWindows ----
    bool OpenArtefactInfo(ob::gui::CWindow& parent, const std::string& artefact,
                          std::function<void(int)> closed) override;
    bool OpenArtefactCollections(ob::gui::CWindow& parent, const std::string& artefact,
                                 std::function<void(int)> closed) override;
    void SetMapWindowHidden(bool hidden) override;

private:
    CMap* Map() const;

    CMapWindow* m_Window;
    std::shared_ptr<ICollectionsScreen> m_PreviousScreen;
    std::shared_ptr<IOccupationWindows> m_PreviousWindows;
};

} // namespace game
