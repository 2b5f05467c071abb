/*
 * Builds and runs the common part of a round's start window: price rows, boosters, rewards, the
 * friend's hint and the press that starts the round. The constructor loads the template and
 * settles flying drops; the content waits for Init, which calls virtual steps and so belongs in a
 * derived constructor. m_ShownPrice supplies the displayed amounts, m_Price the ones compared with
 * the stock and flown at the start. The chosen friend and its cooldown flag are set when the
 * window fills, then changed by Update and ChangeFriend. A result other than 0 means the round has
 * started, and further presses are ignored.
 */
#include "Game/Hog/Start/CHogStartWindow.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/CHogHint.h"
#include "Game/Hog/CHogScore.h"
#include "Game/Hog/HogHudWidgets.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/EconomyMap.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/HogBoosterTutorial.h"
#include "Game/Services/HogFriendsHintWindow.h"
#include "Game/Services/QuestManager.h"
#include "Game/Services/RewardsMap.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/State/Classes/CHogState.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Rewards/CDropManager.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "engine/TextConv.h"
#include "engine/diag/CLog.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"

#include <algorithm>
#include <string_view>

namespace game
{
namespace
{

constexpr char kLayout[] = "hog_start_window_02";
constexpr char kRewardIcon[] = "hog_start_window_reward_icon";
constexpr char kFenrikHint[] = "hint_fenrik";
constexpr char kFenrikQuest[] = "q_hint_fenrik_use";
constexpr char kResourceSuffix[] = "_resource";

// The widget of a resource's price row: its name and "_resource".
ob::gui::CBaseWidget* ResourceWidget(const ob::gui::CBaseWidget& window, const ob::ShortString& resource)
{
    return FindChildWidget(window, (std::string(resource.View()) + kResourceSuffix).c_str());
}

// Every price row the layout has, whatever resource it names: each widget named "..._resource".
void CollectResourceWidgets(ob::gui::CBaseWidget& widget, std::vector<ob::gui::CBaseWidget*>& found)
{
    for (const ob::gui::WidgetPtr& child : widget.GetChildren())
    {
        // The size test subtracts the literal's closing zero, leaving 9 characters, and asks for
        // more than that: "gold_resource" is a row, a widget named just "_resource" is not.
        const std::string_view name = child->GetName().View();
        if (name.size() > sizeof(kResourceSuffix) - 1 && name.ends_with(kResourceSuffix))
            found.push_back(child.get());
        // The search goes on below a match as well, so rows at any depth are found.
        CollectResourceWidgets(*child, found);
    }
}

// The drop manager whose drops the start window completes and whose HUD the price flies to: the
// map's, else the friend's map's during a visit.
CDropManager* CurrentDropManager()
{
    const std::shared_ptr<IRewardsMap> map = Service<IRewardsMap>();
    if (CDropManager* manager = map->GetCurrentMapDropManager(); CDropManager::IsLive(manager))
        return manager;
    if (CDropManager* manager = map->GetFriendMapDropManager(); CDropManager::IsLive(manager))
        return manager;
    return nullptr;
}

} // namespace

const char* HogStartWindowLayout()
{
    return kLayout;
}

// A button is replaced by its own label, so callers can name either kind of widget. A name that is
// not found, or that belongs to another kind, is passed over silently; layouts may therefore leave
// out parts.
void SetChildText(const ob::gui::CBaseWidget& root, const char* name, const ob::WString& text)
{
    ob::gui::CBaseWidget* widget = FindChildWidget(root, name);
    if (auto* button = dynamic_cast<ob::gui::CButtonWidget*>(widget))
        widget = button->GetLabel().get();
    if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(widget))
        label->SetText(text);
}

void SetChildImage(const ob::gui::CBaseWidget& root, const char* name, const ob::ShortString& image)
{
    if (auto* widget = dynamic_cast<ob::gui::CImageWidget*>(FindChildWidget(root, name)))
    {
        // The stretch is applied after the image is set, so that it works on the new picture.
        widget->SetImage(image);
        widget->ApplyStretch();
    }
}

CHogStartWindow::CHogStartWindow(const HogDescription& description, CHogState& state, const CFundRates& price,
                                 const CFundRates& shownPrice, const char* layout)
    : m_Description(description), m_State(state), m_Price(price), m_ShownPrice(shownPrice),
      m_ModeName(state.GetModeName())
{
    // The same asset is loaded whatever layout is asked for; the layout argument only picks the
    // template, with null meaning the default one.
    if (ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance())
        manager->LoadAsset(ob::ShortString(kLayout));
    const ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    const ob::ShortString layoutName(layout != nullptr ? layout : kLayout);
    if (factory != nullptr && factory->FindTemplate(layoutName) != nullptr)
        LoadWindowTemplate(kLayout, layoutName.c_str());
    else
        ob::diag::ShowMessage(1, "game", "Window template '%s' is missing", layoutName.c_str());
    m_CooldownLabel = ob::misc::CRefPtr<ob::gui::CBaseWidget>(FindChildWidget(*this, "cooldown_timer"));
    // What is still flying on the map is credited now: the round's price is judged on the real stock.
    if (CDropManager* drops = CurrentDropManager())
        drops->FinishAll();
    if (FindChildWidget(*this, "title_image") != nullptr)
        FitLabelBoxToText(*this, "title_image");
}

CHogStartWindow::~CHogStartWindow()
{
    // Dropping the token in the body expires it before the members are destroyed, so a callback
    // that fires during destruction already sees the window as gone.
    m_Alive.reset();
}

// The base constructor does not call this, because virtual calls made there would miss the derived
// overrides. A derived class calls it after setting the members its overrides read. InitExtra
// comes first, so that a subclass can change the layout before it is filled, and LayOut comes
// last, when rows have been removed and texts set.
void CHogStartWindow::Init()
{
    InitExtra();
    ShowTitle();
    ShowLevel(m_State);
    ShowProgress(m_State);
    ShowProgressLabel(m_State);
    ShowRequirements();
    ShowRewards();
    InitBoosters();
    InitFriendHint();
    m_ListButtonLeft = ob::misc::CRefPtr<ob::gui::CBaseWidget>(FindChildWidget(*this, "list_button_left"));
    m_ListButtonRight = ob::misc::CRefPtr<ob::gui::CBaseWidget>(FindChildWidget(*this, "list_button_right"));
    LayOut(*this);
}

void CHogStartWindow::ShowTitle()
{
    const uint32_t id = m_Description.GetDescriptionSreId();
    SetChildText(*this, "title_label", id != 0 ? LocalizedText(id) : ob::WString());
}

void CHogStartWindow::InitBoosters()
{
    ob::gui::CBaseWidget* list = FindChildWidget(*this, "list_boosters");
    if (list == nullptr)
        return;
    CFundsHolder* holder = CFundsHolder::Instance();
    // With no booster unlocked the whole list leaves the layout, title included.
    if (holder == nullptr || !holder->GetHogBoosters().AnyUnlocked())
    {
        MarkWidgetRemoved(list);
        return;
    }
    // The cast lets a layout use another kind of widget here; it then gets a title but no
    // boosters.
    if (auto* view = dynamic_cast<CHogBoostersListView*>(list))
        view->Fill(holder->GetHogBoosters(), this, m_State.GetPlayMode());
    SetChildText(*list, "title", ob::gui::LocalizeGuiText(GetBoostersTitle()));
}

void CHogStartWindow::ShowRequirements()
{
    std::vector<ob::gui::CBaseWidget*> rows;
    CollectResourceWidgets(*this, rows);
    // All rows are removed first and only those in the shown price are brought back. If the layout
    // has gold and food rows and the price names food alone, the gold row stays out, and so does a
    // row for a resource this code has never heard of.
    for (ob::gui::CBaseWidget* row : rows)
        MarkWidgetRemoved(row);
    for (const CGameResource& shown : m_ShownPrice.GetBaseResources())
    {
        ob::gui::CBaseWidget* widget = ResourceWidget(*this, shown.GetName());
        if (widget == nullptr)
            continue;
        widget->ClearFlags(ob::gui::kWidgetPendingRemoval);
        SetChildImage(*widget, "resource_icon", shown.GetImage());
        SetChildText(*widget, "resource_value_label", FormatAmount(shown));
        // The row displays the shown amount, but its marks are judged on the real price. A
        // resource missing from the real price gives null, and its marks are then left as they
        // are.
        ShowPriceItem(FindResource(m_Price.GetBaseResources(), shown.GetName()), *widget);
    }
    for (const char* border :
         {"subtitle_border_requirements", "subtitle_border_friends", "subtitle_border_no_friend"})
        if (FindChildWidget(*this, border) != nullptr)
            FitLabelBoxToText(*this, border);
    if (ob::gui::CBaseWidget* discount = FindChildWidget(*this, "discount_title"))
    {
        // The booster's value is a negative percentage, so the sign is turned for display: -20
        // reads "20%".
        if (const auto booster = FindActiveHogMapBooster(kMapBoosterHogCost))
            SetChildText(*discount, "procent_to_sale", ToWStringInt(-booster->value) + u"%");
        else
            MarkWidgetRemoved(discount);
    }
}

void CHogStartWindow::ShowPriceItem(const CGameResource* price, ob::gui::CBaseWidget& widget)
{
    if (price == nullptr)
        return;
    // The list is kept in a local variable because own points into it; searching the temporary
    // directly would leave that pointer dangling.
    const ResourceList player = GetPlayerResources();
    const CGameResource* own = FindResource(player, price->GetName());
    // A resource the player does not have at all counts as not enough, even against a price of 0.
    const bool enough = own != nullptr && own->GetCount() >= price->GetCount();
    if (ob::gui::CBaseWidget* check = FindChildWidget(widget, "check_resource_icon"))
    {
        if (enough)
            check->ClearFlags(ob::gui::kWidgetHidden);
        else
            check->SetFlags(ob::gui::kWidgetHidden);
    }
    // The add button and the check mark are opposites: exactly one of the two conditions holds for
    // a row.
    SetWidgetShownAndEnabled(FindChildWidget(widget, "add_resource_button"), !enough);

    // The cost booster counts for every window, the null-price booster only where the window
    // allows it, which the event window does not.
    const bool discounted =
        FindActiveHogMapBooster(kMapBoosterHogCost) != nullptr ||
        (FindActiveHogMapBooster(kMapBoosterAdvNullPrice) != nullptr && AllowsNullPrice());
    ob::gui::CBaseWidget* newPrice = FindChildWidget(widget, "new_price");
    ob::gui::CBaseWidget* lineRed = FindChildWidget(widget, "line_red");
    if (!discounted)
    {
        MarkWidgetRemoved(newPrice);
        MarkWidgetRemoved(lineRed);
        return;
    }
    SetChildText(widget, "new_price", ToWStringInt(price->GetCount()));
    const CGameResource* shown = FindResource(m_ShownPrice.GetBaseResources(), price->GetName());
    // The line stays only where the two amounts differ: shown 10 with a price of 8 keeps it, 10
    // with 10 drops it, since nothing was taken off that resource.
    if (shown != nullptr && shown->GetCount() == price->GetCount())
        MarkWidgetRemoved(lineRed);
}

// Only the marks of the existing rows are updated; rows are neither added nor removed. That makes
// it fit for use after a purchase, when the stock has changed but the price has not.
void CHogStartWindow::RefreshPriceMarks()
{
    for (const CGameResource& resource : m_Price.GetBaseResources())
        if (ob::gui::CBaseWidget* widget = ResourceWidget(*this, resource.GetName()))
            ShowPriceItem(&resource, *widget);
}

void CHogStartWindow::InitFriendHint()
{
    // The state starts as no friend and on cooldown, so the early return below leaves
    // GetChosenHint and GetChosenFriend with nothing to give.
    m_ChosenFriend.reset();
    m_FriendCooldown = true;
    const int64_t now = WallClockSeconds();
    const std::shared_ptr<IHogFriends> persons = Service<IHogFriends>();
    // The flag is static, so the friends are rebuilt for the first window of the run and not again
    // for later ones.
    static bool rebuilt = false;
    if (!rebuilt)
    {
        rebuilt = true;
        persons->Rebuild();
    }
    const int64_t cooldown = persons->GetHogFriendCooldown();
    const std::shared_ptr<IQuestManager> quests = Service<IQuestManager>();
    // The hint part appears once the quest is available or complete; until then its widget is
    // taken out and no friend is chosen.
    if (!quests->IsQuestAvailable(kFenrikQuest) && !quests->IsQuestComplete(kFenrikQuest))
    {
        MarkWidgetRemoved(FindChildWidget(*this, "friend_hint_widget"));
        return;
    }
    const std::optional<HogFriend> last = persons->GetLastHogFriend();
    // The friend used last is preferred if the hint is ready. Otherwise the list is searched, and
    // that same friend can still be picked there.
    if (last && last->friendStatus == 1 && persons->IsHogHintReady(*last, now))
    {
        m_ChosenFriend = last;
        m_FriendCooldown = false;
    }
    else
    {
        std::optional<int64_t> smallest;
        for (const HogFriend& person : persons->GetFriends())
        {
            // Seconds until the friend can help again: a last hint at 1000 with a cooldown of 300
            // leaves 100 at time 1200. The first friend at 0 or below ends the search; if there is
            // none, the one with the least time left is kept, so of 100 and 40 the 40 wins and the
            // countdown runs for that friend.
            const int64_t remaining = person.lastHintTime + cooldown - now;
            if (remaining <= 0)
            {
                m_ChosenFriend = person;
                m_FriendCooldown = false;
                break;
            }
            // The earlier friend keeps a tie.
            if (!smallest || remaining < *smallest)
            {
                smallest = remaining;
                m_ChosenFriend = person;
            }
        }
    }
    // The hint name is set even while the friend is on cooldown, so it is already there when
    // Update ends the wait.
    if (m_ChosenFriend)
        m_ChosenHintName = kFenrikHint;
    RefreshFriendWidgets();
}

void CHogStartWindow::RefreshFriendWidgets()
{
    ob::gui::CBaseWidget* ready = FindChildWidget(*this, "friends_hint");
    ob::gui::CBaseWidget* waiting = FindChildWidget(*this, "no_friends_hint");
    // Both widgets are hidden and disabled first, so at most one is visible afterwards whatever
    // was shown before. With no friend chosen both stay hidden.
    for (ob::gui::CBaseWidget* widget : {ready, waiting})
        if (widget != nullptr)
            widget->SetFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetDisabled);
    if (m_ChosenFriend)
    {
        ob::gui::CBaseWidget* shown = m_FriendCooldown ? waiting : ready;
        if (shown != nullptr)
            shown->ClearFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetDisabled);
    }
    if (CFundsHolder* holder = CFundsHolder::Instance();
        holder != nullptr && holder->GetFundsState() != nullptr)
        holder->GetFundsState()->GetHintState(kFenrikHint);
}

// A friend who is still on cooldown counts as none, here and in GetChosenFriend, so callers need
// not test the flag themselves.
std::shared_ptr<CHogHint> CHogStartWindow::GetChosenHint() const
{
    if (!m_ChosenFriend || m_FriendCooldown)
        return {};
    return GetHogHint(m_ChosenHintName);
}

const HogFriend* CHogStartWindow::GetChosenFriend() const
{
    // The pointer leads into the window's own member: it must not outlive the window, and a later
    // choice of friend changes what it points to.
    return m_ChosenFriend && !m_FriendCooldown ? &*m_ChosenFriend : nullptr;
}

bool CHogStartWindow::HasEnoughResources(const CFundRates& rates) const
{
    // The qualifier is needed because this method's name hides the free function inside the class.
    // The stock is fetched on each call, so a purchase made meanwhile counts.
    return game::HasEnoughResources(GetPlayerResources(), rates.GetBaseResources());
}

void CHogStartWindow::Update()
{
    CWindow::Update();
    if (m_RewardList)
    {
        // The left button leads to the next page and the right one to the previous, matching
        // OnEvent, so each is disabled when its own direction has no page left.
        if (auto* left = dynamic_cast<ob::gui::CButtonWidget*>(m_ListButtonLeft.get()))
            left->SetDisabled(!m_RewardList->HasNextPage());
        if (auto* right = dynamic_cast<ob::gui::CButtonWidget*>(m_ListButtonRight.get()))
            right->SetDisabled(!m_RewardList->HasPreviousPage());
    }
    if (!m_ChosenFriend || !m_FriendCooldown)
        return;
    // The time left is computed from the clock on every update and not counted down, so slow or
    // skipped frames do not distort it. It stops at 0 once the moment has passed.
    const int64_t remaining =
        std::max<int64_t>(0, m_ChosenFriend->lastHintTime + Service<IHogFriends>()->GetHogFriendCooldown() -
                                 WallClockSeconds());
    // The value is capped before it is narrowed to 32 bits, so a very long wait cannot wrap to a
    // negative time.
    if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(m_CooldownLabel.get()))
        label->SetText(FormatHms(static_cast<int32_t>(std::min<int64_t>(remaining, INT32_MAX))));
    if (remaining == 0)
    {
        // Clearing the flag swaps the waiting widget for the ready one and makes the next Update
        // return early, so this runs once per wait.
        m_FriendCooldown = false;
        RefreshFriendWidgets();
    }
}

void CHogStartWindow::Close()
{
    // Once the round has started, a plain Close does nothing; the window then ends through
    // FlyPriceAndClose.
    if (GetResult() == 0)
        CWindow::Close();
}

void CHogStartWindow::ScrollRewards(bool next)
{
    if (!m_RewardList)
        return;
    if (next)
        m_RewardList->ScrollToNextPage();
    else
        m_RewardList->ScrollToPreviousPage();
}

void CHogStartWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || name == nullptr || std::string_view(name) != "pressed")
        return;
    // HideArrow is asked first and therefore on each press, even after the start. A press it
    // reports as handled does nothing else.
    if (Service<IHogBoosterTutorial>()->HideArrow(*this) || GetResult() != 0)
        return;
    const std::string_view senderName = sender->GetName().View();
    if (senderName == "close_button")
    {
        if (CanClose())
            PlayCloseEffect();
    }
    else if (senderName == "add_resource_button")
        OnAddResource();
    else if (senderName == "search_button")
    {
        // The stock is compared again at the press, on the real price, and not taken from the
        // marks on screen, which may be older.
        if (HasEnoughResources(m_Price))
            StartSearch();
        else
            OnNotEnoughResources();
    }
    else if (senderName == "list_button_left")
        ScrollRewards(true);
    else if (senderName == "list_button_right")
        ScrollRewards(false);
    else if (senderName == "artefact_button")
    {
        // The pressed button carries its artefact's name in a hidden label that ShowRewardIcons
        // filled. Reading it back as UTF-8 restores the name the element had.
        auto* label = dynamic_cast<ob::gui::CLabelWidget*>(FindChildWidget(*sender, "fake_artefact_name"));
        if (label != nullptr)
            OnArtefactPressed(ob::ShortString(ob::WideToUtf8(label->GetText()).c_str()));
    }
    else if (senderName == "change_friend")
        ChangeFriend();
}

bool CHogStartWindow::OnMouseWheel(const ob::misc::IntVector& point, int32_t delta, uint32_t modifiers,
                                   bool broadcast)
{
    // The base class and its children get the wheel first, and the rewards move only if they did
    // not use it.
    if (CWindow::OnMouseWheel(point, delta, modifiers, broadcast))
        return true;
    // Turns that arrive while the list is still sliding are dropped, so one page change finishes
    // before the next begins.
    if (m_RewardList && m_RewardList->GetState() != CScrolledList::kAnimating)
    {
        if (delta > 0 && m_RewardList->HasPreviousPage())
            m_RewardList->ScrollToPreviousPage();
        else if (delta <= 0 && m_RewardList->HasNextPage())
            m_RewardList->ScrollToNextPage();
    }
    // The wheel is reported as used even when nothing scrolled, so the caller sees it as handled
    // at the ends of the list too.
    return true;
}

void CHogStartWindow::ChangeFriend()
{
    // The hint window answers later, so both callbacks carry a weak token and return if this
    // window has gone by then.
    const std::weak_ptr<int> alive = m_Alive;
    Service<IHogFriendsHintWindow>()->Open(
        *this, m_ChosenFriend, std::string(m_ModeName.View()),
        [this, alive](const HogFriend& person, const std::string& hintName, int)
        {
            if (alive.expired())
                return;
            // The friend, the hint name and the flag change together before the refresh, which
            // picks the widget to show from them. The chosen friend is taken as ready, without
            // another look at the cooldown.
            m_ChosenFriend = person;
            m_ChosenHintName = hintName;
            m_FriendCooldown = false;
            RefreshFriendWidgets();
        },
        [this, alive]
        {
            if (alive.expired())
                return;
            // This answer brings no new friend: the current one and its cooldown stay, and only
            // the hint name returns to the default.
            if (m_ChosenFriend)
                m_ChosenHintName = kFenrikHint;
            RefreshFriendWidgets();
        });
}

void CHogStartWindow::StartSearch()
{
    // The listeners run while the result is still 0. Setting the result afterwards blocks further
    // presses and a plain Close, so one window starts one round.
    startSignal.Emit();
    SetResult(kResultStarted);
    if (auto* search = dynamic_cast<ob::gui::CButtonWidget*>(FindChildWidget(*this, "search_button")))
        search->SetDisabled(true);
    FlyPriceAndClose();
}

void CHogStartWindow::FlyPriceAndClose()
{
    CDropManager* drops = CurrentDropManager();
    bool flew = false;
    for (const CGameResource& resource : m_Price.GetBaseResources())
    {
        // Resources that cost nothing do not fly, and without a drop manager none do, which leads
        // to the direct close below.
        if (resource.GetCount() == 0 || drops == nullptr)
            continue;
        ob::gui::CBaseWidget* widget = ResourceWidget(*this, resource.GetName());
        if (widget == nullptr)
            continue;
        if (auto* search = dynamic_cast<ob::gui::CButtonWidget*>(FindChildWidget(*this, "search_button")))
            search->SetDisabled(true);
        ob::gui::CBaseWidget* icon = FindChildWidget(*widget, "resource_icon");
        const ob::gui::CBaseWidget& from = icon != nullptr ? *icon : *widget;
        // The flight starts at a point relative to this window: with the window at (200, 100) and
        // the icon at (260, 340) it begins at (60, 240). If the row has no icon, the row itself is
        // the starting point.
        const ob::misc::FloatVector origin = GetAbsolutePosition(false);
        const ob::misc::FloatVector at = from.GetAbsolutePosition(false);
        drops->FlyFromWindow(resource.GetCount(), {at.x - origin.x, at.y - origin.y}, from.GetSize(),
                             CDropEntry(resource, drops), *this);
        flew = true;
    }
    // If something flew, no close is started here; the window was passed to FlyFromWindow with
    // each resource. If nothing did, this is the step that closes it.
    if (!flew)
        PlayCloseEffect();
}

void CHogStartWindow::ShowRewardIcons(const std::vector<const CFundElement*>& elements)
{
    m_RewardList =
        ob::misc::CRefPtr<CScrolledList>(dynamic_cast<CScrolledList*>(FindChildWidget(*this, "reward_list")));
    // A layout without the list leaves m_RewardList null, which Update, ScrollRewards and
    // OnMouseWheel all check for.
    if (!m_RewardList)
        return;
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    for (const CFundElement* element : elements)
    {
        const auto item = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString(kRewardIcon), 0, 0u);
        if (factory == nullptr || !factory->ApplyTemplate(ob::ShortString(kRewardIcon), item.get()))
        {
            ob::diag::ShowMessage(1, "game", "Widget template '%s' is missing", kRewardIcon);
            // Every icon uses the same template, so the first failure ends the loop instead of
            // repeating the message for each reward.
            return;
        }
        SetChildImage(*item, "icon", element->GetImage());
        // The label serves as storage, not as text to read: it carries the element's name for the
        // press handler and is hidden at once.
        if (ob::gui::CBaseWidget* name = FindChildWidget(*item, "fake_artefact_name"))
        {
            if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(name))
                label->SetText(ob::Utf8ToWide(std::string(element->GetName().View())));
            name->SetFlags(ob::gui::kWidgetHidden);
        }
        m_RewardList->AddChild(item);
    }
    // The list is arranged once, after the last icon has been added.
    m_RewardList->Arrange();
}

} // namespace game
