/*
 * Builds a quest level through one process-wide loader and puts the level's scene of the same name
 * into the view. Loading and destruction keep one order: the view lets go of its scene before the
 * level that owns it is deleted.
 */
#include "Game/Hog/CQuestSceneView.h"

#include "engine/diag/CLog.h"
#include "qe/CLevelLoader.h"
#include "qe/CScene.h"

namespace game
{

namespace
{

std::unique_ptr<qe::CLevelLoader>& LoaderSlot()
{
    static std::unique_ptr<qe::CLevelLoader> loader;
    return loader;
}

} // namespace

qe::CLevelLoader& QuestLevelLoader()
{
    std::unique_ptr<qe::CLevelLoader>& slot = LoaderSlot();
    // The slot is empty until the first call, unless ResetQuestLevelLoader has filled it already.
    if (!slot)
        slot = std::make_unique<qe::CLevelLoader>();
    return *slot;
}

void ResetQuestLevelLoader(const ob::fs::CPath& levelsFolder)
{
    LoaderSlot() = std::make_unique<qe::CLevelLoader>(levelsFolder);
}

CQuestSceneView::CQuestSceneView() = default;

CQuestSceneView::~CQuestSceneView()
{
    m_View.SetScene(nullptr);
    m_Level.reset();
}

void CQuestSceneView::Load(const ob::ShortString& name)
{
    // The old level reads its records in the loader's block, which the next load replaces: it goes
    // first, its scene closed.
    m_View.SetScene(nullptr);
    m_Level.reset();
    qe::CLevelLoader& loader = QuestLevelLoader();
    if (loader.LoadLevel(name))
        m_Level = loader.CreateLevel(this, this);
    // A failed load leaves m_Level null and so ends in the same message as a level without that
    // scene.
    qe::CScene* scene = m_Level != nullptr ? m_Level->FindScene(name) : nullptr;
    if (scene == nullptr)
    {
        ob::diag::ShowMessage(1, "Error", "Scene not found: '%s'.", name.c_str());
        return;
    }
    m_View.SetScene(scene);
}

} // namespace game
