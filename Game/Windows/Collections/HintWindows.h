#pragma once
// The windows of the hint collections: game::CHintBuyingHogWindow ("hint_buying_hog_window"), opened
// in a hidden-object round on a hint without charges, frames the panel of that hint's collection;
// game::CHintCollectionsWindow ("hint_collections_window") shows every hint collection on three
// pages by hint kind (the fenrik hint, the totem, the glass), marks the pages that hold one ready to
// assemble and can invite the player to upgrade one hint.

#include "Game/Windows/Base/CWindow.h"

#include <string>
#include <vector>

namespace game
{

class CArtefactsScrollWidget;
class CCollectionWidget;

class CHintBuyingHogWindow : public CWindow
{
public:
    CHintBuyingHogWindow(bool inRound, const std::string& artefact, bool purchaseFlag);
    ~CHintBuyingHogWindow() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    void RefreshGems();

    int32_t GetPrice() const { return m_Price; }
    CCollectionWidget* GetPanel() const { return m_Panel; }

private:
    int32_t m_Price = 0;
    CCollectionWidget* m_Panel = nullptr; // a child; null without the collection
};

class CHintCollectionsWindow : public CWindow
{
public:
    static constexpr int kPageCount = 3;
    static constexpr int kNoTab = 3;

    CHintCollectionsWindow(bool inRound, int tab, const std::string& focus);
    ~CHintCollectionsWindow() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    bool OnMouseWheel(const ob::misc::IntVector& point, int32_t notches, uint32_t modifiers,
                      bool broadcast) override;
    bool OnTap(const ob::misc::IntVector& point, bool broadcast) override;
    bool OnDrag(const ob::misc::IntVector& point, float velocity, int32_t phase, bool broadcast) override;
    void Show() override;

    void BuildContent();
    void SelectTab(int index);
    // Gems, event tokens and the page markers.
    void Refresh();
    // Shows the panel's "upgrade_hint_clip" for 3000 ms, then fades it over 500 ms; nothing when the
    // current page has no panel of that hint.
    void ShowUpgradeHint(const std::string& hint);

    CArtefactsScrollWidget* GetCurrentPage() const { return m_Current; }
    const std::vector<CArtefactsScrollWidget*>& GetPages() const { return m_Pages; }
    int GetSelectedTab() const { return m_Tab; }

private:
    CArtefactsScrollWidget* m_Current = nullptr;
    std::vector<CArtefactsScrollWidget*> m_Pages;    // children
    std::vector<ob::gui::CBaseWidget*> m_TabMarkers; // children
    bool m_InRound = false;
    std::string m_Focus;
    int m_Tab = kNoTab;
    ob::gui::CBaseWidget* m_MainContainer = nullptr;
};

} // namespace game
