#pragma once
// qe::CScene: one location of a level: the prototypes built from the level data, the working copies
// that are updated, drawn and clicked, the queues for objects inserted and removed during a frame,
// its open state and visits, and its packages. qe::CLevel: a named set of scenes with their packages,
// a time group for the timed actions of its objects, five fallback objects and the preload queue.

#include "engine/ObString.h"
#include "engine/graphics/Vectors.h"
#include "engine/res/CPackagesHolder.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CXmlAssetDesc.h"
#include "qe/LevelData.h"

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <vector>

namespace ob::core
{
class CTimeGroup;
}
namespace ob::graphics
{
class CRenderer;
class CRenderPipelineControl;
} // namespace ob::graphics

namespace qe
{

class CAreaObject;
class CClipObject;
class CGroupObject;
class CImageObject;
class CLevel;
class CLevelLoader;
class CLevelScripts;
class CLevelState;
class CSavableState;
class CSceneObject;
class CSceneState;
class CVideoObject;

// The scene script seam: what a scene asks of its script (clicks, presses, activation, cheat
// markers). A scene without a script ignores clicks.
class ISceneScript
{
public:
    virtual ~ISceneScript() = default;
    virtual void OnSceneEvent(bool active) = 0;
    virtual bool OnClick(CSceneObject* object, const ob::ShortString& heldItem) = 0;
    virtual bool OnPress(CSceneObject* object, const ob::ShortString& heldItem) = 0;
    virtual void DrawCheats(ob::graphics::CRenderer& renderer) = 0;
};

class CScene : public ob::res::IAssetDependencies, public ob::res::CPackagesHolder
{
public:
    enum SceneFlags : uint32_t
    {
        kMainScene = 1,
        kKeepPreviousVideos = 2,
    };

    struct InsertEntry
    {
        CSceneObject* m_Object = nullptr; // owned once queued
        CSceneObject* m_Anchor = nullptr;
        bool m_After = false;
    };

    CScene();
    ~CScene() override;
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    void Init(const SceneRecord& record, CLevel* level);
    // One object from the record; the record view is moved past it.
    CSceneObject* CreateObject(ObjectRecord& record);

    void Open();
    void Close(bool stopVideos);
    void Update();
    void Draw(ob::graphics::CRenderer& renderer);
    bool OnClick(const ob::misc::IntVector& point, const ob::ShortString& heldItem);
    bool OnPress(const ob::misc::IntVector& point, const ob::ShortString& heldItem);

    CSceneObject* FindObject(const ob::ShortString& name) const;
    CClipObject* GetClip(const ob::ShortString& name) const;
    CGroupObject* GetGroup(const ob::ShortString& name) const;
    CSceneObject* CloneObject(const ob::ShortString& name) const;
    // Queues an object (the scene owns it from now on) for insertion at the next update.
    void InsertObject(CSceneObject* object, CSceneObject* anchor, bool after);
    void RemoveObject(CSceneObject* object);

    void SaveState(CSceneState& state) const;
    bool LoadState(const CSceneState& state);
    uint32_t CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& name) override;
    bool LoadStep();

    // Mask markers push and pop render effects here while the scene draws.
    void PushEffect(ob::graphics::CRenderPipelineControl* effect) { m_EffectStack.push_back(effect); }
    void PopEffect()
    {
        if (!m_EffectStack.empty())
            m_EffectStack.pop_back();
    }

    const ob::ShortString& GetName() const { return m_Name; }
    uint64_t GetGuid() const { return m_Guid; }
    uint32_t GetFlags() const { return m_Flags; }
    bool IsOpen() const { return m_Open; }
    bool ResourcesLoaded() const { return m_ResourcesLoaded; }
    uint32_t Visits() const { return m_Visits; }
    CLevel* GetLevel() const { return m_Level; }
    const std::vector<CSceneObject*>& Objects() const { return m_Objects; }
    const std::vector<CSceneObject*>& Prototypes() const { return m_Prototypes; }
    size_t QueuedInserts() const { return m_InsertQueue.size(); }

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_WorkArea[4] = {};
    ISceneScript* m_SceneScript = nullptr; // not owned
    bool m_SortByDepth = false;
    bool m_SkipHidden = false;

private:
    void LoadAllResources();
    void ReleaseAllResources();
    void SortByDepth();
    template <typename F> void ForEachVideo(F f);
    bool Input(const ob::misc::IntVector& point, const ob::ShortString& heldItem, bool click);

    ob::ShortString m_Name;
    uint64_t m_Guid = 0;
    uint32_t m_Flags = 0;
    std::vector<CSceneObject*> m_Objects;    // owned
    std::vector<CSceneObject*> m_Prototypes; // owned
    uint32_t m_Visits = 0;
    CLevel* m_Level = nullptr;
    std::vector<InsertEntry> m_InsertQueue;
    std::vector<CSceneObject*> m_RemovalQueue;
    bool m_Open = false;
    bool m_ResourcesLoaded = false;
    bool m_Loading = false;
    size_t m_ObjectCursor = 0;
    size_t m_PrototypeCursor = 0;
    bool m_ObjectCursorActive = false;
    bool m_PrototypeCursorActive = false;
    std::deque<ob::graphics::CRenderPipelineControl*> m_EffectStack;
    ob::graphics::CRenderPipelineControl* m_ActiveEffect = nullptr;
};

class CLevel
{
public:
    CLevel();
    virtual ~CLevel();
    CLevel(const CLevel&) = delete;
    CLevel& operator=(const CLevel&) = delete;

    void Build(const LevelRecord& record, CSavableState* scriptOwner, CSavableState* owner,
               CLevelLoader& loader);
    CScene* FindScene(const ob::ShortString& name) const;
    void Update();
    void Preload(CScene* scene);
    void RemoveFromPreload(CScene* scene);
    void SaveState(CLevelState& state) const;
    bool LoadState(const CLevelState& state);
    virtual uint32_t CollectDependencies(
        std::map<ob::ShortString, std::vector<ob::ShortString>, ob::res::ShortStringLess>& map,
        const ob::ShortString& sceneName);

    const ob::ShortString& GetName() const { return m_Name; }
    const std::vector<std::unique_ptr<CScene>>& Scenes() const { return m_Scenes; }
    ob::core::CTimeGroup* TimeGroup() const { return m_TimeGroup; }
    const std::list<CScene*>& PreloadQueue() const { return m_PreloadQueue; }
    // The level's scripts; null when the script part holds none for the level.
    CLevelScripts* Scripts() const { return m_Scripts.get(); }

    CImageObject* FallbackImage() const { return m_FallbackImage.get(); }
    CClipObject* FallbackClip() const { return m_FallbackClip.get(); }
    CVideoObject* FallbackVideo() const { return m_FallbackVideo.get(); }
    CAreaObject* FallbackArea() const { return m_FallbackArea.get(); }
    CGroupObject* FallbackGroup() const { return m_FallbackGroup.get(); }

private:
    std::vector<std::unique_ptr<CScene>> m_Scenes;
    ob::ShortString m_Name;
    CSavableState* m_Owner = nullptr;
    PackageString m_Packages;
    ob::res::PendingPackagesPtr m_PackageList; // the level's loaded packages
    std::unique_ptr<CImageObject> m_FallbackImage;
    std::unique_ptr<CClipObject> m_FallbackClip;
    std::unique_ptr<CVideoObject> m_FallbackVideo;
    std::unique_ptr<CAreaObject> m_FallbackArea;
    std::unique_ptr<CGroupObject> m_FallbackGroup;
    ob::core::CTimeGroup* m_TimeGroup = nullptr;
    std::list<CScene*> m_PreloadQueue;
    std::unique_ptr<CLevelScripts> m_Scripts; // after the scenes: destroyed first
};

} // namespace qe
