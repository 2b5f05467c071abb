#pragma once
// The windows of the map's blockers and of the game's community pages:
// - game::CBlockerDialog ("window_blocker"): the blocker's price (resources, artefacts, hearts) and
//   the choice to pay it; result 1 pays and starts the removal;
// - game::CBlockerWindow ("blocker_locked_window"): why the blocker cannot be removed yet: the
//   buildings to see to first, or, with none, the "access_denied" panel with the community links;
// - game::CAfterBlockerWindow ("after_blocker_window"): a building still waiting for something, and
//   the way to it ("show_blocker");
// - game::CCommunityWindow ("community_window"): the community links.
//
// A community follow grants the one-time reward ("community_reward" and the gems of
// "community_visit_crystals"), then opens the page: only http and https addresses are opened,
// anything else (or an empty setting) is logged and opens nothing.

#include "Game/Economy/CFund.h"
#include "Game/Windows/Base/MessageBoxes.h"

#include <memory>
#include <string>

namespace game
{

class Building;
class CBlocker;

class CBlockerDialog : public CDialogBox
{
public:
    static constexpr char kTemplate[] = "window_blocker";

    // The price is copied: the dialog may outlive the blocker's configuration.
    CBlockerDialog(bool defaultOkCaption, const CFundRates& price, Building* blocker);
    ~CBlockerDialog() override;

    void Refresh();
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;

private:
    int HeartsNeeded() const;

    CFundRates m_Price;
    Building* m_Blocker; // not owned; checked against its alive token
    std::weak_ptr<char> m_BlockerAlive;
};

// Builds the dialog, writes its title and message, lays it out and opens it over the parent.
CBlockerDialog* ShowBlockerDialog(ob::gui::CWindow& parent, const ob::WString& title,
                                  const ob::WString& message, const CFundRates& price, bool defaultOkCaption,
                                  Building* blocker);

class CBlockerWindow : public CWindow
{
public:
    static constexpr char kTemplate[] = "blocker_locked_window";
    static constexpr char kAccessDenied[] = "access_denied";

    explicit CBlockerWindow(Building& blocker);

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    // The number of slots filled with buildings.
    int GetFilledSlots() const { return m_Filled; }
    ob::gui::CBaseWidget* GetAccessDenied() const { return m_AccessDenied.get(); }

private:
    void ShowAccessDenied();

    Building* m_Blocker; // not owned
    ob::gui::WidgetPtr m_AccessDenied;
    int m_Filled = 0;
};

class CAfterBlockerWindow : public CWindow
{
public:
    static constexpr char kTemplate[] = "after_blocker_window";

    explicit CAfterBlockerWindow(Building& building);

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    Building* GetTarget() const { return m_TargetAlive.expired() ? nullptr : m_Target; }

private:
    Building* m_Target = nullptr; // not owned; may be null
    std::weak_ptr<char> m_TargetAlive;
};

class CCommunityWindow : public CWindow
{
public:
    static constexpr char kTemplate[] = "community_window";

    CCommunityWindow();

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
};

// The follow of a community link from a window: the one-time reward (the owner's "reward_string"
// is removed and the owner laid out again), then the page of that server setting.
void FollowCommunityLink(ob::gui::CBaseWidget& owner, ob::gui::CBaseWidget& rewardHolder,
                         const char* setting);

} // namespace game
