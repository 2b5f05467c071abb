/*
 * Holds the behaviour scene objects share, the group that contains other objects, and the registry
 * that makes custom types by name for CScene::CreateObject. CSceneObject::Draw wraps DrawImpl in
 * the object's colour and effect; a group's DrawImpl calls Draw on its children, so these settings
 * nest. A group owns its children and passes calls such as Update and SetPosition on to them,
 * while its getters answer from the first child. Its typed look-ups give the level's fallback
 * object when a search fails.
 */
#include "qe/CSceneObject.h"

#include "Game/State/StateKey.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CRenderEffectsRegistry.h"
#include "engine/graphics/CRenderPipelineControl.h"
#include "engine/graphics/CRenderer.h"
#include "qe/CGroupObjectState.h"
#include "qe/CScene.h"
#include "qe/SceneObjects.h"

namespace qe
{

CSceneObject::CSceneObject(CScene* scene) : m_Scene(scene) {}

CSceneObject::CSceneObject(const CSceneObject& other)
    : m_Flags(other.m_Flags), m_Alpha(other.m_Alpha), m_Scene(other.m_Scene), m_Depth(other.m_Depth),
      m_Record(other.m_Record), m_Name(other.m_Name)
{
    // Each copy gets an effect of its own, because every object deletes the one it holds.
    if (other.m_RenderEffect)
        m_RenderEffect.reset(other.m_RenderEffect->Clone());
}

CSceneObject::~CSceneObject() = default;

// The flags are cut to their low 16 bits. The first render_effect property ends the search, and if
// the registry returns null for it the present effect stays.
void CSceneObject::SetRecord(const ObjectRecord& record)
{
    m_Record = record;
    m_Name = record.Name();
    m_Flags = static_cast<uint16_t>(record.Flags());
    for (uint32_t i = 0; i < record.PropertyCount(); ++i)
    {
        if (record.PropertyKey(i) == "render_effect")
        {
            if (ob::graphics::CRenderPipelineControl* control =
                    ob::graphics::CRenderEffectsRegistry::Instance().CreateControl(record.PropertyValue(i)))
                m_RenderEffect.reset(control);
            break;
        }
    }
}

void CSceneObject::Draw(ob::graphics::CRenderer& renderer)
{
    renderer.PushColor();
    // An alpha of -1 or less leaves the inherited colour alone. Otherwise it scales the inherited
    // alpha: 0.5 gives a factor of 127, as 127.5 is truncated. PopColor undoes this for the next
    // object.
    if (m_Alpha > -1.0f)
    {
        ob::misc::Color top = renderer.StateStack().GetColor();
        // Each channel c x o / 255, clamped.
        top.Modulate(
            ob::misc::Color{255, 255, 255, static_cast<int16_t>(static_cast<int>(m_Alpha * 255.0f))});
        renderer.SetColor(top);
    }
    if (m_RenderEffect)
    {
        m_RenderEffect->Begin(renderer);
        DrawImpl(renderer);
        m_RenderEffect->End(renderer);
    }
    else
        DrawImpl(renderer);
    renderer.PopColor();
}

void CSceneObject::SaveState(CSceneObjectState& state) const
{
    state.m_Flags.Set(static_cast<int>(m_Flags));
    state.m_Z.Set(m_Depth);
}

// A state with another guid is refused before anything is changed.
bool CSceneObject::LoadState(const CSceneObjectState& state)
{
    if (static_cast<uint64_t>(state.m_Id.Get()) != GetGuid())
        return false;
    m_Flags = static_cast<uint16_t>(state.m_Flags.Get());
    m_Depth = state.m_Z.Get();
    return true;
}

// ---- groups ----

CGroupObject::CGroupObject(CScene* scene) : CSceneObject(scene) {}

// Children are cloned too, so two copies of a group share none and each can delete its own.
CGroupObject::CGroupObject(const CGroupObject& other) : CSceneObject(other)
{
    m_Children.reserve(other.m_Children.size());
    for (const CSceneObject* child : other.m_Children)
        m_Children.push_back(child->Clone());
}

CGroupObject::~CGroupObject()
{
    for (CSceneObject* child : m_Children)
        delete child;
}

// CreateObject moves the child view on by itself and leaves it empty on an unknown kind, which
// ends the loop. Nested groups are read through the same call.
void CGroupObject::ReadRecord(const ObjectRecord& record)
{
    SetRecord(record);
    const uint32_t count = record.GroupChildCount();
    ObjectRecord child = record.FirstChild();
    m_Children.reserve(count);
    for (uint32_t i = 0; i < count && !child.IsNull(); ++i)
        if (CSceneObject* object = m_Scene->CreateObject(child))
            m_Children.push_back(object);
}

// The name is ignored: a group asks its children in turn and stops at the first failure.
uint32_t CGroupObject::CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString&)
{
    for (CSceneObject* child : m_Children)
        if (child->CollectDependencies(names, ob::ShortString()) != 0)
            return 0x80000000u;
    return 0;
}

void CGroupObject::Update()
{
    const bool skipHidden = m_Scene != nullptr && m_Scene->m_SkipHidden;
    for (CSceneObject* child : m_Children)
        if (!(skipHidden && child->IsHidden()))
            child->Update();
}

// Hidden and no-input children do not count, so a group made up of such children is not hit at
// all.
bool CGroupObject::HitTest(const ob::misc::IntVector& point)
{
    for (CSceneObject* child : m_Children)
        if ((child->m_Flags & (kFlagNoInput | kFlagsHidden)) == 0 && child->HitTest(point))
            return true;
    return false;
}

// Every child gets the same position, so offsets between children are not kept: after (10, 20)
// each has been sent to that point.
void CGroupObject::SetPosition(float x, float y)
{
    for (CSceneObject* child : m_Children)
        child->SetPosition(x, y);
}

ob::misc::FloatVector CGroupObject::GetPosition() const
{
    return m_Children.empty() ? ob::misc::FloatVector{} : m_Children.front()->GetPosition();
}

ob::misc::FloatVector CGroupObject::GetSize() const
{
    return m_Children.empty() ? ob::misc::FloatVector{} : m_Children.front()->GetSize();
}

void CGroupObject::SetSize(float width, float height)
{
    for (CSceneObject* child : m_Children)
        child->SetSize(width, height);
}

float CGroupObject::GetAngle() const
{
    return m_Children.empty() ? 0.0f : m_Children.front()->GetAngle();
}

void CGroupObject::SetAngle(float radians)
{
    for (CSceneObject* child : m_Children)
        child->SetAngle(radians);
}

// With a plain object state only the group's own flags and depth are saved; the children need a
// CGroupObjectState to hold their entries.
void CGroupObject::SaveState(CSceneObjectState& state) const
{
    CSceneObject::SaveState(state);
    auto* group = dynamic_cast<CGroupObjectState*>(&state);
    if (group == nullptr)
        return;
    for (const CSceneObject* child : m_Children)
    {
        const auto guid = static_cast<int64_t>(child->GetGuid());
        CSceneObjectState* childState =
            gamestate::FindElement(group->m_Objects, &CSceneObjectState::m_Id, guid);
        if (childState == nullptr)
            childState = &group->AddObjectState(static_cast<int64_t>(child->GetGuid()));
        child->SaveState(*childState);
    }
}

// A child without an entry stays as it is, and a plain state restores the group alone. A child
// that refuses its entry ends the load with earlier children already changed.
bool CGroupObject::LoadState(const CSceneObjectState& state)
{
    if (!CSceneObject::LoadState(state))
        return false;
    const auto* group = dynamic_cast<const CGroupObjectState*>(&state);
    if (group == nullptr)
        return true;
    for (CSceneObject* child : m_Children)
    {
        const auto guid = static_cast<int64_t>(child->GetGuid());
        const CSceneObjectState* childState =
            gamestate::FindElement(group->m_Objects, &CSceneObjectState::m_Id, guid);
        if (childState != nullptr && !child->LoadState(*childState))
            return false;
    }
    return true;
}

// Binds at most one child per call and returns true on the call that finishes the last. Two
// children that bind at once give false, true. m_NextToLoad is then 2, so the next load spends a
// call on setting it back: false, false, true. Callers have to repeat until true.
bool CGroupObject::LoadResources()
{
    const auto count = static_cast<uint32_t>(m_Children.size());
    if (count == 0)
        return true;
    if (static_cast<uint32_t>(m_NextToLoad) >= count)
    {
        m_NextToLoad = 0;
        return false;
    }
    if (m_Children[static_cast<size_t>(m_NextToLoad)]->LoadResources())
    {
        ++m_NextToLoad;
        return static_cast<uint32_t>(m_NextToLoad) == count;
    }
    return false;
}

void CGroupObject::ReleaseResources()
{
    for (CSceneObject* child : m_Children)
        child->ReleaseResources();
}

// Backwards, as in CScene::Draw, so the first child ends up on top.
void CGroupObject::DrawImpl(ob::graphics::CRenderer& renderer)
{
    for (auto it = m_Children.rbegin(); it != m_Children.rend(); ++it)
        if (!(*it)->IsHidden())
            (*it)->Draw(renderer);
}

CSceneObject* CGroupObject::FindChild(const ob::ShortString& name) const
{
    for (CSceneObject* child : m_Children)
        if (child->GetName().Equals(name))
            return child;
    return nullptr;
}

namespace
{

// The type tag is checked before the static_cast. The fallback is one object shared by the whole
// level, so a change made through it is seen by later failed look-ups.
template <typename T>
T* TypedLookUp(CSceneObject* found, int type, const ob::ShortString& name, const char* word,
               const char* container, T* fallback)
{
    if (found != nullptr && found->GetType() == type)
        return static_cast<T*>(found);
    ReportMissingObject(name, word, container);
    return fallback;
}

CLevel* LevelOf(const CScene* scene)
{
    return scene != nullptr ? scene->GetLevel() : nullptr;
}

} // namespace

// The message labels the container as a scene, but the group look-ups pass the group's name.
void ReportMissingObject(const ob::ShortString& name, const char* type, const char* container)
{
    ob::diag::ShowMessage(
        1, "Error", "Can't find object or object has different type.\nId: '%s'  Type: '%s'  Scene: '%s'.",
        name.c_str(), type, container);
}

CImageObject* CGroupObject::GetImage(const ob::ShortString& name) const
{
    CLevel* level = LevelOf(m_Scene);
    return TypedLookUp<CImageObject>(FindChild(name), kTypeImage, name, "Image", m_Name.c_str(),
                                     level != nullptr ? level->FallbackImage() : nullptr);
}

CClipObject* CGroupObject::GetClip(const ob::ShortString& name) const
{
    CLevel* level = LevelOf(m_Scene);
    return TypedLookUp<CClipObject>(FindChild(name), kTypeClip, name, "Clip", m_Name.c_str(),
                                    level != nullptr ? level->FallbackClip() : nullptr);
}

CAreaObject* CGroupObject::GetArea(const ob::ShortString& name) const
{
    CLevel* level = LevelOf(m_Scene);
    return TypedLookUp<CAreaObject>(FindChild(name), kTypeArea, name, "Area", m_Name.c_str(),
                                    level != nullptr ? level->FallbackArea() : nullptr);
}

// ---- registry ----

std::map<std::string, ObjectFactory>& CObjectTypeRegistry::Map()
{
    // Created on first use, so types can register during static initialisation in whatever order
    // that runs.
    static std::map<std::string, ObjectFactory> map;
    return map;
}

// Adds an empty slot for a new name; Create treats a slot without a factory like an unknown name
// and returns null.
ObjectFactory& CObjectTypeRegistry::GetFactorySlot(const std::string& name)
{
    return Map()[name];
}

CSceneObject* CObjectTypeRegistry::Create(CScene* scene, const std::string& name)
{
    auto it = Map().find(name);
    if (it == Map().end() || it->second == nullptr)
        return nullptr;
    return it->second(scene);
}

} // namespace qe
