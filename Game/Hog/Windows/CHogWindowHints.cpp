// The hint side of the hidden-object window: the hint buttons, the running hint view, the first-use
// hint tutorial and the idle glow over the buttons.

#include "Game/Economy/CArtefactsCollection.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/CHogHint.h"
#include "Game/Hog/CHogHintButton.h"
#include "Game/Hog/CHogHintView.h"
#include "Game/Hog/CHogMechanicsController.h"
#include "Game/Hog/CHogScore.h"
#include "Game/Hog/CHogView.h"
#include "Game/Hog/Hints/HogHintViews.h"
#include "Game/Hog/HogHintNames.h"
#include "Game/Hog/HogObjects.h"
#include "Game/Hog/Windows/CHogWindow.h"
#include "Game/Hog/Windows/HogRound.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/HogHintReports.h"
#include "Game/Services/HogTutorial.h"
#include "Game/Services/HogWindowTutorial.h"
#include "Game/Services/ITutorial.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/State/Classes/CHogState.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CViewCamera.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CClipWidget.h"
#include "qe/CScene.h"
#include "qe/CSceneObject.h"
#include "qe/actions/Actions.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace game
{

namespace
{

constexpr std::string_view kHintButtonPrefix = "hint_button";
constexpr const char* kTutorialClipName = "hog_tutorial_clip";
constexpr const char* kTutorialEndButton = "hint_tutorial_end_button";
constexpr const char* kChestPlace = "cluster_01";
constexpr int32_t kFadeMs = 250;
// m_IdleTime has to pass this before the glow starts, and it counts up only while no hint, hint
// lesson or unpaused tutorial step is running.
constexpr int32_t kIdleGlowMs = 15000;
// The glow stays up at least this long, even when its clips are shorter or there is no clip at
// all.
constexpr int32_t kMinGlowMs = 5000;
// The first clip stands this far right and down of the cover's point, less half its size.
constexpr float kFirstClipOffset = 55.0f;

// A name shorter than the prefix is safe to test: substr stops at its end and the comparison
// fails. The bare prefix matches as well as a numbered name.
bool IsHintButtonName(std::string_view name)
{
    return name.substr(0, kHintButtonPrefix.size()) == kHintButtonPrefix;
}

// The cover a description clip is shown next to, by what its name holds; null when none.
const char* CoverForClip(std::string_view clip)
{
    struct Row
    {
        const char* part;
        const char* cover;
    };
    static constexpr Row kRows[] = {
        {"tutorial_fenrik_description", "hint_cover1"}, {"tutorial_lamp_description", "hint_cover2"},
        {"tutorial_glass_description", "hint_cover2"},  {"tutorial_dandelion_description", "hint_cover2"},
        {"tutorial_totem_description", "hint_cover3"},  {"tutorial_sphere_description", "hint_cover3"},
        {"tutorial_amulet_description", "hint_cover3"}, {"tutorial_dust_description", "hint_cover4"},
        {"tutorial_torch_description", "hint_cover4"},
    };
    // The match is on part of the name, so a description clip with a suffix added still finds its
    // row. A kind clip such as "tutorial_lamp" lacks "_description" and gets null, which leaves
    // its cover point at 0, 0.
    for (const Row& row : kRows)
        if (clip.find(row.part) != std::string_view::npos)
            return row.cover;
    return nullptr;
}

// A glow's clip from its start, as its data has it now; its length (0 for no clip).
int32_t RestartGlow(ob::gui::CBaseWidget* glow)
{
    // The cast also turns a null glow into null, so callers may pass a glow that was never set.
    auto* clip = dynamic_cast<ob::gui::CClipWidget*>(glow);
    if (clip == nullptr)
        return 0;
    // The id is copied first because SetClip replaces the clip it is read from.
    const ob::ShortString name = clip->GetClip().m_Id;
    if (!name.Empty())
        clip->SetClip(name);
    clip->Restart();
    return std::max(GetClipLength(clip->GetClip()), 0);
}

} // namespace

// ---- the buttons

void CHogWindow::CollectRoundHints()
{
    // Appends to m_RoundHints without clearing it, so it must run once per round or the hints
    // would be listed twice. Without a funds holder the round simply has no hints.
    CFundsHolder* holder = CFundsHolder::Instance();
    if (holder == nullptr)
        return;
    // Each collection offers only its head item, and only if that item is a hint and available for
    // play.
    for (CArtefactsCollection& collection :
         holder->GetCollections().GetHintCollectionsForSearchMode(HogSearchModeIndex(m_SearchMode)))
        if (auto* hint = dynamic_cast<CHogHint*>(&collection.GetHeadItem()))
            if (hint->IsAvailable())
                m_RoundHints.push_back(hint);
}

// Still set after the hint has ended, since ClearActiveHint does not reset it. OnHintTutorialFaded
// relies on it to know which hint to open once the lesson has faded.
ob::gui::CBaseWidget* CHogWindow::GetPressedHintButton() const
{
    return m_PressedHintButton.get();
}

// Works from the current charge counts, so call it again after a count changes. With 3 charges,
// enabling turns the button on and its purchase off; with 0 charges it offers the purchase; the
// friend's hint with 0 charges offers neither.
void CHogWindow::SetHintButtonsDisabled(bool disabled)
{
    ob::gui::CBaseWidget* panel = FindChildWidget(*this, "buttons_panel");
    if (panel == nullptr)
        return;
    for (const ob::gui::WidgetPtr& child : panel->GetChildren())
    {
        if (!IsHintButtonName(child->GetName().View()))
            continue;
        // A child that has the prefix but is no hint button, or holds no hint, just follows the
        // flag, and its purchase stays off.
        auto* button = dynamic_cast<CHogHintButton*>(child.get());
        const CHogHint* hint = button != nullptr ? button->GetHint() : nullptr;
        const int32_t count = hint != nullptr ? hint->GetCount() : 0;
        // Enabling skips a hint whose count is 0, so a button disabled earlier stays disabled once
        // its last charge is gone.
        if (disabled)
            SetWidgetDisabled(child.get(), true);
        else if (count != 0 || hint == nullptr)
            SetWidgetDisabled(child.get(), false);
        // A button without charges offers its purchase, except for the friend's hint.
        const bool buyable = hint != nullptr && hint != m_FriendHint && !disabled && count <= 0;
        SetWidgetDisabled(FindChildWidget(*child, "buy_button"), !buyable);
    }
}

// The charge is paid here, before anything is shown. Outside a lesson the view opens at once;
// during one, the press only moves the lesson on and OnHintTutorialFaded opens the view later,
// without a second charge.
void CHogWindow::OnHintButtonPressed(CHogHintButton& button)
{
    // One view runs at a time. Both this check and the next come before UseOne, so a refused press
    // costs nothing.
    if (m_ActiveHint)
        return;
    // While a lesson runs, only the button it explains reacts.
    if (IsHintTutorialRunning() && &button != m_TutorialButton.get())
        return;
    CHogHint* hint = button.GetHint();
    if (hint == nullptr)
        return;
    m_PressedHintButton = ob::misc::CRefPtr<CHogHintButton>(&button);
    hint->UseOne();
    if (CFundsHolder* holder = CFundsHolder::Instance())
        if (CFundsState* funds = holder->GetFundsState())
        {
            gamestate::CSavable<int>& uses = funds->GetHintState(HogHintName(hint->GetHintKind())).m_UsageCnt;
            uses.Set(uses.Get() + 1);
        }
    // The buttons stay disabled for the whole life of the view. UpdateHintView enables them when
    // it finishes, and StartHint does so when no view could be made.
    SetHintButtonsDisabled(true);
    if (IsHintTutorialRunning())
        NextHintTutorialStep();
    else
        StartHint(button);
}

// ---- the running view

void CHogWindow::StartHint(CHogHintButton& button)
{
    // Expects the charge to be spent already, as OnHintButtonPressed does. The factory makes the
    // view, then the window, the score and the button are all told of it, and ClearActiveHint
    // later undoes exactly those links.
    CHogHint* hint = button.GetHint();
    if (hint == nullptr || !m_View)
        return;
    CHogHintView::ParamsT params;
    params.hint = hint;
    params.searchMode = m_SearchMode;
    params.sceneView = m_View.get();
    params.mechanics = m_Mechanics.get();
    params.window = this;
    params.roundObjects = m_RoundObjects;
    const ob::misc::FloatVector position = button.GetPosition(true);
    const ob::misc::FloatVector size = button.GetSize();
    // The hint starts from the middle of its button: a button at 100, 200 sized 80 by 60 gives
    // 140, 230.
    params.startPoint = {position.x + size.x / 2.0f, position.y + size.y / 2.0f};
    // The parameters are moved into the factory and must not be read after this line.
    std::shared_ptr<CHogHintView> view = CreateHogHintView(std::move(params));
    if (!view)
    {
        // A kind whose view the game lacks: the charge goes back rather than being spent on nothing.
        hint->AddOne();
        SetHintButtonsDisabled(false);
        return;
    }
    m_ActiveHint = view;
    m_Score->SetActiveHint(view.get());
    // The button is remembered by name, so ClearActiveHint looks it up again and copes with a
    // button that is no longer there.
    m_ActiveHintButton = ob::ShortString(button.GetName().View());
    button.SetActiveView(view);

    const char* name = HogHintName(hint->GetHintKind());
    IHogHintReports& reports = *Service<IHogHintReports>();
    reports.OnUseHint(name, hint->GetUpgradeLevel());
    if (hint == m_FriendHint)
    {
        reports.OnFriendHint();
        reports.StampFriendHint(WallClockSeconds());
    }
    ReportHintUse(*hint);

    // A tutorial begun during the last one's fade: the view waits for it without running down.
    if (IsHintTutorialRunning())
    {
        // NextHintTutorialStep puts the saved value back when phase 3 ends: a lifetime of 12000 is
        // kept here, reads -1 during the lesson and becomes 12000 again. The button's timer is
        // hidden meanwhile.
        m_SavedHintLifetime = view->m_Lifetime;
        view->m_Lifetime = -1;
        if (m_TutorialButton)
            m_TutorialButton->SetTimerHidden(true);
    }
    FadeOutGlow();
}

// An event round sends only the event report. Other rounds send two: one by place and one by
// difficulty and scene.
void CHogWindow::ReportHintUse(const CHogHint& hint)
{
    IHogHintReports& reports = *Service<IHogHintReports>();
    const char* name = HogHintName(hint.GetHintKind());
    if (m_PlayKind == kHogPlayEvent)
    {
        reports.SendEventHintUse(hint.GetUpgradeLevel() != 0, name);
        return;
    }
    // Only rounds that are neither chest nor decor quest use the name the opener passed in; a
    // chest has its fixed place and a decor quest passes no place.
    const ob::ShortString place = m_PlayKind == kHogPlayChest        ? ob::ShortString(kChestPlace)
                                  : m_PlayKind == kHogPlayDecorQuest ? ob::ShortString()
                                                                     : m_PlaceName;
    reports.SendPlaceHintUse(place.View(), m_SearchMode, hint.GetHintKind());
    reports.SendLightsHintUse(m_State->m_Difficulty.Get(), m_SearchMode, m_HogId.View(), hint.GetHintKind());
}

// Can be called at any time and more than once: with no view running there is nothing to undo. It
// neither removes the view's renderer nor enables the buttons, which UpdateHintView does itself.
void CHogWindow::ClearActiveHint()
{
    m_ActiveHint.reset();
    if (m_Score)
        m_Score->SetActiveHint(nullptr);
    if (m_ActiveHintButton.Empty())
        return;
    if (auto* button = dynamic_cast<CHogHintButton*>(FindChildWidget(*this, m_ActiveHintButton.c_str())))
        button->SetActiveView(nullptr);
    m_ActiveHintButton = ob::ShortString();
}

void CHogWindow::UpdateHintView()
{
    // While the score is paused the view is not ticked, so a hint does not run down behind a
    // pause.
    if (!m_ActiveHint || m_Score->IsPaused())
        return;
    // A view may end itself inside Tick; this copy keeps it alive until Tick has returned.
    const std::shared_ptr<CHogHintView> view = m_ActiveHint;
    view->Tick();
    // Tick may have let go of the view or put another in its place. The clean-up below would then
    // hit the wrong one, so it runs only if this view is still the active one and has finished.
    if (m_ActiveHint != view || !view->m_Finished)
        return;
    ClearActiveHint();
    // The finished view's drawing is taken off the scene before the buttons allow the next hint.
    m_View->SetCustomRenderer(nullptr);
    SetHintButtonsDisabled(false);
}

// ---- the hint tutorial

bool CHogWindow::StartHintTutorial(ob::gui::CBaseWidget& widget, const std::string& hintName)
{
    // Picks the first clip and sets the phase that NextHintTutorialStep advances. Names shorter
    // than five characters are refused, because the first five, "hint_", are cut off below and
    // substr throws past the end.
    auto* button = dynamic_cast<CHogHintButton*>(&widget);
    if (IsHintTutorialRunning() || button == nullptr || hintName.size() < 5)
        return false;
    // The widget is made once; one closed by an earlier tutorial's fade is made again.
    if (!m_TutorialClipWidget || m_TutorialClipWidget->HasFlags(ob::gui::kWidgetPendingRemoval))
    {
        m_TutorialClipWidget = ob::misc::MakeRef<ob::gui::CClipWidget>(ob::ShortString(kTutorialClipName));
        m_TutorialClipWidget->SetClip(ob::ShortString(kTutorialClipName));
        AddChild(m_TutorialClipWidget);
    }
    m_TutorialButton = ob::misc::CRefPtr<CHogHintButton>(button);
    // For "hint_lamp" this gives "lamp", hence the clips "tutorial_lamp" and
    // "tutorial_lamp_description", the latter with the phone suffix where it applies.
    const std::string kind = hintName.substr(5);
    m_TutorialKindClip = ob::ShortString(("tutorial_" + kind).c_str());
    m_TutorialDescriptionClip =
        AddPhoneSuffix(ob::ShortString(("tutorial_" + kind + "_description").c_str()));
    // These two hints do not go on to a second clip after their description. The kind clip still
    // serves as a fallback below when the description cannot be shown.
    m_KindClipWanted =
        m_TutorialKindClip.View() != "tutorial_fenrik" && m_TutorialKindClip.View() != "tutorial_sphere";
    // The phase must still be 0 during both attempts, because ShowHintTutorialClip reads it to
    // choose the placement of a first clip. It is set only after a clip has been shown.
    if (ShowHintTutorialClip(m_TutorialDescriptionClip))
        m_HintTutorialPhase = 2;
    else if (ShowHintTutorialClip(m_TutorialKindClip))
    {
        m_KindClipWanted = false;
        m_HintTutorialPhase = 3;
    }
    else
        m_HintTutorialPhase = 0;
    // With no clip to show, the widget stays a hidden child and the next lesson reuses it.
    SetWidgetHidden(m_TutorialClipWidget.get(), m_HintTutorialPhase == 0);
    return m_HintTutorialPhase != 0;
}

bool CHogWindow::ShowHintTutorialClip(const ob::ShortString& name)
{
    // Needs m_TutorialClipWidget to exist. The phase decides the layout: at 0 the clip goes next
    // to its cover, otherwise it is a second clip and gets the button that ends the lesson.
    ob::gui::CClipWidget& widget = *m_TutorialClipWidget;
    // A clip that does not exist measures 0: the widget must not go on showing the one before.
    if (!widget.SetClip(name))
        return false;
    widget.Restart();
    // Updated before the size is read, so the placement below uses the new clip's size and not the
    // previous one's.
    widget.UpdateTree();
    ob::misc::FloatVector cover{0.0f, 0.0f};
    if (const char* coverName = CoverForClip(name.View()))
        if (const ob::gui::CBaseWidget* coverWidget = FindChildWidget(*this, coverName))
            cover = coverWidget->GetPosition(true);
    const ob::misc::FloatVector size = widget.GetSize();
    // For a cover at 400, 1200 and a clip of 300 by 200, the clip goes to 400 - 150 + 55 = 305 and
    // 1200 - 100 + 55 = 1155.
    if (m_HintTutorialPhase == 0)
        widget.SetPosition(cover.x - size.x / 2.0f + kFirstClipOffset,
                           cover.y - size.y / 2.0f + kFirstClipOffset);
    else
    {
        // Any end button from an earlier call is taken off first, so that there is one at most.
        if (const ob::gui::WidgetPtr old = widget.FindChild(ob::ShortString(kTutorialEndButton)))
            widget.RemoveChild(old);
        auto button = ob::misc::MakeRef<ob::gui::CButtonWidget>(ob::graphics::CImage(), ob::gui::WidgetPtr(),
                                                                ob::ShortString(kTutorialEndButton), 0, 0u);
        button->UpdateTree();
        // It has no picture, so no size of its own: it takes the whole clip, so that a player's
        // press on the lesson ends it (a button of no size would hold the round in the lesson).
        button->SetSize(size.x, size.y);
        button->SetPosition(0.0f, 0.0f);
        widget.AddChild(button);
        // The y is taken from the screen's width, as the layout was made for.
        widget.SetPosition(cover.x, (kScreenWidth - size.x) / 2.0f);
    }
    // False also for a clip that was set but has no length; the caller then falls back to another
    // clip, hides the widget or fades it out.
    return GetClipLength(widget.GetClip()) > 0;
}

// Moves the lesson on: 2 to 3 when a kind clip is wanted and can be shown, otherwise to the fade
// and 0. At phase 0 it does nothing, so a stray call is harmless.
void CHogWindow::NextHintTutorialStep()
{
    if (m_HintTutorialPhase == 2)
    {
        // The phase is still 2 during this call, which makes ShowHintTutorialClip use the second
        // layout with its end button.
        if (m_KindClipWanted && ShowHintTutorialClip(m_TutorialKindClip))
        {
            m_HintTutorialPhase = 3;
            return;
        }
    }
    else if (m_HintTutorialPhase == 3)
    {
        // A view opened while the lesson was already running had its lifetime held at -1 by
        // StartHint. It gets its time back here, and its timer shows only if there is time to
        // count.
        if (m_ActiveHint)
        {
            m_ActiveHint->m_Lifetime = m_SavedHintLifetime;
            if (m_SavedHintLifetime > 0 && m_TutorialButton)
                m_TutorialButton->SetTimerHidden(false);
        }
    }
    else
        return;
    FadeOutHintTutorial();
}

void CHogWindow::FadeOutHintTutorial()
{
    // The lesson counts as over at once, although the clip is visible for another 250 ms. Another
    // lesson may therefore begin during the fade.
    m_HintTutorialPhase = 0;
    if (!m_TutorialClipWidget)
        return;
    auto fade = ob::misc::MakeRef<qe::actions::CAlphaAction>(
        qe::actions::WidgetRef(m_TutorialClipWidget.get()), 1.0f, 0.0f, static_cast<uint32_t>(kFadeMs));
    Actions().Add(*fade, &CHogWindow::OnHintTutorialFaded, this, true);
}

void CHogWindow::OnHintTutorialFaded(void* window, qe::actions::CAction&)
{
    // The window's own runner calls this; it never outlives the window.
    auto* self = static_cast<CHogWindow*>(window);
    // The reference is kept after the widget is marked for removal; StartHintTutorial checks this
    // flag and then makes a new widget.
    if (self->m_TutorialClipWidget)
        self->m_TutorialClipWidget->SetFlags(ob::gui::kWidgetPendingRemoval);
    // Opens the view for the press already paid for during the lesson. Nothing opens if no button
    // was pressed or the round ended while the clip faded.
    if (self->m_PressedHintButton && !self->m_Finished)
        self->StartHint(*self->m_PressedHintButton);
}

// ---- the tutorial scenes

void CHogWindow::OnHogObjectFound()
{
    // Works in two steps: the camera is sent to show the whole scene, and OnComboCameraSettled
    // names the next object once it has stopped.
    if (!m_Mechanics || !m_View || !Service<IHogWindowTutorial>()->IsComboTutorial())
        return;
    std::vector<qe::CSceneObject*> remaining;
    m_Mechanics->GetRemainingObjects(remaining);
    if (remaining.empty())
        return;
    ob::graphics::CViewCamera& camera = m_View->GetCamera();
    camera.FitContent(false);
    // The callback holds the window only weakly, so it does nothing if it fires after the window
    // is gone.
    std::weak_ptr<int> alive = m_Alive;
    // Once: a later pan of the player must not start the lesson again.
    camera.m_OnSettledOnce = true;
    camera.m_OnSettled = [this, alive]
    {
        if (alive.lock() != nullptr)
            OnComboCameraSettled();
    };
    // A camera that already shows everything does not glide, so it would never report the move.
    if (!camera.m_Zoom.IsRunning() && !camera.m_Position.IsRunning())
    {
        // Dropped before the direct call, or the camera's next move would run the lesson a second
        // time.
        camera.m_OnSettled = nullptr;
        OnComboCameraSettled();
    }
}

void CHogWindow::OnComboCameraSettled()
{
    if (!m_Mechanics || !m_View)
        return;
    // The list is read again because the glide takes time and the player may have found more
    // objects meanwhile.
    std::vector<qe::CSceneObject*> remaining;
    m_Mechanics->GetRemainingObjects(remaining);
    if (remaining.empty() || remaining.front() == nullptr)
        return;
    qe::CSceneObject* next = remaining.front();
    const std::string name(next->GetName().View());
    // The screen point is worked out only now that the camera has stopped; taken earlier, it would
    // be off by the rest of the glide.
    const ob::misc::FloatVector point = m_View->SceneToScreenF(next->GetPosition());
    std::weak_ptr<int> alive = m_Alive;
    Service<IHogWindowTutorial>()->OnHogObjectFound(*this, name, point,
                                                    [this, alive](bool paused)
                                                    {
                                                        // The token may still be held while the window is
                                                        // being torn down, so m_Destroying is checked as
                                                        // well before the round's parts are touched.
                                                        if (alive.lock() != nullptr && !m_Destroying)
                                                            SetPaused(paused, false);
                                                    });
}

void CHogWindow::PlaceWitchTutorialAreas()
{
    ITutorialWidget* overlay = GetTutorialWidget();
    qe::CScene* scene = m_View ? m_View->GetScene() : nullptr;
    if (overlay == nullptr || scene == nullptr || m_State->GetHogId().View() != "hidden_witch")
        return;
    IHogWindowTutorial& tutorial = *Service<IHogWindowTutorial>();
    const ob::misc::FloatVector origin = m_View->GetVisibleOrigin();
    tutorial.PlaceAreaOnSceneObject(*overlay, "area_hog_1", "clip_first_step_hog", *scene, "0_kitten",
                                    origin);
    tutorial.PlaceAreaOnSceneObject(*overlay, "area_pumpkin", "", *scene, "0_glasses", origin);
    // The owl is a group, and its area goes on the child named "object", not on the whole group.
    // If either is missing, only this area is skipped.
    if (auto* owl = dynamic_cast<qe::CGroupObject*>(scene->FindObject(ob::ShortString("0_owl"))))
        if (const qe::CSceneObject* object = owl->FindChild(ob::ShortString("object")))
            tutorial.PlaceAreaOnObject(*overlay, "area_owl", "clip_object_2", *object, origin);
}

// A lesson about a hint points at the hint's button wherever the screen's size puts the panel: its
// "area_" and "arrow_" carry the hint's name without "hint_" ("area_glass", "arrow_glass").
void CHogWindow::PlaceHintLessonAreas()
{
    ITutorialWidget* overlay = GetTutorialWidget();
    const ob::gui::CBaseWidget* panel = FindChildWidget(*this, "buttons_panel");
    if (overlay == nullptr || panel == nullptr)
        return;
    IHogWindowTutorial& tutorial = *Service<IHogWindowTutorial>();
    constexpr std::string_view kHintPrefix = "hint_";
    for (const ob::gui::WidgetPtr& child : panel->GetChildren())
    {
        const auto* button = IsHintButtonName(child->GetName().View()) ? dynamic_cast<CHogHintButton*>(child.get())
                                                                        : nullptr;
        const CHogHint* hint = button != nullptr ? button->GetHint() : nullptr;
        const std::string_view name = hint != nullptr ? HogHintName(hint->GetHintKind()) : "";
        // A button without a hint has an empty name and is skipped here, so the button is known to
        // be non-null below.
        if (!name.starts_with(kHintPrefix))
            continue;
        // "hint_glass" becomes "glass", which names "area_glass" and "arrow_glass".
        const std::string kind(name.substr(kHintPrefix.size()));
        tutorial.PlaceAreaOnWidget(*overlay, "area_" + kind, "arrow_" + kind, *button);
    }
}

void CHogWindow::DrawDebugObjects(ob::graphics::CRenderer& renderer)
{
    if (!m_Mechanics || !m_View)
        return;
    std::vector<qe::CSceneObject*> remaining;
    m_Mechanics->GetRemainingObjects(remaining);
    // SceneToScreenF converts the centre only, so the part's size is scaled by the zoom by hand:
    // 100 wide at zoom 1.5 reaches 75 to each side of the centre.
    const ob::misc::FloatVector zoom = m_View->GetCamera().m_Zoom.value;
    for (qe::CSceneObject* object : remaining)
    {
        qe::CSceneObject* part = object != nullptr ? GetHogObjectPart(object) : nullptr;
        if (part == nullptr)
            continue;
        const ob::misc::FloatVector centre = m_View->SceneToScreenF(part->GetPosition());
        const ob::misc::FloatVector size = part->GetSize();
        const float w = size.x * zoom.x / 2.0f;
        const float h = size.y * zoom.y / 2.0f;
        const ob::misc::FloatVector quad[4] = {{centre.x - w, centre.y - h},
                                               {centre.x + w, centre.y - h},
                                               {centre.x + w, centre.y + h},
                                               {centre.x - w, centre.y + h}};
        // Alpha 170 of 255 leaves the object visible through the box.
        renderer.FillQuad(quad, ob::misc::Color{0, 0, 0, 170});
    }
}

// ---- the idle glow

void CHogWindow::UpdateIdleGlow(int32_t dt)
{
    // m_IdleTime has two meanings: it counts down the rest of the glow while one is showing and
    // counts up the idle time otherwise. Both HideGlow and the start of a glow must therefore set
    // it together with m_GlowShowing.
    if (m_GlowShowing)
    {
        m_IdleTime -= dt;
        if (m_IdleTime <= 0)
            HideGlow();
        return;
    }
    IHogTutorial& tutorial = *Service<IHogTutorial>();
    // A paused tutorial step does not hold the glow back.
    const bool stepRunning = !tutorial.CurrentStepName().empty() && !tutorial.IsStepPaused();
    if (m_ActiveHint || IsHintTutorialRunning() || stepRunning)
    {
        // The wait starts over rather than resuming, so the full idle time passes again after a
        // hint or lesson.
        m_IdleTime = 0;
        return;
    }
    m_IdleTime += dt;
    // The glow needs more than the limit: at 16 ms a frame, 937 frames make 14992 and the 938th,
    // at 15008, starts it.
    if (m_IdleTime <= kIdleGlowMs)
        return;
    SetWidgetHidden(m_Glow1.get(), false);
    SetWidgetHidden(m_Glow2.get(), false);
    // Both glows are restarted and the longer one sets the duration: 3000 and 4200 give 4200,
    // which the next step raises to 5000, while 8000 stays 8000.
    const int32_t length = std::max(RestartGlow(m_Glow1.get()), RestartGlow(m_Glow2.get()));
    m_GlowShowing = true;
    m_IdleTime = std::max(length, kMinGlowMs);
}

void CHogWindow::HideGlow()
{
    for (const ob::misc::CRefPtr<ob::gui::CBaseWidget>& glow : {m_Glow1, m_Glow2})
        if (glow)
        {
            // A fade leaves the glow at alpha 0. Without full colour again, the next glow would be
            // shown but invisible.
            glow->SetColor(ob::misc::Color{255, 255, 255, 255});
            glow->SetFlags(ob::gui::kWidgetHidden);
        }
    m_GlowShowing = false;
    m_IdleTime = 0;
}

// Needs both glows; with either missing nothing fades, and a glow on show ends by its own
// countdown.
void CHogWindow::FadeOutGlow()
{
    if (!m_Glow1 || !m_Glow2)
        return;
    // The two fades run as one action, so OnGlowFaded is called once, after both. m_GlowShowing
    // stays true until then; if the countdown calls HideGlow first, the second call changes
    // nothing but the idle time, which restarts from 0.
    auto fade = ob::misc::MakeRef<qe::actions::CParallelAction>(
        ob::misc::MakeRef<qe::actions::CAlphaAction>(qe::actions::WidgetRef(m_Glow2.get()), 1.0f, 0.0f,
                                                     static_cast<uint32_t>(kFadeMs)),
        ob::misc::MakeRef<qe::actions::CAlphaAction>(qe::actions::WidgetRef(m_Glow1.get()), 1.0f, 0.0f,
                                                     static_cast<uint32_t>(kFadeMs)));
    Actions().Add(*fade, &CHogWindow::OnGlowFaded, this, true);
}

void CHogWindow::OnGlowFaded(void* window, qe::actions::CAction&)
{
    static_cast<CHogWindow*>(window)->HideGlow();
}

} // namespace game
