/*
 * Builds the boosters through an installed creator and carries their switches to and from the
 * saved state. The creator must be set before Load, and LoadStates works on boosters already
 * loaded, whose counts it reads from the player's resources. TakeForRound charges for the boosters
 * a round may use. The list owns them, so the pointers from Find and TakeForRound end with the
 * next Load or LoadFile.
 */
#include "Game/Economy/CHogBoostersList.h"

#include "Game/Data/DataMessages.h"
#include "Game/State/Classes/CFundsState.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"
#include "engine/fs/CPath.h"

#include <utility>

namespace game
{

namespace
{

// One creator shared by all lists, constructed at first use, so it can be set whatever the order
// of static initialisation.
HogBoosterCreator& Creator()
{
    static HogBoosterCreator creator;
    return creator;
}

} // namespace

void CHogBoostersList::SetBoosterCreator(HogBoosterCreator creator)
{
    Creator() = std::move(creator);
}

void CHogBoostersList::Load(const ob::core::CSettingsGroup& document, CHogBoostersCollectionState* states)
{
    // Emptied first, so that each early return below leaves no boosters from an earlier load.
    m_Boosters.clear();
    const ob::core::CSettingsGroup* root = document.GetName().View() == "HogBoosters"
                                               ? &document
                                               : document.FindGroup(ob::ShortString("HogBoosters"));
    if (root == nullptr)
        return;
    if (!Creator())
    {
        DataMessage("CHogBoostersList::Load()", "no booster kinds are known: the list stays empty");
        return;
    }
    // An element for which the creator answers null is skipped, so positions in the list can
    // differ from those in the document.
    for (const auto& element : root->GetChildren())
        if (std::unique_ptr<CHogBooster> booster = Creator()(*element, states))
            m_Boosters.push_back(std::move(booster));
}

void CHogBoostersList::LoadFile(CHogBoostersCollectionState* states)
{
    m_Boosters.clear();
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    if (document->LoadXml(ob::fs::CPath::FromUtf8(kHogBoostersPath)))
        Load(*document, states);
}

void CHogBoostersList::LoadStates(const CHogBoostersCollectionState& states,
                                  const ob::core::CSettingsGroup* gameElement)
{
    for (const std::unique_ptr<CHogBooster>& booster : m_Boosters)
    {
        const CHogBoosterState* saved = nullptr;
        // The first state with the booster's name is the one used; later duplicates are ignored.
        for (const auto& state : states)
            if (state->m_Id.Get() == booster->GetName())
            {
                saved = state.get();
                break;
            }
        // A booster the saved game does not know yet (a new game's, or one added since) takes the
        // switches of a new state: so a first start holds what every later start gives it.
        booster->SetUserSelected(saved != nullptr ? saved->m_UserSelected.Get() : true);
        booster->SetIntroduced(saved != nullptr && saved->m_Tutored.Get());
        // The introduced flag must be set before this test. It keeps a player who has started the
        // booster and used up the supply from getting the initial count again at the next load.
        if (!booster->HasAny() && !booster->IsIntroduced())
            booster->GiveInitialCount(gameElement);
    }
}

void CHogBoostersList::SaveStates(CHogBoostersCollectionState& states) const
{
    std::vector<HogBoosterFlags> flags;
    flags.reserve(m_Boosters.size());
    for (const std::unique_ptr<CHogBooster>& booster : m_Boosters)
        flags.push_back({booster->GetName(), booster->IsUserSelected(), booster->IsIntroduced()});
    states.Store(flags);
}

CHogBooster* CHogBoostersList::Find(const ob::ShortString& name) const
{
    for (const std::unique_ptr<CHogBooster>& booster : m_Boosters)
        if (booster->GetName() == name)
            return booster.get();
    return nullptr;
}

bool CHogBoostersList::AnyUnlocked() const
{
    for (const std::unique_ptr<CHogBooster>& booster : m_Boosters)
        if (booster->IsUnlocked())
            return true;
    return false;
}

std::vector<CHogBooster*> CHogBoostersList::TakeForRound(int playKind)
{
    std::vector<CHogBooster*> taken;
    // CanUse demands at least one held, so the count cannot drop below 0 here: the last one goes
    // from 1 to 0. Payment happens now, not in Start, and SetCount announces once per booster,
    // while the loop is still running.
    for (const std::unique_ptr<CHogBooster>& booster : m_Boosters)
        if (booster->CanUse(playKind))
        {
            booster->SetCount(booster->GetCount() - 1);
            taken.push_back(booster.get());
            ob::diag::CLog::Instance().Write("game", 1, "Booster %s taken into the round (%d left)",
                                             booster->GetName().c_str(), booster->GetCount());
        }
    return taken;
}

} // namespace game
