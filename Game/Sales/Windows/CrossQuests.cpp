/*
 * Runs time-limited quests from the saved state through to their reward. The holder wraps each
 * active state entry in a CCrossQuest; CheckQuests decides which are installed or expired,
 * Complete queues the reward window, and Finish moves the id from the active to the passed list,
 * announces the change and deletes the quest. Buttons and windows can outlive a quest, so they
 * copy the values they need or check its weak life token before using it. The map reaches the
 * holder through a small adapter at the end.
 */
#include "Game/Sales/Windows/CrossQuests.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Online/ServerSettings.h"
#include "Game/Services/ChestScreen.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/SaleWindowQueue.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CCrossQuestHolderState.h"
#include "Game/State/Root/CGameState.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Session/CInternetMonitor.h"
#include "Game/Windows/Widgets/CustomWidgets.h"
#include "engine/TextConv.h"
#include "engine/diag/CLog.h"
#include "engine/gui/CToolTipHelperWidget.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"
#include "os/url_opener.h"

#include <cstdio>

namespace game
{

namespace
{

// The one slot that Instance, Create and Destroy share; it is empty until a holder is made and
// again after Destroy.
std::unique_ptr<CCrossQuestHolder>& Current()
{
    static std::unique_ptr<CCrossQuestHolder> holder;
    return holder;
}

int64_t NowSeconds()
{
    return WallClockSeconds();
}

// A picture from the images server for the named picture widget; other addresses are not fetched.
void ShowWebPicture(const ob::gui::CBaseWidget& root, const char* name, const std::string& file,
                    const std::string& cacheName)
{
    // Null when the template has no such child or it is not an avatar widget; the picture is then
    // skipped.
    auto* widget = dynamic_cast<CAvatarImageWidget*>(FindChildWidget(root, name));
    const char* base = GetFacebookImagesUrl();
    // A null base address is replaced by an empty string, because building a std::string from null
    // is undefined.
    const std::string url = std::string(base != nullptr ? base : "") + "/" + file;
    if (widget != nullptr && os::IsWebUrl(url))
        widget->SetAvatar(url, cacheName);
}

// Formats a time left as hours, minutes and seconds, each with at least two digits: 3725 gives
// 01:02:05. Hours do not roll over into days, so 90000 gives 25:00:00, and a passed deadline shows
// 00:00:00. The cap on hours keeps the cast to int in range.
ob::WString FormatClock(int64_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    char text[64];
    std::snprintf(text, sizeof text, "%2.2d:%2.2d:%2.2d",
                  static_cast<int>(std::min<int64_t>(seconds / 3600, 999999)),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return ob::Utf8ToWide(text);
}

bool ReadTemplateInto(ob::gui::CBaseWidget& widget, const char* id)
{
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    // A missing factory and a template that fails to apply end in the same log line and the same
    // false.
    if (factory != nullptr && factory->ApplyTemplate(ob::ShortString(id), &widget))
        return true;
    ob::diag::CLog::Instance().Write("CCrossQuestHolder", 3, "template '%s' is missing or does not read", id);
    return false;
}

} // namespace

// ---- quest ----

CCrossQuest::CCrossQuest(CCrossQuestHolder& holder, CCrossQuestState& state)
    : m_Holder(holder), m_State(&state)
{
}

// The deadline second itself still counts as running. CheckQuests uses the same limit and ends a
// quest only when the time is greater than m_TimeEnd.
bool CCrossQuest::IsShown() const
{
    return !m_Ended && NowSeconds() <= m_State->m_TimeEnd.Get();
}

// Brings the list into line with IsShown, using the quest's address as the button's key. A call
// that finds the button already right changes nothing, so this can run on every change.
void CCrossQuest::UpdateServiceButton(CServicesList& list)
{
    const bool present = list.HasKey(this);
    const bool shown = IsShown();
    if (present && !shown)
        list.RemoveKeyedButton(this);
    else if (!present && shown)
    {
        auto button = ob::misc::MakeRef<CCrossQuestButtonWidget>(*this);
        // The button may still be alive after the quest is deleted, so its handler touches `this`
        // only while the token has not expired.
        const std::weak_ptr<int> life = m_Life;
        button->pressed.Connect(
            [this, life]
            {
                if (!life.expired())
                    OpenWindow();
            });
        button->SetLayer(kCrossQuestButtonLayer);
        list.AddButton(button, this);
    }
}

void CCrossQuest::OpenWindow()
{
    ob::gui::CWindow* top = ob::core::GetTopWindow();
    if (top == nullptr)
        return;
    CCrossQuestWindow* window = OpenCrossQuestWindow(*top, *this);
    const std::weak_ptr<int> life = m_Life;
    // The raw state pointer is used only while the token lives. Finish removes the state entry and
    // deletes the quest in one call, so a window closed later finds the token expired and leaves
    // the state alone.
    CCrossQuestState* state = m_State;
    window->closed.Connect(
        [life, state](int result)
        {
            // Result 1 comes from the install buttons in CCrossQuestWindow::OnEvent. Complete
            // gives the reward only to quests with m_Started set, so opening the preview alone
            // earns nothing.
            if (!life.expired() && result == 1)
                state->m_Started.Set(true);
        });
}

// ---- holder ----

CCrossQuestHolder& CCrossQuestHolder::Instance()
{
    if (!Current())
    {
        CGameState::Instance();
        Current() = std::make_unique<CCrossQuestHolder>(CGameState::Get()->m_CrossQuests);
    }
    return *Current();
}

CCrossQuestHolder& CCrossQuestHolder::Create(CCrossQuestHolderState& state)
{
    // The old holder goes before the new one is built, so two never listen to the internet monitor
    // at once.
    Destroy();
    Current() = std::make_unique<CCrossQuestHolder>(state);
    return *Current();
}

void CCrossQuestHolder::Destroy()
{
    // Moved into a local first, so Current() is already empty while the holder's destructor runs.
    std::unique_ptr<CCrossQuestHolder> holder = std::move(Current());
    holder.reset();
}

CCrossQuestHolder::CCrossQuestHolder(CCrossQuestHolderState& state) : m_State(state)
{
    for (const auto& id : m_State.m_Passed)
        m_Passed.insert(id->c_str());
    for (const auto& quest : m_State.m_Active)
    {
        const std::string id = quest->m_Id.Get().c_str();
        // With a repeated id the first entry wins and later ones get no quest. The quest keeps a
        // pointer to the state entry, so the entry must stay in place as long as the quest lives.
        if (m_Quests.count(id) == 0)
            m_Quests.emplace(id, std::make_unique<CCrossQuest>(*this, *quest));
    }
    CInternetMonitor::Instance().changed.Connect(this,
                                                 [](bool available)
                                                 {
                                                     if (available)
                                                         ob::diag::CLog::Instance().Write("CCrossQuestHolder",
                                                                                          3, "internet on");
                                                 });
}

CCrossQuestHolder::~CCrossQuestHolder()
{
    // Removes the listener that the constructor registered under this same pointer.
    CInternetMonitor::Instance().changed.Disconnect(this);
}

// An installed quest completes at once when checkInstalled is true, otherwise only after its
// deadline. One that is not installed ends after its deadline without a reward, and the rest keep
// running.
void CCrossQuestHolder::CheckQuests(bool checkInstalled)
{
    const int64_t now = NowSeconds();
    // Ids are copied because Complete and Finish erase from m_Quests, which would break an
    // iterator over it. Each id is then looked up again, since a listener to `changed` may have
    // removed other quests meanwhile.
    std::vector<std::string> ids;
    for (const auto& [id, quest] : m_Quests)
        ids.push_back(id);
    for (const std::string& id : ids)
    {
        const auto found = m_Quests.find(id);
        if (found == m_Quests.end())
            continue;
        CCrossQuest& quest = *found->second;
        const bool installed = quest.GetState().m_Package.Get() == "installed";
        if (checkInstalled && installed)
        {
            Complete(quest);
            // Complete has deleted the quest, so the reference must not be used after this point.
            continue;
        }
        if (now <= quest.GetState().m_TimeEnd.Get())
            continue;
        if (installed)
            Complete(quest);
        else
            Finish(id);
    }
}

// Ends an installed quest and, if the player started it and it carries gems, queues the reward
// window first. Without either condition the quest simply finishes with no window.
void CCrossQuestHolder::Complete(CCrossQuest& quest)
{
    const CCrossQuestState& state = quest.GetState();
    // A copy, because Finish removes the state entry that holds the original and goes on using the
    // id afterwards.
    const std::string id = state.m_Id.Get().c_str();
    // Copied for the close handler, which runs after the quest and its state are gone.
    const int32_t gems = state.m_Gems.Get();
    if (state.m_Started.Get() && gems > 0)
    {
        auto window = ob::misc::MakeRef<CCrossQuestCompletedWindow>(state);
        window->closed.Connect(
            [gems](int)
            {
                if (CFundsHolder* funds = CFundsHolder::Instance())
                    funds->AddGems(gems);
            });
        const std::shared_ptr<IChestScreen> screen = Service<IChestScreen>();
        // The event window is preferred as parent; the map window is the fallback.
        CWindow* parent = screen->GetEventWindow();
        if (parent == nullptr)
            parent = screen->GetMapWindow();
        if (parent != nullptr)
            Service<ICenteredWindowQueue>()->QueueCenteredWindow(*parent, window);
        // Without a window to show it in, the window goes at once and its close credits the gems.
    }
    // Runs now and not when the window closes, so a later check cannot find the quest again and
    // reward it twice.
    Finish(id);
}

// Retires a quest in a fixed order: state entry, passed list, announcement, deletion. The id must
// not refer to a string inside the state entry, which is removed first.
void CCrossQuestHolder::Finish(const std::string& id)
{
    for (auto it = m_State.m_Active.begin(); it != m_State.m_Active.end(); ++it)
        if ((*it)->m_Id.Get().View() == id)
        {
            m_State.m_Active.Remove(it);
            // The iterator is not used again after Remove, so the loop has to stop here.
            break;
        }
    // insert reports true only for a new id, which keeps the saved list free of duplicates.
    if (m_Passed.insert(id).second)
        m_State.m_Passed.Append() = ob::ShortString(id.c_str());
    const auto found = m_Quests.find(id);
    // Marked as ended before the signal, so that IsShown is false when listeners refresh their
    // buttons. The quest must still exist then, because its address is the key by which the button
    // is removed.
    if (found != m_Quests.end())
        found->second->MarkEnded();
    changed.Emit();
    m_Quests.erase(id);
}

void CCrossQuestHolder::UpdateServiceButtons(CServicesList& list)
{
    // An ended quest is still in the map while its change is announced: its button goes then.
    for (const auto& [id, quest] : m_Quests)
        quest->UpdateServiceButton(list);
}

// ---- button ----

CCrossQuestButtonWidget::CCrossQuestButtonWidget(CCrossQuest& quest)
    : ob::gui::CWidget(ob::ShortString(kTemplate), 0, 0u), m_Deadline(quest.GetState().m_TimeEnd.Get()),
      m_Gems(quest.GetState().m_Gems.Get())
{
    if (ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance())
        manager->LoadAsset(ob::ShortString(kTemplate));
    ReadTemplateInto(*this, kTemplate);
    const CCrossQuestState& state = quest.GetState();
    ShowWebPicture(*this, "icon", state.m_Icon.Get(), std::string(state.m_Id.Get().c_str()) + "_icon");
    // With gems on offer the timer shows and "start" is hidden; with none it is the other way
    // round.
    SetWidgetHidden(FindChildWidget(*this, "start"), m_Gems > 0);
    SetWidgetHidden(FindChildWidget(*this, "timer"), m_Gems <= 0);
}

void CCrossQuestButtonWidget::Update()
{
    ob::gui::CWidget::Update();
    // Works from values copied in the constructor, so the button never reads a quest that may have
    // been deleted. A zero deadline or zero gems leaves the timer text alone.
    if (m_Deadline != 0 && m_Gems != 0)
        SetPartText(*this, "timer", FormatClock(m_Deadline - NowSeconds()));
}

void CCrossQuestButtonWidget::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    // The inner button's press becomes the `pressed` signal and goes no further; other events pass
    // to the base class.
    if (sender != nullptr && std::string_view(name) == "pressed" && sender->GetName().View() == "button")
    {
        pressed.Emit();
        return;
    }
    ob::gui::CWidget::OnEvent(name, sender);
}

// ---- windows ----

CCrossQuestWindow::CCrossQuestWindow(CCrossQuest& quest) : m_Deadline(quest.GetState().m_TimeEnd.Get())
{
    LoadWindowTemplate(kTemplate, kTemplate);
    const CCrossQuestState& state = quest.GetState();
    SetPartText(*this, "title_label", state.m_Descr.Get().c_str());
    ShowWebPicture(*this, "banner_game", state.m_Banner.Get(),
                   std::string(state.m_Id.Get().c_str()) + "_banner");
    SetPartText(*this, "number", ToWStringInt(state.m_Gems.Get()));
    if (FindChildWidget(*this, "title_image") != nullptr)
        FitLabelBoxToText(*this, "title_image");
    // The reward part is hidden when the quest offers no gems.
    SetWidgetHidden(FindChildWidget(*this, "reward_widget"), state.m_Gems.Get() <= 0);
    SetWidgetHidden(FindChildWidget(*this, "install_button"), false);
}

void CCrossQuestWindow::Update()
{
    CWindow::Update();
    // Once the deadline has passed the label is changed a single time: setting m_Deadline to zero
    // turns this test off. A quest that starts with a zero deadline never gets here.
    if (m_Deadline != 0 && NowSeconds() > m_Deadline)
    {
        SetPartText(*this, "install_label", ob::Utf8ToWide("$100"));
        m_Deadline = 0;
    }
}

void CCrossQuestWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    // Cancel gives 0 and either install button gives 1, which OpenWindow's handler turns into
    // m_Started. Presses on other widgets return without closing the window.
    const std::string_view widget = sender->GetName().View();
    if (widget == "cancel_button")
        SetResult(0);
    else if (widget == "install_button" || widget == "install_button_timer")
        SetResult(1);
    else
        return;
    PlayCloseEffect();
}

CCrossQuestCompletedWindow::CCrossQuestCompletedWindow(const CCrossQuestState& quest)
{
    LoadWindowTemplate(kTemplate, kTemplate);
    const ob::WString final(quest.m_Final.Get().c_str());
    const ob::WString title(quest.m_Title.Get().c_str());
    const ob::WString marker = ob::Utf8ToWide("%s");
    // Puts the title in place of the first "%s": "You got %s!" with Farm becomes "You got Farm!".
    // Without the marker the title is added in quotes, so "Done" becomes Done "Farm"!. It is a
    // plain text search, so other percent signs stay as they are.
    ob::WString message;
    if (const size_t at = final.find(marker); at != ob::WString::npos)
        message = final.substr(0, at) + title + final.substr(at + marker.size());
    else
        message = final + ob::Utf8ToWide(" \"") + title + ob::Utf8ToWide("\"!");
    SetPartText(*this, "message", message);
    SetPartText(*this, "value", ToWStringInt(quest.m_Gems.Get()));
}

void CCrossQuestCompletedWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    // A press on anything closes the window. The gems are added by the close handler set in
    // Complete, not here.
    if (std::string_view(name) == "pressed")
        PlayCloseEffect();
}

CCrossQuestWindow* OpenCrossQuestWindow(ob::gui::CWindow& over, CCrossQuest& quest)
{
    return OpenCenteredWindow<CCrossQuestWindow>(over, quest);
}

namespace
{

// Keeps no state of its own. The flag that separates the first check from later ones lives in the
// holder, so a new holder begins with a full check again.
class CMapCrossPromotion final : public IMapCrossPromotion
{
public:
    bool IsCheckRequested() override { return CCrossQuestHolder::Instance().IsChecking(); }
    // The first check, before the map window marks the start, also looks for installed quests.
    void CheckQuests() override
    {
        CCrossQuestHolder& holder = CCrossQuestHolder::Instance();
        holder.CheckQuests(!holder.IsChecking());
    }
    void MarkStartedOnMap() override { CCrossQuestHolder::Instance().SetChecking(true); }
};

} // namespace

std::shared_ptr<IMapCrossPromotion> MakeMapCrossPromotion()
{
    return std::make_shared<CMapCrossPromotion>();
}

} // namespace game
