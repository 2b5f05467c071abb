#pragma once
// The map's quest list as the map window, the drop effects and the map's objects reach it: flash
// the quest lines or the plain quests, and find or feed the quest that spends an artefact. The list
// installs itself while it exists; the inert default has no list: nothing flashes, no widget is
// found and nothing is fed.

#include "Game/Services/ServiceRegistry.h"
#include "engine/gui/CWidget.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace game
{

class IMapQuestsList
{
public:
    virtual ~IMapQuestsList() = default;
    virtual void RefreshQuestLines() = 0;
    virtual void FlashPlainQuests() = 0;
    // The icon of the first listed quest with a "spend_artifact" condition for the artefact.
    virtual ob::gui::WidgetPtr FindWidgetSpendingArtefact(std::string_view artefact) = 0;
    // Hands the count to that quest's condition; false when no listed quest spends the artefact.
    virtual bool AddQuestConditionProgress(std::string_view artefact, int32_t count) = 0;

    static std::shared_ptr<IMapQuestsList> CreateDouble();
    inline static const CServiceDeclaration<IMapQuestsList> kServiceDeclaration{};
};

} // namespace game
