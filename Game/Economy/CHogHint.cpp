/*
 * Supplies a hint's parameter values, titles and level images, and joins artefact and hint in one
 * head item. The constructor lets the hint service fill the hint part and then stores the level-0
 * image, from which GetImage later picks by upgrade level. Availability is not kept in the item
 * but asked of the player's collections.
 */
#include "Game/Economy/CHogHint.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/EconomyData.h"
#include "Game/Services/EconomyHints.h"
#include "Game/Services/ServiceRegistry.h"
#include "engine/res/CStringsFactory.h"

#include <string>

namespace game
{

ob::ShortString CHogHint::GetParam(const ob::ShortString& name, int level) const
{
    const auto it = m_Params.find(name);
    if (it == m_Params.end() || level < 0 || static_cast<size_t>(level) >= it->second.values.size())
        return {};
    return it->second.values[static_cast<size_t>(level)];
}

ob::ShortString MakeHintUpgradeName(const ob::ShortString& name, int level)
{
    // Level 0 is the first image: "lamp" at level 2 gives "lamp_upgr_3".
    const std::string suffix = "_upgr_" + std::to_string(level + 1);
    return ob::ShortString(name) + suffix.c_str();
}

ob::WString GetSearchModeTitle(int32_t mode)
{
    if (mode < 0 || mode > 2)
        return ob::WString();
    ob::res::CStringsFactory* strings = ob::res::CStringsFactory::Instance();
    return strings != nullptr ? ob::WString(strings->GetString(1063 + mode)) : ob::WString();
}

CHintSuperArtefact::CHintSuperArtefact(const ArtefactDescr& description, bool ownImage)
    : CGameArtefact(description, ownImage)
{
    // The artefact base is already built, so GetName is valid. With no hint description the hint
    // part keeps its defaults: no kind and no search mode.
    if (const HintAdditionalInfoDescr hint = economy::FindHintDescription(GetName()))
        Service<IEconomyHints>()->InitHint(*this, hint);
    // The level-0 image; the artefact part's GetImage, since the list is still empty.
    m_Images.push_back(MakeHintUpgradeName(CGameArtefact::GetImage(), 0));
}

const ob::ShortString& CHintSuperArtefact::GetImage() const
{
    static const ob::ShortString kEmpty;
    // True for a default-made head item, which stores no image. The result is a reference, hence
    // the static empty name.
    if (m_Images.empty())
        return kEmpty;
    const int level = GetUpgradeLevel();
    if (level <= 0)
        return m_Images.front();
    // No image is defined above the levels the list holds: the last one serves.
    const size_t index =
        static_cast<size_t>(level) < m_Images.size() ? static_cast<size_t>(level) : m_Images.size() - 1;
    return m_Images[index];
}

bool CHintSuperArtefact::IsAvailable() const
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    if (holder == nullptr)
        return false;
    // Matching is by name, so a clone gets the same answer as the head item inside the collection.
    for (const CArtefactsCollection& collection : holder->GetCollections().GetHints())
        if (collection.GetHeadItem().GetName() == GetName())
            return collection.IsAvailable();
    return false;
}

void CHintSuperArtefact::UseOne()
{
    const int32_t count = CGameArtefact::GetCount();
    // A count of 3 becomes 2; 1, 0 and -2 all become 0.
    CGameArtefact::SetCount(count < 1 ? 0 : count - 1);
}

} // namespace game
