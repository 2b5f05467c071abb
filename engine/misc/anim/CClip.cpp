/*
 * Turns a validated block of clip data into paths and drawable objects, then plays, places, draws
 * and hit tests them as one unit. Load fills the paths first, because the objects keep pointers
 * into that vector, and ends with a seek to 0 and a resume. Placement works in one of two modes
 * chosen by a flag in the data: either the clip's matrix is applied while drawing, or the setters
 * and the transform passed to the objects carry the placement into the objects themselves. Clips
 * can nest through view objects, so loading, hit testing and collecting objects all have to cope
 * with recursion.
 */
#include "engine/misc/anim/CClip.h"

#include "engine/diag/CLog.h"
#include "engine/graphics/CAlphamasksFactory.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/misc/anim/CClipViewObject.h"
#include "engine/misc/anim/CImageObject.h"
#include "engine/misc/anim/CParticleObject.h"
#include "engine/misc/anim/CTextObject.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CClipsFactory.h"
#include "engine/res/CResourceManager.h"

#include <cmath>
#include <cstring>
#include <string>

namespace ob::misc::anim
{

namespace
{

// The ids of the clips being loaded, outermost first: a clip that nests itself, directly or through
// others, would otherwise load for ever.
std::vector<ob::ShortString>& LoadingChain()
{
    // One chain serves the whole process and has no lock, so clips must not be loaded on two
    // threads at once.
    static std::vector<ob::ShortString> chain;
    return chain;
}

// Keeps an id on the chain for exactly one scope, so every way out of Load removes it. Entries
// must end in reverse order of creation, since the destructor pops whatever is last; a copy would
// pop twice.
struct ChainEntry
{
    explicit ChainEntry(const ob::ShortString& id) { LoadingChain().push_back(id); }
    ~ChainEntry() { LoadingChain().pop_back(); }
    ChainEntry(const ChainEntry&) = delete;
    ChainEntry& operator=(const ChainEntry&) = delete;
};

// Turns a point about the origin by an angle in radians: (1, 0) turned by a quarter turn becomes
// (0, 1).
FloatVector Rotate(const FloatVector& p, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// A natural extent of 0 divides as 1.
float Extent(float v)
{
    return v == 0.0f ? 1.0f : v;
}

} // namespace

// Reads the id straight from the record: a 16-bit length at the start of the field and the text 8
// bytes in. A record without data, or too short for the whole field, gives an empty id. The bytes
// are copied out with memcpy, so the data needs no particular alignment.
ob::ShortString RecordId(const ClipRecordView& record)
{
    if (record.m_Data == nullptr || record.m_Size < clipdata::kRecId + clipdata::kStringSize)
        return {};
    uint16_t length = 0;
    std::memcpy(&length, record.m_Data + clipdata::kRecId, sizeof length);
    // The cap leaves at least one zero at the end of the buffer, which the conversion from a C
    // string relies on.
    if (length > clipdata::kStringCapacity - 1)
        length = clipdata::kStringCapacity - 1;
    char text[clipdata::kStringCapacity] = {};
    std::memcpy(text, record.m_Data + clipdata::kRecId + 8, length);
    return ob::ShortString(text);
}

// The first path with a matching id wins. The result points into the vector, so it holds only
// until the vector reallocates or is cleared.
CPathObject* CClip::PathFinder::FindPath(const ob::ShortString& name)
{
    for (CPathObject& path : m_Paths)
        if (RecordId(path.GetRecord()).Equals(name))
            return &path;
    return nullptr;
}

CClip::CClip() = default;

CClip::CClip(const CClip& other) : ob::res::IAssetDependencies(other)
{
    CopyFrom(other);
}

CClip& CClip::operator=(const CClip& other)
{
    if (this != &other)
    {
        ClearAll();
        CopyFrom(other);
    }
    return *this;
}

// Appends to the paths and objects, so the clip must be empty: the copy constructor starts that
// way and assignment calls ClearAll first.
void CClip::CopyFrom(const CClip& other)
{
    // Reserving up front keeps the paths' addresses fixed while the vector is filled.
    m_Paths.reserve(other.m_Paths.size());
    for (const CPathObject& path : other.m_Paths)
        m_Paths.emplace_back(path);
    m_Rect = other.m_Rect;
    m_Id = other.m_Id;
    m_Position = other.m_Position;
    m_Size = other.m_Size;
    m_Rotation = other.m_Rotation;
    m_Color = other.m_Color;
    m_FlipFlags = other.m_FlipFlags;
    m_Additive = other.m_Additive;
    m_Muted = other.m_Muted;
    m_AbsoluteTransform = other.m_AbsoluteTransform;
    PathFinder finder(m_Paths);
    for (const CClipObject* object : other.m_Objects)
    {
        CClipObject* copy = object->Clone();
        // The clone's path is looked up again by id among this clip's own paths. Without this step
        // it could go on using a path of the other clip after that clip is gone. An id with no
        // match sets a null path.
        if (CPathObject* path = copy->GetPath())
            copy->SetPath(finder.FindPath(RecordId(path->GetRecord())));
        m_Objects.push_back(copy);
    }
}

CClip::~CClip()
{
    ClearAll();
}

// The clip owns its objects through raw pointers, so this ends the life of every pointer handed
// out by FindObject or CollectClipObjects. The paths stay.
void CClip::Unload()
{
    for (CClipObject* object : m_Objects)
        delete object;
    m_Objects.clear();
}

// Objects go first because they may still point to the paths.
void CClip::ClearAll()
{
    Unload();
    m_Paths.clear();
}

// Replaces the current content. When it returns false the clip has no objects or paths, but its
// other fields, such as the id and the rectangle, keep their earlier values.
bool CClip::Load(const ob::ShortString& id)
{
    ClearAll();
    // If a nests b and b nests a, the inner request for a finds itself on the chain and logs "a ->
    // b -> a".
    for (const ob::ShortString& loading : LoadingChain())
    {
        if (!loading.Equals(id))
            continue;
        std::string chain;
        for (const ob::ShortString& link : LoadingChain())
            chain += std::string(link.View()) + " -> ";
        chain += id.View();
        ob::diag::CLog::Instance().Write("res", 3,
                                         "Clip '%s' contains itself (%s); the nested clip stays empty",
                                         id.c_str(), chain.c_str());
        return false;
    }

    ob::res::CClipsFactory* factory = ob::res::CClipsFactory::Instance();
    const ob::fs::FileBuffer* block = factory != nullptr ? factory->FindBlock(id) : nullptr;
    if (block == nullptr || block->m_Data == nullptr)
        return false;
    std::vector<ClipRecordView> records;
    std::string error;
    if (!ValidateClipData(block->m_Data, block->m_Size, error, &records))
    {
        ob::diag::CLog::Instance().Write("res", 3, "Clip '%s' is not valid clip data: %s", id.c_str(),
                                         error.c_str());
        return false;
    }
    // Stays on the chain until Load returns, so it covers the object loads below, during which
    // nested clips can be loaded.
    ChainEntry entry(id);

    m_Id = id;
    uint32_t flags = 0;
    std::memcpy(&flags, block->m_Data + clipdata::kHeaderFlags, sizeof flags);
    m_AbsoluteTransform = (flags & clipdata::kFlagAbsoluteTransform) != 0;
    std::memcpy(&m_Rect.x, block->m_Data + clipdata::kHeaderX, sizeof(float));
    std::memcpy(&m_Rect.y, block->m_Data + clipdata::kHeaderY, sizeof(float));
    std::memcpy(&m_Rect.w, block->m_Data + clipdata::kHeaderW, sizeof(float));
    std::memcpy(&m_Rect.h, block->m_Data + clipdata::kHeaderH, sizeof(float));

    PathFinder finder(m_Paths);
    // Objects keep pointers to the paths: the vector is filled once, before any object exists.
    size_t pathCount = 0;
    for (const ClipRecordView& record : records)
        pathCount += record.Kind() == kClipNodePath ? 1 : 0;
    m_Paths.reserve(pathCount);
    for (const ClipRecordView& record : records)
        if (record.Kind() == kClipNodePath)
        {
            m_Paths.emplace_back();
            m_Paths.back().Load(record, &finder);
        }

    for (const ClipRecordView& record : records)
    {
        // An object that is invisible in the data, or whose record is too short to hold the flag,
        // is never created, so FindObject cannot find it either. Paths were loaded above
        // regardless of this flag.
        if (record.m_Size <= clipdata::kRecVisible || record.m_Data[clipdata::kRecVisible] == 0)
            continue;
        CClipObject* object = nullptr;
        switch (record.Kind())
        {
        case kClipNodeImage:
            object = new CImageObject();
            break;
        case kClipNodeParticle:
            object = new CParticleObject();
            break;
        case kClipNodeClip:
            object = new CClipViewObject();
            break;
        case kClipNodeText:
            object = new CTextObject();
            break;
        default:
            break; // paths are made above
        }
        // Paths and unknown kinds end up here without an object.
        if (object == nullptr)
            continue;
        object->Load(record, &finder);
        m_Objects.push_back(object);
    }

    // A loaded clip starts at the origin in its natural size, unrotated and untinted. This has to
    // come before Seek, which derives the objects' transform from these fields.
    m_Position = {0.0f, 0.0f};
    m_Size = {m_Rect.w, m_Rect.h};
    m_Rotation = 0.0f;
    m_Color = Color{255, 255, 255, 255};
    m_Additive = false;
    m_Muted = false;
    m_FlipFlags = 0;
    Seek(0);
    ResumeAll();
    return true;
}

void CClip::Play(int32_t time)
{
    const ClipTransform transform = GetObjectTransform();
    // The test comes before the decrement, so the unsigned index is safe for an empty list: three
    // objects are visited as 2, 1, 0.
    for (size_t i = m_Objects.size(); i-- > 0;)
        m_Objects[i]->Play(time, true, transform);
}

void CClip::Seek(int32_t time)
{
    const ClipTransform transform = GetObjectTransform();
    for (size_t i = m_Objects.size(); i-- > 0;)
        m_Objects[i]->Seek(time, true, transform);
}

void CClip::ResumeAll()
{
    for (size_t i = m_Objects.size(); i-- > 0;)
        m_Objects[i]->Resume();
}

void CClip::PauseAll()
{
    for (size_t i = m_Objects.size(); i-- > 0;)
        m_Objects[i]->Pause();
}

void CClip::StopAll()
{
    for (size_t i = m_Objects.size(); i-- > 0;)
        m_Objects[i]->Stop();
}

void CClip::Update()
{
    // Computed once, so all objects in this pass see the same placement.
    const ClipTransform transform = GetObjectTransform();
    for (CClipObject* object : m_Objects)
    {
        object->UpdateFrame();
        object->Update(transform);
    }
}

// Load makes new objects and clears the flag, so muting has to be repeated after a load.
void CClip::SetMuted(bool muted)
{
    m_Muted = muted;
    for (CClipObject* object : m_Objects)
        object->SetMuted(muted);
}

// In absolute mode the objects hold final positions and are shifted by the difference: from (10,
// 0) to (25, 5) moves each by (15, 5). The old position is needed for that, so it is overwritten
// last. In the other mode the stored value is enough, because Draw applies it.
void CClip::SetPosition(const FloatVector& position)
{
    if (m_AbsoluteTransform)
        MoveObjects(m_Objects, {position.x - m_Position.x, position.y - m_Position.y});
    m_Position = position;
}

// Takes the new size, not a factor. In absolute mode the factor is relative to the current size,
// so going from 100 to 150 scales the objects by 1.5 about the clip's position.
void CClip::SetScale(const FloatVector& size)
{
    if (m_AbsoluteTransform)
    {
        float fx = size.x / Extent(m_Size.x);
        float fy = size.y / Extent(m_Size.y);
        if (m_FlipFlags & 2)
            fx = -fx;
        if (m_FlipFlags & 1)
            fy = -fy;
        ScaleObjects(m_Objects, {fx, fy}, m_Rotation, m_Position);
    }
    m_Size = size;
}

void CClip::SetRotation(float angle)
{
    // Only the change in angle is passed on, since the objects already carry the earlier rotation.
    if (m_AbsoluteTransform)
        RotateObjects(m_Objects, angle - m_Rotation, m_Position);
    m_Rotation = angle;
}

// In relative mode the objects get the identity, because Draw puts the whole placement on the
// transform stack and applying it here too would count it twice.
ClipTransform CClip::GetObjectTransform() const
{
    if (!m_AbsoluteTransform)
        return ClipTransform::Identity();
    ClipTransform t;
    // Measured against the natural size, not the previous one: a 200-wide clip shown at 100 gives
    // 0.5, or -0.5 when flipped.
    t.m_ScaleX = m_Size.x / Extent(m_Rect.w);
    if (m_FlipFlags & 1)
        t.m_ScaleX = -t.m_ScaleX;
    t.m_ScaleY = m_Size.y / Extent(m_Rect.h);
    if (m_FlipFlags & 2)
        t.m_ScaleY = -t.m_ScaleY;
    t.m_TranslateX = m_Position.x;
    t.m_TranslateY = m_Position.y;
    t.m_OffsetX = m_Rect.x - m_Rect.w * 0.5f;
    t.m_OffsetY = m_Rect.y - m_Rect.h * 0.5f;
    t.m_Angle = m_Rotation;
    t.m_Identity = false;
    return t;
}

void CClip::Draw(ob::graphics::CRenderer& renderer)
{
    ob::graphics::CRenderStateStack& state = renderer.StateStack();
    renderer.PushState();
    // The pop below runs however the drawing is left.
    struct Pop
    {
        ob::graphics::CRenderer& renderer;
        ~Pop() { renderer.PopState(); }
    } pop{renderer};

    const float sx = (m_FlipFlags & 1) ? -1.0f : 1.0f;
    const float sy = (m_FlipFlags & 2) ? -1.0f : 1.0f;
    ob::misc::FloatMatrix m;
    // The steps apply in the order they are multiplied: centre to the origin, scale with flip,
    // rotate, move. For a rectangle (0, 0, 200, 100) shown at 100 x 100 at (300, 200), the corner
    // (0, 0) goes to (-100, -50), then (-50, -50), then (250, 150). The position is therefore
    // where the clip's centre lands.
    m.SetTranslation(-m_Rect.x - m_Rect.w * 0.5f, -m_Rect.y - m_Rect.h * 0.5f);
    ob::misc::FloatMatrix step;
    step.m00 = m_Size.x / Extent(m_Rect.w) * sx;
    step.m11 = m_Size.y / Extent(m_Rect.h) * sy;
    m *= step;
    step.SetRotation(m_Rotation);
    m *= step;
    step.SetTranslation(m_Position.x, m_Position.y);
    m *= step;

    const FloatVector quad[4] = {{m_Rect.x, m_Rect.y},
                                 {m_Rect.x + m_Rect.w, m_Rect.y},
                                 {m_Rect.x + m_Rect.w, m_Rect.y + m_Rect.h},
                                 {m_Rect.x, m_Rect.y + m_Rect.h}};
    // In relative mode the matrix stays on the stack for the objects drawn below.
    if (!m_AbsoluteTransform)
    {
        state.MultiplyTransform(m);
        state.PushClipQuad(quad);
    }
    else
    {
        // The objects already hold absolute coordinates, so the matrix is needed only to place the
        // clip quad and is removed before they draw.
        renderer.PushTransform();
        state.MultiplyTransform(m);
        state.PushClipQuad(quad);
        renderer.PopTransform();
    }
    // The tint multiplies the colour already in the state, so tints of nested clips combine.
    Color color = state.GetColor();
    color.Modulate(m_Color);
    state.SetColor(color);
    // Without the flag the blend mode stays as the enclosing drawing left it.
    if (m_Additive)
        state.SetBlendMode(3);
    // Drawn in list order, so later objects cover earlier ones.
    for (CClipObject* object : m_Objects)
        object->Draw(renderer);
}

// Compares ids of this clip's own objects only and does not descend into nested clips; the first
// match wins. The name must not be null.
CClipObject* CClip::FindObject(const char* name) const
{
    for (CClipObject* object : m_Objects)
        if (RecordId(object->GetRecord()).View() == std::string_view(name))
            return object;
    return nullptr;
}

CPathObject* CClip::FindPath(const char* name)
{
    for (CPathObject& path : m_Paths)
        if (RecordId(path.GetRecord()).View() == std::string_view(name))
            return &path;
    return nullptr;
}

// The point has to be in the coordinates the objects use. A clip no larger than 0.1 in either
// direction cannot be hit.
bool CClip::HitTest(const FloatVector& point) const
{
    if (std::fabs(m_Size.x) <= 0.1f || std::fabs(m_Size.y) <= 0.1f)
        return false;
    for (const CClipObject* object : m_Objects)
        if (object->IsVisible() && HitTestObject(*object, point))
            return true;
    return false;
}

// Only clips and images can be hit; the other object types always give false.
bool CClip::HitTestObject(const CClipObject& object, const FloatVector& point) const
{
    const std::string_view type = object.GetTypeName();
    if (type == "clip")
    {
        const auto* view = dynamic_cast<const CClipViewObject*>(&object);
        if (view == nullptr || !object.HitTest(point))
            return false;
        const CClip& nested = view->GetClip();
        if (std::fabs(nested.m_Size.x) <= 0.1f || std::fabs(nested.m_Size.y) <= 0.1f)
            return false;
        // Brings the point into the nested clip's natural size. With the nested clip unrotated at
        // x = 100 and a natural width of 200 shown at 100, a point at x = 120 becomes 20 * 200 /
        // 100 + 100 = 140.
        const FloatVector q =
            Rotate({point.x - nested.m_Position.x, point.y - nested.m_Position.y}, -nested.m_Rotation);
        const FloatVector local{q.x * nested.m_Rect.w / nested.m_Size.x + nested.m_Rect.w * 0.5f,
                                q.y * nested.m_Rect.h / nested.m_Size.y + nested.m_Rect.h * 0.5f};
        return nested.HitTest(local);
    }
    if (type == "image")
    {
        const auto* image = dynamic_cast<const CImageObject*>(&object);
        if (image == nullptr || !object.HitTest(point) || !image->GetImage())
            return false;
        const Corners corners = image->GetCorners();
        // Corners 0 and 2 lie diagonally opposite, so their distance gives the displayed size. The
        // check below also keeps the later divisions away from zero.
        const float spanX = std::fabs(corners[2].x - corners[0].x);
        const float spanY = std::fabs(corners[2].y - corners[0].y);
        if (spanX <= 0.1f || spanY <= 0.1f)
            return false;
        const ob::graphics::CTexture& texture = *image->GetImage();
        const int32_t frame = image->CurrentFrame();
        const auto width = static_cast<int32_t>(texture.GetWidth());
        const auto height = static_cast<int32_t>(texture.GetHeight());
        const FloatVector position = image->GetPosition();
        // Undoes the image's placement to find the texel under the point. For a 64-wide texture
        // shown 128 wide, a point 32 to the right of the position gives 32 * 64 / 128 + 32 = 48.
        FloatVector d = Rotate({point.x - position.x, point.y - position.y}, -image->GetRotation());
        d = {d.x * static_cast<float>(width) / spanX, d.y * static_cast<float>(height) / spanY};
        const auto px = static_cast<int32_t>(d.x + static_cast<float>(width / 2));
        const auto py = static_cast<int32_t>(d.y + static_cast<float>(height / 2));
        return ob::graphics::ImagePixelHit(texture, frame, px, py);
    }
    return false;
}

// Goes on after a nonzero result, so names are still gathered from the remaining objects. Each
// object is given its own record id; the id passed in is not used.
uint32_t CClip::CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString&)
{
    uint32_t result = 0;
    for (CClipObject* object : m_Objects)
        if (object->CollectDependencies(names, RecordId(object->GetRecord())) != 0)
            result = 0x80000000u;
    return result;
}

// The objects and paths stay the same instances, so pointers to them remain valid.
void CClip::ReloadResources()
{
    for (CClipObject* object : m_Objects)
        object->ReloadResources();
    for (CPathObject& path : m_Paths)
        path.ReloadResources();
}

void CClip::MoveObjects(const std::vector<CClipObject*>& objects, const FloatVector& delta)
{
    for (CClipObject* object : objects)
    {
        const FloatVector p = object->GetPosition();
        object->SetPosition({p.x + delta.x, p.y + delta.y});
    }
}

void CClip::ScaleObjects(const std::vector<CClipObject*>& objects, const FloatVector& factor, float angle,
                         const FloatVector& pivot)
{
    for (CClipObject* object : objects)
    {
        // The object's angle relative to the clip's axes. Each corner is turned into those axes,
        // scaled there and turned back. For an object a quarter turn off and a factor of (2, 1),
        // the corner (0, 5) becomes (-5, 0), then (-10, 0), then (0, 10): its own height doubles.
        const float r = object->GetRotation() - angle;
        Corners corners = object->GetCorners();
        for (FloatVector& c : corners)
        {
            const FloatVector turned = Rotate(c, r);
            c = Rotate({turned.x * factor.x, turned.y * factor.y}, -r);
        }
        object->SetCorners(corners);
        const FloatVector p = object->GetPosition();
        // The position scales the same way, along the clip's axes and measured from the pivot, so
        // an object sitting on the pivot stays there.
        const FloatVector local = Rotate({p.x - pivot.x, p.y - pivot.y}, -angle);
        const FloatVector d = Rotate({local.x * factor.x, local.y * factor.y}, angle);
        object->SetPosition({pivot.x + d.x, pivot.y + d.y});
    }
}

// Each object turns in place while its position circles the pivot: a quarter turn about (10, 10)
// takes (15, 10) to (10, 15).
void CClip::RotateObjects(const std::vector<CClipObject*>& objects, float delta, const FloatVector& pivot)
{
    for (CClipObject* object : objects)
    {
        object->SetRotation(object->GetRotation() + delta);
        const FloatVector p = object->GetPosition();
        const FloatVector d = Rotate({p.x - pivot.x, p.y - pivot.y}, delta);
        object->SetPosition({pivot.x + d.x, pivot.y + d.y});
    }
}

// Appends depth first, each nested clip's view before that clip's objects, and does not clear the
// list. The pointers are borrowed from the clips.
void CollectClipObjects(std::vector<CClipObject*>& out, const CClip& clip)
{
    for (CClipObject* object : clip.Objects())
    {
        out.push_back(object);
        if (std::string_view(object->GetTypeName()) == "clip")
            if (const auto* view = dynamic_cast<const CClipViewObject*>(object))
                CollectClipObjects(out, view->GetClip());
    }
}

} // namespace ob::misc::anim
