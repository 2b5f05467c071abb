/*
 * Counts a score up in two or three legs: the points, the time bonus and, if there is one, the map
 * bonus. Count starts a leg, OnCountFinished ends it and queues a delay, and OnWaitDone starts the
 * next leg after that delay. m_Step tells the shared finish handler which leg has ended and is
 * Idle during the waits. The owner has to keep calling Update, which drives both the running text
 * and the delays, until countsDone is emitted.
 */
#include "Game/Hog/Windows/CHogScoreBreakdown.h"

#include "Game/Economy/CFundElement.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Hog/HogWidgetParts.h"
#include "Game/Hog/Windows/HogWindowParts.h"
#include "Game/Services/EconomyMap.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/gui/CClipWidget.h"
#include "engine/misc/anim/CTextObject.h"
#include "engine/sound/CAudioManager.h"
#include "qe/actions/Actions.h"

#include <memory>

namespace game
{

namespace
{

constexpr uint32_t kPointsString = 1708;
constexpr uint32_t kTimeBonusString = 1709;
constexpr uint32_t kBetweenCountsMs = 2000;
constexpr uint32_t kBeforeBoosterMs = 5000;

void SetClipText(ob::gui::CClipWidget& widget, const char* name, const ob::WString& text)
{
    // A name the clip lacks, or one that belongs to another kind of object, is skipped.
    if (auto* object = dynamic_cast<ob::misc::anim::CTextObject*>(widget.GetClip().FindObject(name)))
        object->SetText(text);
}

void PlayCountSound()
{
    // Asking for the manager would make one; without a running one there is nothing to hear.
    if (!ob::sound::CAudioManager::Exists())
        return;
    if (ob::sound::CAudioManager* audio = ob::sound::CAudioManager::Instance())
        audio->PlaySound(ob::ShortString("hog_finish_score_02"), -2.0f, -2.0f, -2, -2, -2.0f);
}

} // namespace

int32_t CHogScoreBreakdown::HogScoreBoosterPercent()
{
    const CFundsHolder* funds = CFundsHolder::Instance();
    // A missing funds holder, missing booster data and no active booster all give 0 percent.
    if (funds == nullptr || funds->GetMapBoosters() == nullptr)
        return 0;
    const std::shared_ptr<const MapBoosterRecord> booster =
        funds->GetMapBoosters()->FindActiveByType(kMapBoosterHogScore);
    return booster != nullptr ? booster->value : 0;
}

void CHogScoreBreakdown::Start(ob::gui::CBaseWidget& window, int32_t score, int32_t timeBonus,
                               int32_t mapBonus, const ob::WString& initialScoreText, int32_t boosterPercent)
{
    m_Score = score;
    m_TimeBonus = timeBonus;
    m_MapBonus = mapBonus;
    m_Clip = FindWindowPart<ob::gui::CClipWidget>(window, "finish_hidden_full_event");
    // Without the widget the signal fires inside Start itself, so listeners must be connected
    // before the call.
    if (m_Clip == nullptr)
    {
        countsDone.Emit();
        return;
    }
    // The clip is swapped before any text is set, because the texts are written into objects of
    // the clip the widget holds at that moment. The widget then takes the new clip's natural size.
    if (mapBonus != 0 && m_Clip->SetClip(ob::ShortString("finish_hidden_full_event_add_percent")))
    {
        const ob::misc::FloatVector size = m_Clip->GetNaturalSize();
        m_Clip->SetSize(size.x, size.y);
    }
    RestartClipRootObjects(m_Clip->GetClip());

    SetClipText(*m_Clip, "score_all_event", initialScoreText);
    const ob::WString points = LocalizedText(kPointsString) + ToWStringInt(score);
    for (const char* name : {"points_of_game_1", "points_of_game_2_2", "points_of_game_3_3"})
        SetClipText(*m_Clip, name, points);
    const ob::WString bonus = LocalizedText(kTimeBonusString) + ToWStringInt(timeBonus);
    for (const char* name : {"time_bonus_1_1", "time_bonus_2_2", "time_bonus_3_3"})
        SetClipText(*m_Clip, name, bonus);
    if (mapBonus != 0)
    {
        // A boosterPercent of 15 gives "+15%!".
        const ob::WString percent = ob::WString(u"+") + ToWStringInt(boosterPercent) + ob::WString(u"%!");
        SetClipText(*m_Clip, "add_percent_01", percent);
        SetClipText(*m_Clip, "add_percent_02", percent);
    }

    // The step is set before the count starts, since Count calls OnCountFinished directly when the
    // text object is missing, and that handler reads m_Step.
    m_Step = Step::Score;
    Count(0.0f, static_cast<float>(score));
}

// The second argument is the amount to add, not the end value. With a score of 1000, a time bonus
// of 200 and a map bonus of 120, the legs are (0, 1000), (1000, 200) and (1200, 120), ending at
// 1320.
void CHogScoreBreakdown::Count(float from, float delta)
{
    auto* text =
        m_Clip != nullptr
            ? dynamic_cast<ob::misc::anim::CTextObject*>(m_Clip->GetClip().FindObject("score_all_event"))
            : nullptr;
    // One slot for every step: the step member says which count ended.
    if (m_Text.finished.SlotCount() == 0)
        m_Text.finished.Connect(this, [this] { OnCountFinished(); });
    PlayCountSound();
    if (text == nullptr)
    {
        OnCountFinished(); // nothing to count in: go on at once
        return;
    }
    m_Text.Start(text, std::make_unique<CIntegerRunningTextCallback>(from, delta, m_CountMs));
}

void CHogScoreBreakdown::OnCountFinished()
{
    switch (m_Step)
    {
    case Step::Score:
        Wait(kBetweenCountsMs, Step::TimeBonus);
        break;
    case Step::TimeBonus:
        if (m_MapBonus != 0)
            Wait(kBeforeBoosterMs, Step::Booster);
        else
        {
            // The step goes back to Idle before the signal, so a listener that calls Start again
            // does not have its new step overwritten.
            m_Step = Step::Idle;
            countsDone.Emit();
        }
        break;
    case Step::Booster:
        m_Step = Step::Idle;
        countsDone.Emit();
        break;
    case Step::Idle:
        break;
    }
}

void CHogScoreBreakdown::Wait(uint32_t ms, Step next)
{
    // The next leg is parked in m_AfterWait while m_Step is Idle, so a finish reported during the
    // wait is ignored.
    m_AfterWait = next;
    m_Step = Step::Idle;
    m_Actions.Enqueue(new qe::actions::CDelayAction(ms), &CHogScoreBreakdown::OnWaitDone, this, true);
}

// A static callback: self is the object pointer that Wait handed over with the action. Each leg
// starts from the sum of the earlier ones, so the number shown carries on without a jump.
void CHogScoreBreakdown::OnWaitDone(void* self, qe::actions::CAction&)
{
    auto* breakdown = static_cast<CHogScoreBreakdown*>(self);
    breakdown->m_Step = breakdown->m_AfterWait;
    if (breakdown->m_Step == Step::TimeBonus)
        breakdown->Count(static_cast<float>(breakdown->m_Score), static_cast<float>(breakdown->m_TimeBonus));
    else if (breakdown->m_Step == Step::Booster)
        breakdown->Count(static_cast<float>(breakdown->m_Score + breakdown->m_TimeBonus),
                         static_cast<float>(breakdown->m_MapBonus));
}

void CHogScoreBreakdown::Update()
{
    m_Text.Update();
    m_Actions.Update();
}

} // namespace game
