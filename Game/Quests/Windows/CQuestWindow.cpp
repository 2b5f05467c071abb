/*
 * Builds the quest window and its condition rows, and holds the helpers that the completion window
 * shares. Fill makes a new properties panel from the quest's present state; Show runs it first,
 * Update runs it again when a rebuild was requested, and a paid skip calls it directly. A row
 * hands a press to the window and then acts on its own buttons. Since a refill replaces the panel
 * that holds the rows, a row can be detached in the middle of its own handler, which is why the
 * old panel is kept until the next Update.
 */
#include "Game/Quests/Windows/CQuestWindow.h"

#include "Game/Economy/CArtefactsCollection.h"
#include "Game/Economy/CFund.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Misc/Misc.h"
#include "Game/Online/CStatistics.h"
#include "Game/Quests/CCompositeQuest.h"
#include "Game/Quests/CQuest.h"
#include "Game/Quests/CQuestManager.h"
#include "Game/Triggers/CCondition.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Collections/CArtefactInfoWindow.h"
#include "Game/Windows/Collections/CollectionParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "Game/Windows/Widgets/CWidgetSlider.h"

#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CLayoutBox.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace game
{

namespace
{

constexpr char kConditionTemplate[] = "quest_condition_widget";
// The information windows of an artefact open beside the quest window's giver.
constexpr float kInfoShift = 200.0f;

// Takes a share when the quest already has an owner, so a reload of the quests cannot free it
// under an open window or row.
std::shared_ptr<CQuest> Hold(CQuest& quest)
{
    if (std::shared_ptr<CQuest> owned = quest.weak_from_this().lock())
        return owned;
    // A quest no manager owns (tools): the window does not own it either.
    return std::shared_ptr<CQuest>(std::shared_ptr<CQuest>(), &quest);
}

void LoadAsset(const char* name)
{
    if (ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance())
        manager->LoadAsset(ob::ShortString(name));
}

// Null both without a funds holder and when the holder does not find the name, so callers need to
// test just the result.
const CGameArtefact* FindOwnArtefact(const std::string& name)
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    return holder != nullptr ? holder->FindArtefact(ob::ShortString(name.c_str())) : nullptr;
}

// With no quest line active this is the manager's "no_quest", and the skip statistics are sent
// under that id.
std::string StoryQuestId()
{
    return std::string(CQuestManager::Instance().GetCurrentStoryQuestId().View());
}

} // namespace

// ---- shared parts of the quest windows

namespace questwin
{

// A failure is logged and reported by the result. The callers here ignore the result and go on
// with the widget as it is, so a bad template shows up as missing parts and a log line.
bool ApplyWidgetTemplate(const char* name, ob::gui::CBaseWidget& widget)
{
    LoadAsset(name);
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    if (factory == nullptr || !factory->ApplyTemplate(ob::ShortString(name), &widget))
    {
        ob::diag::ShowMessage(1, "game", "Widget template '%s' is missing or does not read", name);
        return false;
    }
    return true;
}

// Both shown and offset belong to the window and carry over between calls. The giver shown last is
// hidden before the new one is looked up, so switching givers does not leave two visible. An
// unknown giver id leaves shown null and offset at its former value; without a "givers" part
// neither changes.
void ShowGiver(const ob::gui::CBaseWidget& window, const QuestGiver& giver, ob::gui::WidgetPtr& shown,
               float& offset)
{
    const ob::gui::WidgetPtr givers = window.FindChild(ob::ShortString("givers"));
    if (!givers)
        return;
    if (shown)
        shown->SetFlags(ob::gui::kWidgetHidden);
    shown = givers->FindChild(giver.id);
    if (!shown)
        return;
    shown->ClearFlags(ob::gui::kWidgetHidden);
    // CentreWithGiver uses this x later to shift the window.
    offset = shown->GetPosition().x;
}

// The current child is the first one still pending. Null for a plain quest and for a line with
// nothing pending, so callers have to handle both.
CQuest* CurrentChild(const CQuest& quest)
{
    const auto* line = dynamic_cast<const CCompositeQuest*>(&quest);
    if (line == nullptr || line->GetPendingChildren().empty())
        return nullptr;
    return line->GetPendingChildren().front();
}

// Adds one entry per child to the strip: state 1 for the current child, 2 for a complete one, 0
// for one still to come. With three children, the first complete and the second current, the
// states are 2, 1, 0 and the last two show the numbers 2 and 3.
void FillLineStrip(const ob::gui::CBaseWidget& window, const CQuest& line, const char* stateTemplate)
{
    const auto* composite = dynamic_cast<const CCompositeQuest*>(&line);
    auto* strip = FindWindowPart<CListBoxWidget>(window, "fenriks_list");
    if (composite == nullptr || strip == nullptr)
        return;
    LoadAsset(stateTemplate);
    const CQuest* current = CurrentChild(line);
    int index = 1;
    for (const std::shared_ptr<CQuest>& child : composite->GetChildren())
    {
        const auto entry = ob::misc::MakeRef<CStateWidget>(ob::ShortString(stateTemplate));
        // The current child is tested first, so it keeps its number and state 1 even if it is
        // already complete but still pending.
        const bool numbered = child.get() == current || !child->IsComplete();
        entry->SetState(child.get() == current ? 1 : child->IsComplete() ? 2 : 0);
        if (numbered)
            SetPartText(*entry, "quest_num", ToWStringInt(index));
        strip->AddItem(entry);
        // Counts complete children too, so a number is the child's place in the line, not its
        // place among the numbered entries.
        ++index;
    }
}

// Call this after the layout, as it works from the actual sizes of the strip and the bar.
void PlaceProgressBar(const ob::gui::CBaseWidget& window)
{
    ob::gui::CBaseWidget* strip = FindChildWidget(window, "fenriks_list");
    ob::gui::CBaseWidget* bar = FindChildWidget(window, "quests_progress_bar");
    ob::gui::CBaseWidget* label = FindChildWidget(window, "quests_progress");
    // A strip no wider than the bar leaves the bar and its label where the template put them.
    if (strip == nullptr || bar == nullptr || strip->GetSize().x <= bar->GetSize().x)
        return;
    FitLabelBoxToText(window, "quests_progress_bar");
    FitLabelBoxToText(window, "quests_progress");
    const ob::misc::FloatVector stripAt = strip->GetPosition();
    const ob::misc::FloatVector stripSize = strip->GetSize();
    // Widens the bar to the strip and puts it directly below. For a strip at (100, 40) sized 600
    // by 80, the bar becomes 600 wide at (100, 120).
    bar->SetSize(stripSize.x, bar->GetSize().y);
    bar->SetPosition(stripAt.x + (stripSize.x - bar->GetSize().x) / 2.0f, stripAt.y + stripSize.y);
    if (label != nullptr)
    {
        const ob::misc::FloatVector barSize = bar->GetSize();
        const ob::misc::FloatVector own = label->GetSize();
        // Centred within the bar, then moved one unit left and up: a label 100 wide in a bar 600
        // wide gets x = 249.
        label->SetPosition((barSize.x - own.x) / 2.0f - 1.0f, (barSize.y - own.y) / 2.0f - 1.0f);
    }
}

// Centres the window in its owner, or in its parent if it has no owner, then shifts it against
// half of the giver's offset. In an outer width of 1024, a window 600 wide with a giver at x =
// -100 goes to 212 + 50 = 262. With neither owner nor parent it stays where it is.
void CentreWithGiver(ob::gui::CBaseWidget& window, float giverOffset)
{
    const ob::gui::CBaseWidget* parent = window.GetParent();
    if (auto* own = dynamic_cast<ob::gui::CWindow*>(&window); own != nullptr && own->GetOwner() != nullptr)
        parent = own->GetOwner();
    if (parent == nullptr)
        return;
    const ob::misc::FloatVector outer = parent->GetSize();
    const ob::misc::FloatVector size = window.GetSize();
    window.SetPosition((outer.x - size.x) / 2.0f - giverOffset / 2.0f, (outer.y - size.y) / 2.0f);
}

} // namespace questwin

// ---- rewards

void ShowRewardSlot(const ob::gui::CBaseWidget& slot, const RewardSlotItem& item, RewardButtonMap& buttons)
{
    SetPartImage(slot, "icon_reward", item.image);
    SetPartText(slot, "amount_reward", ToWStringInt(item.count));
    // A resource has no information window: its slot loses the icon's backing, and no button is
    // enabled or recorded.
    if (!item.artefact)
    {
        SetWidgetHidden(slot.FindChild(ob::ShortString("icon_back")).get(), true);
        return;
    }
    ob::gui::CBaseWidget* button = FindChildWidget(slot, "reward_artefact_button");
    if (button == nullptr)
        return;
    SetWidgetShownAndEnabled(button, true);
    // Keyed by the button's address, so the press handler can get from the sender to the
    // artefact's name. The entry must be cleared when the slot's widgets are replaced.
    buttons[button] = item.name;
}

// Slots fill from the highest number down. With four slots, one artefact and the resources A and
// B, the artefact takes reward4, B reward3 and A reward2, and reward1 is removed. A negative
// slotCount counts as zero.
void FillRewardList(const ob::gui::CBaseWidget& window, const CFund& rewards, int slotCount,
                    RewardButtonMap& buttons)
{
    std::vector<RewardSlotItem> items;
    for (const CGameArtefact& artefact : rewards.m_Artefacts)
        items.push_back(
            {std::string(artefact.GetName().View()), artefact.GetImage(), artefact.GetCount(), true});
    for (auto it = rewards.m_Resources.rbegin(); it != rewards.m_Resources.rend(); ++it)
        items.push_back({std::string(it->GetName().View()), it->GetImage(), it->GetCount(), false});
    // More rewards than slots: the slots show the first ones only.
    if (items.size() > static_cast<size_t>(std::max(slotCount, 0)))
        items.resize(static_cast<size_t>(std::max(slotCount, 0)));

    const int count = static_cast<int>(items.size());
    for (int k = 0; k < count; ++k)
    {
        const std::string slotName = "reward" + std::to_string(slotCount - k);
        ob::gui::CBaseWidget* slot = FindChildWidget(window, slotName.c_str());
        // A slot the template lacks is skipped, and its reward is not moved to another one.
        if (slot == nullptr)
            continue;
        ShowRewardSlot(*slot, items[static_cast<size_t>(k)], buttons);
    }
    for (int number = slotCount - count; number >= 1; --number)
        RemoveChildWidget(window, ("reward" + std::to_string(number)).c_str());
}

void ShowArtefactInfoWindow(ob::gui::CWindow& window, const std::string& artefact)
{
    const CGameArtefact* own = FindOwnArtefact(artefact);
    if (own == nullptr)
        return;
    CInfoWindow* info = ShowInfoWindow(window, own->GetTitle(), own->GetImage(), own->GetDescription());
    const ob::misc::FloatVector at = info->GetPosition();
    info->SetPosition(at.x + kInfoShift, at.y);
}

// ---- the window

CQuestWindow::CQuestWindow(CQuest& quest)
    : m_TemplateName(quest.IsQuestLine() ? "quest_window" : "quest_simple_window"), m_Quest(Hold(quest))
{
    // ShowGiver searches the window's children, so the template has to be loaded before it.
    LoadWindowTemplate(m_TemplateName, m_TemplateName);
    LoadAsset(kConditionTemplate);
    ShowGiver();
}

void CQuestWindow::ShowGiver()
{
    questwin::ShowGiver(*this, m_Quest->GetGiverRecord(), m_ShownGiver, m_GiverOffset);
}

void CQuestWindow::Fill()
{
    ShowGiver();
    const bool line = m_Quest->IsQuestLine();
    const char* panelName = line ? "quest_properties_widget" : "simple_quest_properties_widget";
    if (const ob::gui::WidgetPtr old = FindChild(ob::ShortString(panelName)))
    {
        // The press that led to this refill may have come from a row in the old panel. Holding the
        // panel here keeps that row alive after its removal, until the next Update.
        m_OldPanel = old;
        RemoveChild(old);
    }
    const auto panel = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString(), 0, 0);
    questwin::ApplyWidgetTemplate(panelName, *panel);
    // The next Fill finds the panel by this name in order to remove it; without the name, panels
    // would pile up.
    panel->SetName(panelName);
    // The helpers below look for their parts from the window, so the panel must be attached before
    // any text is set.
    AddChild(panel);

    SetPartText(*this, "name_giver", m_Quest->GetGiverRecord().name);
    FitLabelBoxToText(*this, "title_image");
    FitLabelBoxToText(*this, "description_label_back");
    SetPartText(*this, "description_label", m_Quest->GetDescription());
    CQuest* current = nullptr;
    if (line)
    {
        FitLabelBoxToText(*this, "subquest_name_image");
        SetPartText(*this, "title_label", m_Quest->GetName());
        // Null when the line has no pending child. The sub-quest name is then empty, no rows or
        // rewards are filled, and the button map is cleared because its buttons went with the old
        // panel.
        current = questwin::CurrentChild(*m_Quest);
        questwin::FillLineStrip(*this, *m_Quest, "quest_state_widget");
        SetPartText(*this, "subquest_name_label", current != nullptr ? current->GetName() : ob::WString());
        if (current != nullptr)
            FillConditions(*current);
        else
            m_RewardButtons.clear();
    }
    else
    {
        SetPartText(*this, "title_label", m_Quest->GetName());
        FillConditions(*m_Quest);
    }

    panel->UpdateTree();
    LayOut(*panel);
    // Calls the base version on purpose: this class's Update would release the old panel at once,
    // while a handler of one of its rows may still be running.
    CWindow::Update();
    LayOut(*this);
    if (line)
        questwin::PlaceProgressBar(*this);
}

// Takes the quest whose conditions are shown: the current child for a quest line, the window's own
// quest otherwise.
void CQuestWindow::FillConditions(CQuest& quest)
{
    m_RewardButtons.clear();
    auto* list = FindWindowPart<CListBoxWidget>(*this, "conditions_list");
    // The glow part of the rows is unhidden for this one quest, and not on the phone profile.
    const bool glow = quest.GetQuestId().View() == "q_fire" && IsNotPhoneProfile();
    int32_t i = 0;
    for (const std::unique_ptr<CCondition>& condition : quest.GetCompleteConditions())
    {
        const auto row = ob::misc::MakeRef<CQuestConditionWidget>(*condition, *this);
        LayOut(*row);
        // Layers fall from 1000, so an earlier row lies above the ones after it.
        row->SetLayer(1000 - i);
        if (glow)
            SetWidgetHidden(FindChildWidget(*row, "clip_glow_button_for_upgrade"), false);
        if (list != nullptr)
        {
            list->AddItem(row);
            list->Arrange(1);
        }
        ++i;
    }
    // Has to come after the map was cleared above, since it records the new artefact buttons
    // there.
    FillRewardList(*this, quest.GetRewards(), kRewardSlots, m_RewardButtons);
}

// Closes the window and leaves the jump to the closed signal, so that GoTo does not run under a
// window that is still open. The quest marked read is the window's own, which for a line is the
// line and not the child.
void CQuestWindow::GoToCondition(CCondition& condition)
{
    m_Quest->MarkRead();
    PlayCloseEffect();
    // The quest is held, so its condition lives until the window has closed.
    closed.Connect([quest = m_Quest, target = &condition](int) { target->GoTo(); });
}

void CQuestWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    const std::string_view pressed = sender->GetName().View();
    if (pressed == "accept_button")
    {
        // Read before MarkRead changes it: the result is 1 when an unread quest is accepted and 0
        // when it had been read before. With the two lines swapped, the first case would be lost.
        SetResult(m_Quest->IsRead() ? 0 : 1);
        m_Quest->MarkRead();
        PlayCloseEffect();
    }
    else if (pressed == "close_button")
    {
        // Closing also marks the quest read, but sets no result, unlike accepting.
        m_Quest->MarkRead();
        PlayCloseEffect();
    }
    else if (pressed == "reward_artefact_button")
    {
        const auto found = m_RewardButtons.find(sender);
        if (found != m_RewardButtons.end())
            ShowArtefactInfoWindow(*this, found->second);
    }
}

void CQuestWindow::Update()
{
    // By now the handler that caused the refill has returned, so the panel it replaced can go.
    m_OldPanel.reset();
    if (m_Rebuild)
    {
        // Cleared before Fill, so a request made during the fill is kept for the next Update. The
        // early return is enough because Fill runs the base Update itself.
        m_Rebuild = false;
        Fill();
        return;
    }
    CWindow::Update();
}

void CQuestWindow::Show()
{
    // Comes first because the centring below needs the laid-out size and the giver's offset, and
    // both result from it.
    Fill();
    CWindow::Show();
    questwin::CentreWithGiver(*this, m_GiverOffset);
}

// ---- a condition row

CQuestConditionWidget::CQuestConditionWidget(CCondition& condition, CQuestWindow& window)
    : ob::gui::CWidget(ob::ShortString(), 0, 0), m_Condition(&condition), m_Window(&window),
      m_Quest(Hold(window.GetQuest()))
{
    // The row holds the window's quest through m_Quest, since its condition pointer owns nothing.
    // The template is applied before the texts, which need the parts it creates.
    questwin::ApplyWidgetTemplate(kConditionTemplate, *this);
    SetPartText(*this, "description_label", condition.GetDescription());
    SetPartText(*this, "completed_count_label",
                ToWStringInt(condition.GetProgress()) + u"/" + ToWStringInt(condition.GetAmount()));
    SetPartImage(*this, "icon", condition.GetIconName());

    const bool phone = !IsNotPhoneProfile();
    const bool complete = condition.IsComplete();
    ob::gui::CBaseWidget* artefactButton = FindChildWidget(*this, "artefact_button");
    // On a phone the artefact button of an unfinished condition doubles as the way to its goal, so
    // it is shown even without an artefact.
    if (condition.GetArtefact() != nullptr || (phone && !complete))
        SetWidgetShownAndEnabled(artefactButton, true);
    // Must follow the step above, as it overrides it: a "get_resource" row ends up without the
    // button in every profile.
    if (condition.GetType().View() == "get_resource")
        SetWidgetHidden(artefactButton, true);
    if (IsBasicResource(condition.GetId()))
        SetWidgetHidden(FindChildWidget(*this, "icon_back"), true);

    // A complete row keeps its check mark and loses the skip button and the go-to part, which is a
    // different widget on the phone.
    if (complete)
    {
        RemoveChildWidget(*this, phone ? "icon_magnifer" : "goto_button");
        RemoveChildWidget(*this, "skip_button");
        return;
    }
    RemoveChildWidget(*this, "check_image");
    const int32_t price = condition.GetSkipPrice();
    // A price below 1 means that the condition cannot be skipped for crystals.
    if (price < 1)
    {
        RemoveChildWidget(*this, "skip_button");
        return;
    }
    SetPartText(*this, "skip_price", ToWStringInt(price));
    // The label follows the same split as PaySkip: a "get_artifact" skip buys the missing
    // artefacts, any other skip completes the condition.
    collections::SetLabel(FindChildWidget(*this, "skip"),
                          condition.GetType().View() == "get_artifact" ? u"$1730" : u"$472");
}

CQuestConditionWidget::~CQuestConditionWidget()
{
    // Expires the token given to callbacks before the other members go, so the purchase handler of
    // an artefact window can tell that the row is gone.
    m_Alive.reset();
}

void CQuestConditionWidget::ReadTemplate(const ob::core::CSettingsGroup& element,
                                         const ob::core::CSettingsGroup& templates)
{
    const std::string background = element.GetAttributeValue(ob::ShortString("background"));
    const auto image =
        ob::misc::MakeRef<ob::gui::CImageWidget>(ob::ShortString(background), ob::ShortString());
    if (const auto& box = image->GetLayoutBox())
        box->Layout();
    // Added before the base class reads the template, so the background comes ahead of the
    // template's own children.
    AddChild(image);
    CWidget::ReadTemplate(element, templates);
}

void CQuestConditionWidget::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    if (sender == nullptr || std::string_view(name) != "pressed")
    {
        CWidget::OnEvent(name, sender);
        return;
    }
    // A skip rebuilds the window, which replaces the panel holding this row.
    const ob::misc::CRefPtr<CQuestConditionWidget> self(this);
    // The window goes first. Its own branches react to the accept, close and reward buttons, so
    // the row's three button names pass through them and are handled below.
    m_Window->OnEvent(name, sender);
    const std::string_view pressed = sender->GetName().View();
    if (pressed == "skip_button")
        OnSkipPressed();
    else if (pressed == "goto_button")
        m_Window->GoToCondition(*m_Condition);
    else if (pressed == "artefact_button")
    {
        // On the phone this button stands in for the go-to button until the condition is complete;
        // after that it shows the artefact, as on other profiles.
        if (!IsNotPhoneProfile() && !m_Condition->IsComplete())
            m_Window->GoToCondition(*m_Condition);
        else
            OnArtefactPressed();
    }
}

void CQuestConditionWidget::OnSkipPressed()
{
    const int32_t price = m_Condition->GetSkipPrice();
    if (price < 1)
        return;
    // The confirmed price is captured and passed on, so the player pays the amount that was shown
    // even if the condition's price has changed meanwhile.
    collections::AskToPay(*m_Window, price, m_Alive, [this, price] { PaySkip(price); });
}

void CQuestConditionWidget::PaySkip(int32_t price)
{
    CFundsHolder* holder = CFundsHolder::Instance();
    if (holder == nullptr)
        return;
    // The payment takes all of the price or nothing; what it buys is granted before it saves.
    const bool artefacts = m_Condition->GetType().View() == "get_artifact";
    // The condition may have been met while the confirmation was open: nothing is left to buy.
    if (m_Condition->IsComplete() ||
        (artefacts && m_Condition->GetAmount() - m_Condition->GetProgress() <= 0))
    {
        // Nothing is charged; the refill shows the condition as it now stands.
        m_Window->Fill();
        return;
    }
    int32_t missing = 0;
    bool assembled = false;
    // The grant runs inside the payment. It captures the locals by reference, so it must not be
    // kept beyond this call.
    const CGemPayment paid = holder->PayGems(
        price,
        [&]
        {
            if (!artefacts)
            {
                if (!m_Condition->IsComplete())
                    m_Condition->Complete();
                return;
            }
            // Counted again at the moment of payment: an amount of 10 with a progress of 7 leaves
            // 3 to grant.
            missing = m_Condition->GetAmount() - m_Condition->GetProgress();
            // An empty id is ruled out before the collections are asked. A collection artefact is
            // assembled from its collection instead of being added to the funds directly.
            assembled = !m_Condition->GetId().Empty() &&
                        holder->GetCollections().IsCollection(CGameArtefact(m_Condition->GetId(), 1));
            if (missing <= 0)
                return;
            if (assembled)
            {
                CArtefactCollections& all = holder->GetCollections();
                // The regular collections are searched first and the hint collections when those
                // have no match.
                CArtefactsCollection* collection =
                    CArtefactCollections::FindByArtefact(all.GetRegular(), m_Condition->GetId());
                if (collection == nullptr)
                    collection = CArtefactCollections::FindByArtefact(all.GetHints(), m_Condition->GetId());
                // One assembly for each missing piece, so three missing means three calls.
                for (int32_t n = 0; collection != nullptr && n < missing; ++n)
                    collection->Assemble();
            }
            else
                holder->AddArtefact(CGameArtefact(m_Condition->GetId(), missing));
        });
    if (!paid.paid)
    {
        // The crystals went elsewhere while the confirmation was open.
        OpenCenteredWindow<CCrystalsBankWindow>(*m_Window);
        return;
    }
    // Both branches report the crystals earned and bought separately and then refill the window;
    // they differ in the statistics event.
    if (artefacts)
        DeliverSkippedArtefacts(paid.earned, paid.bought);
    else
        CompleteBySkip(paid.earned, paid.bought);
}

void CQuestConditionWidget::CompleteBySkip(int32_t gems, int32_t realGems)
{
    CStatistics::SendTaskGemsSpent(std::string(m_Quest->GetQuestId().View()),
                                   std::string(m_Condition->GetType().View()),
                                   std::string(m_Condition->GetId().View()), gems, realGems);
    // Last on purpose: the refill detaches this row, which then lives on in the old panel until
    // the window's next Update.
    m_Window->Fill();
}

void CQuestConditionWidget::DeliverSkippedArtefacts(int32_t gems, int32_t realGems)
{
    const std::string id(m_Condition->GetId().View());
    const CFundsHolder* holder = CFundsHolder::Instance();
    // Asks the same question as the payment did, so a skipped collection and a skipped artefact
    // are reported as different events. Both go under the current story quest, not under the quest
    // shown in the window.
    if (holder != nullptr && holder->GetCollections().IsCollection(CGameArtefact(m_Condition->GetId(), 1)))
        CStatistics::SendCollectionGemsSpent(StoryQuestId(), id, gems, realGems);
    else
        CStatistics::SendArtifactsGemsSpent(StoryQuestId(), id, gems, realGems);
    m_Window->Fill();
}

void CQuestConditionWidget::OnArtefactPressed()
{
    const CGameArtefact* artefact = m_Condition->GetArtefact();
    if (artefact == nullptr)
        return;
    // A condition to spend this very artefact gets the plain information window; the others get
    // the artefact window, which can report a purchase.
    if (m_Condition->MatchesArtefact(artefact->GetName()) &&
        m_Condition->GetType().View() == "spend_artifact")
    {
        CInfoWindow* info =
            ShowInfoWindow(*m_Window, artefact->GetTitle(), artefact->GetImage(), artefact->GetDescription());
        const ob::misc::FloatVector at = info->GetPosition();
        info->SetPosition(at.x + kInfoShift, at.y);
        return;
    }
    const std::string name(artefact->GetName().View());
    CArtefactInfoWindow* info = OpenCenteredWindow<CArtefactInfoWindow>(*m_Window, name, false);
    const ob::misc::FloatVector at = info->GetPosition();
    info->SetPosition(at.x + kInfoShift, at.y);
    // The artefact window may outlive this row, for example after a refill. The handler therefore
    // captures a weak token and plain pointers instead of relying on the row.
    const std::weak_ptr<int> alive = m_Alive;
    CQuestWindow* window = m_Window;
    const void* tag = this;
    info->bought.Connect(tag,
                         [alive, window, info, tag]
                         {
                             // Disconnects itself, so one opening asks for at most one rebuild.
                             // The rebuild is requested and not run here, which leaves the
                             // replacing of the panel to the window's Update.
                             info->bought.Disconnect(tag);
                             if (!alive.expired())
                                 window->RequestRebuild();
                         });
}

} // namespace game
