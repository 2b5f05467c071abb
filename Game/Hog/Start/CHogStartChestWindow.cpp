/*
 * Fills the chest window's own parts over the adventure window: the constructor writes the prize
 * booster's image and text once, and the two progress overrides read the round's score each time
 * they are called. The required score is the one value kept from the constructor, and both
 * overrides measure against it. A missing booster leaves its widgets as the layout made them and
 * does not affect the progress.
 */
#include "Game/Hog/Start/CHogStartChestWindow.h"

#include "Game/Economy/CFundElement.h"
#include "Game/Map/CMapBoosters.h"
#include "Game/State/Classes/CHogState.h"
#include "engine/WideFormat.h"

#include <algorithm>

namespace game
{
namespace
{

constexpr uint32_t kBoosterFormatString = 4985;
constexpr size_t kBoosterTextLimit = 256;

} // namespace

ob::WString ChestBoosterDescription(const ob::WString& format, const ob::WString& title,
                                    const ob::WString& description)
{
    // The limit covers only the formatted title; the blank and the description are added after it,
    // so the whole text may be longer than 256 characters.
    return ob::FormatPlaceholders(kBoosterTextLimit, format.c_str(), title) + u" " + description;
}

CHogStartChestWindow::CHogStartChestWindow(const CMapBooster* prizeBooster, const HogDescription& description,
                                           CHogState& state, const CFundRates& price,
                                           const CFundRates& shownPrice, const CFundRates& rewards,
                                           int32_t requiredScore)
    : CHogStartAdventureWindow(description, state, price, shownPrice, rewards, "hog_start_chest_window"),
      m_RequiredScore(requiredScore)
{
    if (prizeBooster == nullptr)
        return;
    SetChildImage(*this, "booster_image", prizeBooster->m_Image);
    // A title id of 0 means no title, so it gives an empty string instead of a lookup of string 0.
    const ob::WString title = prizeBooster->m_Title != 0
                                  ? LocalizedText(static_cast<uint32_t>(prizeBooster->m_Title))
                                  : ob::WString();
    SetChildText(
        *this, "booster_descr",
        ChestBoosterDescription(LocalizedText(kBoosterFormatString), title, prizeBooster->GetDescription()));
}

void CHogStartChestWindow::ShowProgress(CHogState& state)
{
    // Both values become float before the division: a score of 30 against 120 gives 0.25, where
    // integers would give 0. A required score of 0 or less counts as reached and gives 1, which
    // also avoids dividing by zero.
    const float progress = m_RequiredScore > 0
                               ? static_cast<float>(state.m_Score.Get()) / static_cast<float>(m_RequiredScore)
                               : 1.0f;
    SetProgress(progress);
}

void CHogStartChestWindow::ShowProgressLabel(CHogState& state)
{
    SetProgressLabel(state.m_Score.Get(), m_RequiredScore);
}

} // namespace game
