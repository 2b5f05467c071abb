/*
 * Fills one window layout for four kinds of decor quest message and turns its buttons into a
 * result code. The constructor picks texts and visible parts by kind, and reads everything it
 * shows from the quest once. After that, Update only runs the reminder's countdown, and OnEvent
 * either closes the window with a result or starts the crystal payment. Later access to the quest
 * goes through Quest(), which gives null after the quest has gone.
 */
#include "Game/Decor/Windows/CDecorQuestWindow.h"

#include "Game/Decor/CDecorQuest.h"
#include "Game/Decor/CDecorStore.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/Windows/CrystalsPurchase.h"
#include "Game/Map/Building.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CClipWidget.h"
#include "engine/gui/CLabelWidget.h"

#include <algorithm>
#include <cstring>

namespace game
{

namespace
{

constexpr char kLayout[] = "decor_quest_window";

bool Is(const char* a, const char* b)
{
    return a != nullptr && std::strcmp(a, b) == 0;
}

// Without a funds holder the count is 0, so the window is built as if nothing had been collected.
int Greenfires()
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    return holder != nullptr ? holder->GetResource(ob::ShortString(kGreenfire)).GetCount() : 0;
}

// The label's text (a "$" reference is resolved as it is set) with the first placeholder filled.
void SetFilledText(const ob::gui::CBaseWidget& root, const char* name, const ob::WString& text,
                   const ob::WString& placeholder, const ob::WString& with)
{
    auto* label = dynamic_cast<ob::gui::CLabelWidget*>(FindChildWidget(root, name));
    if (label == nullptr)
        return;
    label->SetText(text);
    // The replacement works on the text read back from the label, because the placeholder stands
    // in the resolved text and not in the "$" reference. An empty placeholder leaves the text as
    // it is.
    if (!placeholder.empty())
        label->SetText(ReplaceFirst(label->GetText(), placeholder, with));
}

// The caption belongs to the button and is reached through GetLabel, so it is not looked up by its
// own name.
void SetButtonLabel(const ob::gui::CBaseWidget& root, const char* name, const ob::WString& text)
{
    auto* button = dynamic_cast<ob::gui::CButtonWidget*>(FindChildWidget(root, name));
    if (button == nullptr)
        return;
    if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(button->GetLabel().get()))
        label->SetText(text);
}

void HidePart(const ob::gui::CBaseWidget& root, const char* name, bool hidden = true)
{
    SetWidgetHidden(FindChildWidget(root, name), hidden);
}

void DisablePart(const ob::gui::CBaseWidget& root, const char* name, bool disabled = true)
{
    SetWidgetDisabled(FindChildWidget(root, name), disabled);
}

// One row per kind, with m_Kind as the index, so the order of the rows is fixed and a new kind
// also needs the clamp in the constructor widened.
struct KindTexts
{
    const char* giver;
    const char16_t* title;
    const char16_t* message;
    const char16_t* placeholder; // u"%s" the decor's title, u"%i" the hours bought, empty none
};

// By kind: 0 announcement, 1 reminder, 2 decor earned, 3 time out.
constexpr KindTexts kKinds[] = {
    {"giver_clip_decor", u"$6129", u"$6130", u"%s"},
    {"giver_clip_decor", u"$6129", u"$6132", u"%s"},
    {"giver_clip_decor", u"$255", u"$6136", u""},
    {"giver_negative_decor", u"$4990", u"$6134", u"%i"},
};

// Lists all the giver clips of the layout, so that the constructor can show the one its kind names
// and hide the rest. No row above names "giver_positive_decor", so it is hidden in every kind.
constexpr const char* kGivers[] = {"giver_clip_decor", "giver_negative_decor", "giver_positive_decor"};

} // namespace

// The clamp keeps the kind a valid index into kKinds: -1 becomes 0 and 7 becomes 3.
CDecorQuestWindow::CDecorQuestWindow(CDecorQuest& quest, int kind)
    : m_Quest(&quest), m_QuestAlive(quest.GetAliveToken()), m_Kind(std::clamp(kind, 0, 3))
{
    LoadWindowTemplate(kLayout, kLayout);
    // "time" is searched below "time_left" and not from the window's root, so a widget of the same
    // name elsewhere cannot be picked up.
    if (ob::gui::CBaseWidget* timeLeft = FindChildWidget(*this, "time_left"))
        m_TimeLabel = dynamic_cast<ob::gui::CLabelWidget*>(FindChildWidget(*timeLeft, "time"));

    const CDecorItem* decor = quest.GetDecor();
    if (decor != nullptr && !decor->GetPreview().Empty())
        if (auto* preview = dynamic_cast<ob::gui::CClipWidget*>(FindChildWidget(*this, "preview")))
            preview->SetClip(decor->GetPreview());
    // Copied once; a timer changed while the window is open does not move its end time.
    m_EndTime = quest.GetDecorQuestState().m_Timer.Get();
    const int greenfires = Greenfires();
    SetPartText(*this, "greenfires",
                ToWStringInt(greenfires) + u"/" + ToWStringInt(quest.GetFiresForDecor()));
    // Either the check or the way to more greenfires is hidden. With 3 of 10 the text reads "3/10"
    // and the check goes; with 10 of 10 "goto_button" goes.
    if (greenfires < quest.GetFiresForDecor())
        HidePart(*this, "check");
    else
        HidePart(*this, "goto_button");
    SetButtonLabel(*this, "ok_button", u"$101");

    const KindTexts& texts = kKinds[m_Kind];
    for (const char* name : kGivers)
        HidePart(*this, name, !Is(name, texts.giver));
    SetPartText(*this, "title_label", texts.title);
    const ob::WString title =
        decor != nullptr && decor->GetTitle() != 0 ? MapString(decor->GetTitle()) : ob::WString();
    // Whole hours, rounded down: 7200 seconds give 2, and 5400 give 1.
    const ob::WString hours = ToWStringInt(quest.GetContinueTime() / 3600);
    const ob::WString placeholder(texts.placeholder);
    SetFilledText(*this, "message", texts.message, placeholder, placeholder == u"%s" ? title : hours);

    HidePart(*this, "time_left", m_Kind != CDecorQuest::kReminder);
    const bool timeout = m_Kind == CDecorQuest::kTimeOut;
    HidePart(*this, "timeout_buttons", !timeout);
    DisablePart(*this, "timeout_buttons", !timeout);
    if (m_Kind == CDecorQuest::kDecorEarned)
    {
        HidePart(*this, "goto_button");
        DisablePart(*this, "goto_button");
    }
    if (timeout)
    {
        DisablePart(*this, "goto_button");
        SetPartText(*this, "price", ToWStringInt(quest.GetContinuePrice()));
        SetFilledText(*this, "continue_hours", u"$6176", u"%i", hours);
        HidePart(*this, "ok_button");
        DisablePart(*this, "ok_button");
    }
    // Comes after the title has been set, since the box is fitted to that text; the layout then
    // runs over the finished content.
    FitLabelBoxToText(*this, "title_image");
    LayOut(*this);
}

CDecorQuestWindow::~CDecorQuestWindow() = default;

CDecorQuest* CDecorQuestWindow::Quest() const
{
    return m_QuestAlive.expired() ? nullptr : m_Quest;
}

void CDecorQuestWindow::Update()
{
    CWindow::Update();
    // A window already being removed must not set its result and start closing a second time.
    if (m_Kind != CDecorQuest::kReminder || HasFlags(ob::gui::kWidgetPendingRemoval))
        return;
    const int64_t now = WallClockSeconds();
    if (now >= m_EndTime)
    {
        // The reminder that runs out reports the same result as a press on "ok_button". The result
        // is set before the closing starts.
        SetResult(kExitOk);
        PlayCloseEffect();
        return;
    }
    if (m_TimeLabel != nullptr)
        m_TimeLabel->SetText(FormatHms(static_cast<int32_t>(std::max<int64_t>(0, m_EndTime - now))));
}

void CDecorQuestWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || !Is(name, "pressed"))
        return;
    const char* id = sender->GetName().c_str();
    // The continuation does not close the window at once; that is left to m_Paid, so the window
    // stays open until the payment has gone through.
    if (Is(id, "accept_button"))
    {
        OnContinue();
        return;
    }
    // Every button other than accept closes the window; one that is neither "ok_button" nor
    // "goto_button" reports kExitOther.
    SetResult(Is(id, "ok_button") ? kExitOk : Is(id, "goto_button") ? kExitGoTo : kExitOther);
    PlayCloseEffect();
}

void CDecorQuestWindow::OnContinue()
{
    CDecorQuest* quest = Quest();
    if (quest == nullptr)
        return;
    CrystalsPurchase purchase;
    // The price is asked from the quest at the press, not taken from the label filled at
    // construction.
    purchase.m_Price = quest->GetContinuePrice();
    // A window already closing takes no payment.
    purchase.m_Available = [this] { return Quest() != nullptr && !HasFlags(ob::gui::kWidgetPendingRemoval); };
    purchase.m_Pay = [this] { return Quest()->PayContinuation(); };
    purchase.m_Paid = [this]
    {
        SetResult(kExitContinued);
        PlayCloseEffect();
    };
    // The callbacks capture this, so m_Self, a token that lives as long as the window, is handed
    // over with them.
    BuyWithCrystals(*this, m_Self, std::move(purchase));
}

} // namespace game
