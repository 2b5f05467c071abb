#pragma once
// The decor quest's windows over the map window (the real IDecorQuestWindows): its own window of
// each kind, queued over the open event window or else the map window; the round's start window
// followed, once the player has started and the start window has closed, by the hidden-object
// window full screen with the quest as observer and the difficulty of "properties/decor_hog_info.xml";
// and the decor quest finish window. Main thread only.

#include "Game/Hog/CHogDifficultySettings.h"
#include "Game/Services/DecorQuestWindows.h"

#include <memory>

namespace game
{

class CDecorQuestWindowsHost final : public IDecorQuestWindows
{
public:
    void ShowQuestWindow(CDecorQuest& quest, int kind, std::function<void(int exitCode)> closed) override;
    void OpenRound(const DecorRoundArgs& args) override;
    void OpenFinishWindow(CDecorQuest& quest, int score, int timeBonus, int boosterBonus,
                          std::function<void()> closed) override;

private:
    // One round at a time; the hidden-object window reads them while it lives.
    std::shared_ptr<CHogDifficultySettings> m_Settings;
};

// The decor panel and place buttons factories and the decor quest's windows (unless installed).
void InstallDecorWindowServices();

} // namespace game
