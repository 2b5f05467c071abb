/*
 * Builds a level from its records, then updates, draws, saves and restores its scenes.
 * CLevelLoader::CreateLevel makes the CLevel, whose Build fills each CScene with prototypes and
 * working clones of them; play acts on the clones, while the prototypes stay available for further
 * cloning. The front of the working list is the top of the picture, so input walks it forwards and
 * drawing walks it backwards. Inserts and removals wait for the next CScene::Update. Resources are
 * bound at once by Open or stepwise through the level's preload queue.
 */
#include "qe/CScene.h"

#include "Game/State/StateKey.h"
#include "engine/core/CTimeSystem.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CRenderPipelineControl.h"
#include "engine/graphics/CRenderer.h"
#include "engine/res/CPackage.h"
#include "qe/CLevelLoader.h"
#include "qe/CLevelState.h"
#include "qe/CSceneScript.h"
#include "qe/SceneObjects.h"

#include <algorithm>
#include <cfloat>

namespace qe
{

CScene::CScene() = default;

// m_RemovalQueue needs no pass of its own: its objects are still in m_Objects, and deleting them
// from both would free them twice.
CScene::~CScene()
{
    for (CSceneObject* object : m_Objects)
        delete object;
    for (CSceneObject* object : m_Prototypes)
        delete object;
    // Queued inserts belong to the scene from the moment they are queued.
    for (const InsertEntry& entry : m_InsertQueue)
        delete entry.m_Object;
    ReleasePackages();
}

void CScene::Init(const SceneRecord& record, CLevel* level)
{
    m_Level = level;
    m_Name = record.Name();
    m_Guid = record.GetGuid();
    m_Flags = record.Flags();
    m_Width = record.Width();
    m_Height = record.Height();
    for (int i = 0; i < 4; ++i)
        m_WorkArea[i] = record.WorkArea(i);
    const PackageString packages = record.PackageList();
    if (!packages.Empty())
        AddPackages(packages.c_str());
    const uint32_t count = record.ObjectCount();
    m_Objects.reserve(2 * static_cast<size_t>(count));
    m_Prototypes.reserve(count);
    ObjectRecord object = record.FirstObject();
    for (uint32_t i = 0; i < count && !object.IsNull(); ++i)
    {
        CSceneObject* prototype = CreateObject(object);
        if (prototype == nullptr)
            break;
        m_Prototypes.push_back(prototype);
        CSceneObject* working = prototype->Clone();
        // Depths start at -1 and fall by one per object: -1, -2, -3. SortByDepth puts the larger
        // depth first, so sorting fresh objects keeps their record order.
        working->m_Depth = -1.0f - static_cast<float>(m_Objects.size());
        m_Objects.push_back(working);
    }
}

namespace
{
// Returns a T, or a custom class derived from it, filled from the record. A custom object that is
// null or not a T is replaced by a plain T.
template <typename T> CSceneObject* MakeAndRead(CSceneObject* made, CScene* scene, const ObjectRecord& record)
{
    T* object = dynamic_cast<T*>(made);
    if (object == nullptr)
    {
        delete made;
        object = new T(scene);
    }
    // The qualified call runs T's own ReadRecord even if the custom class overrides it.
    object->T::ReadRecord(record);
    return object;
}
} // namespace

// The caller owns the result. The view moves on after the object has read it; for a group, that
// reading calls back into this method for each child.
CSceneObject* CScene::CreateObject(ObjectRecord& record)
{
    const uint32_t kind = record.Kind();
    CSceneObject* made = nullptr;
    const ob::ShortString type = record.CustomType();
    if (!type.Empty())
    {
        made = CObjectTypeRegistry::Create(this, std::string(type.c_str()));
        if (made == nullptr)
            ob::diag::CLog::Instance().Write("qe", 3, "object type is not registered: '%s', using base type",
                                             type.c_str());
    }
    CSceneObject* object = nullptr;
    switch (kind)
    {
    case kRecordGroup:
        object = MakeAndRead<CGroupObject>(made, this, record);
        break;
    case kRecordArea:
        object = MakeAndRead<CAreaObject>(made, this, record);
        break;
    case kRecordImage:
        object = MakeAndRead<CImageObject>(made, this, record);
        break;
    case kRecordClip:
        object = MakeAndRead<CClipObject>(made, this, record);
        break;
    case kRecordVideo:
        object = MakeAndRead<CVideoObject>(made, this, record);
        break;
    default: // refused when the block was loaded
        delete made;
        // The empty record ends the child loop in CGroupObject::ReadRecord, which tests IsNull;
        // Init stops on the null result instead.
        record = ObjectRecord();
        return nullptr;
    }
    record = record.Next();
    return object;
}

// Looks into groups one level deep: a video in a group that itself sits in a group is not visited.
template <typename F> void CScene::ForEachVideo(F f)
{
    for (CSceneObject* object : m_Objects)
    {
        if (auto* video = dynamic_cast<CVideoObject*>(object))
            f(*video);
        else if (auto* group = dynamic_cast<CGroupObject*>(object))
            for (CSceneObject* child : group->Children())
                if (auto* inner = dynamic_cast<CVideoObject*>(child))
                    f(*inner);
    }
}

// Binds everything before it returns. LoadResources gives false while work remains, and a group
// binds at most one child per call, so each object is asked until it gives true.
void CScene::LoadAllResources()
{
    for (CSceneObject* object : m_Objects)
        while (!object->LoadResources())
        {
        }
    for (CSceneObject* object : m_Prototypes)
        while (!object->LoadResources())
        {
        }
    m_ResourcesLoaded = true;
}

void CScene::ReleaseAllResources()
{
    for (CSceneObject* object : m_Objects)
        object->ReleaseResources();
    for (CSceneObject* object : m_Prototypes)
        object->ReleaseResources();
    m_ResourcesLoaded = false;
    // Makes a later LoadStep start from the first object instead of resuming a pass whose objects
    // were just released.
    m_ObjectCursorActive = m_PrototypeCursorActive = m_Loading = false;
}

void CScene::Open()
{
    if (m_Open)
        return;
    // Capped at 2, so the counter tells unvisited, first visit and repeat visit apart: 0, 1, 2,
    // then 2 again.
    m_Visits = std::min(m_Visits + 1, 2u);
    LoadPackages(false);
    if (!m_ResourcesLoaded)
        LoadAllResources();
    ForEachVideo(
        [](CVideoObject& video)
        {
            if (video.m_VideoFlags & CVideoObject::kPlayOnOpen)
                video.Start();
        });
    m_Open = true;
    if (m_SceneScript != nullptr)
        m_SceneScript->OnSceneEvent(true);
}

void CScene::Close(bool stopVideos)
{
    if (!m_Open)
        return;
    // Cleared first because RemoveFromPreload below releases packages only for a scene that is not
    // open.
    m_Open = false;
    if (stopVideos)
        ForEachVideo([](CVideoObject& video) { video.StopForScene(); });
    if (m_ResourcesLoaded)
        ReleaseAllResources();
    if (m_Level != nullptr)
        m_Level->RemoveFromPreload(this);
    // CLevel::Update drops opened scenes from the preload queue, and for those RemoveFromPreload
    // returns without releasing anything.
    if (IsLoaded())
        ReleasePackages();
    if (m_SceneScript != nullptr)
        m_SceneScript->OnSceneEvent(false);
}

void CScene::InsertObject(CSceneObject* object, CSceneObject* anchor, bool after)
{
    if (object != nullptr)
        m_InsertQueue.push_back({object, anchor, after});
}

// An object in the list is deleted by the next Update, so the pointer must not be kept past that.
// A repeated request is ignored, as is an object the scene does not hold.
void CScene::RemoveObject(CSceneObject* object)
{
    auto queued = std::find_if(m_InsertQueue.begin(), m_InsertQueue.end(),
                               [object](const InsertEntry& e) { return e.m_Object == object; });
    if (queued != m_InsertQueue.end())
    {
        // Cancelled before it was inserted: the caller takes it back.
        m_InsertQueue.erase(queued);
        return;
    }
    if (std::find(m_Objects.begin(), m_Objects.end(), object) != m_Objects.end() &&
        std::find(m_RemovalQueue.begin(), m_RemovalQueue.end(), object) == m_RemovalQueue.end())
        m_RemovalQueue.push_back(object);
}

// Depths closer than kEpsilon count as equal, and then the larger guid comes first. Its high half
// is compared as signed: 0xFFFFFFFF is -1 and goes after 0.
void CScene::SortByDepth()
{
    constexpr float kEpsilon = 1.1920929e-7f;
    std::stable_sort(m_Objects.begin(), m_Objects.end(),
                     [](const CSceneObject* a, const CSceneObject* b)
                     {
                         if (a->m_Depth - b->m_Depth >= kEpsilon)
                             return true;
                         if (b->m_Depth - a->m_Depth >= kEpsilon)
                             return false;
                         const uint64_t ga = a->GetGuid();
                         const uint64_t gb = b->GetGuid();
                         const auto ha = static_cast<int32_t>(ga >> 32);
                         const auto hb = static_cast<int32_t>(gb >> 32);
                         if (ha != hb)
                             return ha > hb;
                         return static_cast<uint32_t>(ga) > static_cast<uint32_t>(gb);
                     });
}

void CScene::Update()
{
    const size_t needed = m_Objects.size() + m_InsertQueue.size();
    if (needed > m_Objects.capacity())
    {
        size_t capacity = m_Objects.capacity() == 0 ? needed : m_Objects.capacity();
        while (capacity < needed)
            capacity *= 2;
        m_Objects.reserve(capacity);
    }
    // Moving the entries to a local list leaves the queue empty for objects added during the
    // update loop below; those wait for the next Update.
    std::vector<InsertEntry> inserts;
    inserts.swap(m_InsertQueue);
    for (const InsertEntry& entry : inserts)
    {
        // Entries go in one by one, so an anchor may itself have been inserted just before. Two
        // entries placed after the same anchor end up reversed: A, then B, gives anchor, B, A.
        // Without a found anchor the object goes to the end, the bottom of the picture.
        auto at = std::find(m_Objects.begin(), m_Objects.end(), entry.m_Anchor);
        if (entry.m_Anchor == nullptr || at == m_Objects.end())
            m_Objects.push_back(entry.m_Object);
        else
            m_Objects.insert(entry.m_After ? at + 1 : at, entry.m_Object);
    }
    // Removals follow the inserts, so an object about to go can still serve as an anchor in this
    // frame.
    std::vector<CSceneObject*> removals;
    removals.swap(m_RemovalQueue);
    for (CSceneObject* object : removals)
    {
        auto at = std::find(m_Objects.begin(), m_Objects.end(), object);
        if (at == m_Objects.end())
            continue;
        m_Objects.erase(at);
        delete object;
    }
    for (size_t i = 0; i < m_Objects.size(); ++i)
        if (!(m_SkipHidden && m_Objects[i]->IsHidden()))
            m_Objects[i]->Update();
    if (m_SortByDepth)
        SortByDepth();
}

// Only the top of the effect stack is active at a time. With P pushed first and Q inside it,
// pushing Q ends P and begins Q; popping Q ends Q and begins P again. The null at the bottom
// stands for drawing without an effect.
void CScene::Draw(ob::graphics::CRenderer& renderer)
{
    m_EffectStack.clear();
    m_EffectStack.push_back(nullptr);
    m_ActiveEffect = nullptr;
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
    {
        if (!(*it)->IsHidden())
            (*it)->Draw(renderer);
        // Checked after the object has drawn, so an object that pushes an effect is itself drawn
        // outside it, and one that pops is drawn inside.
        ob::graphics::CRenderPipelineControl* top = m_EffectStack.empty() ? nullptr : m_EffectStack.back();
        if (top != m_ActiveEffect)
        {
            if (m_ActiveEffect != nullptr)
                m_ActiveEffect->End(renderer);
            m_ActiveEffect = top;
            if (m_ActiveEffect != nullptr)
                m_ActiveEffect->Begin(renderer);
        }
    }
    // A mask without its end marker: its effect ends with the scene.
    if (m_ActiveEffect != nullptr)
        m_ActiveEffect->End(renderer);
    if (m_SceneScript != nullptr)
        m_SceneScript->DrawCheats(renderer);
    m_EffectStack.clear();
    m_ActiveEffect = nullptr;
}

// An object that is hit gets the event first, then the script does; if neither takes it, the
// search goes on with the objects below. The hidden and no-input flags block the object's own
// handler, but the script is still asked if HitTest succeeds.
bool CScene::Input(const ob::misc::IntVector& point, const ob::ShortString& heldItem, bool click)
{
    if (m_SceneScript == nullptr)
        return false;
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        CSceneObject* object = m_Objects[i];
        if (!object->HitTest(point))
            continue;
        if ((object->m_Flags & (kFlagNoInput | kFlagsHidden)) == 0 &&
            (click ? object->OnClick(point) : object->OnPress(point)))
            return true;
        if (click ? m_SceneScript->OnClick(object, heldItem) : m_SceneScript->OnPress(object, heldItem))
            return true;
    }
    return false;
}

bool CScene::OnClick(const ob::misc::IntVector& point, const ob::ShortString& heldItem)
{
    return Input(point, heldItem, true);
}

bool CScene::OnPress(const ob::misc::IntVector& point, const ob::ShortString& heldItem)
{
    return Input(point, heldItem, false);
}

CSceneObject* CScene::FindObject(const ob::ShortString& name) const
{
    for (CSceneObject* object : m_Objects)
        if (object->GetName().Equals(name))
            return object;
    return nullptr;
}

// The type tag is what makes the static_cast valid. A failed look-up is reported and gives the
// level's shared fallback clip, which is null when the level has no main scene to build it on.
CClipObject* CScene::GetClip(const ob::ShortString& name) const
{
    CSceneObject* found = FindObject(name);
    if (found != nullptr && found->GetType() == kTypeClip)
        return static_cast<CClipObject*>(found);
    ReportMissingObject(name, "Clip", m_Name.c_str());
    return m_Level != nullptr ? m_Level->FallbackClip() : nullptr;
}

CGroupObject* CScene::GetGroup(const ob::ShortString& name) const
{
    CSceneObject* found = FindObject(name);
    if (found != nullptr && found->GetType() == kTypeGroup)
        return static_cast<CGroupObject*>(found);
    ReportMissingObject(name, "Group", m_Name.c_str());
    return m_Level != nullptr ? m_Level->FallbackGroup() : nullptr;
}

// Copies a prototype, so the result does not carry what play changed in the working object. The
// caller owns it until InsertObject takes it.
CSceneObject* CScene::CloneObject(const ob::ShortString& name) const
{
    for (CSceneObject* object : m_Prototypes)
        if (object->GetName().Equals(name))
            return object->Clone();
    return nullptr;
}

// Entries are matched by guid and reused, so repeated saves update them in place. Objects still
// waiting in the insert queue are not saved.
void CScene::SaveState(CSceneState& state) const
{
    state.m_Visited.Set(static_cast<int>(m_Visits));
    for (const CSceneObject* object : m_Objects)
    {
        const auto guid = static_cast<int64_t>(object->GetGuid());
        CSceneObjectState* objectState = state.FindObjectState(guid);
        // CGroupObject::SaveState stores its children only if the state casts to
        // CGroupObjectState, hence the separate call for groups.
        if (objectState == nullptr)
            objectState =
                object->GetType() == kTypeGroup ? &state.AddGroupState(guid) : &state.AddObjectState(guid);
        object->SaveState(*objectState);
    }
}

// Objects without a saved entry keep their present state. The first object that refuses its entry
// ends the load, with the objects before it already changed.
bool CScene::LoadState(const CSceneState& state)
{
    m_Visits = static_cast<uint32_t>(std::clamp(state.m_Visited.Get(), 0, 2));
    for (CSceneObject* object : m_Objects)
    {
        const CSceneObjectState* objectState = state.FindObjectState(static_cast<int64_t>(object->GetGuid()));
        if (objectState != nullptr && !object->LoadState(*objectState))
            return false;
    }
    if (m_SortByDepth)
        SortByDepth();
    return true;
}

// Binds the resources for the query and releases them afterwards. Returns 0 on success and
// 0x80000000 if an object fails. With a name, the first match in each list is asked, since the
// break leaves just the inner loop.
uint32_t CScene::CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& name)
{
    if (!m_ResourcesLoaded)
        LoadAllResources();
    for (const auto* list : {&m_Objects, &m_Prototypes})
        for (CSceneObject* object : *list)
        {
            if (!name.Empty() && !object->GetName().Equals(name))
                continue;
            if (object->CollectDependencies(names, ob::ShortString()) != 0)
            {
                ReleaseAllResources();
                return 0x80000000u;
            }
            if (!name.Empty())
                break;
        }
    ReleaseAllResources();
    // An open scene must not stay drawn empty: it binds its resources again.
    if (m_Open)
        LoadAllResources();
    return 0;
}

// The first call with loaded packages only sets the cursors; each later one tries one object and
// one prototype, and an unfinished one is tried again next time. Three of each, all binding at the
// first try, take four calls: false, false, false, true.
bool CScene::LoadStep()
{
    if (m_ResourcesLoaded)
        return true;
    if (!m_Loading)
    {
        // Loaded means every pending package of the holder has finished loading.
        if (IsLoaded())
        {
            m_Loading = true;
            m_ObjectCursor = m_PrototypeCursor = 0;
            m_ObjectCursorActive = !m_Objects.empty();
            m_PrototypeCursorActive = !m_Prototypes.empty();
            if (!m_ObjectCursorActive && !m_PrototypeCursorActive)
            {
                m_ResourcesLoaded = true;
                m_Loading = false;
                return true;
            }
        }
        return false;
    }
    if (m_ObjectCursorActive && m_Objects[m_ObjectCursor]->LoadResources() &&
        ++m_ObjectCursor >= m_Objects.size())
        m_ObjectCursorActive = false;
    if (m_PrototypeCursorActive && m_Prototypes[m_PrototypeCursor]->LoadResources() &&
        ++m_PrototypeCursor >= m_Prototypes.size())
        m_PrototypeCursorActive = false;
    if (!m_ObjectCursorActive && !m_PrototypeCursorActive)
    {
        m_ResourcesLoaded = true;
        m_Loading = false;
    }
    return m_ResourcesLoaded;
}

// ---- levels ----

CLevel::CLevel()
{
    m_TimeGroup = ob::core::CTimeSystem::Instance().CreateTimeGroup("");
}

CLevel::~CLevel() = default;

// The order matters: packages, scenes, fallback objects, then the scripts, whose constructor
// receives this level with its scenes in place.
void CLevel::Build(const LevelRecord& record, CSavableState* scriptOwner, CSavableState* owner,
                   CLevelLoader& loader)
{
    m_Name = record.Name();
    m_Packages = record.PackageList();
    m_Owner = owner;
    m_PackageList = std::make_shared<ob::res::PendingPackages>();
    if (ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance();
        manager != nullptr && !m_Packages.Empty())
    {
        manager->LoadPackageList(m_Packages.c_str(), m_PackageList);
        for (const std::weak_ptr<ob::res::CPackage>& entry : *m_PackageList)
        {
            if (std::shared_ptr<ob::res::CPackage> package = entry.lock())
                package->FinishPending();
            else
                ob::diag::CLog::Instance().Write("res", 3, "%s", ob::res::kAbnormalUsageLine);
        }
    }
    m_Scripts.reset();
    m_Scenes.clear();
    const uint32_t count = record.SceneCount();
    SceneRecord scene = record.FirstScene();
    for (uint32_t i = 0; i < count; ++i)
    {
        auto made = std::make_unique<CScene>();
        made->Init(scene, this);
        m_Scenes.push_back(std::move(made));
        scene = scene.Next();
    }
    CScene* main = nullptr;
    for (const auto& s : m_Scenes)
        if (s->GetFlags() & CScene::kMainScene)
        {
            main = s.get();
            break;
        }
    // Fallback objects need a scene to belong to, and the first one flagged kMainScene serves.
    if (main != nullptr)
    {
        m_FallbackImage = std::make_unique<CImageObject>(main);
        m_FallbackClip = std::make_unique<CClipObject>(main);
        m_FallbackVideo = std::make_unique<CVideoObject>(main);
        m_FallbackArea = std::make_unique<CAreaObject>(main);
        m_FallbackGroup = std::make_unique<CGroupObject>(main);
    }
    const scripts::LevelScriptRecord scripts = loader.FindLevelScript(m_Name);
    if (!scripts.IsNull())
        m_Scripts = std::make_unique<CLevelScripts>(scripts, *this, scriptOwner, owner);
}

CScene* CLevel::FindScene(const ob::ShortString& name) const
{
    for (const auto& scene : m_Scenes)
        if (scene->GetName().Equals(name))
            return scene.get();
    return nullptr;
}

// Scenes that have finished loading stay queued until they are opened or removed; LoadStep returns
// at once for them.
void CLevel::Update()
{
    for (auto it = m_PreloadQueue.begin(); it != m_PreloadQueue.end();)
    {
        if ((*it)->IsOpen())
        {
            it = m_PreloadQueue.erase(it);
            continue;
        }
        (*it)->LoadStep();
        ++it;
    }
    if (m_Scripts)
        m_Scripts->Update();
}

void CLevel::Preload(CScene* scene)
{
    if (scene == nullptr ||
        std::find(m_PreloadQueue.begin(), m_PreloadQueue.end(), scene) != m_PreloadQueue.end())
        return;
    scene->LoadPackages(true);
    m_PreloadQueue.push_back(scene);
}

// A scene whose packages are not yet loaded stays queued. An open scene leaves the queue but keeps
// its packages, as it still uses them.
void CLevel::RemoveFromPreload(CScene* scene)
{
    if (scene == nullptr || !scene->IsLoaded())
        return;
    auto it = std::find(m_PreloadQueue.begin(), m_PreloadQueue.end(), scene);
    if (it == m_PreloadQueue.end())
        return;
    if (!scene->IsOpen())
        scene->ReleasePackages();
    m_PreloadQueue.erase(it);
}

void CLevel::SaveState(CLevelState& state) const
{
    state.m_LevelId.Set(m_Name);
    for (const auto& scene : m_Scenes)
    {
        const auto guid = static_cast<int64_t>(scene->GetGuid());
        // Searched first because AddSceneState appends without looking for an entry with the same
        // guid.
        CSceneState* sceneState = gamestate::FindElement(state.m_SceneStates, &CSceneState::m_Id, guid);
        if (sceneState == nullptr)
            sceneState = &state.AddSceneState(guid);
        scene->SaveState(*sceneState);
    }
    if (m_Scripts)
        m_Scripts->SaveState(state.m_LevelScriptState);
}

// A scene that fails to load does not stop the rest: the result is that of the scripts, or true
// without any.
bool CLevel::LoadState(const CLevelState& state)
{
    for (const auto& scene : m_Scenes)
        if (const CSceneState* sceneState = gamestate::FindElement(state.m_SceneStates, &CSceneState::m_Id,
                                                                   static_cast<int64_t>(scene->GetGuid())))
            scene->LoadState(*sceneState);
    return m_Scripts ? m_Scripts->LoadState(state.m_LevelScriptState) : true;
}

// Indexing the map creates an entry for each scene asked, even if it adds no names. An unknown
// scene name gives 0x80000000, but a level without scenes gives 0 before the name is looked at.
uint32_t CLevel::CollectDependencies(
    std::map<ob::ShortString, std::vector<ob::ShortString>, ob::res::ShortStringLess>& map,
    const ob::ShortString& sceneName)
{
    if (m_Scenes.empty())
        return 0;
    if (!sceneName.Empty())
    {
        CScene* scene = FindScene(sceneName);
        if (scene == nullptr)
            return 0x80000000u;
        return scene->CollectDependencies(map[sceneName], ob::ShortString()) != 0 ? 0x80000000u : 0;
    }
    for (const auto& scene : m_Scenes)
        if (scene->CollectDependencies(map[scene->GetName()], ob::ShortString()) != 0)
            return 0x80000000u;
    return 0;
}

std::unique_ptr<CLevel> CLevelLoader::CreateLevel(CSavableState* scriptOwner, CSavableState* owner)
{
    // Has to come before Build creates objects: CreateObject logs an unregistered type and falls
    // back to the base type.
    RegisterMaskObjectTypes();
    if (!HasData())
        return nullptr;
    auto level = std::make_unique<CLevel>();
    level->Build(Level(), scriptOwner, owner, *this);
    return level;
}

} // namespace qe
