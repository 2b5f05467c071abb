/*
 * Runs the windows around blocked buildings: the dialog that takes the price, the window that
 * lists what must be done first, the one that points to the blocking building, and the community
 * page with its reward. Constructors load a template and fill its named parts, and button presses
 * arrive in OnEvent, where the sender's name picks the action. A building can go away while its
 * window is open, so the dialog and the after-blocker window store an alive token beside the raw
 * pointer. The community reward is shared by two windows through the same pair of functions.
 */
#include "Game/Map/Windows/Buildings/BlockerWindows.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Map/Building.h"
#include "Game/Map/CBlocker.h"
#include "Game/Map/CMap.h"
#include "Game/Map/MapMinigames.h"
#include "Game/Map/Windows/Buildings/BuildingWindowParts.h"
#include "Game/Quests/CQuestManager.h"
#include "Game/Services/BuildingStatistics.h"
#include "Game/Services/CommunityLinks.h"
#include "Game/Services/MapQuestsList.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Collections/CRequirementsWidget.h"
#include "engine/diag/CLog.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"
#include "os/url_opener.h"

#include <algorithm>

namespace game
{
namespace
{

// The sender is tested first, so an event without one is refused before the name is read. After a
// true result the callers use the sender without a further check.
bool IsPressedEvent(const char* name, const ob::gui::CBaseWidget* sender)
{
    return sender != nullptr && std::string_view(name) == "pressed";
}

// The "reward_string" line goes once the reward is taken; otherwise "number" shows the gems.
void ShowCommunityReward(ob::gui::CBaseWidget& holder)
{
    if (Service<ICommunityLinks>()->IsRewardTaken())
    {
        RemoveChildWidget(holder, "reward_string");
        return;
    }
    const CFundsHolder* funds = CFundsHolder::Instance();
    SetPartText(holder, "number", ToWStringInt(funds != nullptr ? funds->GetCommunityVisitCrystals() : 0));
}

} // namespace

// ---- community follow

void FollowCommunityLink(ob::gui::CBaseWidget& owner, ob::gui::CBaseWidget& rewardHolder, const char* setting)
{
    // The reward is given once for all the links together, because the taken mark does not depend
    // on the setting. With it taken, a press only opens the page.
    const std::shared_ptr<ICommunityLinks> links = Service<ICommunityLinks>();
    if (!links->IsRewardTaken())
    {
        // Marked before the gems are added, so whatever reacts to the change of funds already
        // finds the reward taken.
        links->SetRewardTaken();
        if (CFundsHolder* funds = CFundsHolder::Instance())
            funds->AddGems(funds->GetCommunityVisitCrystals());
        RemoveChildWidget(rewardHolder, "reward_string");
        // Removing the line changes the space its neighbours need, so the owner is laid out again.
        LayOut(owner);
    }
    const std::string url = links->GetUrl(setting);
    // The address comes from a setting, so it is checked before the system gets it: other schemes
    // than http and https are not opened. The messages name the setting and not the address.
    if (!os::IsWebUrl(url))
    {
        ob::diag::ShowMessage(1, "game", "The setting '%s' is no http or https address; nothing is opened",
                              setting);
        return;
    }
    if (!os::OpenUrl(url))
        ob::diag::ShowMessage(1, "game", "The page of '%s' could not be opened", setting);
}

// ---- blocker dialog

CBlockerDialog::CBlockerDialog(bool defaultOkCaption, const CFundRates& price, Building* blocker)
    : m_Price(price), m_Blocker(blocker),
      m_BlockerAlive(blocker != nullptr ? blocker->GetAliveToken() : std::weak_ptr<char>())
{
    // Done before the first Refresh, which compares the funds held with the price.
    building_windows::FinishActiveDrops();
    LoadWindowTemplate(kTemplate, kTemplate);
    if (!defaultOkCaption)
        building_windows::SetButtonCaption(FindChildWidget(*this, "ok_button"), u"$1069");
    Refresh();
    if (blocker != nullptr)
        SetPartImage(*this, "icon", blocker->GetIcon());
    // The dialog is its own key for this connection, and the destructor disconnects with the same
    // key. The callback captures this, so a connection that outlived the dialog would call into a
    // destroyed object.
    if (CFundsHolder* holder = CFundsHolder::Instance())
        holder->GetFundsChanged().Connect(this, [this] { Refresh(); });
}

CBlockerDialog::~CBlockerDialog()
{
    // The holder is looked up again instead of being remembered, as the dialog does not own it.
    if (CFundsHolder* holder = CFundsHolder::Instance())
        holder->GetFundsChanged().Disconnect(this);
}

int CBlockerDialog::HeartsNeeded() const
{
    // A dialog made without a blocker has an empty token, which also counts as expired. So this
    // one test covers both no blocker and a destroyed one, before the raw pointer is touched.
    if (m_BlockerAlive.expired())
        return 0;
    const auto* blocker = dynamic_cast<const CBlocker*>(m_Blocker);
    return blocker != nullptr ? blocker->GetHearts() : 0;
}

// Brings the heart hint, the price strip and the OK button in line with the current funds. It runs
// at construction and again at each change of funds, so it has to work on a dialog that is already
// filled.
void CBlockerDialog::Refresh()
{
    const int needed = HeartsNeeded();
    const bool hearts = building_windows::HasHearts(needed);
    if (ob::gui::CBaseWidget* heart = FindChildWidget(*this, "heart"))
    {
        if (hearts)
            heart->SetFlags(ob::gui::kWidgetHidden);
        else
        {
            heart->ClearFlags(ob::gui::kWidgetHidden);
            SetPartText(*this, "label_hearts", ToWStringInt(needed));
        }
    }
    if (CRequirementsWidget* strip = FindRequirementsWidget(*this))
    {
        // This is a copy of the list, because RemoveChild changes the strip's own list during the
        // loop.
        const std::vector<ob::gui::WidgetPtr> children = strip->GetChildren();
        for (const ob::gui::WidgetPtr& child : children)
            strip->RemoveChild(child);
        // The old items must be gone before Build adds the new ones, or a refresh would put a
        // second set beside the first.
        strip->PurgeRemovedChildrenNow();
        strip->Build(m_Price, m_Price, this, !hearts);
        strip->SetOwnerKind(CRequirementsWidget::kBlockerDialog);
        strip->SetOwnerObjectName(
            building_windows::BuildingName(m_BlockerAlive.expired() ? nullptr : m_Blocker));
    }
    const CFundsHolder* holder = CFundsHolder::Instance();
    const bool held = holder != nullptr &&
                      HasEnoughResources(holder->GetResources(), m_Price.GetBaseResources()) &&
                      HasArtefacts(holder->GetArtefacts(), m_Price.GetBaseArtefacts());
    // The button needs all three: resources, artefacts and hearts. With the whole price in hand
    // but hearts short, it stays disabled and the heart hint shows the number needed. Without a
    // funds holder nothing counts as held.
    SetWidgetDisabled(FindChildWidget(*this, "ok_button"), !(held && hearts));
}

void CBlockerDialog::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    // The base dialog closes on every press; this one pays first.
    CWindow::OnEvent(name, sender);
    if (!IsPressedEvent(name, sender))
        return;
    const std::string_view pressed = sender->GetName().View();
    if (pressed == "ok_button")
    {
        SetResult(1);
        SetWidgetDisabled(FindChildWidget(*this, "ok_button"), true);
        // The fire, cluster and building names are taken before any effect starts, so the event
        // sent below describes the price and blocker as they stood at the press.
        const int fire = m_Price.GetPayableFire();
        const Building* blocker = m_BlockerAlive.expired() ? nullptr : m_Blocker;
        const std::string cluster = building_windows::ClusterName(blocker);
        const std::string building = building_windows::BuildingName(blocker);
        // With a strip the satisfied items fly and no close effect is started here; without one
        // there is nothing to fly and the dialog closes at once.
        if (CRequirementsWidget* strip = FindRequirementsWidget(*this))
            strip->FlySatisfiedItems();
        else
            PlayCloseEffect();
        if (fire > 0)
            Service<IBuildingStatistics>()->SendLightsChangeEvent(fire, cluster, building);
    }
    else if (pressed == "cancel_button")
    {
        SetResult(0);
        PlayCloseEffect();
    }
    else if (pressed == "goto_button")
    {
        SetResult(0);
        // Connected before the close effect starts, so the listener is in place when the signal
        // comes. It captures nothing and so does not depend on the dialog still existing. The
        // result is 0, as for cancel, since nothing was paid.
        closed.Connect([](int) { Service<IMapQuestsList>()->FlashPlainQuests(); });
        PlayCloseEffect();
    }
}

CBlockerDialog* ShowBlockerDialog(ob::gui::CWindow& parent, const ob::WString& title,
                                  const ob::WString& message, const CFundRates& price, bool defaultOkCaption,
                                  Building* blocker)
{
    const auto dialog = ob::misc::MakeRef<CBlockerDialog>(defaultOkCaption, price, blocker);
    SetPartText(*dialog, "title", title);
    SetPartText(*dialog, "message", message);
    // The order matters: the texts decide the layout, and centering needs the final size.
    LayOut(*dialog);
    CenterOver(*dialog, parent);
    parent.ShowModal(dialog);
    // The local reference ends with this function, so the returned pointer is good only for as
    // long as the parent keeps the dialog.
    return dialog.get();
}

// ---- blocker window

CBlockerWindow::CBlockerWindow(Building& blocker) : m_Blocker(&blocker)
{
    LoadWindowTemplate(kTemplate, kTemplate);
    FitLabelBoxToText(*this, "subtitle_back");
    FitLabelBoxToText(*this, "title_image");
    SetPartText(*this, "title", blocker.GetTitle());
    SetPartImage(*this, "building_icon", blocker.GetIcon());
    SetPartText(*this, "building_descr", blocker.GetDescription());

    std::vector<ob::gui::CBaseWidget*> slots;
    if (ob::gui::CBaseWidget* area = FindChildWidget(*this, "buildings_area"))
    {
        // Slots are found by name, from "building_0" up to the number of children less one.
        // Children with other names leave null entries at the end or in between, which is why the
        // loops below test each slot.
        const size_t count = area->GetChildren().size();
        for (size_t i = 0; i < count; ++i)
        {
            const std::string name = "building_" + std::to_string(i);
            slots.push_back(FindChildWidget(*area, name.c_str()));
        }
    }
    std::vector<ob::ShortString> ids;
    if (CMapObjectMinigame* minigame = blocker.GetMinigame())
        ids = minigame->PropertyValues("id");
    // The buildings to see to first: the block's ids that name a building and no blocker. The
    // block that binds a blocker lists the blocker itself, so "no ids" would never hold for one the
    // player can tap: with no building to list, the blocker waits on the game itself.
    std::vector<Building*> buildings;
    if (CMap* map = CMap::Current())
        for (const ob::ShortString& id : ids)
            if (Building* building = map->FindBuilding(id); building != nullptr && map->FindBlocker(id) == nullptr)
                buildings.push_back(building);
    size_t next = 0;
    for (Building* building : buildings)
    {
        // Buildings beyond the number of slots are not listed.
        if (next >= slots.size())
            break;
        ob::gui::CBaseWidget* slot = slots[next++];
        if (slot == nullptr)
            continue;
        SetPartText(*slot, "building_label", building->GetTitle());
        SetPartImage(*slot, "building_icon", building->GetIcon());
        LayOut(*slot);
        ++m_Filled;
    }
    // Slots left over are marked for removal: with four slots and two buildings, next is 2 and
    // slots 2 and 3 go.
    for (size_t i = next; i < slots.size(); ++i)
        if (slots[i] != nullptr)
            slots[i]->SetFlags(ob::gui::kWidgetPendingRemoval);
    // Decided by the buildings found and not by the slots filled, so a template without slots does
    // not by itself bring up the access panel.
    if (buildings.empty())
        ShowAccessDenied();
    if (CQuestManager::Instance().GetActiveQuests().empty())
        building_windows::SetButtonCaption(FindChildWidget(*this, "ok_button"), u"$101");
}

// Swaps the usual hint for a panel with the community links. The panel is kept in m_AccessDenied
// because OnEvent later needs it to find the reward line.
void CBlockerWindow::ShowAccessDenied()
{
    RemoveChildWidget(*this, "access");
    RemoveChildWidget(*this, "to_remove_blocker");
    // The asset is requested before the factory applies the template of the same name.
    if (ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance())
        manager->LoadAsset(ob::ShortString(kAccessDenied));
    m_AccessDenied = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString(kAccessDenied), 0, 0);
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    // A template that fails is only logged: the bare widget is still added, so the code below and
    // OnEvent can rely on m_AccessDenied being set.
    if (factory == nullptr || !factory->ApplyTemplate(ob::ShortString(kAccessDenied), m_AccessDenied.get()))
        ob::diag::ShowMessage(1, "game", "Widget template '%s' is missing or does not read", kAccessDenied);
    AddChild(m_AccessDenied);
    ShowCommunityReward(*m_AccessDenied);
    LayOut(*m_AccessDenied);
}

void CBlockerWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (!IsPressedEvent(name, sender))
        return;
    const std::string_view pressed = sender->GetName().View();
    // The reward line sits in the access panel when there is one, otherwise it is looked for in
    // the window itself. The links pass the same widget as owner and as reward holder, so only
    // that part is laid out again.
    ob::gui::CBaseWidget& rewards =
        m_AccessDenied ? *m_AccessDenied : static_cast<ob::gui::CBaseWidget&>(*this);
    if (pressed == "ok_button")
    {
        Service<IMapQuestsList>()->RefreshQuestLines();
        PlayCloseEffect();
    }
    else if (pressed == "follow_facebook_button")
        FollowCommunityLink(rewards, rewards, "facebook_url");
    else if (pressed == "follow_odnoklassniki_button")
        FollowCommunityLink(rewards, rewards, "odnoklassniki_url");
    else if (pressed == "follow_vkontakte_button")
        FollowCommunityLink(rewards, rewards, "vk_url");
}

// ---- after-blocker window

CAfterBlockerWindow::CAfterBlockerWindow(Building& building)
{
    LoadWindowTemplate(kTemplate, kTemplate);
    SetPartText(*this, "title_label", building.GetTitle());
    SetPartText(*this, "desc", building.GetDescriptionText());
    // No blocking building is a normal result: the window then has no icon to set and its button
    // has nothing to focus.
    m_Target = building.FindBlockingBuilding();
    if (m_Target != nullptr)
    {
        m_TargetAlive = m_Target->GetAliveToken();
        SetPartImage(*this, "icon", m_Target->GetIcon());
    }
}

void CAfterBlockerWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (!IsPressedEvent(name, sender))
        return;
    Building* target = GetTarget();
    // The target is asked for at the press, not taken from the constructor's pointer, and the
    // sender's name is read before the close effect starts. Every press closes the window, but
    // only "show_blocker" with a target moves the map.
    const bool focus = sender->GetName().View() == "show_blocker" && target != nullptr;
    PlayCloseEffect();
    if (focus)
        Service<IMapScreen>()->FocusObject(target);
}

// ---- community window

CCommunityWindow::CCommunityWindow()
{
    LoadWindowTemplate(kTemplate, kTemplate);
    // The window itself is the reward holder here, so the reward line and the number are looked up
    // among its own parts.
    ShowCommunityReward(*this);
}

void CCommunityWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (!IsPressedEvent(name, sender))
        return;
    const std::string_view pressed = sender->GetName().View();
    if (pressed == "goto_button_fb")
        FollowCommunityLink(*this, *this, "facebook_url");
    else if (pressed == "goto_button_ok")
        FollowCommunityLink(*this, *this, "odnoklassniki_url");
    else if (pressed == "goto_button_vk")
        FollowCommunityLink(*this, *this, "vk_url");
    else if (pressed == "goto_button_gplus")
    {
        // This button follows no link: it sets the result and starts the close effect, which the
        // three link buttons do not do here.
        SetResult(1);
        PlayCloseEffect();
    }
}

} // namespace game
