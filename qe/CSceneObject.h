#pragma once
// qe::CSceneObject: the base of everything visible or clickable in a scene; qe::CGroupObject, the
// container kind the game's map objects derive from; qe::CObjectTypeRegistry, through which the game
// substitutes its own classes for records that name a custom type.
//
// Objects built from level data keep a view of their record in the level block, which the loader
// keeps in place while any level built from it lives.

#include "engine/ObString.h"
#include "engine/graphics/Vectors.h"
#include "engine/res/CXmlAssetDesc.h"
#include "qe/LevelData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ob::graphics
{
class CRenderer;
class CRenderPipelineControl;
} // namespace ob::graphics

namespace qe
{

class CScene;
class CSceneObjectState;

// Type codes answered by GetType (record kinds are numbered differently).
enum ObjectType : int
{
    kTypeArea = 0,
    kTypeGroup = 1,
    kTypeImage = 2,
    kTypeClip = 3,
    kTypeVideo = 4,
};

// Flag values of an object.
enum ObjectFlags : uint16_t
{
    kFlagNoInput = 1,
    kFlagHidden = 2,
    kFlagHiddenToo = 4,
    kFlagsHidden = kFlagHidden | kFlagHiddenToo,
};

// Angles within half a degree of 0 count as no rotation.
constexpr float kHalfDegree = 0.008726389f;

class CSceneObject : public ob::res::IAssetDependencies
{
public:
    explicit CSceneObject(CScene* scene);
    CSceneObject(const CSceneObject& other);
    CSceneObject& operator=(const CSceneObject&) = delete;
    ~CSceneObject() override;

    virtual void Update() = 0;
    virtual bool HitTest(const ob::misc::IntVector& point) = 0;
    virtual int GetType() const = 0;
    virtual CSceneObject* Clone() const = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual ob::misc::FloatVector GetPosition() const = 0;
    virtual ob::misc::FloatVector GetSize() const = 0;
    virtual void SetSize(float width, float height) = 0;
    virtual float GetAngle() const = 0;
    virtual void SetAngle(float radians) = 0;
    virtual void SaveState(CSceneObjectState& state) const;
    virtual bool LoadState(const CSceneObjectState& state);
    virtual bool OnClick(const ob::misc::IntVector&) { return false; }
    virtual bool OnPress(const ob::misc::IntVector&) { return false; }
    virtual bool LoadResources() = 0;
    virtual void ReleaseResources() = 0;
    virtual void DrawImpl(ob::graphics::CRenderer& renderer) = 0;

    // The only way objects are drawn: alpha and the render effect around DrawImpl.
    void Draw(ob::graphics::CRenderer& renderer);
    // The common part of reading a record: the view, flags and "render_effect".
    void SetRecord(const ObjectRecord& record);

    const ob::ShortString& GetName() const { return m_Name; }
    uint64_t GetGuid() const { return m_Record.IsNull() ? 0 : m_Record.GetGuid(); }
    const ObjectRecord& GetRecord() const { return m_Record; }
    bool IsHidden() const { return (m_Flags & kFlagsHidden) != 0; }
    CScene* GetScene() const { return m_Scene; }
    ob::graphics::CRenderPipelineControl* GetRenderEffect() const { return m_RenderEffect.get(); }

    uint16_t m_Flags = 0;
    float m_Alpha = -1.0f; // -1: no alpha of its own
    CScene* m_Scene = nullptr;
    float m_Depth = 0.0f;

protected:
    ObjectRecord m_Record;
    ob::ShortString m_Name; // the record's name, kept for look-ups
    std::unique_ptr<ob::graphics::CRenderPipelineControl> m_RenderEffect;
};

class CImageObject;
class CClipObject;
class CAreaObject;

class CGroupObject : public CSceneObject
{
public:
    explicit CGroupObject(CScene* scene);
    CGroupObject(const CGroupObject& other);
    ~CGroupObject() override;

    uint32_t CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& name) override;
    void Update() override;
    bool HitTest(const ob::misc::IntVector& point) override;
    int GetType() const override { return kTypeGroup; }
    CSceneObject* Clone() const override { return new CGroupObject(*this); }
    void SetPosition(float x, float y) override;
    ob::misc::FloatVector GetPosition() const override;
    ob::misc::FloatVector GetSize() const override;
    void SetSize(float width, float height) override;
    float GetAngle() const override;
    void SetAngle(float radians) override;
    void SaveState(CSceneObjectState& state) const override;
    bool LoadState(const CSceneObjectState& state) override;
    bool LoadResources() override;
    void ReleaseResources() override;
    void DrawImpl(ob::graphics::CRenderer& renderer) override;

    // SetRecord, then the children from the records that follow the group's section.
    void ReadRecord(const ObjectRecord& record);

    CSceneObject* FindChild(const ob::ShortString& name) const;
    CImageObject* GetImage(const ob::ShortString& name) const;
    CClipObject* GetClip(const ob::ShortString& name) const;
    CAreaObject* GetArea(const ob::ShortString& name) const;

    const std::vector<CSceneObject*>& Children() const { return m_Children; }

protected:
    std::vector<CSceneObject*> m_Children; // owned
    int32_t m_NextToLoad = -1;
};

// Reports a failed typed look-up at message level 1.
void ReportMissingObject(const ob::ShortString& name, const char* type, const char* container);

using ObjectFactory = CSceneObject* (*)(CScene* scene);

class CObjectTypeRegistry
{
public:
    // The slot of a type name, inserted empty when absent.
    static ObjectFactory& GetFactorySlot(const std::string& name);
    // A new object of the type, or null when the name has no factory.
    static CSceneObject* Create(CScene* scene, const std::string& name);

private:
    static std::map<std::string, ObjectFactory>& Map();
};

} // namespace qe
