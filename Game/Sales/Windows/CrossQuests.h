#pragma once
// Cross-promotion quests: install another application before a deadline for a reward in gems. The
// quests come from the game state's "crossquests" (nothing in the game makes new ones). Each running
// quest has a button in the map's services list that opens its preview with an install button;
// a quest found done shows the completion window, and its gems are credited when the player closes
// that window. A quest past its deadline undone is dropped.
//
// Main thread only. The internet monitor hands its changes to the main thread before the holder's
// listener runs.

#include "Game/Map/Windows/CServicesList.h"
#include "Game/Services/MapFrameServices.h"
#include "Game/Windows/Base/CWindow.h"
#include "Game/Windows/Common/CSignal.h"
#include "engine/gui/CWidget.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace game
{

class CCrossQuestHolderState;
class CCrossQuestState;
class CCrossQuestHolder;

class CCrossQuest
{
public:
    CCrossQuest(CCrossQuestHolder& holder, CCrossQuestState& state);

    void UpdateServiceButton(CServicesList& list);
    void OpenWindow();
    // Whether the button is to be shown: not ended and not past the deadline.
    bool IsShown() const;

    CCrossQuestState& GetState() const { return *m_State; }
    std::weak_ptr<int> GetLifeToken() const { return m_Life; }
    bool IsEnded() const { return m_Ended; }
    void MarkEnded() { m_Ended = true; }

private:
    CCrossQuestHolder& m_Holder;
    // Held weakly by its button and windows: it ends with the quest.
    std::shared_ptr<int> m_Life = std::make_shared<int>(0);
    CCrossQuestState* m_State;
    bool m_Ended = false;
};

class CCrossQuestHolder final : public IServiceButtonSource
{
public:
    // Made on first use from the game state's "crossquests".
    static CCrossQuestHolder& Instance();
    // The holder over a given state (tests); replaces the instance.
    static CCrossQuestHolder& Create(CCrossQuestHolderState& state);
    static void Destroy();

    explicit CCrossQuestHolder(CCrossQuestHolderState& state);
    ~CCrossQuestHolder() override;

    CSignal<> changed;

    // Ends the quests found installed (when asked to look) or past their deadline.
    void CheckQuests(bool checkInstalled);
    void UpdateServiceButtons(CServicesList& list) override;
    CSignal<>& ServiceButtonsChanged() override { return changed; }

    const std::map<std::string, std::unique_ptr<CCrossQuest>>& GetQuests() const { return m_Quests; }
    const std::set<std::string>& GetPassed() const { return m_Passed; }
    bool IsChecking() const { return m_Checking; }
    void SetChecking(bool checking) { m_Checking = checking; }

private:
    void Complete(CCrossQuest& quest);
    // Takes the quest out of the state and the map; the quest is deleted.
    void Finish(const std::string& id);

    CCrossQuestHolderState& m_State;
    std::map<std::string, std::unique_ptr<CCrossQuest>> m_Quests;
    std::set<std::string> m_Passed;
    bool m_Checking = false;
};

class CCrossQuestButtonWidget : public ob::gui::CWidget
{
public:
    static constexpr const char* kTemplate = "crossquest_button_widget";

    explicit CCrossQuestButtonWidget(CCrossQuest& quest);

    CSignal<> pressed;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    void Update() override;

private:
    int64_t m_Deadline;
    int32_t m_Gems;
};

class CCrossQuestWindow : public CWindow
{
public:
    static constexpr const char* kTemplate = "cross_quest_preview_window";

    explicit CCrossQuestWindow(CCrossQuest& quest);
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    void Update() override;

private:
    int64_t m_Deadline;
};

class CCrossQuestCompletedWindow : public CWindow
{
public:
    static constexpr const char* kTemplate = "cross_quest_complete_window";

    explicit CCrossQuestCompletedWindow(const CCrossQuestState& quest);
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
};

// Lays the preview out, centres it over the window and opens it as its modal child.
CCrossQuestWindow* OpenCrossQuestWindow(ob::gui::CWindow& over, CCrossQuest& quest);

// The map window's first full check on its fourth frame and the per-frame check after it.
std::shared_ptr<IMapCrossPromotion> MakeMapCrossPromotion();

} // namespace game
