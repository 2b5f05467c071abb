#pragma once
// The standard event's collections: game::CStandardEventCollectionsWindow
// ("event_artefact_collections_window") lists every entity of the event with what its current level
// asks (event artefacts, then "eventfire") against what the player holds, one
// game::CStandardEventArtefactWidget row each, with a button that destroys the entity once
// everything is there. game::CEventArtefactsWidget ("event_description_scroll_list") is the small
// strip of a fund's tiles that the event's description widgets show.

#include "Game/Economy/CFund.h"
#include "Game/Events/CEventArtefact.h"
#include "Game/Windows/Base/CWindow.h"
#include "engine/gui/CWidget.h"

#include <map>
#include <memory>
#include <unordered_map>

namespace game
{

class CAllianceScrollWidget;
class CScrolledList;
class CStandardEvent;
struct StandardEntityData;
struct StandardEntityLevelData;

// The text with its first "%s" or "%ls" replaced by the argument, every other "%" kept as written,
// cut to at most maxLength characters: a content string used as a format cannot read past its
// arguments.
ob::WString FormatWithText(const ob::WString& format, const ob::WString& argument, size_t maxLength = 255);

class CStandardEventCollectionsWindow : public CWindow
{
public:
    static constexpr const char* kLayout = "event_artefact_collections_window";

    explicit CStandardEventCollectionsWindow(std::shared_ptr<CStandardEvent> event);
    ~CStandardEventCollectionsWindow() override;

    // The rows are built the first time the window is shown.
    void Show() override;
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    bool OnMouseWheel(const ob::misc::IntVector& point, int32_t notches, uint32_t modifiers,
                      bool broadcast) override;

    CAllianceScrollWidget* GetScroll() const { return m_Scroll; }

private:
    std::shared_ptr<CStandardEvent> m_Event;
    CAllianceScrollWidget* m_Scroll = nullptr;
    ob::gui::CBaseWidget* m_MainContainer = nullptr;
    bool m_RowsBuilt = false;
};

class CStandardEventArtefactWidget : public ob::gui::CWidget
{
public:
    static constexpr const char* kTemplate = "standard_event_artefact_collection_widget";
    static constexpr int kSlots = 3;

    // The window owns the row in its widget tree; the event outlives both.
    CStandardEventArtefactWidget(CStandardEventCollectionsWindow& window,
                                 std::shared_ptr<CStandardEvent> event,
                                 const StandardEntityData& description);

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;

    bool IsEntityPresent() const { return m_Present; }
    const StandardEntityLevelData* GetLevel() const { return m_Level; }

private:
    CStandardEventCollectionsWindow* m_Window;
    std::shared_ptr<CStandardEvent> m_Event;
    const StandardEntityData* m_Description;
    const StandardEntityLevelData* m_Level = nullptr;
    bool m_Present = false;
    std::map<int, CEventArtefact> m_Artefacts;
    std::map<int, CGameResource> m_Resources;
};

class CEventArtefactsWidget : public ob::gui::CWidget
{
public:
    static constexpr const char* kTemplate = "event_description_scroll_list";
    static constexpr const char* kItemTemplate = "event_description_scroll_item";

    // The window is the parent of the information windows; it holds the strip in its tree.
    CEventArtefactsWidget(CWindow& window, const CFund& fund);
    ~CEventArtefactsWidget() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;

    CScrolledList* GetList() const { return m_List; }
    // The tile buttons' elements in the order the tiles were built.
    std::vector<const CFundElement*> Tiles() const { return m_Order; }

private:
    void BuildScrollItem(const CFundElement& element);

    ResourceList m_Resources;
    ArtefactList m_Artefacts;
    CollectionList m_Collections;
    CWindow* m_Window;
    std::unordered_map<const ob::gui::CBaseWidget*, const CFundElement*> m_Buttons;
    std::vector<const CFundElement*> m_Order;
    CScrolledList* m_List = nullptr;
};

} // namespace game
