#include "Game/Services/DecorQuestList.h"

namespace game
{

namespace
{
class CInertDecorQuestList final : public IDecorQuestList
{
public:
    void ShowEntry(const ob::gui::WidgetPtr&) override {}
    void RemoveEntry(const ob::gui::WidgetPtr&) override {}
};
} // namespace

std::shared_ptr<IDecorQuestList> IDecorQuestList::CreateInert()
{
    return std::make_shared<CInertDecorQuestList>();
}

} // namespace game
