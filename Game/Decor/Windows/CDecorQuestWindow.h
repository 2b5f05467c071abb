#pragma once
// game::CDecorQuestWindow ("decor_quest_window"): the decor quest's window in four kinds: 0 the
// announcement of a period, 1 the reminder with the time left (it closes by itself when the time
// is up), 2 the decor earned, 3 the time out with the continuation for crystals. The result code
// (game::CDecorQuest::ExitCode: 0 ok, 1 other, 2 continued, 3 go to) reaches the opener through the
// closed signal.
//
// The window holds the quest weakly (its alive token): once the quest has gone, the buttons only
// close the window. Main thread only.

#include "Game/Windows/Base/CWindow.h"

#include <cstdint>
#include <memory>

namespace ob::gui
{
class CLabelWidget;
}

namespace game
{

class CDecorQuest;

class CDecorQuestWindow : public CWindow
{
public:
    enum ExitCode : int
    {
        kExitOk = 0,
        kExitOther = 1,
        kExitContinued = 2,
        kExitGoTo = 3,
    };

    CDecorQuestWindow(CDecorQuest& quest, int kind);
    ~CDecorQuestWindow() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    void Update() override;

    int GetKind() const { return m_Kind; }
    int64_t GetEndTime() const { return m_EndTime; }

private:
    CDecorQuest* Quest() const;
    void OnContinue();

    CDecorQuest* m_Quest;
    std::weak_ptr<void> m_QuestAlive;
    int m_Kind;
    ob::gui::CLabelWidget* m_TimeLabel = nullptr; // a child, kept alive by the tree
    int64_t m_EndTime = 0;
    std::shared_ptr<char> m_Self = std::make_shared<char>();
};

} // namespace game
