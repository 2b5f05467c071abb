#pragma once
// game::CAttentionClips: the three-clip animation (start once, then loop; end once when hidden) that
// blockers and goal houses play to draw the eye. The clips are the building's children named after
// it with "_start", "_loop" and "_end"; they belong to the scene. The owner updates the runner.

#include "qe/actions/CAction.h"

namespace qe
{
class CClipObject;
class CGroupObject;
} // namespace qe

namespace game
{

class CAttentionClips
{
public:
    CAttentionClips() = default;
    CAttentionClips(const CAttentionClips&) = delete;
    CAttentionClips& operator=(const CAttentionClips&) = delete;

    // A missing clip shows the typed lookup's error and uses the level's fallback clip.
    void Bind(qe::CGroupObject& building);
    // Starts (unless already showing) and, unless noScroll, scrolls the map window to the start clip.
    void Show(bool noScroll);
    // While the start clip plays it is hidden at once; a looping one gives way to the end clip.
    void Hide();
    void Update() { m_Actions.Update(); }
    // The start or the loop clip is up.
    bool IsShowing() const;

private:
    static void OnStartEnd(void* self, qe::actions::CAction& action);

    qe::actions::CActionRunner m_Actions;
    qe::CClipObject* m_Start = nullptr;
    qe::CClipObject* m_Loop = nullptr;
    qe::CClipObject* m_End = nullptr;
};

} // namespace game
