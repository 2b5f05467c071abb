/*
 * Holds the process's render backend and the device made on it. The backend is chosen when first
 * needed: the installed one if there is one, else a newly created OpenGL one. m_Direct3D and
 * m_Device point to the same object, but the second is set only after a successful creation, so a
 * null m_Device tells the renderer that it cannot draw.
 */
#include "engine/graphics/CD3D9Context.h"

#include "engine/diag/CLog.h"
#include "os/gl_device.h"

#include <cstddef>
#include <typeinfo>
#include <utility>

#include <loki/Singleton.h>

namespace ob::graphics
{

namespace
{

using ContextHolder = Loki::SingletonHolder<CD3D9Context>;

void LogFailure(const char* what, int32_t result)
{
    diag::CLog::Instance().Write("graphics", 3, "%s failed, result: %x", what, static_cast<unsigned>(result));
}

} // namespace

CD3D9Context& CD3D9Context::Instance()
{
    return ContextHolder::Instance();
}

CD3D9Context::CD3D9Context() = default;

CD3D9Context::~CD3D9Context()
{
    ReleaseDevice(true);
}

void CD3D9Context::SetBackend(os::IRenderDevice* backend)
{
    ReleaseDevice(true);
    m_Installed = backend;
}

bool CD3D9Context::CreateDirect3D()
{
    // The choice stands until ReleaseDevice(true) clears it, so SetBackend releases first to make
    // the next call choose again.
    if (m_Direct3D != nullptr)
        return true;
    if (m_Installed != nullptr)
        m_Direct3D = m_Installed;
    else
    {
        m_Owned = os::CreateGlRenderDevice().release();
        m_Direct3D = m_Owned;
    }
    return m_Direct3D != nullptr;
}

bool CD3D9Context::CreateOrReset(void* window, int width, int height, bool fullscreen)
{
    if (!CreateDirect3D())
        return false;
    // Read before m_Device is overwritten below; it only selects the wording of the failure log.
    const bool reset = m_Device != nullptr;
    m_BackBuffer = false;
    const int32_t result = m_Direct3D->CreateOrReset(window, width, height, fullscreen);
    if (result != os::kRenderOk)
    {
        LogFailure(reset ? "Reset D3D device" : "Create D3D device", result);
        // A failed reset may leave the backend with its device, and m_Device is then kept.
        if (!m_Direct3D->HasDevice())
            m_Device = nullptr;
        return false;
    }
    m_Device = m_Direct3D;
    const int32_t caps = m_Device->GetCaps(m_Caps);
    if (caps != os::kRenderOk)
    {
        LogFailure("Get device capabilities", caps);
        return false;
    }
    m_BackBuffer = true;
    return true;
}

bool CD3D9Context::EnumerateDisplayModes(std::vector<DisplayMode>& list)
{
    list.clear();
    if (!CreateDirect3D())
        return true;
    for (const os::DisplayMode& mode : m_Direct3D->EnumerateDisplayModes())
        list.push_back({static_cast<int32_t>(mode.width), static_cast<int32_t>(mode.height), true});
    return true;
}

void CD3D9Context::ReleaseDevice(bool releaseDirect3D)
{
    m_BackBuffer = false;
    if (m_Device != nullptr)
    {
        m_Device->ReleaseDevice();
        m_Device = nullptr;
    }
    if (releaseDirect3D && m_Direct3D != nullptr)
    {
        // An installed backend belongs to its caller and is only forgotten here; the OpenGL one is
        // deleted.
        if (m_Direct3D == m_Owned)
        {
            delete m_Owned;
            m_Owned = nullptr;
        }
        m_Direct3D = nullptr;
    }
}

} // namespace ob::graphics
