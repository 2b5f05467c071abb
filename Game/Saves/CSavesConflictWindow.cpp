/*
 * Shows two save summaries in matching columns and turns a button press into the window's result.
 * The constructor loads the template first, since the columns are written into its parts by name.
 * A press sets the result and starts the closing; the destructor supplies a result only when no
 * press came.
 */
#include "Game/Saves/CSavesConflictWindow.h"

#include "Game/Saves/SaveDocument.h"
#include "Game/Services/IGameSession.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Root/CGameState.h"
#include "Game/State/TextHelpers.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"

#include "engine/TextConv.h"

#include <limits>
#include <string>
#include <string_view>

namespace game
{

namespace
{

ob::WString DateText(uint64_t seconds)
{
    // Times above the signed 64-bit maximum are shown as second 0, because the cast would make
    // them negative.
    const int64_t shown = seconds > uint64_t(std::numeric_limits<int64_t>::max()) ? 0 : int64_t(seconds);
    return ob::Utf8ToWide(FormatLocalTime(shown));
}

ob::WString Number(int64_t value)
{
    return ob::Utf8ToWide(std::to_string(value));
}

void ShowColumn(CWindow& window, const SaveSummary& summary, const char* date, const char* score,
                const char* gems)
{
    SetPartText(window, date, DateText(summary.savedTime));
    SetPartText(window, score, Number(summary.score));
    SetPartText(window, gems, Number(summary.gems));
}

} // namespace

CSavesConflictWindow::CSavesConflictWindow(const netlib::converters::JsonObject& serverDocument)
{
    LoadWindowTemplate("save_window", "save_window");
    FitLabelBoxToText(*this, "title_image");
    LayOut(*this);
    const ob::misc::IntVector screen = GetScreenSize();
    CenterOnScreen(*this, screen.x, screen.y);
    FillLocalColumn();
    FillServerColumn(serverDocument);
}

void CSavesConflictWindow::FillLocalColumn()
{
    const CGameState* state = CGameState::Get();
    // Without a game state a default summary is shown: zero score, zero gems and the date of
    // second 0.
    ShowColumn(*this, state != nullptr ? ReadLocalSaveSummary(*state) : SaveSummary(), "local_date",
               "local_score", "local_gems");
}

void CSavesConflictWindow::FillServerColumn(const netlib::converters::JsonObject& serverDocument)
{
    ShowColumn(*this, ReadServerSaveSummary(serverDocument), "server_date", "server_score", "server_gems");
}

CSavesConflictWindow::~CSavesConflictWindow()
{
    // The check keeps a result chosen by a press from being overwritten when the window is
    // destroyed.
    if (!m_Answered)
        SetResult(kUnanswered);
}

void CSavesConflictWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    if (name == nullptr || std::string_view(name) != "pressed")
        return;
    // A press from a null sender or one with another name matches no branch below: it sets no
    // result here, but it counts as an answer and still closes the window.
    m_Answered = true;
    const std::string_view pressed = sender != nullptr ? sender->GetName().View() : std::string_view();
    if (pressed == "close_button")
        SetResult(kClosed);
    else if (pressed == "server_button")
        SetResult(kTakeServer);
    else if (pressed == "local_button")
        SetResult(kKeepLocal);
    // Effects need the game's frames, which run once the game data are loaded.
    if (Service<IGameSession>()->HasGameStarted())
        PlayCloseEffect();
    else
        SetFlags(ob::gui::kWidgetPendingRemoval);
}

} // namespace game
