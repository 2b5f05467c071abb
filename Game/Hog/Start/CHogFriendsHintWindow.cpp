/*
 * Builds a scrollable list of friends and lets the player choose the one whose hint to borrow. The
 * window's Fill takes copies of the friends from the registry and makes an item for each; an item
 * that is cooling down counts down in its own Update and becomes tappable at zero. A tap goes from
 * the item to the window's SelectFriend, which stores a copy of the friend and moves the
 * highlight. The choice is reported through choiceSignal only when the choose button is pressed,
 * and the window then starts to close.
 */
#include "Game/Hog/Start/CHogFriendsHintWindow.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/CHogHint.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/HogLeaderboard.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Widgets/CustomWidgets.h"

#include "engine/diag/CLog.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CClipWidget.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/res/CGuiFactory.h"

#include <algorithm>
#include <vector>

namespace game
{
namespace
{

// Logs the same message whether the factory is absent or the template cannot be applied. The
// callers here ignore the answer and go on with whatever children the widget has.
bool ApplyTemplate(const char* id, ob::gui::CBaseWidget& widget)
{
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    if (factory != nullptr && factory->ApplyTemplate(ob::ShortString(id), &widget))
        return true;
    ob::diag::ShowMessage(1, "game", "Template '%s' is missing", id);
    return false;
}

// Never negative: with a last hint at 1000 and a cooldown of 3600 the end is 4600, so at 4000 the
// answer is 600, and at 5000 it is 0 rather than -400.
int64_t RemainingSeconds(const HogFriend& person)
{
    const int64_t end = person.lastHintTime + Service<IHogFriends>()->GetHogFriendCooldown();
    return std::max<int64_t>(0, end - WallClockSeconds());
}

} // namespace

// ---- an item

CHogFriendsHintWidget::CHogFriendsHintWidget(const HogFriend& person, CHogFriendsHintWindow& window)
    : ob::gui::CWidget(ob::ShortString(kTemplate), 0, 0u), m_Person(person), m_Window(window)
{
    ApplyTemplate(kTemplate, *this);
    if (auto* name = dynamic_cast<ob::gui::CLabelWidget*>(FindChildWidget(*this, "name")))
        name->SetText(m_Person.name);
    if (auto* face = dynamic_cast<CAvatarImageWidget*>(FindChildWidget(*this, "face_of_friend")))
        Service<IHogFriends>()->ShowAvatar(m_Person, *face);
    else
        ob::diag::ShowMessage(1, "game", "'%s' has no avatar widget \"face_of_friend\"", kTemplate);
    // The registry decides the starting state; from then on Update goes by RemainingSeconds alone.
    m_OnCooldown = !Service<IHogFriends>()->IsHogHintReady(m_Person, WallClockSeconds());
    if (m_OnCooldown)
    {
        // Only a cooling item is switched over, so the template itself has to come in the ready
        // look. ShowReady reverses these three calls.
        SetWidgetHidden(FindChildWidget(*this, "hint_widget"), true);
        SetWidgetHidden(FindChildWidget(*this, "cooldown_timer"), false);
        SetWidgetHidden(FindChildWidget(*this, "avatar_cooldown"), false);
    }
    if (const std::shared_ptr<CHogHint> hint = GetHogHint(kHintName))
        if (auto* icon = dynamic_cast<ob::gui::CImageWidget*>(FindChildWidget(*this, "hint_icon")))
        {
            icon->SetImage(hint->GetImageName());
            icon->ApplyStretch();
        }
}

bool CHogFriendsHintWidget::OnTap(const ob::misc::IntVector&, bool)
{
    if (!m_OnCooldown)
        m_Window.SelectFriend(*this);
    // The tap counts as handled even while the friend is cooling down; it just selects nobody.
    return true;
}

void CHogFriendsHintWidget::Update()
{
    ob::gui::CWidget::Update();
    if (!m_OnCooldown)
        return;
    // Kept in 64 bits for the test against 0 below; the label's value is limited to INT32_MAX
    // before the cast, because a larger remainder would not fit an int32_t.
    const int64_t remaining = RemainingSeconds(m_Person);
    if (auto* timer = dynamic_cast<ob::gui::CLabelWidget*>(FindChildWidget(*this, "cooldown_timer")))
        timer->SetText(FormatHms(static_cast<int32_t>(std::min<int64_t>(remaining, INT32_MAX))));
    // ShowReady clears m_OnCooldown, so the early return above takes over and this happens once in
    // an item's life.
    if (remaining == 0)
        ShowReady();
}

void CHogFriendsHintWidget::ShowReady()
{
    m_OnCooldown = false;
    SetWidgetHidden(FindChildWidget(*this, "hint_widget"), false);
    SetWidgetHidden(FindChildWidget(*this, "avatar_cooldown"), true);
    SetWidgetHidden(FindChildWidget(*this, "cooldown_timer"), true);
}

void CHogFriendsHintWidget::SetSelected(bool on)
{
    auto* selection = dynamic_cast<ob::gui::CClipWidget*>(FindChildWidget(*this, "selection"));
    if (selection == nullptr)
        return;
    if (!on)
    {
        selection->SetFlags(ob::gui::kWidgetHidden);
        return;
    }
    selection->ClearFlags(ob::gui::kWidgetHidden);
    // Restarted from its first frame.
    for (ob::misc::anim::CClipObject* object : selection->GetClip().Objects())
    {
        object->Stop();
        object->Resume();
    }
}

// ---- the window

CHogFriendsHintWindow::CHogFriendsHintWindow(std::optional<HogFriend> chosen, std::string modeName)
    : m_Chosen(std::move(chosen)), m_ModeName(std::move(modeName))
{
    // The template has to be loaded before the scroll widget can be looked up in it. If the lookup
    // finds nothing, m_FriendsScroll is null, and Fill, Update, SelectFriend and OnDrag each skip
    // their work on the list.
    LoadWindowTemplate(kTemplate, kTemplate);
    m_FriendsScroll = FindChild(ob::ShortString("friends_scroll_widget"), true);
    Fill();
    LayOut(*this);
}

void CHogFriendsHintWindow::AddItem(const ob::gui::WidgetPtr& item)
{
    item->UpdateTree();
    LayOut(*item);
    m_FriendsScroll->AddChild(item);
}

void CHogFriendsHintWindow::Fill()
{
    if (!m_FriendsScroll)
        return;
    std::vector<HogFriend> friends = Service<IHogFriends>()->GetFriends();
    const std::shared_ptr<IHogFriends> registry = Service<IHogFriends>();
    // One clock reading serves both passes below, so a friend whose cooldown ends between them is
    // not added by both.
    const int64_t now = WallClockSeconds();
    // Only this copy is sorted; the second pass walks the unsorted list, so the ready friends are
    // added in the registry's order.
    std::vector<HogFriend> byLastHint = friends;
    std::sort(byLastHint.begin(), byLastHint.end(),
              [](const HogFriend& a, const HogFriend& b) { return a.lastHintTime < b.lastHintTime; });
    const auto add = [this](const HogFriend& person)
    {
        const auto item = ob::misc::MakeRef<CHogFriendsHintWidget>(person, *this);
        AddItem(item);
        if (m_Chosen && m_Chosen->guid == person.guid)
            item->SetSelected(true);
    };
    for (const HogFriend& person : byLastHint)
        if (!registry->IsHogHintReady(person, now))
            add(person);
    for (const HogFriend& person : friends)
        if (registry->IsHogHintReady(person, now))
            add(person);
    // A plain widget rather than a friend item: it is added even when there are no friends, and
    // the cast in SelectFriend passes over it.
    const auto facebook = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString("facebook_widget"), 0, 0u);
    ApplyTemplate("facebook_widget", *facebook);
    AddItem(facebook);
    Service<IHogLeaderboard>()->ArrangeItems(*m_FriendsScroll, kColumns);
    // Counts the friends without the extra widget, since Update compares it with the size of the
    // registry's list.
    m_ShownFriends = friends.size();
}

void CHogFriendsHintWindow::Update()
{
    // With 0 shown, a registry growing to 1 changes nothing, while growing to 4 refills the list
    // and sets the count to 4. After that the condition stays false, so later growth from 4 to 6
    // does not rebuild the items.
    if (m_FriendsScroll && m_ShownFriends <= 1 && Service<IHogFriends>()->GetFriends().size() > 1)
    {
        // The children are only flagged here, which leaves the list unchanged while the loop walks
        // it. The refill makes new items, and Fill highlights the chosen friend again by guid.
        for (const ob::gui::WidgetPtr& child : m_FriendsScroll->GetChildren())
            child->SetFlags(ob::gui::kWidgetPendingRemoval);
        // The old items go now, so that the list is arranged without them.
        m_FriendsScroll->UpdateTree();
        Fill();
    }
    CWindow::Update();
}

void CHogFriendsHintWindow::SelectFriend(CHogFriendsHintWidget& item)
{
    // Compared by guid, so another tap on the chosen friend does not restart the selection
    // animation.
    if (m_Chosen && m_Chosen->guid == item.GetPerson().guid)
        return;
    m_Chosen = item.GetPerson();
    m_ChosenHintName = CHogFriendsHintWidget::kHintName;
    m_ChosenNumber = 0;
    if (m_FriendsScroll)
        for (const ob::gui::WidgetPtr& child : m_FriendsScroll->GetChildren())
            if (auto* other = dynamic_cast<CHogFriendsHintWidget*>(child.get());
                other != nullptr && other != &item)
                other->SetSelected(false);
    item.SetSelected(true);
    if (auto* choose = dynamic_cast<ob::gui::CButtonWidget*>(FindChildWidget(*this, "choose_button")))
    {
        choose->SetDisabled(false);
        choose->ClearFlags(ob::gui::kWidgetDisabled);
    }
}

// The base sees each event first, including those ignored here. The choice is emitted before the
// close effect starts, and handlers receive references to the window's own members, so a handler
// that needs the friend or the hint name later has to copy them.
void CHogFriendsHintWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    const std::string_view senderName = sender->GetName().View();
    if (senderName == "close_button")
        PlayCloseEffect();
    else if (senderName == "choose_button")
    {
        // With nobody chosen there is no friend to report.
        if (m_Chosen)
            choiceSignal.Emit(*m_Chosen, m_ChosenHintName, m_ChosenNumber);
        PlayCloseEffect();
    }
}

bool CHogFriendsHintWindow::OnDrag(const ob::misc::IntVector& point, float velocity, int32_t phase,
                                   bool broadcast)
{
    if (CWindow::OnDrag(point, velocity, phase, broadcast))
        return true;
    if (!m_FriendsScroll || m_FriendsScroll->HasFlags(ob::gui::kWidgetHidden))
        return true;
    // The scroll widget takes the point in its parent's coordinates and ignores a drag while locked.
    ob::misc::IntVector local = point;
    // Subtracts the position of each widget between the list and this window, but not the window's
    // own. With the list in a panel at (40, 60) that sits directly in the window, the point (200,
    // 300) becomes (160, 240).
    for (const ob::gui::CBaseWidget* up = m_FriendsScroll->GetParent(); up != nullptr && up != this;
         up = up->GetParent())
    {
        const ob::misc::FloatVector position = up->GetPosition();
        local.x -= static_cast<int32_t>(position.x);
        local.y -= static_cast<int32_t>(position.y);
    }
    Service<IHogLeaderboard>()->OnGesture(*m_FriendsScroll, local, phase);
    return true;
}

} // namespace game
