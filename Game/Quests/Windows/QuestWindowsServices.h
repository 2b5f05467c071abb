#pragma once
// What the quest windows give the game's registrations: the quest list's widget type.

namespace game
{

// Provides "questst_list_widget" to the game's creator table.
void ProvideQuestWindowsCreators();

} // namespace game
