#pragma once
// game::CSavesConflictWindow ("save_window"): the local and the server copy of the save side by side
// (date, score, gems) and the player's choice. Its result is 0 (closed), 1 (take the server copy) or
// 2 (keep the local copy); every press closes it. A window that goes without any press (its owner
// closed under it) reports -1: the player chose nothing.

#include "Game/Windows/Base/CWindow.h"
#include "netlib/converters/JsonObject.h"

namespace game
{

class CSavesConflictWindow : public CWindow
{
public:
    enum Result : int
    {
        kClosed = 0,
        kTakeServer = 1,
        kKeepLocal = 2,
        kUnanswered = -1,
    };

    // Reads the template, centres the window on the screen and fills both columns.
    explicit CSavesConflictWindow(const netlib::converters::JsonObject& serverDocument);
    ~CSavesConflictWindow() override;

    // Only "pressed" is handled, by the sender's name; every other event is swallowed.
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;

private:
    void FillLocalColumn();
    void FillServerColumn(const netlib::converters::JsonObject& serverDocument);

    bool m_Answered = false;
};

} // namespace game
