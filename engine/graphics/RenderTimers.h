#pragma once
// The renderer's render statistics: per-key accumulators of the screen area drawn and of the area
// of the textures it was drawn from. Drawing code adds to them while the configuration's "debug" is
// above 1 (each particle of a system under its description id); nothing is gathered otherwise.
// Entries live until Clear. Main thread only, like the renderer.

#include "engine/ObString.h"

#include <cstdint>
#include <map>

namespace ob::graphics
{

struct RenderAreas
{
    double m_Area = 0.0;        // screen area drawn, in source pixels
    double m_TextureArea = 0.0; // area of the textures drawn from, in texels
    uint32_t m_Count = 0;       // number of additions
};

class CRenderTimers
{
public:
    // The accumulator of the key, made empty on first use.
    RenderAreas& Entry(const ShortString& key) { return m_Entries[key]; }
    void Add(const ShortString& key, float area, float textureArea)
    {
        RenderAreas& entry = Entry(key);
        entry.m_Area += area;
        entry.m_TextureArea += textureArea;
        ++entry.m_Count;
    }
    // Null for a key nothing was added under.
    const RenderAreas* Find(const ShortString& key) const
    {
        const auto it = m_Entries.find(key);
        return it == m_Entries.end() ? nullptr : &it->second;
    }
    const std::map<ShortString, RenderAreas>& Entries() const { return m_Entries; }
    bool Empty() const { return m_Entries.empty(); }
    void Clear() { m_Entries.clear(); }

private:
    std::map<ShortString, RenderAreas> m_Entries;
};

} // namespace ob::graphics
