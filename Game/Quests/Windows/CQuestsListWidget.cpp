/*
 * Turns quest manager signals into icons in a scrolled column and into completion windows over the
 * map. Signal handlers merely queue a quest; Update later takes it out when the map is free, adds
 * an icon or calls ShowComplete, and the closing window leads to AfterComplete, which confirms the
 * quest and keeps or removes the icon. Layers hold the column's order: InsertItem renumbers them
 * and GetItems reads them back. An icon listens to its own quest and plays a queued text through
 * its shine clip. Outside callers reach the list through a small service object that survives it
 * with a cleared pointer.
 */
#include "Game/Quests/Windows/CQuestsListWidget.h"

#include "Game/Misc/Misc.h"
#include "Game/Quests/CCompositeQuest.h"
#include "Game/Quests/CQuest.h"
#include "Game/Quests/CQuestManager.h"
#include "Game/Quests/Windows/CQuestCompleteWindow.h"
#include "Game/Quests/Windows/CQuestWindow.h"
#include "Game/Services/ITutorial.h"
#include "Game/Services/MapQuestsList.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Triggers/CCondition.h"
#include "Game/Windows/Base/CWindow.h"
#include "Game/Windows/Base/GameCursors.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Collections/CollectionParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"

#include "engine/core/CSettingsGroup.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CClipWidget.h"
#include "engine/gui/CProgressBarWidget.h"
#include "engine/gui/CWindow.h"
#include "engine/misc/anim/CTextObject.h"
#include "engine/sound/CAudioManager.h"

#include <algorithm>
#include <string>

namespace game
{

namespace
{

// A quest already owned by a shared pointer yields a second owner. One that is not gets an
// aliasing pointer with no owner: it is non-null and usable but keeps nothing alive, so such a
// quest must outlive whoever holds the result.
std::shared_ptr<CQuest> Shared(CQuest& quest)
{
    if (std::shared_ptr<CQuest> owned = quest.weak_from_this().lock())
        return owned;
    return std::shared_ptr<CQuest>(std::shared_ptr<CQuest>(), &quest);
}

// The quest whose conditions the list shows: a line's current child, else the quest itself.
CQuest* Shown(CQuest& quest)
{
    if (!quest.IsQuestLine())
        return &quest;
    return questwin::CurrentChild(quest);
}

// The condition must belong to the step now shown and be of the type "spend_artifact"; a condition
// that names the artefact for another purpose gives null, as does a line with no current child.
CCondition* SpendingCondition(CQuest& quest, std::string_view artefact)
{
    CQuest* shown = Shown(quest);
    CCondition* condition =
        shown != nullptr ? shown->FindConditionForArtefact(ob::ShortString(std::string(artefact).c_str()))
                         : nullptr;
    return condition != nullptr && condition->GetType().View() == "spend_artifact" ? condition : nullptr;
}

// A button carries its own disabled state besides the widget flags, so both are set together. A
// null arrow is accepted, because a template may leave the part out: the cast of null yields null
// and the next check returns.
void SetArrow(ob::gui::CBaseWidget* arrow, bool on)
{
    if (auto* button = dynamic_cast<ob::gui::CButtonWidget*>(arrow))
        button->SetDisabled(!on);
    if (arrow == nullptr)
        return;
    if (on)
        arrow->ClearFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetDisabled);
    else
        arrow->SetFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetDisabled);
}

// At rest means fully shown or fully slid away; in any other state of the slider, new icons,
// windows and texts wait.
bool IsSliderAtRest()
{
    const int state = Service<IMapScreen>()->GetHudSliderState();
    return state == IMapScreen::kHudShown || state == IMapScreen::kHudSlidAway;
}

// A widget that is in no window's tree counts as having no modal child over it.
bool HasModalChild(const ob::gui::CBaseWidget& widget)
{
    const ob::gui::CWindow* window = FindOwningWindow(widget);
    return window != nullptr && window->GetModalChild();
}

void PlayEventSound(const char* event)
{
    const ob::ShortString sound = CGameSounds::Instance().GetSoundForEvent(ob::ShortString(event));
    // Asking for the manager would make one; without a running one there is nothing to hear.
    if (sound.Empty() || !ob::sound::CAudioManager::Exists())
        return;
    if (ob::sound::CAudioManager* audio = ob::sound::CAudioManager::Instance())
        audio->PlaySound(sound, -2.0f, -2.0f, -2, -2, -2.0f);
}

} // namespace

// The search starts at the widget itself, so a window passed in is its own answer. The cast back
// from const lets const methods of the widgets reach the window they live in.
ob::gui::CWindow* FindOwningWindow(const ob::gui::CBaseWidget& widget)
{
    for (const ob::gui::CBaseWidget* at = &widget; at != nullptr; at = at->GetParent())
        if (auto* window = dynamic_cast<const ob::gui::CWindow*>(at))
            return const_cast<ob::gui::CWindow*>(window);
    return nullptr;
}

// ---- the list behind the map's seam

class CQuestsListWidget::CService final : public IMapQuestsList
{
public:
    // The pointer to the list is not owning. The list's destructor clears it, since others may
    // still hold the service by then; that is why the methods here test it first and fall back to
    // doing nothing, null or false.
    explicit CService(CQuestsListWidget* list) : m_List(list) {}

    void RefreshQuestLines() override
    {
        if (m_List != nullptr)
            m_List->RefreshQuestLines();
    }
    void FlashPlainQuests() override
    {
        if (m_List != nullptr)
            m_List->FlashPlainQuests();
    }
    ob::gui::WidgetPtr FindWidgetSpendingArtefact(std::string_view artefact) override
    {
        return ob::gui::WidgetPtr(m_List != nullptr ? m_List->FindWidgetSpendingArtefact(artefact) : nullptr);
    }
    // Credits the count to the condition behind the first icon that spends the artefact. False
    // means that no listed quest has such a condition at its current step, and nothing was
    // changed.
    bool AddQuestConditionProgress(std::string_view artefact, int32_t count) override
    {
        CQuestWidget* icon = m_List != nullptr ? m_List->FindWidgetSpendingArtefact(artefact) : nullptr;
        // The icon search tested the condition but returned the icon, so the condition is looked
        // up again from the icon's quest.
        CCondition* condition = icon != nullptr ? SpendingCondition(icon->GetQuest(), artefact) : nullptr;
        if (condition == nullptr)
            return false;
        condition->AddSpentArtefacts(count);
        return true;
    }

    CQuestsListWidget* m_List;
};

CQuestsListWidget::CQuestsListWidget() : ob::gui::CWidget(ob::ShortString(), 0, 0)
{
    CQuestManager& manager = CQuestManager::Instance();
    manager.questActivated.Connect(this, [this](CQuest* quest) { OnQuestActivated(quest); });
    manager.questCompleted.Connect(this, [this](CQuest* quest) { OnQuestCompleted(quest); });
}

CQuestsListWidget::~CQuestsListWidget()
{
    // The handlers capture this list, so they must be gone from the manager before the list is.
    CQuestManager& manager = CQuestManager::Instance();
    manager.questActivated.Disconnect(this);
    manager.questCompleted.Disconnect(this);
    if (m_Service)
    {
        // Cleared before the service is replaced, so a caller that kept the service finds no list
        // rather than a destroyed one.
        m_Service->m_List = nullptr;
        // The earlier service comes back only if this one is still installed; a service that
        // someone else installed later stays in place.
        if (Service<IMapQuestsList>() == m_Service)
            InstallService<IMapQuestsList>(m_PreviousService);
    }
    // Completion windows may close after the list is gone. Their handlers watch this token through
    // a weak pointer and skip AfterComplete once it has expired.
    m_Alive.reset();
}

void CQuestsListWidget::ReadTemplate(const ob::core::CSettingsGroup& element,
                                     const ob::core::CSettingsGroup& templates)
{
    CWidget::ReadTemplate(element, templates);
    // Kept for the templates that name them; the list clips by its own extent.
    (void)element.GetAttributeValue(ob::ShortString("clip_y"));
    (void)element.GetAttributeValue(ob::ShortString("clip_height"));
    // The parts are looked up after the base class has read the template, as they come from it.
    // Any of them may be null, and the code below copes with that.
    m_ArrowUp = FindChildWidget(*this, "arrow_up");
    m_ArrowDown = FindChildWidget(*this, "arrow_down");
    m_List = FindWindowPart<CScrolledList>(*this, "scroll_list");

    const std::list<std::shared_ptr<CQuest>>& active = CQuestManager::Instance().GetActiveQuests();
    const int32_t count = static_cast<int32_t>(active.size());
    int32_t i = 0;
    for (const std::shared_ptr<CQuest>& quest : active)
    {
        const ob::misc::CRefPtr<CQuestWidget> icon = AddIcon(*quest);
        // Higher layers stand higher in the column, so the first active quest gets the largest
        // number: three quests get layers 3, 2 and 1.
        icon->SetLayer(count - i);
        if (m_List != nullptr)
            m_List->AddChild(icon);
        ++i;
    }
    if (m_List != nullptr)
        m_List->Arrange();
    UpdateArrows();

    // Installed once per list: a second install would record this list's own service as the
    // previous one, and the destructor would then restore that.
    if (!m_Service)
    {
        m_Service = std::make_shared<CService>(this);
        m_PreviousService = InstallService<IMapQuestsList>(m_Service);
    }
}

// Creates and records the icon but does not put it in the tree; the caller adds it to the scrolled
// list. From here on FindIcon finds it, which is what keeps a quest from getting a second icon.
ob::misc::CRefPtr<CQuestWidget> CQuestsListWidget::AddIcon(CQuest& quest)
{
    const auto icon = ob::misc::MakeRef<CQuestWidget>(quest);
    LayOut(*icon);
    m_Icons.push_back(icon);
    return icon;
}

void CQuestsListWidget::UpdateArrows()
{
    SetArrow(m_ArrowDown, m_List != nullptr && m_List->HasNextPage());
    SetArrow(m_ArrowUp, m_List != nullptr && m_List->HasPreviousPage());
}

bool CQuestsListWidget::IsMapFree() const
{
    return !HasModalChild(*this) && IsSliderAtRest();
}

void CQuestsListWidget::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    if (sender != nullptr && std::string_view(name) == "pressed" && m_List != nullptr)
    {
        const std::string_view pressed = sender->GetName().View();
        // A press during a running scroll is swallowed, not stored, so pages do not pile up.
        const bool idle = m_List->GetState() != CScrolledList::kAnimating;
        if (pressed == "arrow_up")
        {
            if (m_List->HasPreviousPage() && idle)
                m_List->ScrollToPreviousPage();
            return;
        }
        if (pressed == "arrow_down")
        {
            if (m_List->HasNextPage() && idle)
                m_List->ScrollToNextPage();
            return;
        }
    }
    // Everything but a handled arrow press goes on to the window that holds the list, so the map
    // window sees the events of the icons.
    if (ob::gui::CWindow* window = FindOwningWindow(*this))
        window->OnEvent(name, sender);
}

bool CQuestsListWidget::OnTap(const ob::misc::IntVector& point, bool broadcast)
{
    if (broadcast)
        return DispatchTap(point, true);
    // A direct tap must fall inside the list's extent, with the right and bottom edges excluded:
    // at a width of 100, x may be 0 to 99. Without this test an icon scrolled out of view could
    // still take the tap.
    const ob::misc::FloatVector size = GetSize();
    if (point.x < 0 || point.y < 0 || point.x >= size.x || point.y >= size.y)
        return false;
    return DispatchTap(point, false);
}

bool CQuestsListWidget::OnDrag(const ob::misc::IntVector& point, float velocity, int32_t phase,
                               bool broadcast)
{
    if (broadcast)
        return DispatchDrag(point, velocity, phase, true);
    // Drags over the list stop here: the map under it does not pan.
    return HitTest(point);
}

void CQuestsListWidget::Update()
{
    // The arrows are refreshed before the map test, so they follow the scrolling even while a
    // window is open. The queues below are touched only when the map is free.
    UpdateArrows();
    CWidget::Update();
    if (!IsMapFree())
        return;
    while (!m_NewQueue.empty())
    {
        const std::shared_ptr<CQuest> quest = m_NewQueue.front().lock();
        // Taken off before it is judged, so a skipped entry is gone for good. The loop passes over
        // dropped and duplicate quests within the same frame and stops after the first one it acts
        // on.
        m_NewQueue.pop_front();
        // A quest gets one icon, however often it is reported active.
        if (!quest || FindIcon(quest->GetQuestId().View()) != nullptr)
            continue;
        // A quest that completed while it waited here has no icon, so OnQuestCompleted ignored it.
        // Its window is opened from this place instead, and no icon is made.
        if (quest->IsComplete())
        {
            ShowComplete(*quest);
            return;
        }
        const ob::misc::CRefPtr<CQuestWidget> icon = AddIcon(*quest);
        bool lineListed = false;
        // The new icon is already among m_Icons, so it has to be left out of the search for a
        // listed line.
        for (const auto& listed : m_Icons)
            if (listed != icon && listed->GetQuest().IsQuestLine())
                lineListed = true;
        const bool hasItems = m_List != nullptr && !GetItems().empty();
        // The pinned widget takes the first place and one place is left for a quest line, so a
        // plain quest goes in below them. With a pinned widget and a listed line it gets position
        // 2; a new line gets 1, and without a pinned widget 0.
        const int position = (m_Pinned ? 1 : 0) + (hasItems && lineListed && !quest->IsQuestLine() ? 1 : 0);
        InsertItem(position, icon);
        icon->QueueText(u"$3567");
        return;
    }
    // Reached only when the new queue held nothing to act on, so new icons come before
    // completions.
    while (!m_CompleteQueue.empty())
    {
        const std::shared_ptr<CQuest> quest = m_CompleteQueue.front().lock();
        m_CompleteQueue.pop_front();
        if (!quest)
            continue;
        ShowComplete(*quest);
        return;
    }
}

std::vector<ob::gui::WidgetPtr> CQuestsListWidget::GetItems() const
{
    std::vector<ob::gui::WidgetPtr> items;
    if (m_List == nullptr)
        return items;
    // Children already flagged for removal are left out, so positions count what stays in the
    // column.
    for (const ob::gui::WidgetPtr& child : m_List->GetChildren())
        if (!child->HasFlags(ob::gui::kWidgetPendingRemoval))
            items.push_back(child);
    // Higher layers are shown first.
    std::stable_sort(items.begin(), items.end(),
                     [](const ob::gui::WidgetPtr& a, const ob::gui::WidgetPtr& b)
                     {
                         // A child that is not a CWidget has no layer and sorts as 0. The stable
                         // sort keeps the tree's order among equal layers.
                         const auto* wa = dynamic_cast<const ob::gui::CWidget*>(a.get());
                         const auto* wb = dynamic_cast<const ob::gui::CWidget*>(b.get());
                         return (wa != nullptr ? wa->GetLayer() : 0) > (wb != nullptr ? wb->GetLayer() : 0);
                     });
    return items;
}

// Also serves to move a widget that is already listed, since it is first taken out of the order.
// The position is clamped: a negative one means the top, one past the end means the bottom.
void CQuestsListWidget::InsertItem(int position, const ob::gui::WidgetPtr& widget)
{
    if (m_List == nullptr || !widget)
        return;
    std::vector<ob::gui::WidgetPtr> items = GetItems();
    items.erase(std::remove(items.begin(), items.end(), widget), items.end());
    const size_t at = std::min(static_cast<size_t>(std::max(position, 0)), items.size());
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), widget);
    // The whole column is renumbered from the item count downwards, so the order has no ties: four
    // items get 4, 3, 2 and 1. Arrange comes last, after the layers and the new child are in
    // place.
    int32_t layer = static_cast<int32_t>(items.size());
    for (const ob::gui::WidgetPtr& item : items)
        if (auto* child = dynamic_cast<ob::gui::CWidget*>(item.get()))
            child->SetLayer(layer--);
    if (widget->GetParent() != m_List)
        m_List->AddChild(widget);
    m_List->Arrange();
}

void CQuestsListWidget::ShowComplete(CQuest& quest)
{
    // A line without a current child has no step to report, so no window is made for it.
    if (quest.IsQuestLine() && questwin::CurrentChild(quest) == nullptr)
        return;
    CWindow* map = AsGameWindow(FindOwningWindow(*this));
    if (map == nullptr)
        return;
    const auto window = ob::misc::MakeRef<CQuestCompleteWindow>(quest);
    const std::weak_ptr<char> alive = m_Alive;
    // The handler owns the quest through held, as the manager may drop it while the window is
    // queued or open. The list is not kept alive but checked through the token.
    window->closed.Connect(
        [this, alive, held = Shared(quest)](int)
        {
            if (!alive.expired())
                AfterComplete(*held);
        });
    map->QueueWindow(window);
}

// Runs after the completion window has closed. A plain quest is confirmed and its icon removed. A
// line keeps its icon while it has a step to go on with: either the next step is already complete
// and gets its own window at once, or the icon is refreshed for it.
void CQuestsListWidget::AfterComplete(CQuest& quest)
{
    // Keeps the quest alive to the end of the method, even if confirming or promoting makes the
    // manager release it.
    const std::shared_ptr<CQuest> held = Shared(quest);
    quest.DropRewards();
    // Held by a counted reference, so the icon stays valid through the calls below and after it
    // leaves m_Icons. It is null for a quest that completed before it was given an icon.
    const ob::misc::CRefPtr<CQuestWidget> icon(FindIcon(quest.GetQuestId().View()));
    quest.Confirm();
    CQuestManager& manager = CQuestManager::Instance();
    // If this activates a quest, OnQuestActivated merely queues it; the column is not changed in
    // the middle of this method.
    manager.PromoteWaitingQuests();
    if (quest.IsQuestLine())
    {
        CQuest* current = questwin::CurrentChild(quest);
        // The next step was complete beforehand. Its window brings control back here when it
        // closes, so a run of such steps is worked off one window at a time.
        if (current != nullptr && current->IsComplete())
        {
            ShowComplete(quest);
            return;
        }
        // The line goes on, so its icon stays. A line that is complete or no longer available
        // falls through to the removal below.
        if (!quest.IsComplete() && quest.IsAvailable())
        {
            if (icon)
            {
                icon->RefreshReadMarker();
                icon->Refresh(true);
            }
            return;
        }
    }
    if (icon)
    {
        // With the flag set, FindIcon and GetItems pass over the icon at once. The tree is updated
        // before Arrange, so that the column is laid out after the removal has been processed.
        icon->SetFlags(ob::gui::kWidgetPendingRemoval);
        m_Icons.remove(icon);
        if (m_List != nullptr)
        {
            m_List->UpdateTree();
            m_List->Arrange();
        }
    }
    manager.PromoteWaitingQuests();
}

// Relies on the icon having its quest's id as its name, which the CQuestWidget constructor sets.
CQuestWidget* CQuestsListWidget::FindIcon(std::string_view questId) const
{
    for (const auto& icon : m_Icons)
        if (icon->GetName().View() == questId && !icon->HasFlags(ob::gui::kWidgetPendingRemoval))
            return icon.get();
    return nullptr;
}

// The first match in the order the icons were created wins, which need not be the topmost one on
// the screen.
CQuestWidget* CQuestsListWidget::FindWidgetSpendingArtefact(std::string_view artefact) const
{
    for (const auto& icon : m_Icons)
        if (SpendingCondition(icon->GetQuest(), artefact) != nullptr)
            return icon.get();
    return nullptr;
}

// A single space is a text without visible letters, yet it fills the queue, so the icon's shine
// plays without a message. An icon that already has a text waiting or showing ignores it.
void CQuestsListWidget::FlashPlainQuests()
{
    for (const auto& icon : m_Icons)
        if (!icon->GetQuest().IsQuestLine())
            icon->QueueText(u" ");
}

void CQuestsListWidget::RefreshQuestLines()
{
    for (const auto& icon : m_Icons)
        if (icon->GetQuest().IsQuestLine())
            icon->QueueText(u" ");
}

// May be called while the manager is in the middle of its work, so the quest is only noted.
// Duplicates are sorted out in Update.
void CQuestsListWidget::OnQuestActivated(CQuest* quest)
{
    if (quest != nullptr)
        m_NewQueue.push_back(Shared(*quest));
}

void CQuestsListWidget::OnQuestCompleted(CQuest* quest)
{
    // Only a listed quest gets a complete window.
    if (quest != nullptr && FindIcon(quest->GetQuestId().View()) != nullptr)
        m_CompleteQueue.push_back(Shared(*quest));
}

// ---- one icon

CQuestWidget::CQuestWidget(CQuest& quest) : ob::gui::CWidget(ob::ShortString(), 0, 0), m_Quest(Shared(quest))
{
    // The template comes first, because the name, the picture and the progress set below go onto
    // the parts it creates.
    questwin::ApplyWidgetTemplate(quest.IsQuestLine() ? "line_quest_widget" : "quest_widget", *this);
    // Icons are found by their quest's id.
    SetName(quest.GetQuestId().View());
    if (quest.IsRead())
        SetWidgetHidden(FindChildWidget(*this, "unread_icon"), true);
    SetPartImage(*this, "small_icon_quest", quest.GetIcon());
    // Fills the icon without a text, so a new icon's queue is empty and the list can give it its
    // own first text.
    Refresh(false);
    quest.changed.Connect(this, [this](CQuest*) { Refresh(true); });
    quest.read.Connect(this, [this](CQuest*) { RefreshReadMarker(); });
}

CQuestWidget::~CQuestWidget()
{
    // Both handlers capture this icon. The quest is still there to disconnect from because the
    // icon shares its ownership.
    m_Quest->changed.Disconnect(this);
    m_Quest->read.Disconnect(this);
}

void CQuestWidget::Refresh(bool withText)
{
    // The quest's progress is limited to the range 0 to 1 before it reaches the bar, so 1.2 shows
    // as a full bar.
    if (auto* bar = dynamic_cast<ob::gui::CProgressBarWidget*>(FindChildWidget(*this, "progress")))
        bar->SetProgress(std::clamp(m_Quest->GetProgress(), 0.0f, 1.0f));
    if (m_Quest->IsQuestLine())
    {
        const CQuest* current = questwin::CurrentChild(*m_Quest);
        // A line with no current step shows 0.
        SetPartText(*this, "number_quest", ToWStringInt(current != nullptr ? current->GetNumberInLine() : 0));
        if (auto* glow = dynamic_cast<ob::gui::CClipWidget*>(FindChildWidget(*this, "glow")))
            glow->Restart();
    }
    if (withText)
        QueueText(u"$3568");
}

void CQuestWidget::RefreshReadMarker()
{
    SetWidgetHidden(FindChildWidget(*this, "unread_icon"), m_Quest->IsRead());
}

// Holds at most one text, and none while the last one is still showing; later requests are
// dropped, not stored. Several changes in quick succession therefore give one flash.
void CQuestWidget::QueueText(const ob::WString& text)
{
    if (m_Texts.empty() && !m_Countdown.IsRunning())
        m_Texts.push_back(text);
}

void CQuestWidget::Update()
{
    CWidget::Update();
    m_Countdown.Update();
    // The text stays queued until the tutorial is inactive, no window is open over the map and the
    // slider rests, so it is not played where the player would miss it. The tutorial service is
    // asked only when a text is ready to show.
    if (m_Texts.empty() || m_Countdown.IsRunning() || Service<ITutorial>()->IsActive() ||
        HasModalChild(*this) || !IsSliderAtRest())
        return;
    auto* shine = dynamic_cast<ob::gui::CClipWidget*>(FindChildWidget(*this, "shine"));
    if (shine != nullptr)
    {
        shine->ClearFlags(ob::gui::kWidgetHidden);
        shine->Restart();
        if (auto* text =
                dynamic_cast<ob::misc::anim::CTextObject*>(shine->GetClip().FindObject("text_arrow_red")))
            text->SetText(m_Texts.front());
        // The countdown lasts as long as the clip, with a negative length taken as 0. While it
        // runs, IsShowingText is true and QueueText refuses new texts.
        m_Countdown.Reset(std::max<int32_t>(GetClipLength(shine->GetClip()), 0));
    }
    // Removed even when the template has no shine part; otherwise the text would stay at the front
    // and block later ones.
    m_Texts.pop_front();
}

// Reacts to a direct tap and not to a broadcast one. The tap counts as handled even when the icon
// is in no window and nothing opens.
bool CQuestWidget::OnTap(const ob::misc::IntVector&, bool broadcast)
{
    if (broadcast)
        return false;
    PlayEventSound("quest_open");
    if (ob::gui::CWindow* map = FindOwningWindow(*this))
        OpenQuestWindow(*map);
    return true;
}

void CQuestWidget::OpenQuestWindow(ob::gui::CWindow& mapWindow)
{
    mapWindow.ShowModal(ob::misc::MakeRef<CQuestWindow>(*m_Quest));
}

} // namespace game
