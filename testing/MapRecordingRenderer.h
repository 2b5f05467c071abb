#pragma once
// The map tests' renderer: the engine renderer over the recording render device, with the probes of
// testing/MapProbe.h logging each of their draws at the renderer; the device records the quads
// themselves. Header-only: tests that use it link qe and ob_graphics.

#include "testing/MapProbe.h"
#include "testing/RendererTestSupport.h"

#include "engine/graphics/CRenderer.h"

#include <memory>
#include <string>
#include <vector>

namespace game_test
{

// A renderer on the recording device with a 2732 x 1536 source, logging probe draws.
class CMapRecordingRenderer
{
public:
    CMapRecordingRenderer()
    {
        RegisterMapProbe();
        m_Context.SetBackend(&m_Device);
        m_Renderer = std::make_unique<ob::graphics::CRenderer>(m_Context);
        m_Renderer->SetHost(&m_Host);
        m_Host.m_ClientW = 2732;
        m_Host.m_ClientH = 1536;
        m_Renderer->SetSourceSize(2732, 1536);
        MapDrawLog() = &m_Draws;
    }
    ~CMapRecordingRenderer()
    {
        MapDrawLog() = nullptr;
        m_Renderer.reset();
        m_Context.SetBackend(nullptr);
    }
    CMapRecordingRenderer(const CMapRecordingRenderer&) = delete;
    CMapRecordingRenderer& operator=(const CMapRecordingRenderer&) = delete;

    // Starts a frame and forgets what was recorded.
    bool Begin()
    {
        m_Draws.clear();
        const bool ok = m_Renderer->BeginFrame();
        m_Device.ClearRecord();
        return ok;
    }
    // The probe draws since Begin.
    const std::vector<MapDraw>& Draws() const { return m_Draws; }
    std::vector<std::string> DrawnNames() const
    {
        std::vector<std::string> names;
        for (const MapDraw& d : m_Draws)
            names.push_back(d.m_Name);
        return names;
    }
    // The vertices the device received since Begin.
    size_t DeviceVertices()
    {
        m_Renderer->Device().Flush();
        size_t n = 0;
        for (const auto& d : m_Device.m_Draws)
            n += d.vertices.size();
        return n;
    }

    ob::graphics::CRenderer& Renderer() { return *m_Renderer; }

private:
    os::RecordingRenderDevice m_Device;
    ob::graphics::CD3D9Context& m_Context = ob::graphics::CD3D9Context::Instance();
    graphics_test::RecordingHost m_Host;
    std::unique_ptr<ob::graphics::CRenderer> m_Renderer;
    std::vector<MapDraw> m_Draws;
};

} // namespace game_test
