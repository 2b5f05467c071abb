#pragma once
// What the decor quest needs of the map's quests list: its widget shown as the list's extra entry
// at the top while a period runs, and taken out of the list again. The inert default shows nothing.

#include "Game/Services/ServiceRegistry.h"
#include "engine/gui/CWidget.h"

#include <memory>

namespace game
{

class IDecorQuestList
{
public:
    virtual ~IDecorQuestList() = default;
    static std::shared_ptr<IDecorQuestList> CreateDouble();
    inline static const CServiceDeclaration<IDecorQuestList> kServiceDeclaration{};

    // Puts the widget at the top of the list (again: nothing changes).
    virtual void ShowEntry(const ob::gui::WidgetPtr& widget) = 0;
    // Takes the widget out of the list when it is there.
    virtual void RemoveEntry(const ob::gui::WidgetPtr& widget) = 0;
};

} // namespace game
