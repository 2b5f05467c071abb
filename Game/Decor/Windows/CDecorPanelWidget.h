#pragma once
// game::CDecorPanelWidget: the decor panel, a sliding inventory at the bottom of the map window that
// lists the decors acquired but not placed ("decor_panel_widget" of the asset "decor_panel_window").
// "up_button" slides it open in 500 ms and turns the map's decor mode on, "down_button" slides it
// closed and turns the mode off; "left_button" and "right_button" page its list. Empty slots fill the
// rest of the list's width; "problem_net" stands in for an empty list. Pointer input over its
// "panel" or "slide_widget" stays with it and never reaches the map.
//
// game::CDecorPanelItemWidget is one decor of the list ("decor_panel_item_widget"), and
// game::CDecorPlaceButtonsWidget the accept/cancel pair over a previewed place
// ("decor_place_buttons_widget").
//
// The map window owns the panel as a child; the store outlives neither, but the panel checks the
// store's alive token before it touches it, since the window frees the store before its children.
// Main thread only.

#include "Game/Decor/CDecorStore.h"
#include "engine/ObString.h"
#include "engine/gui/CWidget.h"

#include <map>
#include <memory>
#include <vector>

namespace ob::gui
{
class CButtonWidget;
}

namespace game
{

class CDecorItem;
class CDecorPlace;
class CScrolledList;

class CDecorPanelItemWidget : public ob::gui::CWidget
{
public:
    explicit CDecorPanelItemWidget(CDecorItem& decor);

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> Clone() override;

    // Marked: "board_decor" shown and "title" hidden; unmarked the other way round.
    void SetMarked(bool marked);
    const ob::ShortString& GetDecorId() const { return m_DecorId; }

private:
    ob::ShortString m_DecorId;
};

class CDecorPanelWidget : public ob::gui::CWidget, public IDecorPanel
{
public:
    static constexpr int32_t kSlideMs = 500;
    static constexpr float kSlotWidth = 255.0f;

    explicit CDecorPanelWidget(CDecorStore& store);
    ~CDecorPanelWidget() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    void Update() override;
    bool HitTest(const ob::misc::IntVector& point) override;
    bool OnMouseDown(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                     bool broadcast) override;
    bool OnMouseUp(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                   bool broadcast) override;
    bool OnTap(const ob::misc::IntVector& point, bool broadcast) override;
    bool OnDrag(const ob::misc::IntVector& point, float velocity, int32_t phase, bool broadcast) override;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> Clone() override;

    // IDecorPanel
    ob::gui::WidgetPtr FindItemIcon(const ob::ShortString& decorId) override;
    void Select(const ob::ShortString& decorId) override;
    void Refresh() override;
    void Open() override;
    void Relayout() override;
    ob::gui::WidgetPtr GetDropSlot() override;

    CDecorPanelItemWidget* FindItem(const ob::ShortString& decorId) const;
    // The absolute position collected decor items fly to.
    ob::misc::FloatVector GetDropTarget() const;

    bool IsOpen() const { return m_Open; }
    int32_t GetSlideLeft() const { return m_SlideLeft; }
    const ob::ShortString& GetSelected() const { return m_Selected; }
    size_t GetItemCount() const { return m_Items.size(); }
    size_t GetEmptySlotCount() const { return m_EmptySlots.size(); }
    // The list's children in order: items first (store order), then the empty slots.
    std::vector<ob::gui::WidgetPtr> GetListChildren() const;

private:
    CDecorStore* Store() const;
    void OnPressed(const char* name);
    void PlaceSlidePart();
    void ApplyButtons();
    void BringToFront();
    ob::gui::CBaseWidget* Child(const char* name) const;

    CDecorStore* m_Store;
    std::weak_ptr<char> m_StoreAlive;
    ob::gui::CBaseWidget* m_SlidePart = nullptr; // children, kept alive by the tree
    CScrolledList* m_List = nullptr;
    ob::gui::CButtonWidget* m_UpButton = nullptr;
    ob::gui::CButtonWidget* m_DownButton = nullptr;
    ob::gui::CButtonWidget* m_RightButton = nullptr;
    ob::gui::CButtonWidget* m_LeftButton = nullptr;
    ob::gui::CBaseWidget* m_ListPatchRight = nullptr;
    ob::gui::CBaseWidget* m_SlideWidget = nullptr;
    ob::gui::CBaseWidget* m_Panel = nullptr;
    std::map<ob::ShortString, ob::misc::CRefPtr<CDecorPanelItemWidget>> m_Items;
    std::vector<ob::gui::WidgetPtr> m_EmptySlots;
    ob::ShortString m_Selected;
    bool m_Open = false;
    int32_t m_SlideLeft = 0;
    float m_OpenY = 0.0f;
    float m_ClosedY = 0.0f;
    // Distances from the right edge, measured at construction.
    float m_ListRight = 0.0f;
    float m_RightButtonRight = 0.0f;
    float m_PatchRight = 0.0f;
    float m_SlideWidgetRight = 0.0f;
};

class CDecorPlaceButtonsWidget : public ob::gui::CWidget
{
public:
    explicit CDecorPlaceButtonsWidget(CDecorPlace& place);

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> Clone() override;

    // The place, found again through its decor while the store lives; null once it has gone.
    CDecorPlace* GetPlace() const;

private:
    CDecorStore* m_Store;
    std::weak_ptr<char> m_StoreAlive;
    ob::ShortString m_DecorId;
    ob::ShortString m_PlaceId;
};

// The factory of the decor places' buttons and of the map window's decor panel.
void InstallDecorPanel();

} // namespace game
