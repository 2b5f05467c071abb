/*
 * Plays a quest-engine scene inside a game window. The constructor loads the level,
 * CreateTutorialWidget later opens its scene and works out the offset that centres it, and from
 * then on Update and Draw drive the scene along with the window. Until that point m_Scene is null
 * and just the window itself runs. The skip button, Close and a missing scene all end in Finish.
 */
#include "Game/Windows/Session/CIntroWindow.h"

#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Session/SessionEngine.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CRenderer.h"
#include "qe/CLevelLoader.h"
#include "qe/CScene.h"
#include "qe/CSceneObject.h"

#include <string_view>

namespace game
{

namespace
{

constexpr float kSoundFadeOutMs = 200.0f;

} // namespace

qe::CLevelLoader& IntroLevelLoader()
{
    static qe::CLevelLoader loader;
    return loader;
}

CIntroWindow::CIntroWindow()
{
    LoadWindowTemplate("intro_window", "intro_window");
    qe::CLevelLoader& loader = IntroLevelLoader();
    if (loader.LoadLevel(ob::ShortString("intro_level")))
        m_Level = loader.CreateLevel(this, this);
    // A failed load leaves m_Level null and the window still usable; CreateTutorialWidget then
    // finds no scene and finishes the intro.
    if (!m_Level)
        ob::diag::CLog::Instance().Write("game", 1, "Intro level 'intro_level' could not be loaded");
}

CIntroWindow::~CIntroWindow()
{
    // The level owns the scene, so the scene is closed and its pointer dropped before the level is
    // destroyed.
    if (m_Scene != nullptr && m_Scene->IsOpen())
        m_Scene->Close(true);
    m_Scene = nullptr;
    m_Level.reset();
}

void CIntroWindow::Finish()
{
    if (ob::sound::CBaseAudioManager* audio = SessionAudio())
        audio->StopAll(kSoundFadeOutMs);
    SetResult(1);
    SetFlags(8);
}

void CIntroWindow::CreateTutorialWidget()
{
    CWindow::CreateTutorialWidget();
    qe::CScene* scene = m_Level ? m_Level->FindScene(ob::ShortString("scene_intro")) : nullptr;
    if (scene == nullptr)
    {
        // Nothing to show: the start-up goes on rather than waiting on an empty screen.
        ob::diag::CLog::Instance().Write("game", 1, "Intro level has no scene 'scene_intro': the intro ends");
        Finish();
        return;
    }
    scene->Open();
    m_Scene = scene;
    const ob::misc::IntVector screen = GetScreenSize();
    CenterOnScreen(*this, screen.x, screen.y);
    const ob::misc::FloatVector size = GetSize();
    const float sceneWidth = static_cast<float>(scene->m_Width);
    const float sceneHeight = static_cast<float>(scene->m_Height);
    // Half the difference on each axis centres the scene. A window 1024 wide with a scene 1366
    // wide gives -171, so a larger scene overhangs both sides equally.
    m_SceneOffset = {(size.x - sceneWidth) / 2.0f, (size.y - sceneHeight) / 2.0f};
    qe::CSceneObject* video = scene->FindObject(ob::ShortString("video_intro"));
    if (video != nullptr && video->GetType() == qe::kTypeVideo)
    {
        const ob::misc::FloatVector videoSize = video->GetSize();
        const float width = static_cast<float>(screen.x);
        // Fits the video to the screen width and keeps its proportions: 1280 by 720 on a 1920 wide
        // screen becomes 1920 by 1080. A width of zero would divide by zero, so such a video keeps
        // its size and is only positioned.
        if (videoSize.x > 0.0f)
            video->SetSize(width, width * videoSize.y / videoSize.x);
        video->SetPosition(sceneWidth / 2.0f, sceneHeight / 2.0f);
    }
}

void CIntroWindow::Update()
{
    CWindow::Update();
    if (m_Level)
        m_Level->Update();
    if (m_Scene != nullptr)
        m_Scene->Update();
}

void CIntroWindow::Draw(ob::graphics::CRenderer& renderer)
{
    if (m_Scene != nullptr)
    {
        // The push and pop confine the offset to the scene; the window's widgets are drawn
        // afterwards, over it and unshifted.
        renderer.PushTransform();
        ob::misc::FloatMatrix offset;
        offset.SetTranslation(m_SceneOffset.x, m_SceneOffset.y);
        renderer.StateStack().MultiplyTransform(offset);
        m_Scene->Draw(renderer);
        renderer.PopTransform();
    }
    ob::gui::CWindow::Draw(renderer);
}

void CIntroWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    // The null tests come first because a string_view must not be built from a null pointer.
    if (name != nullptr && sender != nullptr && std::string_view(name) == "pressed" &&
        sender->GetName().View() == "skip_button_intro")
        Finish();
}

void CIntroWindow::Close()
{
    Finish();
}

} // namespace game
