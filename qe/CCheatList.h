#pragma once
// The cheat overlay of a scene script: a 25 x 25 marker over the scene object of every action,
// scene and minigame block, white while the block can be clicked and red while it waits. Hovering a
// marker shows the block's id, clicking it forces the block. The blocks keep the lists current; the
// overlay starts off and nothing in the game switches it on, so drawing, hovering and clicking do
// nothing until SetEnabled, while the lists still follow the blocks. Main thread only.

#include "engine/graphics/Vectors.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ob::graphics
{
class CRenderer;
struct CFont;
} // namespace ob::graphics

namespace qe
{

class CSceneObject;
class CSceneScript;
namespace scripts
{
class CBlockBase;
}

class CCheat
{
public:
    static constexpr int32_t kSize = 25;
    static constexpr int32_t kSpread = 27;

    // index: markers of the same object made before this one (they are spread apart).
    CCheat(scripts::CBlockBase* block, const CSceneObject* object, bool ready, int index);

    bool Contains(const ob::misc::IntVector& point) const;
    // Hover test with the cheat font; without one the marker reports false and changes nothing.
    bool OnHover(const ob::misc::IntVector& point, ob::graphics::CFont* font);
    void DrawSquare(ob::graphics::CRenderer& renderer) const;
    void DrawTip(ob::graphics::CRenderer& renderer, ob::graphics::CFont* font) const;

    scripts::CBlockBase* m_Block = nullptr; // not owned: a block of the list's own scene script
    // The object's identity at creation, only to spread markers that share it; scene objects may be
    // removed while the marker lives, so it is never used as a pointer.
    uintptr_t m_Object = 0;
    bool m_Ready = false;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Width = kSize;
    int32_t m_Height = kSize;
    bool m_Hovered = false;
    int32_t m_TipX = 0;
    int32_t m_TipY = 0;
};

class CCheatList
{
public:
    explicit CCheatList(CSceneScript* script) : m_Script(script) {}
    CCheatList(const CCheatList&) = delete;
    CCheatList& operator=(const CCheatList&) = delete;

    // Nothing when the list already holds a marker of the block.
    void InsertReady(scripts::CBlockBase* block, const CSceneObject* object);
    void InsertWaiting(scripts::CBlockBase* block, const CSceneObject* object);
    void RemoveReady(scripts::CBlockBase* block);
    void RemoveWaiting(scripts::CBlockBase* block);

    // After the scene's objects, in scene coordinates.
    void Draw(ob::graphics::CRenderer& renderer);
    // True when a marker is under the scene point.
    bool OnHover(const ob::misc::IntVector& point);
    // Forces the block of the marker under the scene point; true when there was one.
    bool OnClick(const ob::misc::IntVector& point);

    CSceneScript* Script() const { return m_Script; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsEnabled() const { return m_Enabled; }
    const std::vector<std::unique_ptr<CCheat>>& Ready() const { return m_Ready; }
    const std::vector<std::unique_ptr<CCheat>>& Waiting() const { return m_Waiting; }
    const CCheat* FindReady(const scripts::CBlockBase* block) const;
    const CCheat* FindWaiting(const scripts::CBlockBase* block) const;

    // The font "cheatfont" of the engine's fonts factory, looked up once per process (a missing one
    // is warned about once). The list holds its own reference, so a released font keeps drawing.
    static ob::graphics::CFont* CheatFont();
    // Forgets the cached font, so that the next use looks it up again.
    static void ForgetCheatFont();

private:
    using Markers = std::vector<std::unique_ptr<CCheat>>;
    void Insert(Markers& list, scripts::CBlockBase* block, const CSceneObject* object, bool ready);
    static void Remove(Markers& list, scripts::CBlockBase* block);
    int CountOnObject(const CSceneObject* object) const;

    bool m_Enabled = false;
    CSceneScript* m_Script = nullptr; // not owned: the owner
    Markers m_Ready;                  // by block pointer
    Markers m_Waiting;                // by block pointer
};

} // namespace qe
