#pragma once
// game::CHogClipWindow: plays a named clip over the hidden-object window for the clip's length (the
// start announcement with the round's time limit, the loading and end clips of an event round) and
// then closes itself with a result naming the clip: 1 "hidden_show_start", 2 "hidden_load", 4 any
// other. It closes only once its owner allows it (SetCloseWhenDone); until then it waits at the end
// of its clip under the network-pending overlay, whose cancel button leaves the event.

#include "Game/Windows/Base/CWindow.h"
#include "engine/ObString.h"

#include <cstdint>

namespace ob::gui
{
class CClipWidget;
}

namespace game
{

class CHogClipWindow : public CWindow
{
public:
    static constexpr int kResultStart = 1;
    static constexpr int kResultLoad = 2;
    static constexpr int kResultOther = 4;

    // Reads "hog_start_clip_window", loads the clip into "hog_start_clip_widget" and centres it; the
    // start clip's "text  1" shows the round time in whole seconds.
    CHogClipWindow(const ob::ShortString& clipName, int32_t roundTimeMs);

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    void Update() override;
    // Escape and every other close request skip to the end of the clip: the window then closes with
    // its clip's result once its owner allows, as after a clip that played to its end. A plain close
    // would report no result, and the round would never start or never end.
    void Close() override;

    // Plays the clip again from its start; the owner calls it right after creating the window.
    void RestartClip();
    void SetCloseWhenDone(bool close) { m_CloseWhenDone = close; }
    bool GetCloseWhenDone() const { return m_CloseWhenDone; }
    int32_t GetRemainingMs() const { return m_RemainingMs; }
    const ob::ShortString& GetClipName() const { return m_ClipName; }

private:
    ob::gui::CClipWidget* ClipWidget() const;

    int32_t m_RemainingMs = 0;
    bool m_CloseWhenDone = false;
    ob::ShortString m_ClipName;
};

} // namespace game
