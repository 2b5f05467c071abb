#pragma once
// ob::misc::anim::CClipObject: the abstract base of every node of a clip (image, text, path,
// particle and nested-clip objects). It owns what all nodes share: the link to the node's record in
// the clip data, the keypoint timeline with its own clock, the play states, the evaluation that
// turns keypoints into position, corners, rotation, colour and flags at a time, the sounds started
// by sound points and the keypoint events. Subclasses keep the visual properties behind the setters;
// the base never draws.
//
// Clock: the object time is the own timer's elapsed time once there is one (made lazily by Pause and
// Stop), else the time system's current time minus m_BaseTime. Times are integer milliseconds.
//
// Main thread only; s_Sounds is shared by all clip objects without a lock.

#include "engine/ObString.h"
#include "engine/core/CTimeSystem.h"
#include "engine/misc/anim/ClipData.h"
#include "engine/misc/anim/OrientedRect.h"
#include "engine/res/CXmlAssetDesc.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace ob::graphics
{
class CRenderer;
}
namespace ob::sound
{
class CBaseAudioManager;
}

namespace ob::misc::anim
{

class CPathObject;

// The placement a clip in absolute-transform mode hands to its objects' evaluation.
struct ClipTransform
{
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    float m_TranslateX = 0.0f;
    float m_TranslateY = 0.0f;
    float m_OffsetX = 0.0f;
    float m_OffsetY = 0.0f;
    float m_Angle = 0.0f;
    bool m_Identity = true;

    static ClipTransform Identity() { return {}; }
    // q = R(angle) * ((p + offset) * scale) + translation; p itself for the identity.
    FloatVector Apply(const FloatVector& p) const;
    // Each corner c becomes R(-objectAngle) * ((R(objectAngle) * c) * scale): the object's own
    // rotation stays out of the scaling. Unchanged for the identity.
    Corners TransformCorners(const Corners& corners, float objectAngle) const;
};

// Receives keypoint events ("kpid").
class IKeyPointListener
{
public:
    virtual ~IKeyPointListener() = default;
    virtual void OnKeyPoint(const ob::ShortString& id) = 0;
};

// w(k): a path parameter normalised into 0..1 (1.0 stays 1.0, 1.5 becomes 0.5, -0.25 becomes 0.75).
float WrapPathParam(float k);
// The path parameter at fraction f from ka to kb; a closed path goes the shorter way round (ties go
// backwards) and the result is wrapped.
float InterpolatePathParam(float ka, float kb, float f, bool closed);

class CClipObject : public ob::res::IAssetDependencies
{
public:
    enum State : uint8_t
    {
        kRunning = 0,
        kPaused = 1,
        kStopped = 2,
    };

    // The path finder handed to Load: the clip's path object whose record id equals the name.
    class LoadPathHelper
    {
    public:
        virtual ~LoadPathHelper() = default;
        virtual CPathObject* FindPath(const ob::ShortString& name) = 0;
    };

    // Where clip objects take their clock and their sounds from: by default the process's time
    // system and the audio manager while one exists. Tests put their own (null restores the default).
    // An object keeps the time system it was made with.
    static void SetTimeSystem(ob::core::CTimeSystem* time);
    static ob::core::CTimeSystem& TimeSystem();
    static void SetAudioManager(ob::sound::CBaseAudioManager* audio);
    static ob::sound::CBaseAudioManager* AudioManager();

    // Every (object, handle) of a sound that a sound point started and that is still tracked.
    static std::vector<std::pair<CClipObject*, int32_t>> s_Sounds;

    CClipObject();
    CClipObject& operator=(const CClipObject&) = delete;

    // ---- virtual slots, in order ----
    ~CClipObject() override;
    // Appends the id of every sound point whose id is not empty; 0.
    uint32_t CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& name) override;
    virtual void Draw(ob::graphics::CRenderer& renderer) = 0;
    virtual void UpdateFrame() {}
    virtual ob::ShortString GetResourceName() const { return {}; }
    virtual FloatVector GetPosition() const = 0;
    // Corners relative to the position.
    virtual void SetCorners(const Corners& corners) = 0;
    virtual Corners GetCorners() const = 0;
    // Corners from the natural size.
    virtual void ResetSize() = 0;
    virtual void SetRotation(float angle) = 0;
    virtual float GetRotation() const = 0;
    virtual void SetColor(const Color& color) = 0;
    virtual Color GetColor() const = 0;
    virtual void SetAdditive(bool additive) = 0;
    virtual bool IsAdditive() const = 0;
    virtual int32_t GetFlipFlags() const = 0;
    virtual void SetFlipFlags(int32_t flags) = 0;
    virtual void AddFlipFlags(int32_t bits) { SetFlipFlags(GetFlipFlags() | bits); }
    virtual void RemoveFlipFlags(int32_t bits) { SetFlipFlags(GetFlipFlags() & ~bits); }
    virtual int32_t GetPlayFlags() const = 0;
    virtual void SetPlayFlags(int32_t flags) = 0;
    virtual void AddPlayFlags(int32_t bits) { SetPlayFlags(GetPlayFlags() | bits); }
    virtual void RemovePlayFlags(int32_t bits) { SetPlayFlags(GetPlayFlags() & ~bits); }
    // A spare slot that no object uses.
    virtual void Hook(int32_t) {}
    virtual void SetPath(CPathObject* path) { m_Path = path; }
    // {GetPosition, GetCorners, GetRotation}.
    virtual OrientedRect GetTransform() const;
    // Whether the point lies inside the object's quad.
    virtual bool HitTest(const FloatVector& point) const;
    virtual void ReloadResources() {}
    // Takes the record's values (the record lies in clip data that outlives the object).
    virtual void Load(const ClipRecordView& record, LoadPathHelper* paths);
    // "image", "text", "path", "particle" or "clip".
    virtual const char* GetTypeName() const = 0;
    // A new copy owned by the caller.
    virtual CClipObject* Clone() const = 0;
    virtual void SetMuted(bool muted);
    virtual void StopSounds();
    virtual void Play(int32_t time, bool apply, const ClipTransform& transform);
    virtual void Seek(int32_t time, bool apply, const ClipTransform& transform);
    virtual void Resume();
    virtual void Pause();
    virtual void Stop();
    virtual bool PrepareResources() { return true; }
    // Stores the position without path snapping.
    virtual void SetPositionRaw(const FloatVector& position) = 0;

    // ---- non-virtual operations ----
    // Snaps to the nearest point of the bound path when the record says "snap", then SetPositionRaw.
    void SetPosition(const FloatVector& position);
    // The per-frame evaluation; nothing when the object time has not moved since the last one.
    void Update(const ClipTransform& transform);
    // The time of the last keypoint (0 without keypoints), doubled for ping-pong.
    int32_t GetLength() const;
    void ForgetFinishedSounds();
    void StopTrackedSounds();
    void PauseTrackedSounds(bool pause);
    void MuteTrackedSounds(bool mute);
    void TrackSound(int32_t handle);

    // The object's clock.
    int32_t GetObjectTime() const;
    void SetObjectTime(int32_t time);

    CPathObject* GetPath() const { return m_Path; }
    const ClipRecordView& GetRecord() const { return m_Record; }
    int32_t GetUserFlags() const { return m_UserFlags; }
    bool IsMuted() const { return m_Muted; }
    bool IsVisible() const { return m_Visible; }
    void SetVisible(bool visible) { m_Visible = visible; }
    uint8_t GetState() const { return m_State; }
    uint8_t GetRepeatMode() const { return m_RepeatMode; }
    uint8_t GetDirection() const { return m_Direction; }
    int32_t GetLastTime() const { return m_LastTime; }
    const std::vector<KeyPoint>& GetKeys() const { return m_Keys; }
    const std::vector<SoundPoint>& GetSoundPoints() const { return m_SoundPoints; }
    const std::vector<KeyPointEvent>& GetKeyPointEvents() const { return m_Events; }
    // The two keypoints of the last interpolated segment, null before the first.
    const KeyPoint* GetFromKey() const { return m_FromKey >= 0 ? &m_Keys[m_FromKey] : nullptr; }
    const KeyPoint* GetToKey() const { return m_ToKey >= 0 ? &m_Keys[m_ToKey] : nullptr; }
    const KeyPoint& GetFrame() const { return m_Frame; }
    const ob::core::CTimerHandle& GetTimer() const { return m_Timer; }
    void SetKeyPointListener(IKeyPointListener* listener) { m_KeyPointListener = listener; }
    IKeyPointListener* GetKeyPointListener() const { return m_KeyPointListener; }

protected:
    // Copies every field and duplicates the own timer; the tracked sounds stay with the original.
    CClipObject(const CClipObject& other);
    // The object's own keypoints (decoded from the record at Load, so changing them leaves the
    // clip data as it is).
    std::vector<KeyPoint>& MutableKeys() { return m_Keys; }

private:
    void Evaluate(const ClipTransform& transform);
    void Walk(int32_t now, const ClipTransform& transform);
    void Interpolate(int32_t from, int32_t to, float f);
    void Apply(const KeyPoint& key, const ClipTransform& transform);
    void HandleSoundPoints(int32_t keyTime, int64_t lateness);
    void HandleKeyPointEvents(int32_t keyTime);
    void RemoveTracked(size_t index);
    void EnsureOwnTimer();

    CPathObject* m_Path = nullptr;
    ClipRecordView m_Record;
    int32_t m_UserFlags = 0;
    bool m_Muted = false;
    bool m_Visible = true;
    uint8_t m_State = kStopped;
    uint8_t m_RepeatMode = 0;
    uint8_t m_Direction = 0;
    int32_t m_LastTime = -1;
    // The record's keypoints, decoded at Load.
    std::vector<KeyPoint> m_Keys;
    int32_t m_FromKey = -1;
    int32_t m_ToKey = -1;
    KeyPoint m_Frame;
    ob::core::CTimerHandle m_Timer;
    int32_t m_BaseTime = 0;
    IKeyPointListener* m_KeyPointListener = nullptr;

    // Decoded with the keypoints: the record's sound points, events and "snap".
    std::vector<SoundPoint> m_SoundPoints;
    std::vector<KeyPointEvent> m_Events;
    bool m_Snap = false;
    ob::core::CTimeSystem* m_TimeSystem = nullptr;
};

} // namespace ob::misc::anim
