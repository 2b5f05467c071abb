/*
 * Fills the decor quest's additions to the adventure window in one pass, inside the constructor.
 * The quest is read through its interface and not stored, so later changes of the decor or of the
 * player's greenfires do not reach these widgets by themselves.
 */
#include "Game/Hog/Start/CHogStartDecorQuestWindow.h"

#include "Game/Economy/CFundElement.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Misc/Misc.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/gui/CLabelWidget.h"

namespace game
{
CHogStartDecorQuestWindow::CHogStartDecorQuestWindow(const IHogStartDecorQuest& quest,
                                                     const HogDescription& description, CHogState& state,
                                                     const CFundRates& price, const CFundRates& shownPrice,
                                                     const CFundRates& rewards)
    : CHogStartAdventureWindow(description, state, price, shownPrice, rewards, "hog_start_decor_quest_window")
{
    const std::optional<IHogStartDecorQuest::Decor> decor = quest.GetDecor();
    // Without a decor the label, the image and the greenfires count all stay as the layout has
    // them.
    if (!decor)
        return;
    const ob::WString title =
        decor->titleId != 0 ? LocalizedText(static_cast<uint32_t>(decor->titleId)) : ob::WString();
    // The label's own text is the format: its first "%s" gives way to the title, or to nothing
    // when the title id is 0. The placeholder is used up by this, so the step works once per
    // loaded layout.
    if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(FindChildWidget(*this, "decor_descr")))
        label->SetText(ReplaceFirst(label->GetText(), u"%s", title));
    SetChildImage(*this, "decor_image", decor->image);
    const CFundsHolder* holder = CFundsHolder::Instance();
    // Without a funds holder the player counts as having no greenfires.
    const int32_t greenfires =
        holder != nullptr ? holder->GetResource(ob::ShortString("greenfire")).GetCount() : 0;
    // What the player has comes first, then what the quest asks for: 3 of 10 reads "3/10". The
    // count is not cut at the goal, so 12 greenfires read "12/10".
    SetChildText(*this, "greenfires",
                 ToWStringInt(greenfires) + u"/" + ToWStringInt(quest.GetFiresForDecor()));
}

} // namespace game
