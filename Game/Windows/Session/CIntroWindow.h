#pragma once
// game::CIntroWindow: plays the quest engine's intro scene once, before the game data are loaded.
// Its end (the skip button, Escape, or the start-up's own call) gives result 1 and closes it; the
// application's listener on the closed signal continues the start-up.

#include "Game/Windows/Base/CWindow.h"
#include "qe/CSavableState.h"

#include <memory>

namespace qe
{
class CLevel;
class CLevelLoader;
class CScene;
} // namespace qe

namespace game
{

class CIntroWindow : public CWindow, public qe::CSavableState
{
public:
    // Loads "intro_window" and the level "intro_level" through the process-wide level loader.
    CIntroWindow();
    ~CIntroWindow() override;

    // Sounds faded out over 200 ms, result 1, closed without the effect.
    void Finish();

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    void Draw(ob::graphics::CRenderer& renderer) override;
    void Update() override;
    // Escape finishes the intro, also while a tutorial step runs.
    void Close() override;
    // The fourth frame: the tutorial overlay, then the scene "scene_intro" opened, the video fitted.
    void CreateTutorialWidget() override;
    // The intro keeps nothing.
    void SaveState() override {}

    qe::CScene* GetScene() const { return m_Scene; }
    qe::CLevel* GetLevel() const { return m_Level.get(); }
    ob::misc::FloatVector GetSceneOffset() const { return m_SceneOffset; }

private:
    std::unique_ptr<qe::CLevel> m_Level;
    qe::CScene* m_Scene = nullptr; // the level's
    ob::misc::FloatVector m_SceneOffset{0.0f, 0.0f};
};

// The process's level loader, made on first use.
qe::CLevelLoader& IntroLevelLoader();

} // namespace game
