/*
 * Turns the command records of a scene script into running commands and holds the commands
 * themselves. A constructor does the first step of its command and may already set m_Done; what is
 * left is worked off in Update, by the root time group's delta. The two composites call the
 * registry again for their children, so a tree builds itself recursively. Arguments of the wrong
 * count or a target that is not found give a command that is done at once, so a script goes on
 * instead of hanging.
 */
#include "qe/scripts/CCommandRegistry.h"

#include "engine/core/CTimeSystem.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CVideo.h"
#include "engine/sound/CAudioManager.h"
#include "engine/sound/CBaseSound.h"
#include "qe/CScene.h"
#include "qe/CSceneObject.h"
#include "qe/SceneObjects.h"

#include <algorithm>
#include <cstdlib>

namespace qe::scripts
{

namespace
{

constexpr float kSoundFade = 300.0f;

// The elapsed time of this frame: the root group's delta.
uint32_t FrameStep()
{
    const ob::core::CTimeGroup* root = ob::core::CTimeSystem::Instance().RootGroup();
    // A negative delta counts as 0; cast to unsigned it would become a huge step and end each
    // timer at once.
    return root != nullptr && root->m_Delta > 0 ? static_cast<uint32_t>(root->m_Delta) : 0;
}

// Text that does not parse reads as 0.
double ParseNumber(const char* text)
{
    return std::strtod(text, nullptr);
}

uint32_t TruncateDuration(double value)
{
    // The negated test also catches NaN, which strtod can return and which must not reach the
    // cast. The fraction is dropped: 1500.9 gives 1500, and the -1 that stands for no fade gives
    // 0.
    if (!(value > 0.0))
        return 0;
    return value >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
}

// Lowers left by this frame's step; true when nothing is left.
bool Consume(uint32_t& left)
{
    // The min keeps the unsigned value from wrapping: 10 left with a step of 16 gives 0.
    left -= std::min(left, FrameStep());
    return left == 0;
}

ob::sound::CBaseAudioManager* AudioManager()
{
    return ob::sound::CAudioManager::Exists() ? ob::sound::CAudioManager::Instance() : nullptr;
}

} // namespace

// ---- base ----

CCommandBase::CCommandBase(const CommandRecord&, CScene* scene, CSavableState* scriptOwner)
    : m_Scene(scene), m_ScriptOwner(scriptOwner)
{
}

// Resolves "object", "group.child", "scene/object" or "scene/group.child". The slash is split off
// first, so a dot before it belongs to the scene name. Only the first dot after it splits: "b.c.d"
// asks group "b" for the child "c.d".
CSceneObject* CCommandBase::FindTarget(const char* path) const
{
    if (m_Scene == nullptr || path == nullptr)
        return nullptr;
    std::string_view rest(path);
    const CScene* scene = m_Scene;
    if (const size_t slash = rest.find('/'); slash != std::string_view::npos)
    {
        const CLevel* level = m_Scene->GetLevel();
        scene = level != nullptr ? level->FindScene(ob::ShortString(rest.substr(0, slash))) : nullptr;
        if (scene == nullptr)
            return nullptr;
        rest = rest.substr(slash + 1);
    }
    if (const size_t dot = rest.find('.'); dot != std::string_view::npos)
    {
        CSceneObject* group = scene->FindObject(ob::ShortString(rest.substr(0, dot)));
        // The type is checked before the static_cast below, which has no check of its own.
        if (group == nullptr || group->GetType() != kTypeGroup)
            return nullptr;
        return static_cast<CGroupObject*>(group)->FindChild(ob::ShortString(rest.substr(dot + 1)));
    }
    return scene->FindObject(ob::ShortString(rest));
}

// ---- registry ----

CCommandRegistry& CCommandRegistry::Instance()
{
    static CCommandRegistry registry;
    return registry;
}

CCommandRegistry::CCommandRegistry()
{
    Register("hide", &MakeCommand<CHideCommand>);
    Register("show", &MakeCommand<CShowCommand>);
    Register("sleep", &MakeCommand<CSleepCommand>);
    Register("play_sound", &MakeCommand<CPlaySoundCommand>);
    Register("play_animation", &MakeCommand<CPlayAnimationCommand>);
    Register("stop_video", &MakeCommand<CStopVideoCommand>);
}

void CCommandRegistry::Register(const std::string& name, CommandFactory factory)
{
    // Registering a name again replaces its factory; a null factory makes Create treat the name as
    // unregistered.
    m_Factories[name] = factory;
}

CommandPtr CCommandRegistry::Create(const CommandRecord& record, CScene* scene,
                                    CSavableState* scriptOwner) const
{
    // Composites are chosen by kind before names are looked up, so a registered name cannot
    // replace them.
    switch (record.Kind())
    {
    case kCommandParallel:
        return std::make_unique<CParallelCommand>(record, scene, scriptOwner);
    case kCommandSequence:
        return std::make_unique<CSequenceCommand>(record, scene, scriptOwner);
    default:
        break;
    }
    const ob::ShortString name = record.Name();
    const auto it = m_Factories.find(std::string(name.c_str()));
    if (it == m_Factories.end() || it->second == nullptr)
    {
        ob::diag::ShowMessage(1, "Error", "Command is not registered: '%s'", name.c_str());
        // Both composites take null as a finished child, so an unknown command is reported and
        // then skipped.
        return nullptr;
    }
    return it->second(record, scene, scriptOwner);
}

// ---- composites ----

CParallelCommand::CParallelCommand(const CommandRecord& record, CScene* scene, CSavableState* scriptOwner)
    : CCommandBase(record, scene, scriptOwner)
{
    // All children are constructed here, and so started, before any of them gets an Update. Those
    // done at once are not kept.
    const CCommandRegistry& registry = CCommandRegistry::Instance();
    CommandRecord child = record.FirstChild();
    for (uint32_t i = 0; i < record.ChildCount(); ++i, child = child.Next())
    {
        CommandPtr command = registry.Create(child, scene, scriptOwner);
        if (command != nullptr && !command->IsDone())
            m_Children.push_back(std::move(command));
    }
    m_Done = m_Children.empty();
}

void CParallelCommand::Update()
{
    if (m_Done)
        return;
    for (auto it = m_Children.begin(); it != m_Children.end();)
    {
        (*it)->Update();
        // A finished child is erased and so not updated again; erase returns the following child,
        // so none is skipped.
        it = (*it)->IsDone() ? m_Children.erase(it) : it + 1;
    }
    m_Done = m_Children.empty();
}

// m_Left counts the children not yet finished, the current one included, while m_Next already
// points past the current one.
CSequenceCommand::CSequenceCommand(const CommandRecord& record, CScene* scene, CSavableState* scriptOwner)
    : CCommandBase(record, scene, scriptOwner), m_Next(record.FirstChild()), m_Left(record.ChildCount())
{
    if (m_Left == 0)
        m_Done = true;
    else
        Advance();
}

// Creates children until one is still running. A child is constructed only after the one before it
// has ended, so it sees the scene as that one left it. With an instant hide, a sleep and an
// instant show, the first call drops m_Left from 3 to 2 and stops at the sleep; the update that
// ends the sleep makes it 1, and the show brings it to 0 within the same update.
void CSequenceCommand::Advance()
{
    const CCommandRegistry& registry = CCommandRegistry::Instance();
    while (m_Left > 0)
    {
        CommandPtr child = registry.Create(m_Next, m_Scene, m_ScriptOwner);
        m_Next = m_Next.Next();
        if (child != nullptr && !child->IsDone())
        {
            m_Current = std::move(child);
            return;
        }
        --m_Left; // done at once, or not creatable: a finished child
    }
    m_Done = true;
}

void CSequenceCommand::Update()
{
    if (m_Done || m_Current == nullptr)
        return;
    m_Current->Update();
    if (!m_Current->IsDone())
        return;
    // The ended child is destroyed before the next is constructed. The new child gets its first
    // Update on the sequence's next one, so time left over from the old child is not carried on.
    m_Current.reset();
    --m_Left;
    if (m_Left > 0)
        Advance();
    else
        m_Done = true;
}

// ---- hide, show ----

namespace
{

// The fade of "hide" and "show": none (-1) with one argument, the second value with two; false for
// any other count.
bool ReadFade(const CommandRecord& record, double& fade)
{
    const uint32_t count = record.ArgumentCount();
    if (count == 1)
        fade = -1.0;
    else if (count == 2)
        fade = ParseNumber(record.SecondValue());
    else
        return false;
    return true;
}

} // namespace

CHideCommand::CHideCommand(const CommandRecord& record, CScene* scene, CSavableState* scriptOwner)
    : CCommandBase(record, scene, scriptOwner)
{
    double fade = 0.0;
    // Done is set first, so each early return below leaves a finished command.
    m_Done = true;
    if (!ReadFade(record, fade))
        return;
    m_Path = record.FirstValue();
    m_Target = FindTarget(m_Path.c_str());
    if (m_Target == nullptr || (m_Target->m_Flags & kFlagHidden) != 0)
        return;
    m_Duration = TruncateDuration(fade);
    if (m_Duration == 0)
    {
        m_Target->m_Alpha = -1.0f;
        m_Target->m_Flags |= kFlagHidden;
        return;
    }
    // The hidden flag is set only when the fade ends, so the object stays unhidden while its alpha
    // falls from 1, whatever alpha it had before.
    m_Left = m_Duration;
    m_Target->m_Alpha = 1.0f;
    m_Done = false;
}

void CHideCommand::Update()
{
    if (m_Done)
        return;
    // The scene may have let the object go since the last frame.
    m_Target = FindTarget(m_Path.c_str());
    if (m_Target == nullptr)
    {
        m_Done = true;
        return;
    }
    const bool over = Consume(m_Left);
    // m_Duration is not 0 here, since the constructor ends at once in that case. With a duration
    // of 400 and a first step of 100, 300 are left and alpha is 0.75.
    m_Target->m_Alpha = 1.0f - static_cast<float>(m_Duration - m_Left) / static_cast<float>(m_Duration);
    if (over)
    {
        m_Target->m_Alpha = -1.0f;
        m_Target->m_Flags |= kFlagHidden;
        m_Done = true;
    }
}

CShowCommand::CShowCommand(const CommandRecord& record, CScene* scene, CSavableState* scriptOwner)
    : CCommandBase(record, scene, scriptOwner)
{
    double fade = 0.0;
    m_Done = true;
    if (!ReadFade(record, fade))
        return;
    m_Path = record.FirstValue();
    m_Target = FindTarget(m_Path.c_str());
    if (m_Target == nullptr || (m_Target->m_Flags & kFlagHidden) == 0)
        return;
    // The flag is cleared at the start of the fade, while hide sets it at the end, so the object
    // is unhidden throughout either fade.
    m_Target->m_Flags &= static_cast<uint16_t>(~kFlagHidden);
    m_Duration = TruncateDuration(fade);
    if (m_Duration == 0)
    {
        m_Target->m_Alpha = -1.0f;
        return;
    }
    m_Left = m_Duration;
    m_Target->m_Alpha = 0.0f;
    m_Done = false;
}

void CShowCommand::Update()
{
    if (m_Done)
        return;
    m_Target = FindTarget(m_Path.c_str());
    if (m_Target == nullptr)
    {
        m_Done = true;
        return;
    }
    const bool over = Consume(m_Left);
    // The mirror of hide: 100 of 400 elapsed gives 0.25. The last step then replaces 1 with -1,
    // the value an instant show leaves too.
    m_Target->m_Alpha = static_cast<float>(m_Duration - m_Left) / static_cast<float>(m_Duration);
    if (over)
    {
        m_Target->m_Alpha = -1.0f;
        m_Done = true;
    }
}

// ---- sleep, sound ----

CSleepCommand::CSleepCommand(const CommandRecord& record, CScene* scene, CSavableState* scriptOwner)
    : CCommandBase(record, scene, scriptOwner)
{
    m_Done = true;
    if (record.ArgumentCount() != 1)
        return;
    const double duration = ParseNumber(record.FirstValue());
    if (duration < 0.1)
        return;
    m_Left = TruncateDuration(duration);
    // A value such as 0.5 passes the test above but truncates to 0, so it also ends at once.
    m_Done = m_Left == 0;
}

void CSleepCommand::Update()
{
    if (!m_Done && Consume(m_Left))
        m_Done = true;
}

CPlaySoundCommand::CPlaySoundCommand(const CommandRecord& record, CScene* scene, CSavableState* scriptOwner)
    : CCommandBase(record, scene, scriptOwner)
{
    m_Done = true;
    const uint32_t count = record.ArgumentCount();
    if (count != 1 && count != 2)
        return;
    // With two arguments the time comes first and the name second.
    const ob::ShortString name(count == 1 ? record.FirstValue() : record.SecondValue());
    ob::sound::CBaseAudioManager* audio = AudioManager();
    if (audio != nullptr)
        m_Sound = audio->PlaySound(name, ob::sound::kKeepValueF, ob::sound::kKeepValueF,
                                   ob::sound::kKeepValue, ob::sound::kKeepValue, ob::sound::kKeepValueF);
    // Without a time the sound plays on and this command never stops it; a time of -1 means the
    // same.
    if (count == 1)
        return;
    const long time = std::strtol(record.FirstValue(), nullptr, 10);
    if (time == -1)
        return;
    // The clamp matters where long is wider than 32 bits. A time of 0, which unparsable text also
    // gives, stops the sound on the first Update.
    m_Left = static_cast<int32_t>(std::clamp<long>(time, INT32_MIN, INT32_MAX));
    m_Done = false;
}

void CPlaySoundCommand::Update()
{
    if (m_Done)
        return;
    m_Left -= static_cast<int32_t>(FrameStep());
    if (m_Left > 0)
        return;
    // The command is done as soon as the stop is requested; it does not wait for the fade.
    if (ob::sound::CBaseAudioManager* audio = AudioManager(); audio != nullptr && m_Sound != 0)
        audio->Stop(m_Sound, kSoundFade);
    m_Done = true;
}

// ---- animation, video ----

CPlayAnimationCommand::CPlayAnimationCommand(const CommandRecord& record, CScene* scene,
                                             CSavableState* scriptOwner)
    : CCommandBase(record, scene, scriptOwner)
{
    m_Done = true;
    const uint32_t count = record.ArgumentCount();
    if (count != 1 && count != 2)
        return;
    CSceneObject* target = FindTarget(record.FirstValue());
    if (target == nullptr)
        return;
    const double duration = count == 2 ? ParseNumber(record.SecondValue()) : -1.0;
    // A duration of 0 or more overrides the target's own length; a negative one counts as not
    // given. A negative own length becomes 0.
    auto length = [&](int64_t own) {
        return duration >= 0.0 ? TruncateDuration(duration)
                               : static_cast<uint32_t>(std::max<int64_t>(0, own));
    };
    switch (target->GetType())
    {
    case kTypeClip:
    {
        auto* clip = static_cast<CClipObject*>(target);
        m_Left = length(duration >= 0.0 ? 0 : GetClipLength(clip->m_Clip));
        clip->Play();
        break;
    }
    case kTypeImage:
    {
        auto* image = static_cast<CImageObject*>(target);
        m_Left = length(duration >= 0.0 ? 0 : image->GetAnimationLength());
        image->m_AnimationTime = 0;
        break;
    }
    case kTypeVideo:
    {
        auto* video = static_cast<CVideoObject*>(target);
        video->Start();
        // A looping video is started but not waited for, even when a duration is given.
        if (video->IsLooping())
            return;
        // The player is read only after Start, and a null one gives a length of 0.
        m_Left = length(duration >= 0.0 || video->m_Player == nullptr ? 0 : video->m_Player->GetDuration());
        break;
    }
    default:
        return;
    }
    // Even with nothing left the command stays running until its first Update, unlike a sleep of
    // 0.
    m_Done = false;
}

void CPlayAnimationCommand::Update()
{
    if (!m_Done && Consume(m_Left))
        m_Done = true;
}

CStopVideoCommand::CStopVideoCommand(const CommandRecord& record, CScene* scene, CSavableState* scriptOwner)
    : CCommandBase(record, scene, scriptOwner)
{
    m_Done = true;
    if (record.ArgumentCount() != 1 || scene == nullptr)
        return;
    // Looks up a plain name in the command's own scene; the scene and group paths of FindTarget do
    // not work here.
    CSceneObject* object = scene->FindObject(ob::ShortString(record.FirstValue()));
    if (object == nullptr || object->GetType() != kTypeVideo)
        return;
    auto* video = static_cast<CVideoObject*>(object);
    video->m_Player = nullptr;
    video->m_VideoFlags &= static_cast<uint16_t>(~CVideoObject::kPlayOnOpen);
}

} // namespace qe::scripts
