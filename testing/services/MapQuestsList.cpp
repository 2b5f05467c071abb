/*
 * Supplies a quest list without lines, so refreshing and flashing do nothing. A widget search
 * gives an empty pointer, and added progress is refused with false.
 */
#include "Game/Services/MapQuestsList.h"

namespace game
{

namespace
{

class CNoQuestsList final : public IMapQuestsList
{
public:
    void RefreshQuestLines() override {}
    void FlashPlainQuests() override {}
    ob::gui::WidgetPtr FindWidgetSpendingArtefact(std::string_view) override { return {}; }
    bool AddQuestConditionProgress(std::string_view, int32_t) override { return false; }
};

} // namespace

std::shared_ptr<IMapQuestsList> IMapQuestsList::CreateDouble()
{
    return std::make_shared<CNoQuestsList>();
}

} // namespace game
