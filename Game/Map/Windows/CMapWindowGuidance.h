#pragma once
// game::CMapWindowGuidance: the map window as the conditions' guidance sees it (the map's buildings
// as copies, the camera moves, the house panel and its arrows, the map's pointers, message boxes and
// the collection windows), installed with the map window's screen and forgotten when it goes.

#include "Game/Services/ConditionGuidance.h"

#include <memory>

namespace game
{

class CMapWindow;

class CMapWindowGuidance final : public IConditionGuidance,
                                 public std::enable_shared_from_this<CMapWindowGuidance>
{
public:
    explicit CMapWindowGuidance(CMapWindow* window) : m_Window(window) {}

    void Install();
    // Forgets the window and puts the previous guidance back.
    void Uninstall();

    std::vector<GuidanceBuilding> GetBuildings(Kind kind) override;
    std::optional<GuidanceBuilding> FindBuilding(const std::string& name) override;
    std::string GetLevelIcon(const std::string& building, int level) override;
    void FocusObject(const std::string& building) override;
    void FocusObjectThen(const std::string& building, std::function<void()> arrived) override;
    void ShowHouseWidget(const std::string& house) override;
    void ShowArrowHint(const std::string& part) override;
    void PointAtBuildings(const std::vector<std::string>& buildings) override;
    void GoToArtefactSource(const std::string& artefact) override;
    void GoToResourceSource(const std::string& resource) override;
    void SetPointedArtefact(const std::string& building, const std::string& artefact) override;
    void ShowMessage(const std::u16string& text, MessageOver over, std::function<void()> closed) override;
    void ShowArtefactCollections(const std::string& artefact) override;
    void ShowHintCollections(int tab, const std::string& hint) override;

private:
    class Building* Find(const std::string& name) const;

    CMapWindow* m_Window;
    std::shared_ptr<IConditionGuidance> m_Previous;
    bool m_Installed = false;
};

} // namespace game
