#pragma once
// The map tests' renderer: the engine renderer over the recording render device, and the "map_probe"
// scene-object type, an area that draws its rectangle and logs each draw at the renderer with the
// object's name, its rectangle, the colour alpha applied to it and the renderer's transform. The
// device records the quads themselves. Header-only: tests that use it link qe and ob_graphics.

#include "qe/CSceneObject.h"
#include "qe/SceneObjects.h"
#include "testing/RendererTestSupport.h"

#include "engine/graphics/CRenderer.h"

#include <memory>
#include <string>
#include <vector>

namespace game_test
{

struct MapDraw
{
    std::string m_Name;
    float m_X, m_Y, m_W, m_H;
    int m_Alpha; // the alpha of the renderer's colour when the probe drew
    ob::misc::FloatMatrix m_Transform;
};

// Where probes log; null while no recording renderer exists.
inline std::vector<MapDraw>*& MapDrawLog()
{
    static std::vector<MapDraw>* log = nullptr;
    return log;
}

class CMapProbe final : public qe::CAreaObject
{
public:
    explicit CMapProbe(qe::CScene* scene) : qe::CAreaObject(scene) {}
    qe::CSceneObject* Clone() const override { return new CMapProbe(*this); }
    void DrawImpl(ob::graphics::CRenderer& renderer) override
    {
        if (m_Points.empty())
            return;
        float x0 = m_Points[0].x, y0 = m_Points[0].y, x1 = x0, y1 = y0;
        for (const auto& p : m_Points)
        {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        const ob::misc::FloatVector quad[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        const ob::misc::Color white{255, 255, 255, 255};
        renderer.FillQuad(quad, white);
        if (MapDrawLog() != nullptr)
            MapDrawLog()->push_back({GetName().c_str(), x0, y0, x1 - x0, y1 - y0,
                                     renderer.StateStack().GetColor().a,
                                     renderer.StateStack().GetTransform()});
    }
};

inline void RegisterMapProbe()
{
    qe::CObjectTypeRegistry::GetFactorySlot("map_probe") = [](qe::CScene* scene) -> qe::CSceneObject*
    { return new CMapProbe(scene); };
}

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
