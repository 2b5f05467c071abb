#pragma once
// game::CHogStartWindow: the base of the windows that open before a hidden-object round. It shows the
// scene's title, the boosters offered for the round, the price with the player's stock and any
// discount, the friend whose hint the player may borrow and the rewards, and starts the round when
// the player presses "search_button" and can pay.
//
// The round's owner (a map object or the event) opens a start window, connects to startSignal and,
// when it fires, reads GetChosenFriend and GetChosenHint; once the window has closed (its closed
// signal, result 1) it opens the hidden-object window. The start window pays nothing itself: the
// adventure window takes the price on the start signal, before the owner's handler runs.
//
// What differs between the kinds of start window is in the virtual operations below. Result codes:
// 0 closed without starting, 1 the round starts. Main thread only.

#include "Game/Data/HogDescription.h"
#include "Game/Economy/CFund.h"
#include "Game/Services/HogFriends.h"
#include "Game/Windows/Base/CWindow.h"
#include "Game/Windows/Common/CSignal.h"
#include "engine/ObString.h"
#include "engine/WChar.h"

#include <memory>
#include <optional>
#include <string>

namespace game
{

class CHogHint;
class CHogState;
class CScrolledList;

// The package (and layout) every start window loads first.
const char* HogStartWindowLayout();

class CHogStartWindow : public CWindow
{
public:
    static constexpr int kResultStarted = 1;

    // Loads "hog_start_window_02", reads the layout's template when there is one and completes every
    // drop and flight in transit. The state outlives the window (it is the round's saved state).
    CHogStartWindow(const HogDescription& description, CHogState& state, const CFundRates& price,
                    const CFundRates& shownPrice, const char* layout);
    ~CHogStartWindow() override;

    // ---- window slots
    // Presses: the booster tutorial first, nothing once the result is set, then by the sender's name.
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    // Pages the reward list; the wheel is always taken.
    bool OnMouseWheel(const ob::misc::IntVector& point, int32_t delta, uint32_t modifiers,
                      bool broadcast) override;
    // The list's page buttons and the friend's cooldown, read on the game's wall clock.
    void Update() override;
    // Escape and the like; nothing once the round starts, where the price's flight closes the window.
    void Close() override;

    // ---- what the kinds of start window fill in
    // The price area: the price's resources with the player's stock, the discount title.
    virtual void ShowRequirements();
    virtual bool CanClose() { return true; }
    virtual bool AllowsNullPrice() const { return true; }
    virtual bool IsEventWindow() const = 0;
    virtual bool IsChestWindow() const = 0;
    virtual bool IsDecorQuestWindow() const = 0;
    virtual void OnArtefactPressed(const ob::ShortString& artefact) = 0;
    virtual void OnAddResource() = 0;
    virtual void OnNotEnoughResources() = 0;
    virtual void InitExtra() = 0;
    virtual void ShowLevel(CHogState& state) = 0;
    virtual void ShowProgress(CHogState& state) = 0;
    virtual void ShowProgressLabel(CHogState& state) = 0;
    virtual ob::WString FormatAmount(const CGameResource& resource) const = 0;
    virtual void ShowRewards() = 0;
    virtual ResourceList GetPlayerResources() const = 0;
    virtual ob::WString GetBoostersTitle() const = 0;
    // The marks of one price resource: enough or not, and the discount. The resource is the price's
    // of the widget's name; null when the price lacks it (no marks then).
    virtual void ShowPriceItem(const CGameResource* price, ob::gui::CBaseWidget& widget);

    // Fills the window: extra parts, title, level, progress, price, rewards, boosters, friend hint.
    void Init();

    CSignal<> startSignal;

    // The friend's hint for the round: null without a chosen friend or while its hint cools down.
    std::shared_ptr<CHogHint> GetChosenHint() const;
    // The friend whose hint is borrowed; null without one or while its hint cools down.
    const HogFriend* GetChosenFriend() const;
    bool IsFriendCoolingDown() const { return m_FriendCooldown; }
    const std::string& GetChosenHintName() const { return m_ChosenHintName; }

    // The rate-0 resources of the rates against GetPlayerResources; a resource the player lacks
    // entirely is not enough.
    bool HasEnoughResources(const CFundRates& rates) const;
    // The start signal, result 1, then the paid resources fly to their counters and the window closes.
    void StartSearch();
    void FlyPriceAndClose();
    // Opens the friends hint window over this one.
    void ChangeFriend();
    // The price marks again (after a sale or shop window).
    void RefreshPriceMarks();

    const CFundRates& GetPrice() const { return m_Price; }
    const CFundRates& GetShownPrice() const { return m_ShownPrice; }
    CHogState& GetState() const { return m_State; }
    const HogDescription& GetDescription() const { return m_Description; }
    const ob::ShortString& GetModeName() const { return m_ModeName; }

protected:
    void ShowTitle();
    void InitBoosters();
    void InitFriendHint();
    void RefreshFriendWidgets();
    // Fills "reward_list" with one "hog_start_window_reward_icon" per element, in order.
    void ShowRewardIcons(const std::vector<const CFundElement*>& elements);
    void ScrollRewards(bool next);

    // Counted: a layout may close (and so free) any part while the window still runs.
    ob::misc::CRefPtr<CScrolledList> m_RewardList;
    // Answers whether this window still lives, for callbacks of the windows it opens.
    std::weak_ptr<int> AliveToken() const { return m_Alive; }

private:
    HogDescription m_Description;
    CHogState& m_State;
    CFundRates m_Price;
    CFundRates m_ShownPrice;
    ob::ShortString m_ModeName;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> m_ListButtonLeft;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> m_ListButtonRight;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> m_CooldownLabel;
    std::optional<HogFriend> m_ChosenFriend;
    bool m_FriendCooldown = true;
    std::string m_ChosenHintName;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

// ---- small parts the start windows share

// The label (or a button's label) of that name below the root shows the text; nothing when missing.
void SetChildText(const ob::gui::CBaseWidget& root, const char* name, const ob::WString& text);
// The image widget of that name below the root shows the image, stretched to the widget.
void SetChildImage(const ob::gui::CBaseWidget& root, const char* name, const ob::ShortString& image);

} // namespace game
