#pragma once
// ob::misc::anim::CClip: one playable instance of a clip asset. It takes the clip data by id from
// the clips factory, creates its path objects (first) and its visible objects, and plays,
// evaluates, draws and hit-tests them. A clip has a natural rectangle (the data's x, y, w, h) and a
// placement (position, size, rotation, flips, colour, additive). Normally the placement is a draw
// matrix; with "absolute_transform" it goes into the objects' own values instead, and moving,
// scaling or rotating the clip moves its objects at once.
//
// Objects are visited last to first for Play, Seek, Resume, Pause and Stop, first to last for
// updating, drawing, muting and hit tests. Main thread only.

#include "engine/ObString.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Vectors.h"
#include "engine/misc/anim/CClipObject.h"
#include "engine/misc/anim/CPathObject.h"
#include "engine/res/CXmlAssetDesc.h"

#include <cstdint>
#include <vector>

namespace ob::graphics
{
class CRenderer;
}

namespace ob::misc::anim
{

struct ClipRect
{
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

class CClip : public ob::res::IAssetDependencies
{
public:
    CClip();
    // Paths copied, placement copied, objects cloned and bound again to the copy's own paths.
    CClip(const CClip& other);
    CClip& operator=(const CClip& other);
    ~CClip() override;

    uint32_t CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& name) override;

    // Builds the clip from the factory's data and leaves it running; false (and empty) when the
    // factory has no such clip or when the id is already being loaded further up the nesting.
    bool Load(const ob::ShortString& id);
    // Destroys the objects; the paths stay.
    void Unload();
    // Destroys the objects and the paths.
    void ClearAll();

    void Play(int32_t time);
    void Seek(int32_t time);
    void ResumeAll();
    void PauseAll();
    void StopAll();
    void Update();
    void Draw(ob::graphics::CRenderer& renderer);
    void SetMuted(bool muted);
    void SetPosition(const FloatVector& position);
    void SetScale(const FloatVector& size);
    // Absolute mode turns the objects about the position; then stores the rotation.
    void SetRotation(float angle);
    CClipObject* FindObject(const char* name) const;
    CPathObject* FindPath(const char* name);
    // The point in the clip's parent space.
    bool HitTest(const FloatVector& point) const;
    void ReloadResources();
    ClipTransform GetObjectTransform() const;

    const std::vector<CClipObject*>& Objects() const { return m_Objects; }
    const std::vector<CPathObject>& Paths() const { return m_Paths; }

    static void MoveObjects(const std::vector<CClipObject*>& objects, const FloatVector& delta);
    static void ScaleObjects(const std::vector<CClipObject*>& objects, const FloatVector& factor, float angle,
                             const FloatVector& pivot);
    static void RotateObjects(const std::vector<CClipObject*>& objects, float delta,
                              const FloatVector& pivot);

    // Placement and the data's header; owners and the nested clip object read and set them.
    ClipRect m_Rect;
    ob::ShortString m_Id;
    FloatVector m_Position;
    FloatVector m_Size;
    float m_Rotation = 0.0f;
    Color m_Color{255, 255, 255, 255};
    int32_t m_FlipFlags = 0;
    bool m_Additive = false;
    bool m_Muted = false;
    bool m_AbsoluteTransform = false;

private:
    class PathFinder : public CClipObject::LoadPathHelper
    {
    public:
        explicit PathFinder(std::vector<CPathObject>& paths) : m_Paths(paths) {}
        CPathObject* FindPath(const ob::ShortString& name) override;

    private:
        std::vector<CPathObject>& m_Paths;
    };

    void CopyFrom(const CClip& other);
    bool HitTestObject(const CClipObject& object, const FloatVector& point) const;

    std::vector<CClipObject*> m_Objects;
    std::vector<CPathObject> m_Paths;
};

// Every root object of the clip in order; right after a nested clip object, its nested clip's
// objects, depth first.
void CollectClipObjects(std::vector<CClipObject*>& out, const CClip& clip);

// The record's "id" as stored (the first 87 characters at most).
ob::ShortString RecordId(const ClipRecordView& record);

} // namespace ob::misc::anim
