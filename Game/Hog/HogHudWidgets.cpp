/*
 * Expands widget layouts from templates, fills the booster choice of the start window and counts
 * down a time freeze. Fill hands each chosen booster to a view through Setup; after that, button
 * presses select or buy that booster, and the view redraws itself from the booster's count and
 * CanUse. Glow and unfreezing clips run as actions on a runner inside their widget, so they
 * advance with that widget's Update. CHogBoosterView::ReadTemplate clears what Setup stores, so
 * Setup has to come after it. ProvideHogCreators ties the type names to the classes.
 */
#include "Game/Hog/HogHudWidgets.h"

#include "Game/Economy/CHogBooster.h"
#include "Game/Economy/CHogBoostersList.h"
#include "Game/Hog/CHogHintButton.h"
#include "Game/Hog/HogBoosters.h"
#include "Game/Hog/HogHuds.h"
#include "Game/Hog/HogWidgetParts.h"
#include "Game/Hog/IHogWindow.h"
#include "Game/Services/HogBoosterTutorial.h"
#include "Game/Services/HogRoundWindows.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Common/GameCreators.h"
#include "Game/Windows/Common/TimedActions.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CClipWidget.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CLayoutBox.h"
#include "engine/res/CGuiFactory.h"
#include "qe/actions/Actions.h"

#include <cstring>

namespace game
{

namespace
{

using ClipRef = ob::misc::CRefPtr<ob::gui::CClipWidget>;

const ob::ShortString kGui("GUI");

// Null both when no widget has that name and when the one found is not a clip widget, since the
// cast fails for either.
ClipRef FindClip(const ob::gui::CBaseWidget& root, const char* name)
{
    return ClipRef(dynamic_cast<ob::gui::CClipWidget*>(FindChildWidget(root, name)));
}

// The action is created even when the clip is missing; it then holds a null reference.
qe::actions::ActionPtr PlayOnce(const ob::gui::CBaseWidget& root, const char* name)
{
    return qe::actions::ActionPtr(new CPlayClipWidgetAction(FindClip(root, name)));
}

// Marks the widget for removal through its parent, so the parent unlinks it at its next update.
void MarkRemoved(ob::gui::CBaseWidget& widget)
{
    // Without a parent there is nobody to unlink the widget, so the removal flag is set on it
    // directly.
    if (ob::gui::CBaseWidget* parent = widget.GetParent())
        parent->RemoveChild(ob::gui::WidgetPtr(dynamic_cast<ob::gui::CWidget*>(&widget)));
    else
        widget.SetFlags(ob::gui::kWidgetPendingRemoval);
}

void Relayout(ob::gui::CBaseWidget& widget)
{
    if (const ob::gui::CBaseWidget::LayoutBoxPtr& box = widget.GetLayoutBox())
        box->Layout();
}

// The climb starts at the parent, so an element that is itself named "GUI" does not count as its
// own template holder. Null when the root is reached without a match.
const ob::core::CSettingsGroup* NearestGui(const ob::core::CSettingsGroup& element)
{
    for (const ob::core::CSettingsGroup* group = element.GetParent(); group != nullptr;
         group = group->GetParent())
        if (group->GetName().View() == kGui.View())
            return group;
    return nullptr;
}

// Works on a clone because the template node is shared by every instance that expands it; writing
// the instance's values into the node itself would leak them into the next widget.
ob::core::SettingsGroupPtr CloneWithAttributes(const ob::core::CSettingsGroup& node,
                                               const ob::core::CSettingsGroup& instance,
                                               std::initializer_list<const char*> copied)
{
    ob::core::SettingsGroupPtr clone = ob::core::CSettingsGroup::MakeEmpty();
    node.Clone(*clone);
    // Every listed key is written, also when the instance lacks it: the template's own value is
    // then replaced by empty text. Keys that should fall back to the template belong in
    // CopyInstancePlace instead.
    for (const char* key : copied)
        CopyTemplateAttribute(*clone, instance, key);
    return clone;
}

// The place an instance gives overrides the template's; a place it leaves out keeps the template's.
void CopyInstancePlace(ob::core::CSettingsGroup& clone, const ob::core::CSettingsGroup& instance)
{
    for (const char* key : {"x", "y", "abs_pos"})
        if (const ob::core::SettingsAttribute* attribute = instance.FindAttribute(ob::ShortString(key)))
            clone.SetAttribute(ob::ShortString(key), std::string_view(attribute->Value()));
}

} // namespace

// ---- names

#define OB_STATIC_NAME(function, text)                                                                       \
    const ob::ShortString& function()                                                                        \
    {                                                                                                        \
        static const ob::ShortString name(text);                                                             \
        return name;                                                                                         \
    }
// Function-local statics are built at the first call, so these names can be used from other static
// initialisers without depending on the order in which source files are initialised.
OB_STATIC_NAME(HogBoostersListTypeName, "hog_boosters_list_widget")
OB_STATIC_NAME(HogBoosterViewTypeName, "hog_booster_widget")
OB_STATIC_NAME(HogHudWidgetTypeName, "gui_hog_panel_list_widget")
OB_STATIC_NAME(ResourceViewTypeName, "resource_view_widget")
OB_STATIC_NAME(ResourceVViewTypeName, "resource_v_view_widget")
OB_STATIC_NAME(RewardViewTypeName, "reward_view_widget")
OB_STATIC_NAME(HintButtonName, "hint_button")
#undef OB_STATIC_NAME

const ob::ShortString& BoosterWidgetName(int index)
{
    static const ob::ShortString names[] = {ob::ShortString("booster_widget_1"),
                                            ob::ShortString("booster_widget_2"),
                                            ob::ShortString("booster_widget_3")};
    return index >= 0 && index < 3 ? names[index] : names[0];
}

// ---- template expansion

void CopyTemplateAttribute(ob::core::CSettingsGroup& clone, const ob::core::CSettingsGroup& instance,
                           const char* key)
{
    const ob::ShortString name(key);
    const ob::core::SettingsAttribute* attribute = instance.FindAttribute(name);
    clone.SetAttribute(name,
                       attribute != nullptr ? std::string_view(attribute->Value()) : std::string_view());
}

ob::core::SettingsGroupPtr ExpandWidgetTemplate(const ob::core::CSettingsGroup& instance,
                                                const char* templateName,
                                                std::initializer_list<const char*> copied)
{
    const ob::core::CSettingsGroup* gui = NearestGui(instance);
    if (gui == nullptr)
        return {};
    // With no explicit template name the element's own name selects the template, which lets one
    // class serve several widget types.
    const ob::ShortString name =
        templateName != nullptr ? ob::ShortString(templateName) : ob::ShortString(instance.GetName().View());
    const ob::core::CSettingsGroup* node = gui->FindGroup(name);
    if (node == nullptr)
        return {};
    return CloneWithAttributes(*node, instance, copied);
}

void CHogBoostersListView::ReadTemplate(const ob::core::CSettingsGroup& element,
                                        const ob::core::CSettingsGroup& templates)
{
    // When the template is not found the base ReadTemplate is not called at all, so the widget
    // stays without a layout instead of reading the bare instance element.
    if (const ob::core::SettingsGroupPtr clone = ExpandWidgetTemplate(element, nullptr, {"id"}))
    {
        // The place is applied after cloning and key by key: an instance with "x" but no "y" moves
        // the widget sideways and keeps the template's "y".
        CopyInstancePlace(*clone, element);
        CCustomWidget::ReadTemplate(*clone, templates);
    }
}

void CResourceView::ReadTemplate(const ob::core::CSettingsGroup& element,
                                 const ob::core::CSettingsGroup& templates)
{
    // Here "abs_pos" and "layout" go through the overwriting copy, so an instance that omits them
    // blanks the template's values, unlike the place of the booster list.
    if (const ob::core::SettingsGroupPtr clone =
            ExpandWidgetTemplate(element, nullptr, {"id", "abs_pos", "layout"}))
        CCustomWidget::ReadTemplate(*clone, templates);
}

void CRewardView::ReadTemplate(const ob::core::CSettingsGroup& element,
                               const ob::core::CSettingsGroup& templates)
{
    // The template name is fixed, so the instance element may carry any name and still get the
    // reward layout.
    if (const ob::core::SettingsGroupPtr clone =
            ExpandWidgetTemplate(element, RewardViewTypeName().c_str(), {"id", "abs_pos", "layout"}))
        CCustomWidget::ReadTemplate(*clone, templates);
}

// ---- booster list

void CHogBoostersListView::Fill(CHogBoostersList& boosters, ob::gui::CBaseWidget* owner, int playKind)
{
    // Goes through the boosters in list order and gives the chosen ones consecutive widgets. With
    // A introduced, B and C new and D introduced, all offered and unlocked, the widgets get A, B
    // and D: C is passed over because B already is the new one.
    const std::shared_ptr<IHogBoosterTutorial> tutorial = Service<IHogBoosterTutorial>();
    // Must come before the loop, since the loop may start the tutorial for the new booster and a
    // later reset would undo that.
    tutorial->Reset();
    int taken = 0;
    bool newTaken = false;
    for (const std::unique_ptr<CHogBooster>& booster : boosters.GetBoosters())
    {
        if (taken == 3)
            break;
        if (!booster->IsUnlocked() || !booster->IsOfferedIn(playKind))
            continue;
        const bool introduced = booster->IsIntroduced();
        if (!introduced)
        {
            // A second new booster is skipped before a widget number is taken, so it leaves no gap
            // in the row.
            if (newTaken)
                continue;
            newTaken = true;
        }
        // The number is used up even when its widget is missing or of another type; the booster is
        // then not shown and the next one gets the following widget.
        const ob::ShortString& name = BoosterWidgetName(taken++);
        auto* view = dynamic_cast<CHogBoosterView*>(FindLayoutWidget(*this, name.c_str()));
        if (view == nullptr)
            continue;
        // Setup precedes the tutorial's Start, so the tutorial receives a view that already has
        // its booster, play kind and owner.
        view->Setup(*booster, owner, playKind);
        if (!introduced)
            tutorial->Start(*view);
    }
    // From the first unused number on, the widgets are taken out rather than hidden. Fill does not
    // create them again, so a later call on the same list has only the remaining widgets to fill.
    for (int i = taken; i < 3; ++i)
        if (ob::gui::CBaseWidget* unused = FindChildWidget(*this, BoosterWidgetName(i).c_str()))
            MarkRemoved(*unused);
    // The row is laid out last, once the views have their content and the unused ones are marked.
    Relayout(*this);
}

// ---- booster view

CHogBoosterView::~CHogBoosterView() = default;

void CHogBoosterView::ReadTemplate(const ob::core::CSettingsGroup& element,
                                   const ob::core::CSettingsGroup& templates)
{
    // The state is cleared before any lookup, so a view whose template is not found also ends
    // without a booster and ignores presses until Setup.
    m_Booster = nullptr;
    m_PlayKind = 5;
    m_Owner = nullptr;
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    // The template comes from the start window's own layout and not from the "GUI" above the
    // element, so a booster view looks the same in whatever window it is placed.
    const ob::core::CSettingsGroup* root =
        factory != nullptr ? factory->GetGroupRoot(ob::ShortString("hog_start_window_02")) : nullptr;
    const ob::core::CSettingsGroup* gui = root != nullptr ? root->FindGroup(kGui) : nullptr;
    const ob::core::CSettingsGroup* node =
        gui != nullptr ? gui->FindGroup(ob::ShortString(element.GetName().View())) : nullptr;
    if (node == nullptr)
        return;
    const ob::core::SettingsGroupPtr clone = CloneWithAttributes(*node, element, {"id"});
    CopyInstancePlace(*clone, element);
    CCustomWidget::ReadTemplate(*clone, templates);
}

void CHogBoosterView::Setup(CHogBooster& booster, ob::gui::CBaseWidget* owner, int playKind)
{
    // Booster and owner are kept as plain pointers: both must outlive the view or be replaced by
    // another Setup.
    m_Booster = &booster;
    m_Owner = owner;
    m_PlayKind = playKind;
    if (auto* icon = dynamic_cast<ob::gui::CImageWidget*>(FindLayoutWidget(*this, "icon")))
        icon->SetImage(booster.GetImage());
    // No animation here: a booster that is already usable appears with its glow running, without
    // the opening clips.
    Refresh(false);
    Relayout(*this);
}

void CHogBoosterView::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    // The null test on the booster covers presses that arrive before Setup or after a new
    // ReadTemplate.
    if (std::strcmp(name, "pressed") != 0 || sender == nullptr || m_Booster == nullptr)
        return;
    const std::string_view from = sender->GetName().View();
    if (from == "info_button" || from == "add_button")
        OpenPurchase();
    else if (from == "icon_button")
    {
        // The icon selects or deselects an owned booster; with none in stock the same press leads
        // to the purchase instead.
        if (m_Booster->HasAny())
            ToggleSelected();
        else
            OpenPurchase();
    }
}

void CHogBoosterView::Update()
{
    CCustomWidget::Update();
    m_Runner.Update();
}

// Brings the view in line with the booster and can be called at any time. The count badge and the
// add button exclude each other: a count of 1 or more shows the badge, 0 shows the button.
void CHogBoosterView::Refresh(bool animate)
{
    if (m_Booster == nullptr)
        return;
    const int32_t count = m_Booster->GetCount();
    ob::gui::CBaseWidget* badge = FindLayoutWidget(*this, "super_count");
    auto* add = dynamic_cast<ob::gui::CButtonWidget*>(FindLayoutWidget(*this, "add_button"));
    if (count >= 1)
    {
        SetWidgetHidden(badge, false);
        if (badge != nullptr)
            if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(FindChildWidget(*badge, "count")))
                label->SetText(ToWStringInt(count));
        if (add != nullptr)
        {
            // Hiding goes together with disabling, so the unseen button cannot be pressed; the
            // other branch has to undo both.
            add->SetFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetDisabled);
            add->SetDisabled(true);
        }
    }
    else
    {
        SetWidgetHidden(badge, true);
        if (add != nullptr)
        {
            add->ClearFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetDisabled);
            add->SetDisabled(false);
        }
    }
    // The glow follows CanUse for this play kind, not the count alone.
    if (m_Booster->CanUse(m_PlayKind))
        ShowSelected(animate);
    else
        ShowUnselected();
}

void CHogBoosterView::ShowSelected(bool animate)
{
    SetWidgetHidden(FindChildWidget(*this, "check_image_circle"), false);
    const ob::ShortString loop(animate ? "clip_buster_glow_loop" : "clip_buster_glow_loop_af");
    // The loop clips are exchanged before the actions are built, because the actions below play
    // these same widgets.
    for (const char* name : {"clip_buster_glow1_up", "clip_buster_glow1_down"})
        if (const ClipRef clip = FindClip(*this, name))
            clip->SetClip(loop);
    qe::actions::ActionPtr action;
    if (!animate)
    {
        // The opening clips may still be visible from an earlier animated call, so the direct form
        // hides them.
        SetWidgetHidden(FindChildWidget(*this, "clip_buster_glow_up"), true);
        SetWidgetHidden(FindChildWidget(*this, "clip_buster_glow_down"), true);
        action = qe::actions::ActionPtr(new qe::actions::CParallelAction(
            PlayOnce(*this, "clip_buster_glow_up_loop"), PlayOnce(*this, "clip_buster_glow1_down"),
            PlayOnce(*this, "clip_buster_glow1_up")));
    }
    else
    {
        // Animated form: the two opening clips play side by side, and the looping clips follow as
        // the second step of a sequence.
        const qe::actions::ActionPtr first(new qe::actions::CParallelAction(
            PlayOnce(*this, "clip_buster_glow_up"), PlayOnce(*this, "clip_buster_glow_down")));
        const qe::actions::ActionPtr second(new qe::actions::CParallelAction(
            PlayOnce(*this, "clip_buster_glow1_up"), PlayOnce(*this, "clip_buster_glow1_down"),
            PlayOnce(*this, "clip_buster_glow_up_loop")));
        action = qe::actions::ActionPtr(new qe::actions::CSequenceAction(first, second));
    }
    m_Runner.Enqueue(action.get(), nullptr, nullptr, true);
}

void CHogBoosterView::ShowUnselected()
{
    SetWidgetHidden(FindChildWidget(*this, "check_image_circle"), true);
    // The runner is stopped before the clips are hidden, so no queued glow action is left to go on
    // working with them.
    m_Runner.AbortAll();
    for (const char* name : {"clip_buster_glow_up", "clip_buster_glow_down", "clip_buster_glow1_up",
                             "clip_buster_glow1_down", "clip_buster_glow_up_loop"})
        SetWidgetHidden(FindChildWidget(*this, name), true);
}

void CHogBoosterView::ToggleSelected()
{
    if (m_Booster == nullptr)
        return;
    m_Booster->SetUserSelected(!m_Booster->IsUserSelected());
    // The result is asked from the booster again rather than taken from the new selection, as
    // selecting it need not make it usable in this play kind.
    if (m_Booster->CanUse(m_PlayKind))
        ShowSelected(true);
    else
        ShowUnselected();
    Service<IHogBoosterTutorial>()->OnViewShown(*this, m_Owner);
}

void CHogBoosterView::OpenPurchase()
{
    if (m_Booster == nullptr)
        return;
    const int32_t before = m_Booster->GetCount();
    // The purchase window may outlive this view. The callback holds a weak reference to a token
    // owned by the view and touches the view only while that token lives; capturing the view alone
    // would leave a dangling pointer.
    std::weak_ptr<int> alive = m_Alive;
    // Without an owner the view itself serves as the parent handed to the window service.
    Service<IHogRoundWindows>()->OpenBoosterPurchase(m_Owner != nullptr ? *m_Owner : *this, *m_Booster,
                                                     m_PlayKind == 4, m_PlayKind == 3,
                                                     [this, alive, before](int result)
                                                     {
                                                         // A result of 0 changes nothing. The glow is
                                                         // animated only when the stock was empty before:
                                                         // going from 0 to 3 plays the opening clips, going
                                                         // from 2 to 5 just updates the number and the steady
                                                         // glow.
                                                         if (result != 0 && !alive.expired())
                                                             Refresh(before == 0);
                                                     });
}

// ---- HUD panel

CHogHudWidget::CHogHudWidget() : CWidget(ob::ShortString(), 0, 0) {}

void CHogHudWidget::Draw(ob::graphics::CRenderer& renderer)
{
    // The HUD is drawn first, so whatever CWidget::Draw paints lies on top of it.
    if (m_Hud != nullptr)
        m_Hud->Draw(renderer);
    CWidget::Draw(renderer);
}

// ---- time freezing

CHogTimeFreezingWidget::CHogTimeFreezingWidget(IHogWindow& window, int32_t freezingTimeMs)
    : CWidget(ob::ShortString(), 0, 0), m_Window(window), m_TimeLeft(std::max(freezingTimeMs, 0))
{
    const ob::ShortString id("hog_hint_freezing_widget");
    // Without the template the widget is still valid: the countdown needs only the window, and the
    // clip lookups simply find nothing.
    if (ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance())
        if (factory->FindTemplate(id) != nullptr)
            factory->ApplyTemplate(id, this);
    if (const ClipRef freezing = FindClip(*this, "timer_freezing"))
    {
        SetWidgetHidden(freezing.get(), false);
        PauseClipRootObjects(freezing->GetClip(), false);
    }
}

CHogTimeFreezingWidget::~CHogTimeFreezingWidget() = default;

void CHogTimeFreezingWidget::Update()
{
    CWidget::Update();
    // While the window counts any pause, neither the countdown nor the unfreezing clip moves on;
    // only the base widget's update has run.
    if (m_Window.GetPausedCount() != 0)
        return;
    m_Runner.Update();
    if (m_Unfreezing)
        return;
    // The step is held between 0 and the time left, so the counter ends at exactly 0: with 30 ms
    // left and a frame of 50 ms, 30 is subtracted. A negative frame time counts as 0.
    m_TimeLeft -= std::min(std::max(m_Window.GetFrameDeltaMs(), 0), m_TimeLeft);
    // A freeze of 0 ms goes to its unfreezing clip at its first update, so the frozen flag clears.
    if (m_TimeLeft != 0)
        return;
    // Set before the clip is queued, so later updates stop at the test above and the clip is
    // queued a single time.
    m_Unfreezing = true;
    SetWidgetHidden(FindChildWidget(*this, "timer_freezing"), true);
    const ClipRef unfreezing = FindClip(*this, "timer_unfreezing");
    SetWidgetHidden(unfreezing.get(), false);
    m_Runner.Enqueue(new CPlayClipWidgetAction(unfreezing), &CHogTimeFreezingWidget::OnUnfrozen, this, true);
}

void CHogTimeFreezingWidget::OnUnfrozen(void* self, qe::actions::CAction&)
{
    // The runner hands back the pointer given to Enqueue. This runs from the widget's own runner,
    // so the widget is only marked for removal; destroying it here would destroy the runner in the
    // middle of its update.
    auto* widget = static_cast<CHogTimeFreezingWidget*>(self);
    widget->m_Window.SetTimeFrozen(false);
    MarkRemoved(*widget);
}

// ---- registrations

void ProvideHogCreators()
{
    // CHogTimeFreezingWidget is not among these types: it needs a window and a freezing time,
    // which a creator without arguments cannot supply.
    CGameCreators& creators = CGameCreators::Instance();
    creators.ProvideWidget(CHogHintButton::TypeName(),
                           [] { return static_cast<ob::gui::CWidget*>(new CHogHintButton()); });
    creators.ProvideWidget(HogBoostersListTypeName().c_str(),
                           [] { return static_cast<ob::gui::CWidget*>(new CHogBoostersListView()); });
    creators.ProvideWidget(HogBoosterViewTypeName().c_str(),
                           [] { return static_cast<ob::gui::CWidget*>(new CHogBoosterView()); });
    creators.ProvideWidget(HogHudWidgetTypeName().c_str(),
                           [] { return static_cast<ob::gui::CWidget*>(new CHogHudWidget()); });
    // Both names build the same class; CResourceView tells them apart by the element name when it
    // picks its template.
    for (const ob::ShortString* name : {&ResourceViewTypeName(), &ResourceVViewTypeName()})
        creators.ProvideWidget(name->c_str(),
                               [] { return static_cast<ob::gui::CWidget*>(new CResourceView()); });
    creators.ProvideWidget(RewardViewTypeName().c_str(),
                           [] { return static_cast<ob::gui::CWidget*>(new CRewardView()); });
    CHogBoostersList::SetBoosterCreator(&CreateHogBooster);
}

} // namespace game
