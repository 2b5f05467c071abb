#pragma once
// The economy's reads of the static descriptions and the settings tree. Internal to Game/Economy.

#include "Game/Data/CMasterParser.h"
#include "engine/ObString.h"

#include <cstdint>
#include <functional>

namespace ob::core
{
class CSettingsGroup;
}

namespace game::economy
{

// The resource description of that name (the lookup logs a missing one); null without descriptions.
ResourceDescription FindResourceDescription(const ob::ShortString& name);
// The holder "adventure_artefacts_collections"; null without descriptions.
ArtefactsCollectionsHolderDescr FindAdventureHolder();
ArtefactDescr FindAdventureArtefact(const ob::ShortString& name);
// The hint description of that name (root 2 logs nothing when it is missing).
HintAdditionalInfoDescr FindHintDescription(const ob::ShortString& name);

// The name an element is read under: "type", else "id" when "type" is empty or missing.
ob::ShortString ReadElementName(const ob::core::CSettingsGroup& node);
// A present integer attribute (empty: 0; not a number: logged and 0); absent leaves value unchanged.
void ReadInt(const ob::core::CSettingsGroup& node, const char* key, int32_t& value);
void ReadFloat(const ob::core::CSettingsGroup& node, const char* key, float& value);

// Calls visit for each element of a nested collection, in order, until one is damaged.
void ForEachElement(const CCollectionHandle& collection,
                    const std::function<void(const DescrRecord&)>& visit);

} // namespace game::economy
