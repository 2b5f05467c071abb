#pragma once
// game::CQuestsListWidget ("questst_list_widget"): the map's column of quest icons. It follows the
// quest manager: a quest that becomes active gets an icon, a listed quest that completes gets its
// complete window queued on the map window and, once that closes, is confirmed and loses its icon
// (a quest line moves on to its next step instead). New and complete quests wait in two queues that
// Update drains one quest per frame, and only while no window is open over the map and the HUD
// slider rests. game::CQuestWidget is one icon: progress, the new-quest marker, the line's step and a
// short attention text; a tap opens the quest window.
//
// The queues hold the quests weakly, so a quest the manager drops meanwhile is skipped. While the
// list exists it stands behind IMapQuestsList. Main thread only.

#include "Game/Windows/Common/CCountdown.h"
#include "Game/Windows/Widgets/CScrolledList.h"

#include "engine/WChar.h"
#include "engine/gui/CWidget.h"
#include "engine/gui/CWindow.h"

#include <deque>
#include <list>
#include <memory>
#include <string_view>

namespace game
{

class CQuest;
class CQuestWidget;
class IMapQuestsList;

class CQuestsListWidget : public ob::gui::CWidget
{
public:
    CQuestsListWidget();
    ~CQuestsListWidget() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    bool OnTap(const ob::misc::IntVector& point, bool broadcast) override;
    bool OnDrag(const ob::misc::IntVector& point, float velocity, int32_t phase, bool broadcast) override;
    // The base widget, "clip_y" and "clip_height" (accepted, no effect), the parts, then one icon per
    // active quest.
    void ReadTemplate(const ob::core::CSettingsGroup& element,
                      const ob::core::CSettingsGroup& templates) override;
    void Update() override;

    // Puts the widget at the position (0 = top) among the list's items, which keep their order.
    void InsertItem(int position, const ob::gui::WidgetPtr& widget);
    // A widget another part keeps at the top of the list; null clears it.
    void SetPinnedWidget(const ob::gui::WidgetPtr& widget) { m_Pinned = widget; }
    // Queues the quest's complete window on the map window; AfterComplete runs when it has closed.
    void ShowComplete(CQuest& quest);
    void AfterComplete(CQuest& quest);
    CQuestWidget* FindWidgetSpendingArtefact(std::string_view artefact) const;
    void FlashPlainQuests();
    void RefreshQuestLines();

    // The list's items from the top.
    std::vector<ob::gui::WidgetPtr> GetItems() const;
    CQuestWidget* FindIcon(std::string_view questId) const;
    CScrolledList* GetList() const { return m_List; }
    size_t NewQueueSize() const { return m_NewQueue.size(); }
    size_t CompleteQueueSize() const { return m_CompleteQueue.size(); }

private:
    class CService;

    void UpdateArrows();
    // No window over the map, and the HUD slider at rest.
    bool IsMapFree() const;
    ob::misc::CRefPtr<CQuestWidget> AddIcon(CQuest& quest);
    void OnQuestActivated(CQuest* quest);
    void OnQuestCompleted(CQuest* quest);

    CScrolledList* m_List = nullptr; // a child, kept alive by the tree
    ob::gui::CBaseWidget* m_ArrowUp = nullptr;
    ob::gui::CBaseWidget* m_ArrowDown = nullptr;
    std::list<std::weak_ptr<CQuest>> m_CompleteQueue;
    std::list<std::weak_ptr<CQuest>> m_NewQueue;
    std::list<ob::misc::CRefPtr<CQuestWidget>> m_Icons;
    ob::gui::WidgetPtr m_Pinned;
    std::shared_ptr<CService> m_Service;
    std::shared_ptr<IMapQuestsList> m_PreviousService;
    std::shared_ptr<char> m_Alive = std::make_shared<char>();
};

class CQuestWidget : public ob::gui::CWidget
{
public:
    explicit CQuestWidget(CQuest& quest);
    ~CQuestWidget() override;

    bool OnTap(const ob::misc::IntVector& point, bool broadcast) override;
    void Update() override;

    // Progress, the line's step and its glow; with text, "$3568" is queued.
    void Refresh(bool withText);
    void RefreshReadMarker();
    // Queued only while nothing is queued or showing.
    void QueueText(const ob::WString& text);
    // The quest window as the map window's modal child.
    void OpenQuestWindow(ob::gui::CWindow& mapWindow);

    CQuest& GetQuest() const { return *m_Quest; }
    const std::deque<ob::WString>& GetTextQueue() const { return m_Texts; }
    bool IsShowingText() const { return m_Countdown.IsRunning(); }

private:
    std::shared_ptr<CQuest> m_Quest;
    CCountdown m_Countdown;
    std::deque<ob::WString> m_Texts;
};

// The window whose tree holds the widget; null when none does.
ob::gui::CWindow* FindOwningWindow(const ob::gui::CBaseWidget& widget);

} // namespace game
