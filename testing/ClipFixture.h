#pragma once
// Clip XML handed to a clips factory as a loaded asset, and a time system on a fake clock that the
// clip objects made while it lives run on. Header-only: tests that use it link ob_anim.

#include "engine/core/CTimeSystem.h"
#include "engine/misc/anim/CClipObject.h"
#include "engine/misc/anim/ClipServices.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CClipsFactory.h"
#include "engine/res/CXmlAssetDesc.h"
#include "engine/res/ResultCodes.h"
#include "os/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace testing_support
{

// The bytes as a loaded asset's one heap buffer; the factory that takes it frees it.
inline ob::res::CAssetData* HeapAssetData(const std::string& bytes)
{
    auto* data = new ob::res::CAssetData();
    auto* copy = new uint8_t[bytes.size() + 1];
    std::memcpy(copy, bytes.data(), bytes.size());
    data->m_Buffers[0] = {copy, static_cast<uint32_t>(bytes.size()), ob::fs::kFileBufferHeapArray};
    data->m_Count = 1;
    return data;
}

// The clip of that id, as the factory keeps an XML clip asset.
inline void AddClipXml(ob::res::CClipsFactory& clips, const char* id, const std::string& xml)
{
    auto* desc =
        new ob::res::CCommonAssetDesc(ob::ShortString("Clip"), ob::ShortString(id), ob::ShortString("p"));
    desc->ReleaseProfile();
    desc->m_File.Assign((std::string(id) + ".xml").c_str());
    ASSERT_EQ(clips.OnNewResource(desc, HeapAssetData(xml)), ob::res::kResOk) << id;
}

// A clips factory with the clip services registered, and the clip objects' clock on a fake one that
// only moves when Step is called.
struct ClipWorld
{
    ClipWorld()
    {
        ob::misc::anim::RegisterClipServices();
        clock.Advance(20); // the first step absorbs the start offset
        time.Step();
        ob::misc::anim::CClipObject::SetTimeSystem(&time);
    }
    ~ClipWorld()
    {
        ob::misc::anim::CClipObject::SetTimeSystem(nullptr);
        ob::res::CClipsFactory::SetClipServices({});
    }
    ClipWorld(const ClipWorld&) = delete;
    ClipWorld& operator=(const ClipWorld&) = delete;

    void Add(const char* id, const std::string& xml) { AddClipXml(clips, id, xml); }
    void Step(uint64_t ms)
    {
        clock.Advance(ms);
        time.Step();
    }

    os::FakeClock clock{1000};
    ob::core::CTimeSystem time{clock};
    ob::res::CClipsFactory clips;
};

} // namespace testing_support
