#pragma once
// The process's one device context: the render backend (what the engine calls its Direct3D object),
// the device made on it, the device capabilities and the back-buffer reference. Surfaces, shaders,
// the cursor and the renderer reach the device through it.
//
// The backend is the OpenGL device of os/gl_device.h unless a test installs another (a recording
// fake) with SetBackend before the first CreateOrReset.

#include "os/render_device.h"

#include <cstdint>
#include <vector>

namespace ob::graphics
{

// One entry of the display-mode list: every listed mode is a 32-bit mode.
struct DisplayMode
{
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    bool m_Is32BitColor = true;

    bool operator==(const DisplayMode&) const = default;
};

class CD3D9Context
{
public:
    // The context, created on first use; a use after its destruction at process exit throws the
    // holder's "Dead Reference Detected" error.
    static CD3D9Context& Instance();

    CD3D9Context();
    ~CD3D9Context();
    CD3D9Context(const CD3D9Context&) = delete;
    CD3D9Context& operator=(const CD3D9Context&) = delete;

    // Installs a backend (not owned) in place of the OpenGL one; null goes back to OpenGL. Any
    // device of the previous backend is released first.
    void SetBackend(os::IRenderDevice* backend);

    // Creates the device for window (see os::IRenderDevice::CreateOrReset) or resets it; reads the
    // caps and the back buffer. Failures are logged on channel "graphics" at level 3.
    bool CreateOrReset(void* window, int width, int height, bool fullscreen);
    // Every mode of the adapter, duplicates kept, in the adapter's order. Always true.
    bool EnumerateDisplayModes(std::vector<DisplayMode>& list);
    // Releases the back buffer, then the device; with releaseDirect3D also the backend object.
    void ReleaseDevice(bool releaseDirect3D);

    // The backend object, null until first needed or after ReleaseDevice(true).
    os::IRenderDevice* m_Direct3D = nullptr;
    // The device: the backend while it has a device, else null.
    os::IRenderDevice* m_Device = nullptr;
    os::DeviceCaps m_Caps;
    // Render target 0 is held: the back buffer of the device.
    bool m_BackBuffer = false;

private:
    bool CreateDirect3D();

    os::IRenderDevice* m_Installed = nullptr;
    os::IRenderDevice* m_Owned = nullptr;
};

} // namespace ob::graphics
