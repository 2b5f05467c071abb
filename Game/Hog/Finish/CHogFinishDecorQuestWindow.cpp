/*
 * Shows the result of a decor quest round and closes on a button press. The constructor does most
 * of the work: it loads the layout, turns the table, the round's total and the two clip lengths
 * into a DecorFinishProgress, then starts the breakdown and both clips. Update drives the
 * breakdown each frame, and OnEvent sets the result before it starts the close effect.
 */
#include "Game/Hog/Finish/CHogFinishDecorQuestWindow.h"

#include "Game/Hog/Finish/HogFinishParts.h"
#include "Game/Hog/Windows/HogWindowParts.h"
#include "Game/Misc/Misc.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/gui/CClipWidget.h"
#include "engine/res/CResourceManager.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace game
{

namespace
{

constexpr char kLayout[] = "hog_finish_decor_quest_window";

// Gives -1 when the widget is missing or is not a clip widget; PlayTo rejects that as a length.
int32_t ClipLengthOf(const CWindow& window, const char* name)
{
    const auto* widget = dynamic_cast<const ob::gui::CClipWidget*>(FindChildWidget(window, name));
    return widget != nullptr ? GetClipLength(widget->GetClip()) : -1;
}

// Plays the clip from its start to t over t ms; nothing for a clip without length or a t of 0.
void PlayTo(CWindow& window, const char* name, int32_t length, int32_t t)
{
    auto* widget = FindWindowPart<ob::gui::CClipWidget>(window, name);
    if (widget == nullptr || length <= 0 || t <= 0)
        return;
    // Only the target is capped, not the duration. With a length of 4000, t = 1000 ends a quarter
    // of the way in, while t = 5000 ends at the clip's end after 5000 ms.
    window.Actions().Enqueue(MakeTimedClipAction(ClipWidgetRef(widget), 0.0f, static_cast<uint32_t>(t),
                                                 HogFraction(std::min(t, length), length)),
                             nullptr, nullptr, true);
}

} // namespace

CHogFinishDecorQuestWindow::CHogFinishDecorQuestWindow(std::map<int, int> table, int32_t roundScore,
                                                       int32_t timeBonus, int32_t boosterBonus)
    : m_Table(std::move(table)), m_Total(roundScore + timeBonus + boosterBonus)
{
    if (ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance())
        manager->LoadAsset(ob::ShortString(kLayout));
    LoadWindowTemplate(kLayout, kLayout);
    SetPartText(*this, "title_label", u"$3775");
    FitLabelBoxToText(*this, "title_image");

    const int32_t fireLength = ClipLengthOf(*this, "only_fire_clip");
    const int32_t progressLength = ClipLengthOf(*this, "fire_progress_clip");
    // Reads m_Table because the table parameter was already moved from in the initializer list.
    m_Progress = ComputeDecorFinishProgress(m_Table, m_Total, fireLength, progressLength);
    for (size_t i = 0; i < m_Progress.m_Thresholds.size(); ++i)
    {
        // Labels count from 1, so threshold 0 goes to the label ending in 01. A threshold without
        // a label in the layout is skipped.
        const std::string name = "blue_progress_lables_0" + std::to_string(i + 1);
        if (FindChildWidget(*this, name.c_str()) != nullptr)
            SetPartText(*this, name.c_str(), ToWStringInt(m_Progress.m_Thresholds[i]));
    }
    m_Breakdown.Start(*this, roundScore, timeBonus, boosterBonus, u"0",
                      CHogScoreBreakdown::HogScoreBoosterPercent());
    PlayTo(*this, "only_fire_clip", fireLength, m_Progress.m_FireClipMs);
    PlayTo(*this, "fire_progress_clip", progressLength, m_Progress.m_ProgressClipMs);
    LayOut(*this);
}

CHogFinishDecorQuestWindow::~CHogFinishDecorQuestWindow() = default;

void CHogFinishDecorQuestWindow::Update()
{
    CWindow::Update();
    m_Breakdown.Update();
}

void CHogFinishDecorQuestWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    // The event signal stays quiet for this window.
    if (sender == nullptr || name == nullptr || std::strcmp(name, "pressed") != 0)
        return;
    SetResult(kResultClosed);
    PlayCloseEffect();
}

CHogFinishDecorQuestWindow* OpenHogFinishDecorQuestWindow(CWindow& parent, const std::map<int, int>& table,
                                                          int32_t roundScore, int32_t timeBonus,
                                                          int32_t boosterBonus)
{
    // The local reference ends with this function, so the returned pointer owns nothing and is
    // good only while the window lives.
    const auto window =
        ob::misc::MakeRef<CHogFinishDecorQuestWindow>(table, roundScore, timeBonus, boosterBonus);
    LayOut(*window);
    CenterChild(parent, *window);
    parent.ShowModal(window);
    return window.get();
}

} // namespace game
