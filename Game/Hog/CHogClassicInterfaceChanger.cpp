/*
 * Fills and animates the widgets of a round window. The constructor applies the layout, then Init
 * must run, as it finds the clips that the score, multiplier and combo setters draw on. Update
 * passes the clock to the subclass's ShowTime and moves the action runner on, which plays the gold
 * intro. SetGoldMode points the same two clip members at the gold widgets, so the setters work
 * unchanged in both modes. In a timed round ShowTime leads to the purchase window, whose result
 * fails the round or lets it go on.
 */
#include "Game/Hog/CHogClassicInterfaceChanger.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/CHogBooster.h"
#include "Game/Economy/CHogHint.h"
#include "Game/Hog/CHogHintButton.h"
#include "Game/Hog/CHogScore.h"
#include "Game/Hog/HogHintNames.h"
#include "Game/Hog/HogWidgetParts.h"
#include "Game/Hog/IHogWindow.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/EconomyMap.h"
#include "Game/Services/HogRoundLevels.h"
#include "Game/Services/HogRoundWindows.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/State/Classes/CHogState.h"
#include "Game/Windows/Common/TimedActions.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/TextConv.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/misc/anim/CTextObject.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace game
{

namespace
{

// Names both the asset to load and the template inside it.
const ob::ShortString kHogWindow("hog_window");
constexpr int kHintSlots = 4;
constexpr int kBoosterSlots = 3;
constexpr int32_t kScoreBoosterMultiplier = 5;
// Play kinds of the timed rounds.
constexpr int kEventRound = 1;
constexpr int kDecorQuestRound = 3;

using ClipRef = ob::misc::CRefPtr<ob::gui::CClipWidget>;

// A layout without the label, or with another widget type under that name, is left alone, so
// layouts may omit it.
void SetLabel(const ob::gui::CBaseWidget& root, const char* name, const std::string& text)
{
    if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(FindChildWidget(root, name)))
        label->SetText(ob::Utf8ToWide(text));
}

void SetClipText(ob::gui::CClipWidget* clip, const char* object, const std::string& text)
{
    if (clip == nullptr)
        return;
    if (auto* textObject = dynamic_cast<ob::misc::anim::CTextObject*>(clip->GetClip().FindObject(object)))
        textObject->SetText(ob::Utf8ToWide(text));
}

bool StartsWith(std::string_view name, std::string_view prefix)
{
    return name.substr(0, prefix.size()) == prefix;
}

// A count of 0 marks a hint that has not been used yet; SetupHintButtons offers the tutorial for
// such hints only.
int HintUsageCount(const char* hintName)
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    CFundsState* funds = holder != nullptr ? holder->GetFundsState() : nullptr;
    // Without saved funds nothing says the hint is new: no tutorial.
    return funds != nullptr ? funds->GetHintState(hintName).m_UsageCnt.Get() : 1;
}

} // namespace

// ---- classic

CHogClassicInterfaceChanger::CHogClassicInterfaceChanger(IHogWindow& window) : CHogInterfaceChanger(window)
{
    // The asset is loaded before the factory is asked for the template of the same name. If the
    // manager, the factory or the template is absent, the window gets no layout here, which is why
    // the later lookups allow for missing widgets.
    if (ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance())
        manager->LoadAsset(kHogWindow);
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    if (factory != nullptr && factory->FindTemplate(kHogWindow) != nullptr)
        factory->ApplyTemplate(kHogWindow, &window.GetWidget());
}

CHogClassicInterfaceChanger::~CHogClassicInterfaceChanger()
{
    // Dropped before the abort: should aborting reach OnGoldIntroDone, FinishGoldIntro then finds
    // no callback to run while the object is being destroyed.
    m_GoldCallback = nullptr;
    m_Runner.AbortAll();
}

bool CHogClassicInterfaceChanger::HasActiveScoreBooster() const
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    return holder != nullptr && holder->GetMapBoosters() &&
           holder->GetMapBoosters()->FindActiveByType(kMapBoosterHogX5) != nullptr;
}

// Changes the progress clip only; the combo clip gets its booster version in Init.
void CHogClassicInterfaceChanger::LoadScoreBoosterBorder()
{
    if (m_ProgressClip)
        m_ProgressClip->SetClip(AddPhoneSuffix(ob::ShortString("multiplier_border_unusually_weegle")));
}

void CHogClassicInterfaceChanger::Init()
{
    const ob::gui::CBaseWidget& root = Window().GetWidget();
    m_ShownMultiplier = 1;
    m_ProgressClip = FindLayoutWidgetAs<ob::gui::CClipWidget>(root, "progress_clip");
    m_ComboClip = FindLayoutWidgetAs<ob::gui::CClipWidget>(root, "combo_clip");
    if (HasActiveScoreBooster())
    {
        LoadScoreBoosterBorder();
        if (m_ComboClip)
            m_ComboClip->SetClip(ob::ShortString("multiplier_border_unusually_weegle_text"));
    }
    // Measured after the booster border may have replaced the clip, so the length belongs to the
    // clip in use. SetComboProgress scales by it, and a length of 0 keeps the bar at time 0.
    m_ProgressLength = m_ProgressClip ? GetClipLength(m_ProgressClip->GetClip()) : 0;
    SetupHintButtons();
    SetupBoosterPanel();
}

// Pairs hints with buttons by slot. The panel's children are split into hint buttons and
// placeholders, each list is sorted by name, and a position in the sorted list is the slot number.
// A filled slot keeps its button; an empty one loses it and shows its placeholder.
void CHogClassicInterfaceChanger::SetupHintButtons()
{
    IHogWindow& window = Window();
    ob::gui::CBaseWidget* panel = FindLayoutWidget(window.GetWidget(), "buttons_panel");
    if (panel == nullptr)
        return;
    std::vector<ob::misc::CRefPtr<CHogHintButton>> buttons;
    std::vector<ob::gui::WidgetPtr> placeholders;
    for (const ob::gui::WidgetPtr& child : panel->GetChildren())
    {
        // A child waiting for removal is still in the list and would otherwise take a slot from a
        // live one.
        if (child->HasFlags(ob::gui::kWidgetPendingRemoval))
            continue;
        if (StartsWith(child->GetName().View(), "hint_button"))
        {
            // A child named like a hint button but of another type goes into neither list, so it
            // is not mistaken for a placeholder.
            if (auto* button = dynamic_cast<CHogHintButton*>(child.get()))
                buttons.emplace_back(button);
        }
        else
            placeholders.push_back(child);
    }
    // Names compare as text, not as numbers: "hint_button10" would sort before "hint_button2".
    auto byName = [](const auto& a, const auto& b) { return a->GetName().View() < b->GetName().View(); };
    std::sort(buttons.begin(), buttons.end(), byName);
    std::sort(placeholders.begin(), placeholders.end(), byName);
    // The layout holds four of each; more than that: the first four by name.
    buttons.resize(std::min<size_t>(buttons.size(), kHintSlots));
    placeholders.resize(std::min<size_t>(placeholders.size(), kHintSlots));

    std::array<bool, kHintSlots> used{};
    CHogHintButton* tutorialButton = nullptr;
    const CHogHint* friendHint = window.GetFriendHint();
    for (CHogHint* hint : window.GetHints())
    {
        if (hint == nullptr)
            continue;
        const int kind = hint->GetHintKind();
        // The friend hint takes slot 0 whatever its kind, and so does any kind above 8;
        // HogHintSlot is asked only about the rest.
        const int slot = hint == friendHint || kind > 8 ? 0 : HogHintSlot(kind);
        // The cast turns a negative slot into a huge number, so one comparison covers both ends.
        // As the list holds four buttons at most, a slot that passes is also a valid index into
        // used.
        if (static_cast<size_t>(slot) >= buttons.size())
            continue;
        CHogHintButton& button = *buttons[static_cast<size_t>(slot)];
        // The hint is set before Build and the state is read after it. If two hints map to one
        // slot, the button is set and built again for the later one.
        button.SetHint(hint, &window);
        button.Build();
        used[static_cast<size_t>(slot)] = true;
        const char* name = HogHintName(kind);
        // The order of the tests matters: ShowHintTutorial is called only for a button in the
        // normal state whose hint has a usage count of 0. Its true result makes this the tutorial
        // button, and a later hint that also gets one takes over.
        if (button.GetState() == ob::gui::kButtonNormal && HintUsageCount(name) == 0 &&
            window.ShowHintTutorial(button, name))
            tutorialButton = &button;
    }
    for (size_t slot = 0; slot < kHintSlots; ++slot)
    {
        CHogHintButton* button = slot < buttons.size() ? buttons[slot].get() : nullptr;
        if (!used[slot])
        {
            // The buttons list still holds a reference, so the pointer stays valid through the
            // removal.
            if (button != nullptr)
                panel->RemoveChild(ob::gui::WidgetPtr(button));
            if (slot < placeholders.size())
                placeholders[slot]->ClearFlags(ob::gui::kWidgetHidden);
        }
        else if (tutorialButton != nullptr && button != tutorialButton)
        {
            // During a tutorial the other hints and their buy buttons are disabled, leaving one
            // hint to press. The button cannot be null here, since a slot is marked used only
            // after it passed the check against the list size.
            button->SetDisabled(true);
            if (auto* buy = dynamic_cast<ob::gui::CButtonWidget*>(FindChildWidget(*button, kPartBuyButton)))
                buy->SetDisabled(true);
        }
    }
}

void CHogClassicInterfaceChanger::SetupBoosterPanel()
{
    ob::gui::CBaseWidget* panel = FindLayoutWidget(Window().GetWidget(), "booster_panel");
    if (panel == nullptr)
        return;
    // Slots without a booster in use get their cover shown; the others get the booster's image.
    std::array<bool, kBoosterSlots> used{};
    for (const CHogBooster* booster : Window().GetUsedBoosters())
    {
        // The type index goes straight into an array of three, so it has to be 0, 1 or 2.
        const int index = booster->GetTypeIndex();
        used[static_cast<size_t>(index)] = true;
        if (auto* icon = dynamic_cast<ob::gui::CImageWidget*>(
                FindLayoutWidget(*panel, GetBoosterIconName(index).c_str())))
            icon->SetImage(booster->GetImage());
    }
    for (int i = 0; i < kBoosterSlots; ++i)
        if (!used[static_cast<size_t>(i)])
            SetWidgetHidden(FindLayoutWidget(*panel, GetBoosterCoverName(i).c_str()), false);
}

// Builds the parts of the buttons again but keeps their hints; slots, placeholders and tutorial
// are not worked out anew as in SetupHintButtons.
void CHogClassicInterfaceChanger::RebuildHintButtons()
{
    ob::gui::CBaseWidget* panel = FindLayoutWidget(Window().GetWidget(), "buttons_panel");
    if (panel == nullptr)
        return;
    // Copied: a build replaces the buttons' parts, not the panel's children.
    const std::vector<ob::gui::WidgetPtr> children = panel->GetChildren();
    for (const ob::gui::WidgetPtr& child : children)
        if (StartsWith(child->GetName().View(), "hint_button"))
            if (auto* button = dynamic_cast<CHogHintButton*>(child.get()))
            {
                button->DetachAllChildren();
                button->Build();
            }
}

// Brings the widgets in line with a score object in one go, through the same setters that later
// single changes use.
void CHogClassicInterfaceChanger::ShowScoreState(const CHogScore& score)
{
    ShowTime(score.GetElapsedMs());
    SetScore(score.GetScore());
    SetMultiplier(score.GetMultiplier());
    SetComboProgress(score.GetComboFraction());
}

void CHogClassicInterfaceChanger::Update(int32_t clockMs)
{
    ShowTime(clockMs);
    // The glow action of the gold intro runs in this runner, so the intro ends only if Update
    // keeps being called.
    m_Runner.Update();
}

void CHogClassicInterfaceChanger::SetScore(int32_t score)
{
    SetLabel(Window().GetWidget(), "score_label", std::to_string(score));
}

void CHogClassicInterfaceChanger::SetMultiplier(int32_t multiplier)
{
    // Sets the booster border again while the booster is active, so one activated after Init shows
    // as well. At a multiplier of 5 the border is left as it is.
    if (multiplier != kScoreBoosterMultiplier && HasActiveScoreBooster())
        LoadScoreBoosterBorder();
    // The combo animation restarts only when the multiplier grows: 2 to 3 plays it, while 3 to 3
    // and 3 to 1 change just the text. The comparison needs the old value, so m_ShownMultiplier is
    // updated after it.
    if (m_ShownMultiplier < multiplier && m_ComboClip)
        RestartClipRootObjects(m_ComboClip->GetClip());
    m_ShownMultiplier = multiplier;
    const std::string text = "x" + std::to_string(multiplier);
    SetClipText(m_ComboClip.get(), "text_w1", text);
    SetClipText(m_ComboClip.get(), "text_w2", text);
}

void CHogClassicInterfaceChanger::SetComboProgress(float progress)
{
    if (!m_ProgressClip)
        return;
    // The clip runs from full to empty: progress 1 gives time 0, and 0.25 with a length of 2000
    // gives 0.75 * 2000 = 1500.
    const auto time = static_cast<int32_t>((1.0f - progress) * static_cast<float>(m_ProgressLength));
    // The inner max keeps the upper bound from falling below 0, because std::clamp is undefined
    // when its bounds are reversed.
    m_ProgressClip->GetClip().Play(std::clamp(time, 0, std::max(m_ProgressLength, 0)));
}

// Switching on changes only which clips the setters use; hiding the normal widgets and showing the
// gold ones is the work of PlayGoldModeIntro and FinishGoldIntro.
void CHogClassicInterfaceChanger::SetGoldMode(bool on)
{
    CHogInterfaceChanger::SetGoldMode(on);
    const ob::gui::CBaseWidget& root = Window().GetWidget();
    if (on)
    {
        m_ProgressClip = FindLayoutWidgetAs<ob::gui::CClipWidget>(root, "progress_clip_gold");
        m_ComboClip = FindLayoutWidgetAs<ob::gui::CClipWidget>(root, "combo_clip_gold");
        return;
    }
    m_ProgressClip = FindLayoutWidgetAs<ob::gui::CClipWidget>(root, "progress_clip");
    // Must come before the next line: m_ComboClip still points at the gold clip when gold mode was
    // on, and after the lookup it would no longer be at hand to hide.
    SetWidgetHidden(m_ComboClip.get(), true);
    m_ComboClip = FindLayoutWidgetAs<ob::gui::CClipWidget>(root, "combo_clip");
    SetWidgetHidden(m_ComboClip.get(), false);
}

void CHogClassicInterfaceChanger::PlayGoldModeIntro(std::function<void()> callback)
{
    // Kept in a member because the clip ends in a later Update, long after this call has returned.
    m_GoldCallback = std::move(callback);
    const ob::gui::CBaseWidget& root = Window().GetWidget();
    if (ob::gui::WidgetPtr progress = root.FindChild(ob::ShortString("score_progress")))
        SetWidgetHidden(progress->FindChild(ob::ShortString("border")).get(), true);
    for (const char* name : {"progress_clip", "combo_clip", "score_label"})
        SetWidgetHidden(FindLayoutWidget(root, name), true);
    const ClipRef glow = FindLayoutWidgetAs<ob::gui::CClipWidget>(root, "progress_clip_glow");
    // Without a glow clip there is nothing to wait for, so the intro finishes at once and the
    // callback runs inside this call.
    if (!glow)
    {
        FinishGoldIntro();
        return;
    }
    SetWidgetHidden(glow.get(), false);
    const CHogScore* score = Window().GetScore();
    SetClipText(glow.get(), "number_score_gold_anim",
                std::to_string(score != nullptr ? score->GetScore() : 0));
    // The runner gets a bare pointer to this object. It is a member and the destructor aborts its
    // actions, so the pointer is not used after the object is gone.
    m_Runner.Enqueue(new CPlayClipWidgetAction(glow), &CHogClassicInterfaceChanger::OnGoldIntroDone, this,
                     true);
}

// Static, since the runner takes a plain function and an untyped pointer; the cast gets the object
// back.
void CHogClassicInterfaceChanger::OnGoldIntroDone(void* self, qe::actions::CAction&)
{
    static_cast<CHogClassicInterfaceChanger*>(self)->FinishGoldIntro();
}

void CHogClassicInterfaceChanger::FinishGoldIntro()
{
    const ob::gui::CBaseWidget& root = Window().GetWidget();
    if (const ClipRef gold = FindLayoutWidgetAs<ob::gui::CClipWidget>(root, "progress_clip_gold"))
    {
        // The gold bar is restarted, paused and put at time 0 while still hidden, so it first
        // appears in its starting state. From then on SetComboProgress sets its time.
        RestartClipRootObjects(gold->GetClip());
        PauseClipRootObjects(gold->GetClip(), true);
        gold->GetClip().Play(0);
        SetWidgetHidden(gold.get(), false);
    }
    if (const ClipRef combo = FindLayoutWidgetAs<ob::gui::CClipWidget>(root, "combo_clip_gold"))
    {
        SetWidgetHidden(combo.get(), false);
        RestartClipRootObjects(combo->GetClip());
    }
    if (ob::gui::WidgetPtr progress = root.FindChild(ob::ShortString("score_progress")))
        SetWidgetHidden(progress->FindChild(ob::ShortString("border")).get(), false);
    SetWidgetHidden(FindLayoutWidget(root, "score_label"), false);
    // Moved out first: the callback switches the score to gold mode, which calls back here.
    std::function<void()> callback = std::move(m_GoldCallback);
    // A moved-from std::function is not sure to be empty, so it is cleared by hand; a second call
    // of this method then has nothing to run.
    m_GoldCallback = nullptr;
    if (callback)
        callback();
}

// ---- adventure

void CHogAdventureInterfaceChanger::ShowTime(int32_t clockMs)
{
    // For 125000 ms this gives 2 minutes and 125 - 120 = 5 seconds, "02:05". Hours are not split
    // off: 3723000 ms shows as "62:03".
    const int32_t minutes = clockMs / 60000;
    const int32_t seconds = clockMs / 1000 - minutes * 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    SetLabel(Window().GetWidget(), "time_label", text);
}

// ---- standard

CHogStandardInterfaceChanger::CHogStandardInterfaceChanger(IHogWindow& window, int32_t timeLimitMs)
    : CHogClassicInterfaceChanger(window), m_TimeLeft(std::max(timeLimitMs, 0))
{
}

CHogStandardInterfaceChanger::~CHogStandardInterfaceChanger() = default;

// Ignores the clock it is given and takes one frame delta off the remaining time at each call.
// Once the round has failed for lack of time it does nothing more.
void CHogStandardInterfaceChanger::ShowTime(int32_t)
{
    if (m_TimedOut)
        return;
    const int32_t delta = std::max(Window().GetFrameDeltaMs(), 0);
    // Takes off no more than is left, so a long frame ends at exactly 0, the value the tests below
    // compare with.
    m_TimeLeft -= std::min(delta, m_TimeLeft);
    // Redraws after a full second: drawn at 59984, the label stays until 58984 or less is left.
    // The starting value INT32_MAX makes the first call draw, and 0 is drawn even if less than a
    // second has passed.
    if (static_cast<int64_t>(m_LastShownTimeLeft) - m_TimeLeft > 999 || m_TimeLeft == 0)
    {
        m_LastShownTimeLeft = m_TimeLeft;
        // The added second rounds up: 59984 becomes 60984 and shows "1:00", and 500 becomes 1500
        // and shows "0:01". Zero gets nothing added, so "0:00" appears only when the time is
        // really up.
        const int32_t shown = m_TimeLeft != 0 ? m_TimeLeft + 1000 : 0;
        const int32_t minutes = shown / 60000;
        const int32_t seconds = shown / 1000 - minutes * 60;
        char text[32];
        std::snprintf(text, sizeof text, "%d:%02d", minutes, seconds);
        SetLabel(Window().GetWidget(), "time_label", text);
    }
    // The time stays at 0 while the purchase window is open, so without the flag each further
    // frame would open another one.
    if (m_TimeLeft == 0 && !m_PurchaseWindowOpen)
        OnTimeOut();
}

void CHogStandardInterfaceChanger::OnTimeOut()
{
    IHogWindow& window = Window();
    const CHogScore* score = window.GetScore();
    // The level is looked up from the score with both bonuses added, in the table for the round's
    // kind; other kinds pass level 0.
    const int total =
        score != nullptr ? score->GetScore() + score->GetTimeBonus() + score->GetMapBoosterBonus() : 0;
    const int kind = window.GetRoundState().GetPlayMode();
    int level = 0;
    if (kind == kEventRound)
        level = Service<IHogRoundLevels>()->GetEventLevelForScore(total);
    else if (kind == kDecorQuestRound)
        level = Service<IHogRoundLevels>()->GetDecorQuestLevelForScore(total);
    // Set before the window opens, because the window may close within the call:
    // OnTimePurchaseClosed would clear the flag first, and setting it afterwards would leave it on
    // with no window open.
    m_PurchaseWindowOpen = true;
    // Held before the window opens, so a window that closes at once finds the round held.
    if (!window.IsRoundFinished())
        HoldRound(window, true, false);
    // The window can outlive this object. The weak pointer expires with m_Alive, and the callback
    // then leaves the captured this untouched.
    std::weak_ptr<int> alive = m_Alive;
    Service<IHogRoundWindows>()->OpenTimePurchase(window.GetWidget(), level, kind == kEventRound,
                                                  [this, alive](int result)
                                                  {
                                                      if (!alive.expired())
                                                          OnTimePurchaseClosed(result);
                                                  });
}

// Result 0 means no time was bought: the round fails and its hold is not released here. Any other
// result releases the hold, if the round is still going, and then applies the time freeze.
void CHogStandardInterfaceChanger::OnTimePurchaseClosed(int result)
{
    IHogWindow& window = Window();
    m_PurchaseWindowOpen = false;
    if (result == 0)
    {
        // Set before FailRound, so a ShowTime call made from within it returns at once and opens
        // no second window.
        m_TimedOut = true;
        window.FailRound();
        return;
    }
    if (!window.IsRoundFinished())
        HoldRound(window, false, false);
    window.ApplyTimeFreeze();
}

std::unique_ptr<CHogInterfaceChanger> CreateHogInterfaceChanger(int playKind, IHogWindow& window,
                                                                int32_t timeLimitMs)
{
    // Only these two kinds use timeLimitMs; for the others it has no effect.
    if (playKind == kEventRound || playKind == kDecorQuestRound)
        return std::make_unique<CHogStandardInterfaceChanger>(window, timeLimitMs);
    return std::make_unique<CHogAdventureInterfaceChanger>(window);
}

} // namespace game
