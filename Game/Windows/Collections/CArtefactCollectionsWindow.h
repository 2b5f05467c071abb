#pragma once
// game::CArtefactCollectionsWindow ("artefact_collections_window"): the player's regular artefact
// collections as a dragged list of panels, the player's crystals ("score_number") and the bank
// ("add_gems"). Opened from the map's collections button, or by the search for an artefact's source
// (scrolled to its collection); the window that asked is opened again over the map after the close.

#include "Game/Windows/Base/CWindow.h"

#include <memory>
#include <string>

namespace game
{

class CArtefactsScrollWidget;

class CArtefactCollectionsWindow : public CWindow
{
public:
    explicit CArtefactCollectionsWindow(const std::string& focus = {});
    ~CArtefactCollectionsWindow() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    bool OnDrag(const ob::misc::IntVector& point, float velocity, int32_t phase, bool broadcast) override;
    void Show() override;

    void BuildContent();
    void RefreshGems();
    // The window opened over the map window once this one is gone; null cancels it.
    void SetNextWindow(const ob::gui::WindowPtr& window);

    CArtefactsScrollWidget* GetScrollWidget() const { return m_Scroll; }
    const ob::gui::WindowPtr& GetNextWindow() const { return *m_Next; }

private:
    static void OpenNextWindow(const ob::gui::WindowPtr& window);

    CArtefactsScrollWidget* m_Scroll = nullptr; // a child
    std::string m_Focus;
    std::shared_ptr<ob::gui::WindowPtr> m_Next = std::make_shared<ob::gui::WindowPtr>();
    ob::gui::CBaseWidget* m_MainContainer = nullptr; // a child
};

} // namespace game
