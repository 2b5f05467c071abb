#pragma once
// What the renderer needs of the shaders factory, the graphics factory and the application. Each
// of them connects its part when it exists; every operation has a harmless default, so the
// renderer also runs alone (tests, tools).

#include <memory>

namespace ob::graphics
{

class CShader;

// The shaders factory and the graphics factory.
class IRenderServices
{
public:
    virtual ~IRenderServices() = default;
    virtual std::shared_ptr<CShader> GetTexturedShader() { return nullptr; }
    virtual std::shared_ptr<CShader> GetSimpleShader() { return nullptr; }
    // CShader::Restore: makes the shader's device objects when they are missing.
    virtual void RestoreShader(CShader&) {}
    virtual bool NeedsTexelSize(const CShader&) { return false; }
    // Sets "tex_scale" of the shader's fragment constants; false when the shader has no table.
    virtual bool SetTexScale(CShader&, float, float) { return false; }
    // Clears the constants-set marks of every shader.
    virtual void ClearShaderConstantMarks() {}
    virtual void OnShadersDeviceLost(bool /*keepDevice*/) {}
    virtual void ReleaseRenderTargetTextures() {}
    virtual void ReleaseAllTextures() {}

    // The connected services (never null: a default object when none is connected).
    static IRenderServices& Get();
    // Null goes back to the defaults. Not owned.
    static void Set(IRenderServices* services);
};

// The application and its window.
class IRendererHost
{
public:
    virtual ~IRendererHost() = default;
    // The main window handed to the device (null: the device's own hidden window).
    virtual void* MainWindow() { return nullptr; }
    // The client rectangle's right and bottom; false when there is no window.
    virtual bool GetClientSize(int& /*width*/, int& /*height*/) { return false; }
    // The application's ChangeScreenMode(fullscreen, 32-bit colour, width, height).
    virtual void ChangeScreenMode(bool /*fullscreen*/, bool /*is32Bit*/, int /*width*/, int /*height*/) {}
    // The input manager's mapping from window pixels back to source units.
    virtual void SetInputViewport(float /*x*/, float /*y*/, float /*width*/, float /*height*/, float /*kx*/,
                                  float /*ky*/)
    {
    }
};

} // namespace ob::graphics
