#pragma once
// Small steps the windows around a hidden-object round share.

namespace ob::gui
{
class CBaseWidget;
}
namespace ob::misc::anim
{
class CClip;
}

namespace game
{

// Every root object of the clip back to its start and playing again.
void RestartClipObjects(ob::misc::anim::CClip& clip);
// Pauses (true) or resumes every root object of the clip.
void PauseClipObjects(ob::misc::anim::CClip& clip, bool pause);
// Places the child at the centre of the window; a child pending removal counts as size 0.
void CenterChild(const ob::gui::CBaseWidget& window, ob::gui::CBaseWidget& child);

} // namespace game
