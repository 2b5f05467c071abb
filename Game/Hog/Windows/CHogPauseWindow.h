#pragma once
// game::CHogPauseWindow: asks whether to go on with the round or leave it. Result 1 continue (also
// Escape), 2 end the round; what the answer does is the opener's (the hidden-object window or the
// punishment window). Openers use OpenCenteredWindow<CHogPauseWindow> with the scene's avatar.

#include "Game/Windows/Base/CWindow.h"
#include "engine/ObString.h"

namespace game
{

class CHogPauseWindow : public CWindow
{
public:
    static constexpr int kResultContinue = 1;
    static constexpr int kResultEnd = 2;

    // Reads "hog_pause_window"; its "avatar" shows the image of that name, stretched.
    explicit CHogPauseWindow(const ob::ShortString& avatarImage);

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    void Close() override;
};

} // namespace game
