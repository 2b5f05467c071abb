#pragma once
// Doubles for the clip object tests: an object that records what the evaluation applies, a
// listener of keypoint events, clip data built from a node, and a time system on a fake clock that
// the clip objects use while the fixture lives.

#include "engine/core/CTimeSystem.h"
#include "engine/misc/anim/CClipObject.h"
#include "engine/misc/anim/ClipData.h"
#include "os/clock.h"

#include <memory>
#include <string>
#include <vector>

namespace clip_test
{

using namespace ob::misc::anim;
using ob::misc::Color;
using ob::misc::FloatVector;

class RecordingObject : public CClipObject
{
public:
    RecordingObject() = default;
    RecordingObject(const RecordingObject&) = default;

    void Draw(ob::graphics::CRenderer&) override {}
    FloatVector GetPosition() const override { return position; }
    void SetCorners(const Corners& c) override { corners = c; }
    Corners GetCorners() const override { return corners; }
    void ResetSize() override {}
    void SetRotation(float a) override { rotation = a; }
    float GetRotation() const override { return rotation; }
    void SetColor(const Color& c) override
    {
        color = c;
        colors.push_back(c);
    }
    Color GetColor() const override { return color; }
    void SetAdditive(bool a) override { additive = a; }
    bool IsAdditive() const override { return additive; }
    int32_t GetFlipFlags() const override { return flip; }
    void SetFlipFlags(int32_t f) override { flip = f; }
    int32_t GetPlayFlags() const override { return play; }
    void SetPlayFlags(int32_t f) override
    {
        play = f;
        playFlags.push_back(f);
    }
    const char* GetTypeName() const override { return "image"; }
    CClipObject* Clone() const override { return new RecordingObject(*this); }
    void SetPositionRaw(const FloatVector& p) override
    {
        position = p;
        positions.push_back(p);
    }

    FloatVector position;
    Corners corners{};
    float rotation = 0.0f;
    Color color;
    bool additive = false;
    int32_t flip = 0;
    int32_t play = 0;
    std::vector<FloatVector> positions;
    std::vector<Color> colors;
    std::vector<int32_t> playFlags;
};

class EventLog : public IKeyPointListener
{
public:
    void OnKeyPoint(const ob::ShortString& id) override { ids.emplace_back(id.View()); }
    std::vector<std::string> ids;
};

// Keypoints at the given times; each key k gets the event "e<t>", and a sound point "s<t>" when
// sounds is set.
inline ClipNode NodeWithKeys(const std::vector<int32_t>& times, int32_t repeat = 0, int32_t direction = 0,
                             bool sounds = false)
{
    ClipNode node;
    node.m_Kind = kClipNodeImage;
    node.m_Id = "node";
    node.m_Visible = true;
    node.m_RepeatMode = repeat;
    node.m_Direction = direction;
    for (int32_t t : times)
    {
        KeyPoint k;
        k.m_Time = t;
        k.m_Position = {static_cast<float>(t), 0.0f};
        k.m_Interpolate = true;
        node.m_Keys.push_back(k);
        const std::string id = std::to_string(t);
        node.m_Events.push_back({t, ob::ShortString(("e" + id).c_str())});
        if (sounds)
            node.m_Sounds.push_back({t, ob::ShortString(("s" + id).c_str())});
    }
    return node;
}

// The block of one node and a view of its record.
struct OneNodeClip
{
    explicit OneNodeClip(const ClipNode& node)
    {
        ClipDocument doc;
        doc.m_Nodes.push_back(node);
        block = WriteClipData(doc);
        record = {block.data() + clipdata::kHeaderSize, node.StoredSize()};
    }
    std::vector<uint8_t> block;
    ClipRecordView record;
};

// A time system on a fake clock, used by every clip object made while it lives.
struct ClipTime
{
    ClipTime()
    {
        clock.Advance(20); // the first step absorbs the start offset
        time.Step();
        CClipObject::SetTimeSystem(&time);
    }
    ~ClipTime() { CClipObject::SetTimeSystem(nullptr); }
    void Step(uint64_t ms)
    {
        clock.Advance(ms);
        time.Step();
    }
    os::FakeClock clock{1000};
    ob::core::CTimeSystem time{clock};
};

} // namespace clip_test
