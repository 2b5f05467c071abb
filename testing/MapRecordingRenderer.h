#pragma once
// The map tests' renderer: the engine renderer over the recording render device. As the renderer's
// observer it logs every triangle batch (with its bounds in target pixels) and every text, each with
// the transform and the clip region it was drawn with; the probes of testing/MapProbe.h log their
// own draws by name; the device records the backend calls. Header-only: tests that use it link qe
// and ob_graphics.

#include "testing/MapProbe.h"
#include "testing/RendererTestSupport.h"

#include "engine/graphics/CRenderer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace game_test
{

// One draw as the renderer saw it.
struct RenderedItem
{
    bool m_Text = false;
    std::u16string m_String;                                // texts
    int32_t m_Box[4] = {};                                  // texts: x, y, width, height before the transform
    uint32_t m_Vertices = 0;                                // triangles
    float m_Left = 0, m_Top = 0, m_Right = 0, m_Bottom = 0; // triangles: bounds in target pixels
    ob::misc::FloatMatrix m_Transform;
    std::vector<ob::misc::FloatVector> m_Clip; // empty without a clip region
};

// A renderer on the recording device with a 2732 x 1536 source, logging what it draws.
class CMapRecordingRenderer final : public ob::graphics::IRenderObserver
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
        m_Renderer->SetObserver(this);
        MapDrawLog() = &m_Draws;
    }
    ~CMapRecordingRenderer() override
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
        m_Items.clear();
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

    // Every triangle batch and text since Begin, in order.
    const std::vector<RenderedItem>& Items() const { return m_Items; }

    void OnTriangles(const ob::graphics::CRenderStateStack& state, const os::RenderVertex* vertices,
                     uint32_t count) override
    {
        RenderedItem item = Item(state);
        item.m_Vertices = count;
        for (uint32_t i = 0; i < count; ++i)
        {
            const os::RenderVertex& v = vertices[i];
            item.m_Left = i == 0 ? v.x : std::min(item.m_Left, v.x);
            item.m_Top = i == 0 ? v.y : std::min(item.m_Top, v.y);
            item.m_Right = i == 0 ? v.x : std::max(item.m_Right, v.x);
            item.m_Bottom = i == 0 ? v.y : std::max(item.m_Bottom, v.y);
        }
        m_Items.push_back(std::move(item));
    }
    void OnText(const ob::graphics::CRenderStateStack& state, const ob::WChar* text,
                const int32_t box[4]) override
    {
        RenderedItem item = Item(state);
        item.m_Text = true;
        item.m_String = text;
        std::copy(box, box + 4, item.m_Box);
        m_Items.push_back(std::move(item));
    }

    ob::graphics::CRenderer& Renderer() { return *m_Renderer; }

private:
    static RenderedItem Item(const ob::graphics::CRenderStateStack& state)
    {
        RenderedItem item;
        item.m_Transform = state.GetTransform();
        if (const ob::graphics::CClipPolygon* clip = state.GetClip())
            item.m_Clip.assign(clip->m_Points.begin(), clip->m_Points.begin() + clip->Count());
        return item;
    }

    os::RecordingRenderDevice m_Device;
    ob::graphics::CD3D9Context& m_Context = ob::graphics::CD3D9Context::Instance();
    graphics_test::RecordingHost m_Host;
    std::unique_ptr<ob::graphics::CRenderer> m_Renderer;
    std::vector<MapDraw> m_Draws;
    std::vector<RenderedItem> m_Items;
};

} // namespace game_test
