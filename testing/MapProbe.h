#pragma once
// The "map_probe" scene-object type: an area that draws its rectangle as one quad and, while a log
// is set, logs each draw at the renderer with the object's name, its rectangle, the colour alpha
// applied to it and the renderer's transform. The level-source builder (testing/MapSceneBuilder.h)
// makes the visual parts of buildings and clusters probes, so map tests and benchmarks see what a
// scene draws without images or clips. Header-only: users link qe and ob_graphics.

#include "qe/CSceneObject.h"
#include "qe/SceneObjects.h"

#include "engine/graphics/CRenderer.h"

#include <algorithm>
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

} // namespace game_test
