/*
 * Answers for the frame step, the screen size and the root window from one shared set of
 * replaceable functions, falling back to the engine. Each function tests only the source it needs,
 * so one can be replaced while the others still come from the engine. Nothing is cached, so a
 * replaced source counts from the next call.
 */
#include "Game/Windows/Base/WindowEnvironment.h"

#include "engine/core/CTimeSystem.h"
#include "engine/core/app/CApplication.h"
#include "engine/graphics/CRenderer.h"

namespace game
{

namespace
{

// Built on first use with empty functions, so the engine answers until a source is set.
WindowEnvironment& Sources()
{
    static WindowEnvironment environment;
    return environment;
}

} // namespace

int32_t GetFrameStepMs()
{
    if (Sources().frameStep)
        return Sources().frameStep();
    return ob::core::CTimeSystem::Instance().FrameDelta();
}

ob::misc::IntVector GetScreenSize()
{
    if (Sources().screenSize)
        return Sources().screenSize();
    ob::core::CApplication* app = ob::core::g_Application;
    if (app == nullptr)
        return {0, 0};
    // Windows are laid out in the renderer's source units.
    const ob::graphics::CRenderer& renderer = app->Renderer();
    // Both sides must be positive; a width without a height falls through to the application's own
    // size.
    if (renderer.m_SourceWidth > 0 && renderer.m_SourceHeight > 0)
        return {renderer.m_SourceWidth, renderer.m_SourceHeight};
    return {app->m_Width, app->m_Height};
}

void SetApplicationRootWindow(const ob::gui::WindowPtr& window)
{
    if (Sources().setRootWindow)
    {
        Sources().setRootWindow(window);
        return;
    }
    if (ob::core::g_Application != nullptr)
        ob::core::g_Application->SetRootWindow(ob::gui::CInputManager::RootPtr(window.get()));
}

bool IsRootWindowChanging()
{
    // A root set through the sources is in place at once.
    if (Sources().setRootWindow || ob::core::g_Application == nullptr)
        return false;
    return ob::core::g_Application->Input().GetPendingRoot() != nullptr;
}

void SetWindowEnvironment(WindowEnvironment environment)
{
    // The whole set is replaced, so a member left empty also drops a source set earlier.
    Sources() = std::move(environment);
}

} // namespace game
