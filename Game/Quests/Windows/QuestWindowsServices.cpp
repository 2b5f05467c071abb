/*
 * Registers a creator under the name "questst_list_widget" that makes a new list widget at each
 * call.
 */
#include "Game/Quests/Windows/QuestWindowsServices.h"

#include "Game/Quests/Windows/CQuestsListWidget.h"
#include "Game/Windows/Common/GameCreators.h"

namespace game
{

void ProvideQuestWindowsCreators()
{
    CGameCreators::Instance().ProvideWidget("questst_list_widget", [] { return new CQuestsListWidget(); });
}

} // namespace game
