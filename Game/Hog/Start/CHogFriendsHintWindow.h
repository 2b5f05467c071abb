#pragma once
// game::CHogFriendsHintWindow: where the player picks the friend whose hint he borrows for a round,
// opened over the start window. The friends are listed in the scroll list "friends_scroll_widget"
// (arranged and dragged through the online services' scroll area), three to a row, as
// game::CHogFriendsHintWidget items, each with its picture in "face_of_friend": those cooling down,
// then the ready ones, then "facebook_widget", each added in front of the ones before, so the list
// reads "facebook_widget",
// the ready friends from the last to the first, then the cooling ones from the latest to the earliest
// last hint. A tap on a ready friend selects it; "choose_button" reports the choice and closes,
// "close_button" closes without one. The friends are the registry's copies: the window keeps what
// it showed however the registry changes.

#include "Game/Services/HogFriends.h"
#include "Game/Windows/Base/CWindow.h"
#include "Game/Windows/Common/CSignal.h"

#include "engine/gui/CWidget.h"

#include <optional>
#include <string>

namespace game
{

class CHogFriendsHintWindow;

class CHogFriendsHintWidget : public ob::gui::CWidget
{
public:
    static constexpr char kTemplate[] = "friend_widget";
    static constexpr char kHintName[] = "hint_fenrik";

    CHogFriendsHintWidget(const HogFriend& person, CHogFriendsHintWindow& window);

    bool OnTap(const ob::misc::IntVector& point, bool broadcast) override;
    // While cooling down: the countdown on the wall clock, the friend tappable at 0.
    void Update() override;
    void SetSelected(bool on);

    const HogFriend& GetPerson() const { return m_Person; }
    bool IsOnCooldown() const { return m_OnCooldown; }

private:
    void ShowReady();

    HogFriend m_Person;
    CHogFriendsHintWindow& m_Window; // the window owns the list that owns this item
    bool m_OnCooldown = false;
};

class CHogFriendsHintWindow : public CWindow
{
public:
    static constexpr char kTemplate[] = "hog_friends_hint_window";
    static constexpr int32_t kColumns = 3;

    CHogFriendsHintWindow(std::optional<HogFriend> chosen, std::string modeName);

    // (friend, hint name, number): the friend chosen now, the tapped item's hint ("" until a tap).
    CSignal<const HogFriend&, const std::string&, int> choiceSignal;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    bool OnDrag(const ob::misc::IntVector& point, float velocity, int32_t phase, bool broadcast) override;
    // Refills once the registry holds more than one friend while the list showed one or none.
    void Update() override;
    void SelectFriend(CHogFriendsHintWidget& item);

    const std::optional<HogFriend>& GetChosen() const { return m_Chosen; }
    const std::string& GetChosenHintName() const { return m_ChosenHintName; }
    const std::string& GetModeName() const { return m_ModeName; }

private:
    void Fill();
    void AddItem(const ob::gui::WidgetPtr& item);

    ob::gui::WidgetPtr m_FriendsScroll;
    std::optional<HogFriend> m_Chosen;
    std::string m_ChosenHintName;
    int m_ChosenNumber = 0;
    std::string m_ModeName;
    size_t m_ShownFriends = 0;
};

} // namespace game
