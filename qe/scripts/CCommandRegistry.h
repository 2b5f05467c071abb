#pragma once
// Script commands: the live form of a command tree of the script data. The registry turns a command
// record into a command: the two composite kinds run their children in parallel or one after
// another, named commands come from factories registered under their names. A block owns the root
// command it created, calls its Update every frame and deletes it once it reports done.
// Main thread only.

#include "qe/scripts/ScriptData.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qe
{
class CScene;
class CSceneObject;
class CSavableState;
} // namespace qe

namespace qe::scripts
{

class CCommandBase
{
public:
    // The record is read during construction only (composites keep their place in the tree, which
    // lives as long as the level).
    CCommandBase(const CommandRecord& record, CScene* scene, CSavableState* scriptOwner);
    virtual ~CCommandBase() = default;
    CCommandBase(const CCommandBase&) = delete;
    CCommandBase& operator=(const CCommandBase&) = delete;

    // One per-frame step; commands that finish in their constructor do nothing here.
    virtual void Update() = 0;

    // "scene/name", "group.child", "scene/group.child" or a plain name of the command's scene; each
    // part is cut to 87 characters. Null when a scene, group or object is missing or the group part
    // is not a group.
    CSceneObject* FindTarget(const char* path) const;

    bool IsDone() const { return m_Done; }

    bool m_Done = false;
    CScene* m_Scene = nullptr;              // not owned
    CSavableState* m_ScriptOwner = nullptr; // not owned: the level's script owner, for game commands
};

using CommandPtr = std::unique_ptr<CCommandBase>;
using CommandFactory = CommandPtr (*)(const CommandRecord& record, CScene* scene, CSavableState* scriptOwner);

// A factory for a command class constructed from (record, scene, script owner).
template <typename T> CommandPtr MakeCommand(const CommandRecord& record, CScene* scene, CSavableState* owner)
{
    return std::make_unique<T>(record, scene, owner);
}

class CCommandRegistry
{
public:
    // The process-wide registry; its first use registers the built-in commands.
    static CCommandRegistry& Instance();

    // A later registration of a name replaces the earlier one.
    void Register(const std::string& name, CommandFactory factory);
    // Kinds 0 and 1 make the composites; other records are made by the factory of their name. An
    // unregistered name is reported ("Command is not registered: '%s'", message level 1) and gives null.
    CommandPtr Create(const CommandRecord& record, CScene* scene, CSavableState* scriptOwner) const;
    bool IsRegistered(const std::string& name) const { return m_Factories.count(name) != 0; }

private:
    CCommandRegistry();
    std::map<std::string, CommandFactory> m_Factories;
};

class CParallelCommand : public CCommandBase
{
public:
    CParallelCommand(const CommandRecord& record, CScene* scene, CSavableState* scriptOwner);
    void Update() override;

    std::vector<CommandPtr> m_Children; // running children
};

class CSequenceCommand : public CCommandBase
{
public:
    CSequenceCommand(const CommandRecord& record, CScene* scene, CSavableState* scriptOwner);
    void Update() override;

    CommandRecord m_Next; // the next child record
    uint32_t m_Left = 0;  // children not yet finished
    CommandPtr m_Current;

private:
    void Advance();
};

// Built-in commands. Arguments are positional: the first and second values at their fixed places.

class CHideCommand : public CCommandBase
{
public:
    CHideCommand(const CommandRecord& record, CScene* scene, CSavableState* scriptOwner);
    void Update() override;

    uint32_t m_Duration = 0;
    uint32_t m_Left = 0;
    CSceneObject* m_Target = nullptr; // found again by its path on every step
    std::string m_Path;
};

class CShowCommand : public CCommandBase
{
public:
    CShowCommand(const CommandRecord& record, CScene* scene, CSavableState* scriptOwner);
    void Update() override;

    uint32_t m_Left = 0;
    uint32_t m_Duration = 0;
    CSceneObject* m_Target = nullptr; // found again by its path on every step
    std::string m_Path;
};

class CSleepCommand : public CCommandBase
{
public:
    CSleepCommand(const CommandRecord& record, CScene* scene, CSavableState* scriptOwner);
    void Update() override;

    uint32_t m_Left = 0;
};

class CPlaySoundCommand : public CCommandBase
{
public:
    CPlaySoundCommand(const CommandRecord& record, CScene* scene, CSavableState* scriptOwner);
    void Update() override;

    int32_t m_Left = -1;
    int32_t m_Sound = 0;
};

class CPlayAnimationCommand : public CCommandBase
{
public:
    CPlayAnimationCommand(const CommandRecord& record, CScene* scene, CSavableState* scriptOwner);
    void Update() override;

    uint32_t m_Left = 0;
};

class CStopVideoCommand : public CCommandBase
{
public:
    CStopVideoCommand(const CommandRecord& record, CScene* scene, CSavableState* scriptOwner);
    void Update() override {}
};

} // namespace qe::scripts
