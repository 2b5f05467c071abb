/*
 * Turns each way out of the window into a result first and a close effect second. The two buttons
 * are told apart by name in OnEvent, while Close treats a general close request as a wish to
 * continue, so dismissing the window does not end the round.
 */
#include "Game/Hog/Windows/CHogPauseWindow.h"

#include "Game/Windows/Base/WindowParts.h"

#include <cstring>

namespace game
{

CHogPauseWindow::CHogPauseWindow(const ob::ShortString& avatarImage)
{
    LoadWindowTemplate("hog_pause_window", "hog_pause_window");
    // An empty name leaves the avatar part as the template set it up.
    if (!avatarImage.Empty())
        SetPartImage(*this, "avatar", avatarImage);
    LayOut(*this);
}

void CHogPauseWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (name == nullptr || sender == nullptr || std::strcmp(name, "pressed") != 0)
        return;
    const char* button = sender->GetName().c_str();
    if (std::strcmp(button, "continue_hog_button") == 0)
    {
        SetResult(kResultContinue);
        PlayCloseEffect();
    }
    else if (std::strcmp(button, "end_hog_button") == 0)
    {
        SetResult(kResultEnd);
        PlayCloseEffect();
    }
}

void CHogPauseWindow::Close()
{
    SetResult(kResultContinue);
    PlayCloseEffect();
}

} // namespace game
