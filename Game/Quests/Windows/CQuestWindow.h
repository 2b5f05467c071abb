#pragma once
// game::CQuestWindow ("quest_window" for a quest line, "quest_simple_window" otherwise): the modal
// window over the map that shows a quest's giver, title, description, one row per completion
// condition and the rewards. A row (game::CQuestConditionWidget) shows its progress and lets the
// player skip the condition for crystals, go to where it is fulfilled, or look the artefact up. The
// window marks the quest read when it is left through its own buttons.
//
// The content lives in a properties panel ("quest_properties_widget" or
// "simple_quest_properties_widget") that every Fill replaces, so a rebuild starts from the template.
// The window holds its quest (shared), so a quest manager that reloads meanwhile leaves nothing
// dangling. Main thread only.

#include "Game/Windows/Base/CWindow.h"

#include "engine/gui/CWidget.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace game
{

class CFund;
class CCondition;
class CQuest;
struct QuestGiver;

// A reward slot's "reward_artefact_button" to the artefact it shows.
using RewardButtonMap = std::unordered_map<const ob::gui::CBaseWidget*, std::string>;

class CQuestWindow : public CWindow
{
public:
    static constexpr int kRewardSlots = 5;

    explicit CQuestWindow(CQuest& quest);

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    // A pending rebuild runs in place of the base update.
    void Update() override;
    // Fills, shows, then centres the window together with its giver's portrait.
    void Show() override;

    void Fill();
    void ShowGiver();
    // The rows and rewards of one quest: the line's current child, or the quest itself.
    void FillConditions(CQuest& quest);
    // Marks the quest read and closes; the condition guides the player once the window has closed.
    void GoToCondition(CCondition& condition);
    void RequestRebuild() { m_Rebuild = true; }

    CQuest& GetQuest() const { return *m_Quest; }
    const char* GetTemplateName() const { return m_TemplateName; }
    float GetGiverOffset() const { return m_GiverOffset; }
    const RewardButtonMap& GetRewardButtons() const { return m_RewardButtons; }

private:
    const char* m_TemplateName;
    std::shared_ptr<CQuest> m_Quest;
    bool m_Rebuild = false;
    ob::gui::WidgetPtr m_ShownGiver;
    float m_GiverOffset = 0.0f;
    RewardButtonMap m_RewardButtons;
    // The panel a rebuild replaced: kept until the next update, as the row that asked for the
    // rebuild may still be running inside it.
    ob::gui::WidgetPtr m_OldPanel;
};

class CQuestConditionWidget : public ob::gui::CWidget
{
public:
    CQuestConditionWidget(CCondition& condition, CQuestWindow& window);
    ~CQuestConditionWidget() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    // The "background" attribute becomes the row's first child, an image; then the plain widget.
    void ReadTemplate(const ob::core::CSettingsGroup& element,
                      const ob::core::CSettingsGroup& templates) override;

    CCondition& GetCondition() const { return *m_Condition; }

private:
    void OnSkipPressed();
    void PaySkip(int32_t price);
    void CompleteBySkip(int32_t gems, int32_t realGems);
    void DeliverSkippedArtefacts(int32_t gems, int32_t realGems);
    void OnArtefactPressed();

    CCondition* m_Condition;
    CQuestWindow* m_Window; // the window whose tree holds this row
    std::shared_ptr<CQuest> m_Quest;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

// One reward as a reward slot shows it.
struct RewardSlotItem
{
    std::string name;
    ob::ShortString image;
    int32_t count = 0;
    bool artefact = false;
};
// The slot shows the item's picture ("icon_reward") and count ("amount_reward"). An artefact's
// "reward_artefact_button" is switched on and noted in buttons; a resource's "icon_back" is hidden.
void ShowRewardSlot(const ob::gui::CBaseWidget& slot, const RewardSlotItem& item, RewardButtonMap& buttons);
// Fills the slots "reward<n>" down to "reward1" with the fund's artefacts (in the fund's order),
// then its resources (last first), at most n items; the slots left over are removed.
void FillRewardList(const ob::gui::CBaseWidget& window, const CFund& rewards, int slotCount,
                    RewardButtonMap& buttons);
// The artefact's information window, centred over the window and moved 200 units to the right.
void ShowArtefactInfoWindow(ob::gui::CWindow& window, const std::string& artefact);

namespace questwin
{
// The portrait of the giver inside "givers": the one shown before is hidden; a giver without a
// portrait shows none and keeps the offset.
void ShowGiver(const ob::gui::CBaseWidget& window, const QuestGiver& giver, ob::gui::WidgetPtr& shown,
               float& offset);
// One strip entry per child of the line into "fenriks_list", from the state template.
void FillLineStrip(const ob::gui::CBaseWidget& window, const CQuest& line, const char* stateTemplate);
// A strip wider than the bar: the bar takes the strip's width under it, its label centred in it.
void PlaceProgressBar(const ob::gui::CBaseWidget& window);
// The window at the centre of its parent, moved left by half the giver's offset.
void CentreWithGiver(ob::gui::CBaseWidget& window, float giverOffset);
// The line's current child (its first pending child); null for none or a plain quest.
CQuest* CurrentChild(const CQuest& quest);
// Applies the template to a fresh widget; false (logged) when it is missing.
bool ApplyWidgetTemplate(const char* name, ob::gui::CBaseWidget& widget);
} // namespace questwin

} // namespace game
