#pragma once
// A renderer on the recording fake device, with a host that records screen-mode changes. Header-only:
// tests that use it link ob_graphics (ob_testing itself does not).

#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CRenderer.h"
#include "os/recording_render_device.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace graphics_test
{

struct RecordingHost : ob::graphics::IRendererHost
{
    struct ModeChange
    {
        bool fullscreen;
        bool is32;
        int width, height;
    };
    bool GetClientSize(int& w, int& h) override
    {
        w = m_ClientW;
        h = m_ClientH;
        return true;
    }
    void ChangeScreenMode(bool fullscreen, bool is32, int w, int h) override
    {
        m_Changes.push_back({fullscreen, is32, w, h});
    }
    void SetInputViewport(float x, float y, float w, float h, float kx, float ky) override
    {
        m_Viewport = {x, y, w, h, kx, ky};
    }
    int m_ClientW = 200;
    int m_ClientH = 100;
    std::vector<ModeChange> m_Changes;
    std::vector<float> m_Viewport;
};

class RendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Context.SetBackend(&m_Fake);
        m_Renderer = std::make_unique<ob::graphics::CRenderer>(m_Context);
        m_Renderer->SetHost(&m_Host);
        m_Renderer->SetSourceSize(200, 100);
    }
    void TearDown() override
    {
        m_Renderer.reset();
        m_Context.SetBackend(nullptr);
    }
    // Begins a frame on a 200 x 100 target (the source size: an identity view).
    void Begin()
    {
        ASSERT_TRUE(m_Renderer->BeginFrame());
        m_Fake.ClearRecord();
    }
    // Flushes the batch and gives every vertex drawn since Begin.
    std::vector<os::RenderVertex> Drawn()
    {
        m_Renderer->Device().Flush();
        std::vector<os::RenderVertex> out;
        for (const auto& d : m_Fake.m_Draws)
            out.insert(out.end(), d.vertices.begin(), d.vertices.end());
        m_Fake.ClearRecord();
        return out;
    }

    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    os::RecordingRenderDevice m_Fake;
    ob::graphics::CD3D9Context& m_Context = ob::graphics::CD3D9Context::Instance();
    RecordingHost m_Host;
    std::unique_ptr<ob::graphics::CRenderer> m_Renderer;
};

} // namespace graphics_test
