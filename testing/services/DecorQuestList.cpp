/*
 * Supplies a quest list that shows nothing and keeps no widget, so entries may be removed without
 * having been shown.
 */
#include "Game/Services/DecorQuestList.h"

namespace game
{

namespace
{
class CDecorQuestListDouble final : public IDecorQuestList
{
public:
    void ShowEntry(const ob::gui::WidgetPtr&) override {}
    void RemoveEntry(const ob::gui::WidgetPtr&) override {}
};
} // namespace

std::shared_ptr<IDecorQuestList> IDecorQuestList::CreateDouble()
{
    return std::make_shared<CDecorQuestListDouble>();
}

} // namespace game
