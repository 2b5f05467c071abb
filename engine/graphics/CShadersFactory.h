#pragma once
// The factory of "Shader" assets and the keeper of every shader of the process by name: shaders of
// packages, custom shaders compiled from texts held in the program (the effects' built-ins) and the
// two program-less default shaders that draw with the device's stage-table program. Hands out weak
// pointers by name; effects and pipeline controls keep shared ones. Main thread only.

#include "engine/graphics/CShader.h"
#include "engine/res/CResourceFactory.h"

#include <functional>
#include <memory>
#include <vector>

namespace ob::res
{

class CShadersFactory : public CResourceFactory
{
public:
    // Connects itself as the device wrapper's program source.
    CShadersFactory();
    ~CShadersFactory() override;

    // What ReleaseAllResources calls so that the renderer drops its shader state (the renderer
    // sets it; empty by default).
    static void SetRendererShaderReset(std::function<void()> reset);

    std::weak_ptr<ob::graphics::CShader> GetShader(const ob::ShortString& name);
    std::weak_ptr<ob::graphics::CShader> LoadCustomShader(const ob::ShortString& name,
                                                          const ob::graphics::ShaderSource& source);
    std::shared_ptr<ob::graphics::CShader> GetTexturedShader();
    std::shared_ptr<ob::graphics::CShader> GetSimpleShader();
    // Around device loss: with resetOnly the constants are forgotten, else the device objects too.
    void OnDeviceLost(bool resetOnly);
    // Clears m_ConstantsSet of every shader (the renderer's graphics initialisation).
    void ForgetConstants();

    uint32_t CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& id) override;
    uint32_t OnNewResource(CXmlAssetDesc* desc, CAssetData* data) override;
    bool IsLoaded(const ob::ShortString& id) override;
    CXmlAssetDesc* CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                   const ob::ShortString& type) override;
    CXmlAssetDesc* CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                     const ob::ShortString& profile, const ob::ShortString& type) override;
    uint32_t ReleaseResource(const ob::ShortString& id) override;
    uint32_t ReleaseAllResources() override;

    const std::vector<std::shared_ptr<ob::graphics::CD3D9Shader>>& Shaders() const { return m_Shaders; }

private:
    std::shared_ptr<ob::graphics::CD3D9Shader> Find(const ob::ShortString& name) const;
    std::shared_ptr<ob::graphics::CShader> MakeDefault(std::shared_ptr<ob::graphics::CD3D9Shader>& slot,
                                                       const char* name,
                                                       const ob::graphics::ShaderSource& source);

    std::vector<std::shared_ptr<ob::graphics::CD3D9Shader>> m_Shaders;
    std::shared_ptr<ob::graphics::CD3D9Shader> m_TexturedShader;
    std::shared_ptr<ob::graphics::CD3D9Shader> m_SimpleShader;
};

} // namespace ob::res
