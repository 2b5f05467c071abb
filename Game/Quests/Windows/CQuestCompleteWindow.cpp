/*
 * Shows a finished quest and its rewards. The constructor loads the template and picks the giver;
 * Show then centres the window, sets the texts, fills rows and reward slots, and lays everything
 * out. A quest line shows the content of its current child, a plain quest its own. Filling also
 * records which button stands for which artefact, and the event handler reads that record to open
 * the artefact's information; other presses close the window.
 */
#include "Game/Quests/Windows/CQuestCompleteWindow.h"

#include "Game/Economy/CFund.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Quests/CCompositeQuest.h"
#include "Game/Quests/CQuest.h"
#include "Game/Triggers/CCondition.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Collections/CollectionParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Widgets/CScrolledList.h"

#include <string_view>
#include <vector>

namespace game
{

namespace
{

// The first reward goes to the top slot.
constexpr const char* kSlots[CQuestCompleteWindow::kRewardSlots] = {"reward4", "reward3", "reward2",
                                                                    "reward1"};
// Added to the x of the artefact information window after it opens, so that it does not stay where
// ShowInfoWindow placed it.
constexpr float kInfoShift = 448.0f;

// Shares ownership when a shared_ptr already owns the quest. Otherwise the result points at the
// quest but owns nothing and deletes nothing, so the caller must keep the quest alive as long as
// the window.
std::shared_ptr<CQuest> Hold(CQuest& quest)
{
    if (std::shared_ptr<CQuest> owned = quest.weak_from_this().lock())
        return owned;
    return std::shared_ptr<CQuest>(std::shared_ptr<CQuest>(), &quest);
}

} // namespace

CQuestCompleteWindow::CQuestCompleteWindow(CQuest& quest)
    : m_TemplateName(quest.IsQuestLine() ? "quest_complete_window" : "quest_simple_end_window"),
      m_Quest(Hold(quest))
{
    // The template comes first: ShowEndGiver looks for the giver among the children it creates.
    LoadWindowTemplate(m_TemplateName, m_TemplateName);
    ShowEndGiver();
}

void CQuestCompleteWindow::ShowEndGiver()
{
    questwin::ShowGiver(*this, m_Quest->GetEndGiverRecord(), m_ShownGiver, m_GiverOffset);
}

void CQuestCompleteWindow::Show()
{
    // Stores the giver's offset, which the centring on the next line reads.
    ShowEndGiver();
    questwin::CentreWithGiver(*this, m_GiverOffset);
    CWindow::Show();
    SetPartText(*this, "name_giver", m_Quest->GetEndGiverRecord().name);
    FitLabelBoxToText(*this, "title_image");
    CQuest* current = nullptr;
    const bool line = m_Quest->IsQuestLine();
    if (line)
    {
        // Null when the line has no pending child. The title, description, rows and rewards then
        // stay as the template has them, while the strip of children is still filled.
        current = questwin::CurrentChild(*m_Quest);
        if (current != nullptr)
            SetPartText(*this, "title_label", m_Quest->GetName());
        questwin::FillLineStrip(*this, *m_Quest, "quest_complete_state_widget");
        if (current != nullptr)
            Fill(*current);
    }
    else
    {
        SetPartText(*this, "title_label", m_Quest->GetName());
        Fill(*m_Quest);
    }
    // The progress bar is placed from the strip's size and position, so it has to wait until the
    // tree is updated and laid out.
    UpdateTree();
    LayOut(*this);
    if (line)
        questwin::PlaceProgressBar(*this);
}

void CQuestCompleteWindow::Fill(CQuest& quest)
{
    // The keys are widget pointers, so entries from an earlier fill must not stay behind.
    m_RewardButtons.clear();
    SetPartText(*this, "description_label", quest.GetEndDescription());
    auto* list = FindWindowPart<CListBoxWidget>(*this, "conditions_list");
    int32_t i = 0;
    for (const std::unique_ptr<CCondition>& condition : quest.GetCompleteConditions())
    {
        const auto row = ob::misc::MakeRef<CQuestCompleteWidget>(*condition);
        LayOut(*row);
        // Earlier rows get the higher layer: 1000 for the first, 999 for the second, 998 for the
        // third.
        row->SetLayer(1000 - i);
        if (list != nullptr)
        {
            list->AddItem(row);
            list->Arrange(1);
        }
        ++i;
    }

    // Resources first here, then artefacts, each in the fund's order (the quest window lists
    // artefacts first and its resources last first).
    std::vector<RewardSlotItem> items;
    const CFund& rewards = quest.GetRewards();
    for (const CGameResource& resource : rewards.m_Resources)
        items.push_back(
            {std::string(resource.GetName().View()), resource.GetImage(), resource.GetCount(), false});
    for (const CGameArtefact& artefact : rewards.m_Artefacts)
        items.push_back(
            {std::string(artefact.GetName().View()), artefact.GetImage(), artefact.GetCount(), true});
    // Only four slots exist: further rewards are granted but not shown.
    if (items.size() > static_cast<size_t>(kRewardSlots))
        items.resize(kRewardSlots);

    // With two resources and three artefacts, the resources take reward4 and reward3, the first
    // two artefacts reward2 and reward1, and the third artefact has been cut off above.
    for (size_t k = 0; k < items.size(); ++k)
    {
        if (ob::gui::CBaseWidget* slot = FindChildWidget(*this, kSlots[k]))
            ShowRewardSlot(*slot, items[k], m_RewardButtons);
    }
    // Slots left over are removed, not left empty: a single reward keeps reward4 and drops the
    // other three.
    for (size_t k = items.size(); k < static_cast<size_t>(kRewardSlots); ++k)
        RemoveChildWidget(*this, kSlots[k]);
}

void CQuestCompleteWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    // A press on anything but a reward's artefact button closes the window, whatever the sender is
    // called.
    if (sender->GetName().View() != "reward_artefact_button")
    {
        PlayCloseEffect();
        return;
    }
    // Goes from the pressed button to the artefact name and from there to the artefact in the
    // funds holder. If either lookup fails, or there is no holder, the press does nothing.
    const auto found = m_RewardButtons.find(sender);
    const CFundsHolder* holder = CFundsHolder::Instance();
    const CGameArtefact* artefact = found != m_RewardButtons.end() && holder != nullptr
                                        ? holder->FindArtefact(ob::ShortString(found->second.c_str()))
                                        : nullptr;
    if (artefact == nullptr)
        return;
    CInfoWindow* info =
        ShowInfoWindow(*this, artefact->GetTitle(), artefact->GetImage(), artefact->GetDescription());
    const ob::misc::FloatVector at = info->GetPosition();
    info->SetPosition(at.x + kInfoShift, at.y);
}

// The row points at the condition without owning it, so the quest that owns the condition has to
// outlive the row.
CQuestCompleteWidget::CQuestCompleteWidget(const CCondition& condition)
    : ob::gui::CWidget(ob::ShortString(), 0, 0), m_Condition(&condition)
{
    questwin::ApplyWidgetTemplate("quest_complete_widget", *this);
    SetPartText(*this, "description_label", condition.GetDescription());
    SetPartImage(*this, "icon", condition.GetIconName());
    if (IsBasicResource(condition.GetId()))
        SetWidgetHidden(FindChild(ob::ShortString("icon_back")).get(), true);
}

} // namespace game
