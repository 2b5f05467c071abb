/*
 * Presents the result of a hog round as a chain of queued actions: the score counts up, a particle
 * trail flies to the score label, the fire clip fills, and on a new level a flash flies into the
 * award list. Each step's end callback starts the next one, and a missing widget leads straight to
 * the following step so that the chain still ends. Meanwhile the leaderboard loads on its own, and
 * Update slides its panel out once both the chain has ended and rows exist. Skip aborts the chain
 * and sets the end state directly. A chest round uses another template, has no award list or
 * leaderboard, and closes itself when the chest is full.
 */
#include "Game/Hog/Finish/CHogFinishWindow.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Hog/Finish/HogFinishParts.h"
#include "Game/Hog/HogWidgetParts.h"
#include "Game/Hog/Windows/HogWindowParts.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/HogLeaderboard.h"
#include "Game/Services/ITutorial.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CHogState.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/TimedActions.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Session/CInternetMonitor.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "engine/core/CTimeSystem.h"
#include "engine/diag/CLog.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/misc/anim/CParticleSystem.h"
#include "engine/misc/anim/CTextObject.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"
#include "qe/actions/Actions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace game
{

namespace
{

constexpr char kEntryLayout[] = "hog_finish_window_02";
constexpr char kChestLayout[] = "hog_finish_window_chest";
// Id of the localized text between the score and the target in score_label_2.
constexpr uint32_t kOfString = 203;
// Skip moves the breakdown clip to kSkipSeekMs only while less than this has elapsed; later the
// clip is left where it is.
constexpr int32_t kSkipBeforeMs = 8000;
constexpr int32_t kSkipSeekMs = 8500;
constexpr uint32_t kAfterCountsMs = 2000;
constexpr uint32_t kFillMs = 1000;
constexpr uint32_t kFadeMs = 500;
constexpr uint32_t kFlightMs = 400;
constexpr uint32_t kSlideDelayMs = 300;
constexpr uint32_t kSlideMs = 400;
constexpr int64_t kParticlesMs = 1000;
constexpr float kRecordsGap = 26.0f;
// Keeps a level's progress short of a full fire. A score equal to the target shows 0.99; the clip
// reaches 1.0 only in the fill that leads to a new level.
constexpr float kMaxProgress = 0.99f;

// Accepts a null a, which matches nothing; b must not be null.
bool Is(const char* a, const char* b)
{
    return a != nullptr && std::strcmp(a, b) == 0;
}

} // namespace

CHogFinishWindow::CHogFinishWindow(HogFinishRound round) : m_Round(std::move(round))
{
    m_Particles =
        std::make_shared<ob::graphics::CParticleSystem>(ob::core::CTimeSystem::Instance().CreateTimer());
    m_Total = m_Round.roundScore + m_Round.timeBonus + m_Round.boosterBonus;
    // The countdown starts when the trail arrives, so the particles live on for kParticlesMs while
    // the fill already runs.
    m_ParticleCountdown.elapsed.Connect(this, [this] { m_ParticlesOn = false; });

    if (ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance())
        manager->LoadAsset(ob::ShortString(kEntryLayout));
    const char* layout = IsChest() ? kChestLayout : kEntryLayout;
    // Both templates are read from the kEntryLayout resource; only the template name differs for a
    // chest.
    LoadWindowTemplate(kEntryLayout, layout);

    // Must exist before StartLeaderboard, which can enter the failure state at once and then uses
    // m_Records.
    m_Records = Service<IHogLeaderboard>()->CreateRows("glow_lider_board_finish_hog", "score_record", layout);
    if (!IsChest())
        StartLeaderboard();

    ob::gui::CBaseWidget* top = FindChildWidget(*this, "top_widget");
    ob::gui::CBaseWidget* records = FindChildWidget(*this, "records");
    // Starts the records panel inside the right edge of the top panel. With top at x 100 and 600
    // wide and records 200 wide, x is 100 + 600 - 200 - 26 = 474.
    if (!IsChest() && top != nullptr && records != nullptr)
        records->SetPosition(top->GetPosition().x + top->GetSize().x - records->GetSize().x - kRecordsGap,
                             records->GetPosition().y);

    SetPartText(*this, "title_label", u"$3775");
    FitLabelBoxToText(*this, "title_image");
    // Levels count from 0 and are shown from 1, so level 2 reads as 3.
    SetPartText(*this, "score_label_1", ToWStringInt(m_Round.oldLevel + 1));

    m_FireClip = ClipWidgetRef(FindWindowPart<ob::gui::CClipWidget>(*this, "one_fire_progress_clip"));
    if (m_FireClip)
    {
        // The clip starts at the standing before the round; StartFill later animates from this
        // same fraction. chestRequiredScore is dereferenced only for a chest.
        const float fraction =
            IsChest() ? HogFraction(m_Round.oldScore, *m_Round.chestRequiredScore) : m_Round.oldProgress;
        PlayClipAtFraction(m_FireClip->GetClip(), fraction);
    }

    // The text already holds the new score, so the label stays invisible until FadeScoreLabelIn or
    // Skip; otherwise it would give the result away before the count.
    SetScoreLabel();
    SetScoreLabelAlpha(0.0f);

    if (!IsChest())
    {
        FillAwardList();
        m_ListLeft = ob::misc::CRefPtr<ob::gui::CButtonWidget>(
            FindWindowPart<ob::gui::CButtonWidget>(*this, "list_button_left"));
        m_ListRight = ob::misc::CRefPtr<ob::gui::CButtonWidget>(
            FindWindowPart<ob::gui::CButtonWidget>(*this, "list_button_right"));
    }

    LayOut(*this);
    if (!IsChest() && top != nullptr && records != nullptr)
    {
        // The panels move apart by the same amount.
        const float shift = (records->GetSize().x - kRecordsGap) / 2.0f;
        // Measured after LayOut, so the targets start from the final positions. With records 200
        // wide the shift is (200 - 26) / 2 = 87: top goes 87 to the left and records 87 to the
        // right.
        m_TopTarget = {top->GetPosition().x - shift, top->GetPosition().y};
        m_RecordsTarget = {records->GetPosition().x + shift, records->GetPosition().y};
    }
}

CHogFinishWindow::~CHogFinishWindow()
{
    // The leaderboard's replies hold the token weakly; other callers' requests go on.
    m_Alive.reset();
}

// ---- values

int32_t CHogFinishWindow::TargetScore() const
{
    // The chest's requirement replaces the level's target; without a state a normal round has a
    // target of 0.
    if (IsChest())
        return *m_Round.chestRequiredScore;
    return m_Round.state != nullptr ? m_Round.state->GetNextLevelScore() : 0;
}

float CHogFinishWindow::NextLevelProgress() const
{
    // The state already contains this round's score, while the progress before the round comes
    // from m_Round.oldProgress.
    const int32_t score = m_Round.state != nullptr ? m_Round.state->m_Score.Get() : 0;
    return std::min(kMaxProgress, HogFraction(score, TargetScore()));
}

float CHogFinishWindow::FinalProgress() const
{
    if (!IsChest())
        return NextLevelProgress();
    // A chest is not capped at kMaxProgress, as it may really be shown full.
    const int32_t score = m_Round.state != nullptr ? m_Round.state->m_Score.Get() : 0;
    return HogFraction(score, *m_Round.chestRequiredScore);
}

void CHogFinishWindow::SetScoreLabel()
{
    const int32_t score = m_Round.state != nullptr ? m_Round.state->m_Score.Get() : 0;
    SetPartText(*this, "score_label_2",
                ToWStringInt(score) + u" " + LocalizedText(kOfString) + u" " + ToWStringInt(TargetScore()));
}

void CHogFinishWindow::SetScoreLabelAlpha(float alpha)
{
    if (ob::gui::CBaseWidget* label = FindWindowPart<ob::gui::CBaseWidget>(*this, "score_label_2"))
    {
        ob::misc::Color color = label->GetColor();
        // Maps 0..1 to 0..255 with rounding, so 0.5 becomes 128. The other colour channels are
        // kept.
        color.a = static_cast<int16_t>(std::lround(alpha * 255.0f));
        label->SetColor(color);
    }
}

ob::misc::FloatVector CHogFinishWindow::OffsetInWindow(const ob::gui::CBaseWidget& widget) const
{
    // Subtracting the window's own position gives coordinates relative to the window, as the trail
    // and the hit test of the OK button need. A widget at x 500 in a window at x 120 gives 380.
    const ob::misc::FloatVector at = widget.GetAbsolutePosition(true);
    const ob::misc::FloatVector self = GetAbsolutePosition(true);
    return {at.x - self.x, at.y - self.y};
}

// ---- the award list

ob::gui::WidgetPtr CHogFinishWindow::MakeAwardWidget(const CGameArtefact& artefact)
{
    ob::gui::WidgetPtr widget = MakeTemplateWidget("hog_finish_award_widget");
    if (!widget)
        return nullptr;
    SetStretchedImage(*widget, "icon", artefact.GetImage());
    SetPartText(*widget, "name", artefact.GetTitle());
    if (artefact.GetCount() > 1)
    {
        if (ob::gui::CBaseWidget* circle = FindWindowPart<ob::gui::CBaseWidget>(*widget, "count_circle"))
            circle->ClearFlags(ob::gui::kWidgetHidden);
        SetPartText(*widget, "count", ToWStringInt(artefact.GetCount()));
    }
    // OnEvent reads this name back to look the artefact up in CFundsHolder, so it must stay the
    // name and not the title.
    SetPartText(*widget, "artefact_id", ob::Utf8ToWide(artefact.GetName().c_str()));
    LayOut(*widget);
    return widget;
}

void CHogFinishWindow::FillAwardList()
{
    m_AwardList = ob::misc::CRefPtr<CScrolledList>(FindWindowPart<CScrolledList>(*this, "award_list"));
    if (!m_AwardList)
        return;
    // An artefact whose widget can't be made is left out, and the rest are still added.
    for (const CGameArtefact& artefact : m_Round.awards.m_Artefacts)
        if (ob::gui::WidgetPtr widget = MakeAwardWidget(artefact))
            m_AwardList->AddChild(widget);
    m_AwardList->Arrange();
    if (m_Round.oldLevel == m_Round.newLevel)
        return;
    // A changed level adds one more award at the end of the list. It shows an empty slot picture
    // at first; OnFlightEnded or Skip puts the fire into it.
    m_FireAward = MakeTemplateWidget("hog_finish_fire_award_widget");
    if (!m_FireAward)
        return;
    SetStretchedImage(*m_FireAward, "icon", ob::ShortString("155_fire_frame"));
    LayOut(*m_FireAward);
    m_AwardList->AddChild(m_FireAward);
    m_AwardList->Arrange();
}

// ---- the leaderboard

void CHogFinishWindow::StartLeaderboard()
{
    m_RecordsScroll = ob::misc::CRefPtr<ob::gui::CBaseWidget>(
        FindWindowPart<ob::gui::CBaseWidget>(*this, "records_scroll_area"));
    m_WaitClip = ob::misc::CRefPtr<ob::gui::CBaseWidget>(
        FindWindowPart<ob::gui::CBaseWidget>(*this, "leaderboard_wait_clip"));
    // Without a state there is no round id or record to send. The failure state needs the two
    // widgets looked up above, so they come first.
    if (m_Round.state == nullptr)
    {
        EnterFailureState();
        return;
    }
    // Never sends less than the stored record: a round of 700 with a record of 900 sends 900.
    const int32_t score = std::max(m_Total, m_Round.state->m_ScoreRecord.Get());
    // The reply can come after the window is gone. The lambda holds this as a plain pointer, so it
    // must test the token before it touches any member.
    const std::weak_ptr<char> alive = m_Alive;
    const bool sent =
        Service<IHogLeaderboard>()->UpdateUserScore(score, m_Round.state->m_HogId.Get().c_str(),
                                                    [this, alive](bool ok, int32_t, int32_t currentScore)
                                                    {
                                                        if (!alive.expired())
                                                            OnScoreReply(ok, currentScore);
                                                    });
    if (!sent)
        EnterFailureState();
}

// Runs only after StartLeaderboard has found a state, so m_Round.state is not null here. The board
// is requested after the score has been accepted.
void CHogFinishWindow::OnScoreReply(bool ok, int32_t currentScore)
{
    if (!ok)
    {
        EnterFailureState();
        return;
    }
    // The record only rises.
    if (m_Round.state->m_ScoreRecord.Get() < currentScore)
        m_Round.state->m_ScoreRecord.Set(currentScore);
    const std::weak_ptr<char> alive = m_Alive;
    const bool sent = Service<IHogLeaderboard>()->GetLeaderboard(
        m_Round.state->m_HogId.Get().c_str(),
        [this, alive](bool boardOk, const std::vector<HogLeaderboardUser>& users)
        {
            if (alive.expired())
                return;
            if (!boardOk)
            {
                EnterFailureState();
                return;
            }
            const std::shared_ptr<IHogLeaderboard> leaderboard = Service<IHogLeaderboard>();
            if (m_RecordsScroll)
            {
                // The rows made here are what Update waits for before it slides the panel.
                m_Records->Show(*m_RecordsScroll, users);
                leaderboard->ArrangeItems(*m_RecordsScroll, 1);
            }
            if (m_WaitClip)
                m_WaitClip->SetFlags(ob::gui::kWidgetHidden);
        });
    if (!sent)
        EnterFailureState();
}

// Ends the wait without a board: the player's own record is shown instead, or 0 without a state.
// The notice appears only when the connection is really down and no tutorial runs, so a failed
// request alone does not show it.
void CHogFinishWindow::EnterFailureState()
{
    if (m_WaitClip)
        m_WaitClip->SetFlags(ob::gui::kWidgetHidden);
    if (m_RecordsScroll)
        m_Records->ShowOwnScore(*m_RecordsScroll,
                                m_Round.state != nullptr ? m_Round.state->m_ScoreRecord.Get() : 0);
    // The round may bring its own monitor; the shared instance is only the fallback.
    CInternetMonitor& internet =
        m_Round.internet != nullptr ? *m_Round.internet : CInternetMonitor::Instance();
    if (!internet.IsAvailable() && !Service<ITutorial>()->IsActive())
        if (ob::gui::CBaseWidget* notice = FindWindowPart<ob::gui::CBaseWidget>(*this, "no_internet"))
            notice->ClearFlags(ob::gui::kWidgetHidden);
}

// ---- the presentation

void CHogFinishWindow::CreateTutorialWidget()
{
    CWindow::CreateTutorialWidget();
    // Restarts the clock that Skip compares with kSkipBeforeMs.
    m_ElapsedMs = 0;
    PlayHogSound("fanfare_01");

    m_BreakdownClip = ob::misc::CRefPtr<ob::gui::CClipWidget>(
        FindWindowPart<ob::gui::CClipWidget>(*this, "finish_hidden_full_event"));
    // Connected before Start, so that a signal raised during Start is not lost.
    m_Breakdown.countsDone.Connect(this,
                                   [this]
                                   {
                                       Actions().Enqueue(new qe::actions::CDelayAction(kAfterCountsMs),
                                                         &CHogFinishWindow::OnTrailDelayDone, this, true);
                                   });
    m_Breakdown.Start(*this, m_Round.roundScore, m_Round.timeBonus, m_Round.boosterBonus, u"0",
                      CHogScoreBreakdown::HogScoreBoosterPercent());
    // Points at an object inside the breakdown clip. While it is null, OnTap does not allow a
    // skip.
    if (m_BreakdownClip)
        m_ScoreText = dynamic_cast<ob::misc::anim::CTextObject*>(
            m_BreakdownClip->GetClip().FindObject("score_all_event"));
}

// The action queue hands back the pointer given to Enqueue, so self is the window. The other
// static callbacks work the same way.
void CHogFinishWindow::OnTrailDelayDone(void* self, qe::actions::CAction&)
{
    static_cast<CHogFinishWindow*>(self)->StartTrail();
}

void CHogFinishWindow::StartTrail()
{
    m_ParticlesOn = true;
    m_Particles->Load(ob::ShortString("f02_hint_tail_orange"));
    // The trail starts at the score text, or at the clip's corner if the text is missing, or at
    // the window's origin without the clip.
    ob::misc::FloatVector from{0.0f, 0.0f};
    if (m_BreakdownClip)
    {
        from = OffsetInWindow(*m_BreakdownClip);
        if (m_ScoreText != nullptr)
        {
            const ob::misc::FloatVector at = m_ScoreText->GetPosition();
            from = {from.x + at.x, from.y + at.y};
        }
    }
    ob::misc::FloatVector to = from;
    if (const ob::gui::CBaseWidget* label = FindWindowPart<ob::gui::CBaseWidget>(*this, "score_label_2"))
    {
        const ob::misc::FloatVector at = OffsetInWindow(*label);
        // Aims at the middle of the label: at x 300 with a width of 80 the trail ends at 340.
        // Without the label it ends where it began, and the chain still goes on.
        to = {at.x + label->GetSize().x / 2.0f, at.y + label->GetSize().y / 2.0f};
    }
    Actions().Enqueue(new CMoveParticlesAction(m_Particles, from, to), &CHogFinishWindow::OnTrailArrived,
                      this, true);
}

void CHogFinishWindow::OnTrailArrived(void* self, qe::actions::CAction&)
{
    auto* window = static_cast<CHogFinishWindow*>(self);
    window->m_ParticleCountdown.Reset(kParticlesMs);
    window->StartFill();
}

void CHogFinishWindow::StartFill()
{
    // Without the clip there is nothing to fill, and AfterFill must still run to finish the
    // presentation.
    if (!m_FireClip)
    {
        AfterFill();
        return;
    }
    RestartClipRootObjects(m_FireClip->GetClip());
    float from = m_Round.oldProgress;
    float to = 0.0f;
    uint32_t ms = kFillMs;
    if (IsChest())
    {
        from = HogFraction(m_Round.oldScore, *m_Round.chestRequiredScore);
        to = FinalProgress();
    }
    else if (m_Round.oldLevel >= m_Round.newLevel)
        to = NextLevelProgress();
    else
    {
        // Up to the full fire first, then from 0 to the new progress, at one speed.
        const float left = 1.0f - m_Round.oldProgress;
        m_RefillTotal = left + NextLevelProgress();
        // Both parts divide by this total, which is 0 when the old progress was full and the new
        // one is empty.
        if (m_RefillTotal == 0.0f)
            m_RefillTotal = 0.001f;
        to = 1.0f;
        ms = static_cast<uint32_t>(std::max(0.0f, std::trunc(left * 1000.0f / m_RefillTotal)));
    }
    Actions().Enqueue(MakeTimedClipAction(m_FireClip, from, ms, to), &CHogFinishWindow::OnFillEnded, this,
                      true);
}

void CHogFinishWindow::OnFillEnded(void* self, qe::actions::CAction&)
{
    static_cast<CHogFinishWindow*>(self)->AfterFill();
}

void CHogFinishWindow::AfterFill()
{
    // On a new level the results are not done yet: m_ResultsDone is set at the end of the flash's
    // flight. Otherwise they are done here, or a filled chest closes the window.
    if (m_Round.oldLevel < m_Round.newLevel && !IsChest())
    {
        FlashNewFire();
        const float progress = NextLevelProgress();
        // m_RefillTotal is set by StartFill only when the fire clip exists, so it is used under
        // the same condition.
        if (m_FireClip)
        {
            const auto ms =
                static_cast<uint32_t>(std::max(0.0f, std::trunc(progress * 1000.0f / m_RefillTotal)));
            Actions().Enqueue(MakeTimedClipAction(m_FireClip, 0.0f, ms, progress),
                              &CHogFinishWindow::OnRefillEnded, this, true);
        }
        else
            FadeScoreLabelIn();
        return;
    }
    FadeScoreLabelIn();
    if (IsChest())
        CloseIfChestFilled();
    else
        m_ResultsDone = true;
}

void CHogFinishWindow::OnRefillEnded(void* self, qe::actions::CAction&)
{
    static_cast<CHogFinishWindow*>(self)->FadeScoreLabelIn();
}

void CHogFinishWindow::FadeScoreLabelIn()
{
    if (ob::gui::CBaseWidget* label = FindWindowPart<ob::gui::CBaseWidget>(*this, "score_label_2"))
        Actions().Enqueue(new qe::actions::CAlphaAction(qe::actions::WidgetRef(label), 0.0f, 1.0f, kFadeMs),
                          nullptr, nullptr, true);
}

void CHogFinishWindow::CloseIfChestFilled()
{
    // Closes the window without a press once the requirement is reached. A chest that is not full
    // stays open until a button is pressed, and without a state the score counts as 0.
    const int32_t score = m_Round.state != nullptr ? m_Round.state->m_Score.Get() : 0;
    if (score >= *m_Round.chestRequiredScore)
        PlayCloseEffect();
}

void CHogFinishWindow::FlashNewFire()
{
    auto* flash = FindWindowPart<ob::gui::CClipWidget>(*this, "one_flash_fire_progress_clip");
    PlayHogSound("hog_new_fire");
    // Goes on as if the flash had ended, since the level label and m_ResultsDone depend on the
    // steps after it.
    if (flash == nullptr)
    {
        OnFlashDone();
        return;
    }
    flash->ClearFlags(ob::gui::kWidgetHidden);
    RestartClipRootObjects(flash->GetClip());
    Actions().Enqueue(new CPlayClipWidgetAction(ClipWidgetRef(flash)), &CHogFinishWindow::OnFlashEnded, this,
                      true);
}

void CHogFinishWindow::OnFlashEnded(void* self, qe::actions::CAction&)
{
    static_cast<CHogFinishWindow*>(self)->OnFlashDone();
}

void CHogFinishWindow::OnFlashDone()
{
    SetPartText(*this, "score_label_1", ToWStringInt(m_Round.newLevel + 1));
    // The flight's target is measured once below, so the list must not scroll until the fire has
    // landed. OnFlightEnded and Skip unlock it again.
    if (m_AwardList)
        m_AwardList->SetScrollEnabled(false);
    auto* flash = dynamic_cast<ob::gui::CClipWidget*>(FindChildWidget(*this, "one_flash_fire_progress_clip"));
    ob::gui::CBaseWidget* icon = m_FireAward ? FindChildWidget(*m_FireAward, "icon") : nullptr;
    // Nothing can fly without both ends, so the end state is set at once, which also unlocks the
    // list.
    if (flash == nullptr || icon == nullptr)
    {
        OnFlightEnded();
        return;
    }
    // Scaled so that the fire's picture takes the height of the award's icon.
    float factor = 1.0f;
    if (const ob::misc::anim::CClipObject* image = flash->GetClip().FindObject("image_fire"))
    {
        const ob::misc::anim::Corners corners = image->GetCorners();
        // Takes the height from the lowest and highest corner, whatever their order. An icon 60
        // high and a picture 120 high give a factor of 0.5; a picture without height keeps 1.
        float top = corners[0].y;
        float bottom = corners[0].y;
        for (const ob::misc::FloatVector& corner : corners)
        {
            top = std::min(top, corner.y);
            bottom = std::max(bottom, corner.y);
        }
        if (bottom - top > 0.0f)
            factor = icon->GetSize().y / (bottom - top);
    }
    const ob::misc::FloatVector target = m_FireAward->GetAbsolutePosition(true);
    const ob::misc::FloatVector now = flash->GetAbsolutePosition(true);
    const ob::misc::FloatVector at = flash->GetPosition();
    // The move takes a position in the flash's own parent, so the distance between the absolute
    // positions is added to its present one. With at.x 200, now.x 520 and target.x 700, to.x is
    // 200 + 700 + 20 - 520 = 400.
    const ob::misc::FloatVector to{at.x + target.x + 20.0f - now.x, at.y + target.y - 10.0f - now.y};
    const qe::actions::WidgetRef widget(flash);
    // Both parts take kFlightMs, so the fire reaches its size and its place together.
    Actions().Enqueue(new qe::actions::CParallelAction(
                          qe::actions::ActionPtr(new qe::actions::CScaleAction(widget, factor, kFlightMs)),
                          qe::actions::ActionPtr(new qe::actions::CMoveAction(widget, to, kFlightMs))),
                      &CHogFinishWindow::OnFlightDone, this, true);
}

void CHogFinishWindow::OnFlightDone(void* self, qe::actions::CAction&)
{
    static_cast<CHogFinishWindow*>(self)->OnFlightEnded();
}

// Shared end of the flight and of the cases without one. The real fire picture replaces the empty
// slot just as the flying clip is hidden.
void CHogFinishWindow::OnFlightEnded()
{
    if (m_AwardList)
        m_AwardList->SetScrollEnabled(true);
    if (m_FireAward)
        SetStretchedImage(*m_FireAward, "icon", ob::ShortString("155_fire"));
    if (ob::gui::CBaseWidget* flash = FindChildWidget(*this, "one_flash_fire_progress_clip"))
        flash->SetFlags(ob::gui::kWidgetHidden);
    m_ResultsDone = true;
}

void CHogFinishWindow::SlideRecordsIn()
{
    // Skip has already put both panels at their targets, so there is nothing left to move.
    if (m_RecordsPlaced)
        return;
    ob::gui::CBaseWidget* records = FindChildWidget(*this, "records");
    ob::gui::CBaseWidget* top = FindChildWidget(*this, "top_widget");
    if (records == nullptr || top == nullptr)
        return;
    using namespace qe::actions;
    // After a wait of 300 ms both panels move together for 400 ms.
    Actions().Enqueue(
        new CSequenceAction(ActionPtr(new CDelayAction(kSlideDelayMs)),
                            ActionPtr(new CParallelAction(
                                ActionPtr(new CMoveAction(WidgetRef(records), m_RecordsTarget, kSlideMs)),
                                ActionPtr(new CMoveAction(WidgetRef(top), m_TopTarget, kSlideMs))))),
        nullptr, nullptr, true);
}

// ---- frames and input

void CHogFinishWindow::Update()
{
    CWindow::Update();
    // A negative step counts as 0, so the elapsed time and the countdown never run backwards.
    const int32_t step = std::max(GetFrameStepMs(), 0);
    m_ElapsedMs += step;
    if (m_AwardList)
    {
        if (m_ListLeft)
            m_ListLeft->SetDisabled(!m_AwardList->HasNextPage());
        if (m_ListRight)
            m_ListRight->SetDisabled(!m_AwardList->HasPreviousPage());
    }
    if (m_ParticlesOn)
        m_Particles->Update(step);
    // After a skip the breakdown must stop, or its count could write over the final total.
    if (!m_Skipped)
        m_Breakdown.Update();
    m_ParticleCountdown.Update(step);
    // The presentation and the leaderboard end in either order, so both conditions are checked
    // each frame. m_RecordsSlid lets this happen only once.
    if (m_ResultsDone && !m_RecordsSlid && m_Records && m_Records->GetRowCount() >= 1)
    {
        m_RecordsSlid = true;
        m_ResultsDone = false;
        SlideRecordsIn();
    }
}

void CHogFinishWindow::Draw(ob::graphics::CRenderer& renderer)
{
    // Particles are drawn after the window, so the trail lies on top of its widgets.
    CWindow::Draw(renderer);
    if (m_ParticlesOn)
        m_Particles->Draw(renderer);
}

bool CHogFinishWindow::InsideOkButton(const ob::misc::IntVector& point) const
{
    const ob::gui::CBaseWidget* ok = FindChildWidget(*this, "ok_button");
    if (ok == nullptr)
        return false;
    const ob::misc::FloatVector at = OffsetInWindow(*ok);
    const ob::misc::FloatVector size = ok->GetSize();
    const auto x = static_cast<float>(point.x);
    const auto y = static_cast<float>(point.y);
    // The left and top edges belong to the button, the right and bottom ones do not: at x 100 with
    // a width of 50, 100 is inside and 150 is outside.
    return x >= at.x && y >= at.y && x < at.x + size.x && y < at.y + size.y;
}

bool CHogFinishWindow::OnTap(const ob::misc::IntVector& point, bool broadcast)
{
    // A tap the base class handles never skips. Taps on the OK button are left out too, so that
    // they close the window and do not only skip.
    if (CWindow::OnTap(point, broadcast))
        return true;
    // The recognizer delivers every tap twice; the second delivery skips.
    if (broadcast && m_ScoreText != nullptr && !m_Skipped && !Service<ITutorial>()->IsActive() &&
        !InsideOkButton(point))
        Skip();
    return false;
}

void CHogFinishWindow::Skip()
{
    // Comes first, since a queued trail, fill or flash would otherwise go on and change the end
    // state set below.
    Actions().AbortAll();
    m_ParticlesOn = false;
    m_Skipped = true;
    if (m_ElapsedMs < kSkipBeforeMs && m_BreakdownClip)
        m_BreakdownClip->GetClip().Seek(kSkipSeekMs);

    // m_ScoreText must not be null here; OnTap checks it before the call.
    m_ScoreText->SetText(ToWStringInt(m_Total));
    SetPartText(*this, "score_label_1", ToWStringInt(m_Round.newLevel + 1));
    // Same picture that OnFlightEnded would have set.
    if (m_Round.oldLevel < m_Round.newLevel && m_FireAward)
        SetStretchedImage(*m_FireAward, "icon", ob::ShortString("155_fire"));
    SetScoreLabel();
    SetScoreLabelAlpha(1.0f);
    if (m_FireClip)
    {
        // Jumps to where the fill would have ended, so a new level shows only the new progress.
        RestartClipRootObjects(m_FireClip->GetClip());
        PlayClipAtFraction(m_FireClip->GetClip(), FinalProgress());
    }

    if (IsChest())
        CloseIfChestFilled();
    else
    {
        // Makes SlideRecordsIn do nothing when Update calls it later, as the panels are placed
        // right here.
        m_RecordsPlaced = true;
        if (ob::gui::CBaseWidget* flash = FindChildWidget(*this, "one_flash_fire_progress_clip"))
            flash->SetFlags(ob::gui::kWidgetHidden);
        // The skip may come during the flight, when the list is locked.
        if (m_AwardList)
            m_AwardList->SetScrollEnabled(true);
        if (ob::gui::CBaseWidget* top = FindChildWidget(*this, "top_widget"))
            top->SetPosition(m_TopTarget.x, m_TopTarget.y);
        if (ob::gui::CBaseWidget* records = FindChildWidget(*this, "records"))
            records->SetPosition(m_RecordsTarget.x, m_RecordsTarget.y);
        UpdateTree();
    }
    // Lets Update finish its one-time step unless the slide was already started.
    if (!m_RecordsSlid)
        m_ResultsDone = true;
}

bool CHogFinishWindow::OnDrag(const ob::misc::IntVector& point, float velocity, int32_t phase, bool broadcast)
{
    if (CWindow::OnDrag(point, velocity, phase, broadcast))
        return true;
    // Set only by StartLeaderboard, so a chest has no records to drag.
    if (!m_RecordsScroll)
        return false;
    // Measured from the panel's final place. With a target of (561, 100), a drag at (600, 300)
    // becomes (39, 200).
    const ob::misc::IntVector local{point.x - static_cast<int32_t>(m_RecordsTarget.x),
                                    point.y - static_cast<int32_t>(m_RecordsTarget.y)};
    Service<IHogLeaderboard>()->OnGesture(*m_RecordsScroll, local, phase);
    return false;
}

void CHogFinishWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || !Is(name, "pressed"))
        return;
    const char* id = sender->GetName().c_str();
    if (Is(id, "list_button_left"))
    {
        // The left button goes to the next page, which matches the disabled state set in Update.
        if (m_AwardList)
            m_AwardList->ScrollToNextPage();
    }
    else if (Is(id, "list_button_right"))
    {
        if (m_AwardList)
            m_AwardList->ScrollToPreviousPage();
    }
    else if (Is(id, "artefact_button"))
    {
        // No info window opens over a running tutorial.
        if (Service<ITutorial>()->IsActive())
            return;
        const CFundsHolder* holder = CFundsHolder::Instance();
        const auto* label =
            dynamic_cast<const ob::gui::CLabelWidget*>(FindChildWidget(*sender, "artefact_id"));
        if (holder == nullptr || label == nullptr)
            return;
        // The name in the label is looked up among the player's funds; a name not found there
        // opens nothing.
        if (const CGameArtefact* artefact =
                holder->FindArtefact(ob::ShortString(ob::WideToUtf8(label->GetText()))))
            ShowInfoWindow(*this, artefact->GetTitle(), artefact->GetImage(), artefact->GetDescription());
    }
    else
    {
        PlayCloseEffect();
        // The button is disabled so that it can't be pressed again during the close effect.
        // m_Skipped also stops the count and later skips.
        sender->SetFlags(ob::gui::kWidgetDisabled);
        m_Skipped = true;
    }
}

CHogFinishWindow* OpenHogFinishWindow(CWindow& parent, HogFinishRound round)
{
    // Copied before the round is moved into the window, as the log line below still needs it.
    const std::string hogId = round.state != nullptr ? round.state->m_HogId.Get().c_str() : "";
    const auto window = ob::misc::MakeRef<CHogFinishWindow>(std::move(round));
    ob::diag::CLog::Instance().Write("HogFinish", 1, "%s", hogId.c_str());
    // One update before showing sets the disabled state of the list buttons for the first frame.
    window->Update();
    LayOut(*window);
    CenterChild(parent, *window);
    parent.ShowModal(window);
    // The caller gets a plain pointer that does not keep the window alive.
    return window.get();
}

} // namespace game
