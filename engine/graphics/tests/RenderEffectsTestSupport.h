/*
 * Stands in for the real pipeline host while effects are built, and parses small XML bodies into
 * settings they can read. Constructing the host installs it as the current one, so it must exist
 * before any effect that looks for shaders, targets or images. Requests are logged in vectors that
 * a test reads or clears between steps.
 */
#pragma once
// A render pipeline host for tests: a device of a chosen size and view matrix, render targets as
// plain surfaces (refused on request), and a record of the shaders asked for.

#include "engine/core/CSettingsGroup.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/graphics/IRenderPipelineHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace graphics_test
{

// The first element of a document, kept alive with its root.
inline std::shared_ptr<ob::core::CSettingsGroup> Element(const std::string& body)
{
    const std::string xml = "<?xml version=\"1.0\"?>" + body;
    auto root = std::make_shared<ob::core::CSettingsGroup>();
    EXPECT_TRUE(root->ReadXml(xml.data(), xml.size())) << xml;
    if (root->GetChildren().empty())
        return root;
    // The aliasing constructor shares ownership of the root but points at its child, so the child
    // stays valid after the local root pointer goes.
    return std::shared_ptr<ob::core::CSettingsGroup>(root, root->GetChildren()[0].get());
}

class FakePipelineHost : public ob::graphics::IRenderPipelineHost
{
public:
    // Set hands back the host it replaces and the destructor reinstalls that one, so nested hosts
    // must be destroyed in reverse order of creation.
    FakePipelineHost() { m_Previous = Set(this); }
    ~FakePipelineHost() override { Set(m_Previous); }

    ob::misc::IntVector DeviceSize() override { return m_DeviceSize; }
    ob::misc::FloatMatrix ViewMatrix() override { return m_View; }
    std::shared_ptr<ob::graphics::CTexture> CreateTarget(int32_t width, int32_t height) override
    {
        // Recorded before the refusal check, so refused requests are counted too.
        m_TargetsMade.push_back({width, height});
        if (m_RefuseTargets)
            return nullptr;
        using ob::graphics::CSurface;
        auto* surface = new CSurface(static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                                     CSurface::kFlagRenderTarget | CSurface::kFlagEvictable);
        return std::make_shared<ob::graphics::CTexture>(surface, nullptr, nullptr);
    }
    std::weak_ptr<ob::graphics::CShader> GetShader(const ob::ShortString& name) override
    {
        // An empty weak pointer locks to null, so effects see a shader that was asked for but is
        // not available.
        m_ShadersAsked.emplace_back(name.c_str(), false);
        return {};
    }
    std::weak_ptr<ob::graphics::CShader> LoadBuiltinShader(const ob::ShortString& name, bool texel) override
    {
        m_ShadersAsked.emplace_back(name.c_str(), texel);
        return {};
    }
    ob::graphics::CTexture* GetImage(const ob::ShortString& name) override
    {
        m_ImagesAsked.emplace_back(name.c_str());
        return nullptr;
    }
    bool SupportsDynamicLoops(const ob::graphics::CShader&) override { return true; }

    ob::misc::IntVector m_DeviceSize{1024, 768};
    ob::misc::FloatMatrix m_View;
    bool m_RefuseTargets = false;
    std::vector<ob::misc::IntVector> m_TargetsMade;
    std::vector<std::pair<std::string, bool>> m_ShadersAsked;
    std::vector<std::string> m_ImagesAsked;

private:
    IRenderPipelineHost* m_Previous = nullptr;
};

} // namespace graphics_test
