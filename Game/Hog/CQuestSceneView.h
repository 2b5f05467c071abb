#pragma once
// game::CQuestSceneView: a quest level and one of its scenes shown through a qe::CSceneView. The
// level is built from the process-wide level loader and owned here; the view's scene belongs to it.
// Main thread only.

#include "engine/ObString.h"
#include "engine/fs/CPath.h"
#include "qe/CSavableState.h"
#include "qe/CSceneView.h"

#include <memory>

namespace qe
{
class CLevel;
class CLevelLoader;
class CScene;
} // namespace qe

namespace game
{

// The loader the quest scenes of the game are built from, made on first use (levels under the data
// root's "levels"). Main thread only.
qe::CLevelLoader& QuestLevelLoader();
// Replaces the process-wide loader by one reading the folder (tools and tests). No level built from
// the old one may still live.
void ResetQuestLevelLoader(const ob::fs::CPath& levelsFolder);

class CQuestSceneView : public qe::CSavableState
{
public:
    CQuestSceneView();
    // Closes the scene with its videos stopped, then deletes the level.
    virtual ~CQuestSceneView();
    CQuestSceneView(const CQuestSceneView&) = delete;
    CQuestSceneView& operator=(const CQuestSceneView&) = delete;

    // Loads the level of that name and shows its scene of the same name; a missing scene is logged
    // ("Scene not found: '%s'.") and leaves the view empty.
    void Load(const ob::ShortString& name);
    // A hidden-object round keeps no checkpoints.
    void SaveState() override {}

    qe::CSceneView& View() { return m_View; }
    const qe::CSceneView& View() const { return m_View; }
    qe::CScene* GetScene() const { return m_View.GetScene(); }
    qe::CLevel* GetLevel() const { return m_Level.get(); }

private:
    std::unique_ptr<qe::CLevel> m_Level;
    qe::CSceneView m_View; // after the level: destroyed first, closing its scene while the level lives
};

} // namespace game
