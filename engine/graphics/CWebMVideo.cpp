/*
 * Plays one WebM stream, or a colour and an alpha stream combined, onto a surface. Update advances
 * the clock; Draw runs UpdateFrame, which compares the clock with the stored block times and
 * brings in a new picture when they no longer cover it. QueueTask then lets the thread pool decode
 * and convert the following picture ahead of time. Until that task has been waited for, the
 * decoders, cursors and buffer are in its hands, so other code calls CancelTask or Wait before it
 * touches them. Without a pool the same work is done inside UpdateFrame.
 */
#include "engine/core/CTimeSystem.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/graphics/CVideo.h"
#include "engine/res/CVideosFactory.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace ob::graphics
{

namespace
{

// Both pointers are set from outside and are not deleted here. Without a pool, videos decode on
// the calling thread.
mt::CThreadPool* g_Pool = nullptr;
core::CTimeSystem* g_Time = nullptr;

// Pixel buffers above 1 GiB are refused like a failed allocation (sizes come from the file).
constexpr uint64_t kMaxBufferBytes = 1ull << 30;

} // namespace

void CVideo::SetThreadPool(mt::CThreadPool* pool)
{
    g_Pool = pool;
}

void CVideo::SetTimeSystem(core::CTimeSystem* time)
{
    g_Time = time;
}

mt::CThreadPool* CVideo::ThreadPool()
{
    return g_Pool;
}

// ---- decode task ----

void CDecodeTask::DecodeAhead()
{
    // Decodes ahead and converts the result into the shared buffer. Each cursor is put back
    // afterwards, so the decoder is m_Decoded[s] blocks ahead of it; whoever collects the task
    // must Skip that many, or the same blocks would be decoded again.
    VideoPlayback& p = *m_Playback;
    for (uint32_t s = 0; s < p.m_StreamCount; ++s)
    {
        m_Decoded[s] = 0;
        // Mode 1 leaves out the alpha stream and mode 2 the colour stream, because its next block
        // is due later. Its count stays 0 and its last picture is used again.
        if (p.m_StreamCount == 2 && ((m_Mode == 1 && s == 1) || (m_Mode == 2 && s == 0)))
            continue;
        CWebMStream& stream = p.m_Streams[s].m_Stream;
        CWebMBlockCursor* cursor = stream.Cursor();
        if (!cursor)
            continue;
        cursor->PushPosition();
        while (cursor->NextBlock())
        {
            stream.DecodeCurrent();
            ++m_Decoded[s];
            // A block of duration 0 is never due for display, but later frames may depend on it,
            // so it is decoded and the loop goes on. Next blocks at 40, 40 and 80 give a count of
            // 2.
            if (cursor->GetBlockDuration() != 0)
                break;
        }
        cursor->PopPosition();
    }
    const vpx_image_t* colour = p.m_Streams[0].m_Stream.Picture();
    if (!p.m_Buffer || !colour)
        return;
    if (p.m_StreamCount == 2)
    {
        if (const vpx_image_t* alpha = p.m_Streams[1].m_Stream.Picture())
            Yuv420ToRgba(p.m_Buffer.get(), *colour, *alpha, p.m_BufferWidth, p.m_BufferHeight);
    }
    else
        Yuv420ToRgb(p.m_Buffer.get(), *colour, p.m_BufferWidth, p.m_BufferHeight);
}

// ---- shared video ----

CWebMVideo::CWebMVideo(uint32_t streams) : m_Playback(std::make_unique<VideoPlayback>())
{
    m_Playback->m_StreamCount = streams;
    mt::CThreadPool* pool = CVideo::ThreadPool();
    // The task is created only if the pool is running at this point. Otherwise QueueTask returns
    // at once and the video decodes synchronously, even if a pool is started later.
    if (pool != nullptr && pool->IsStarted())
    {
        m_Playback->m_Task = streams == 2 ? std::make_unique<CDecodeTaskTranslucent>(m_Playback.get())
                                          : std::make_unique<CDecodeTask>(m_Playback.get());
        m_Playback->m_HasDecodeTask = true;
    }
}

CWebMVideo::~CWebMVideo()
{
    Close();
    m_Texture.reset();
}

// Cancel alone is not enough, as the task may already be running, hence the Wait. A task that
// never ran leaves the counts at the 0 set by QueueTask, and the cursors stay where they are.
void CWebMVideo::CancelTask()
{
    VideoPlayback& p = *m_Playback;
    if (p.m_TaskId == -1 || !p.m_Task)
        return;
    if (mt::CThreadPool* pool = CVideo::ThreadPool())
    {
        pool->Cancel(p.m_TaskId);
        pool->Wait(p.m_TaskId);
    }
    // Whatever the task decoded is in the decoder now: keep the cursors level with it.
    for (uint32_t s = 0; s < p.m_StreamCount; ++s)
    {
        if (CWebMBlockCursor* cursor = p.m_Streams[s].m_Stream.Cursor())
            cursor->Skip(p.m_Task->m_Decoded[s]);
        p.m_Task->m_Decoded[s] = 0;
    }
    p.m_TaskId = -1;
}

// Expects no outstanding task, as m_TaskId can hold just one, and needs TakeTimes to have run for
// the current picture, as m_NextTime decides which streams are decoded.
void CWebMVideo::QueueTask()
{
    VideoPlayback& p = *m_Playback;
    if (!p.m_HasDecodeTask || !p.m_Task)
        return;
    mt::CThreadPool* pool = CVideo::ThreadPool();
    if (pool == nullptr || !pool->IsStarted())
        return;
    p.m_Task->m_Decoded[0] = p.m_Task->m_Decoded[1] = 0;
    if (p.m_StreamCount == 2)
    {
        const int64_t colourNext = p.m_Streams[0].m_NextTime;
        const int64_t alphaNext = p.m_Streams[1].m_NextTime;
        // With colour next at 40 and alpha next at 80 the mode is 1 and only colour is decoded;
        // with equal times it is 0 and both are.
        p.m_Task->m_Mode = colourNext == alphaNext ? 0 : (colourNext < alphaNext ? 1 : 2);
    }
    p.m_TaskId = pool->Enqueue(p.m_Task.get());
}

void CWebMVideo::Close()
{
    // The task reads the streams and writes the buffer, so it has to be finished before either is
    // released.
    CancelTask();
    VideoPlayback& p = *m_Playback;
    for (uint32_t s = 0; s < p.m_StreamCount; ++s)
        p.m_Streams[s].m_Stream.Close();
    p.m_Buffer.reset();
    p.m_Open = false;
    // The surface goes with its last image resource.
    m_Texture.reset();
    m_Surface = nullptr;
}

void CWebMVideo::Resume()
{
    // An unmatched resume would leave the count below 0 and the video frozen.
    if (m_Playback->m_PauseCount > 0)
        --m_Playback->m_PauseCount;
}

// Stream 0 supplies the duration, in milliseconds, and the size for the whole video; the duration
// of the alpha stream is not consulted.
uint32_t CWebMVideo::GetDuration() const
{
    return static_cast<uint32_t>(m_Playback->m_Streams[0].m_Stream.Duration());
}

uint32_t CWebMVideo::GetWidth() const
{
    return static_cast<uint32_t>(m_Playback->m_Streams[0].m_Stream.Width());
}

uint32_t CWebMVideo::GetHeight() const
{
    return static_cast<uint32_t>(m_Playback->m_Streams[0].m_Stream.Height());
}

// The common second half of opening, called with the streams already open: makes the buffer and
// the surface, decodes the first block of each stream and shows the result. m_Open is set only
// once all of this is in place.
bool CWebMVideo::FinishOpen()
{
    VideoPlayback& p = *m_Playback;
    const uint64_t w = p.m_Streams[0].m_Stream.Width();
    const uint64_t h = p.m_Streams[0].m_Stream.Height();
    const uint64_t bytes = w * h * 4;
    // The allocation comes last in the condition, so it is attempted only for a size that passed
    // the other tests. The 0xFFFF limits match the uint16_t arguments of CreateSurface and also
    // rule out sizes for which w * h * 4 would wrap. 16384 x 16384 is exactly 1 GiB and still
    // accepted.
    if (w == 0 || h == 0 || w > 0xFFFF || h > 0xFFFF || bytes > kMaxBufferBytes ||
        !(p.m_Buffer = std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes])))
    {
        std::fputs("can't allocate buffer\n", stdout);
        std::fflush(stdout);
        return false; // nothing may be converted into a buffer that does not exist
    }
    // ConvertAndUpload uploads the buffer even if no picture was decoded, so it must not hold
    // leftover memory.
    std::memset(p.m_Buffer.get(), 0, bytes);
    p.m_BufferWidth = static_cast<uint32_t>(w);
    p.m_BufferHeight = static_cast<uint32_t>(h);
    p.m_Time = 0;
    p.m_Ended = false;
    for (uint32_t s = 0; s < p.m_StreamCount; ++s)
    {
        VideoStreamState& st = p.m_Streams[s];
        st.m_CurrentTime = st.m_CurrentDuration = st.m_NextTime = st.m_NextDuration = 0;
    }
    if (m_Surface == nullptr)
    {
        res::CGraphicsFactory* factory = res::CGraphicsFactory::Instance();
        m_Surface = factory ? factory->CreateSurface(uint16_t(w), uint16_t(h), false) : nullptr;
        if (m_Surface == nullptr)
            return false;
        m_Surface->m_Flags |= CSurface::kFlagEvictable;
        m_Texture = std::make_shared<CTexture>(m_Surface, nullptr, nullptr);
    }
    for (uint32_t s = 0; s < p.m_StreamCount; ++s)
        p.m_Streams[s].m_Stream.DecodeNext();
    p.m_Open = true;
    ConvertAndUpload();
    // A single stream keeps its times at 0 instead, so the first UpdateFrame takes it as stale,
    // normally finds the cursor already on the right block, and queues the first task.
    if (p.m_StreamCount == 2)
        TakeTimes();
    return true;
}

void CWebMVideo::ConvertAndUpload()
{
    VideoPlayback& p = *m_Playback;
    const vpx_image_t* colour = p.m_Streams[0].m_Stream.Picture();
    if (p.m_Buffer && colour)
    {
        if (p.m_StreamCount == 2)
        {
            // Without an alpha picture the conversion is left out and the earlier contents of the
            // buffer are uploaded.
            if (const vpx_image_t* alpha = p.m_Streams[1].m_Stream.Picture())
                Yuv420ToRgba(p.m_Buffer.get(), *colour, *alpha, p.m_BufferWidth, p.m_BufferHeight);
        }
        else
            Yuv420ToRgb(p.m_Buffer.get(), *colour, p.m_BufferWidth, p.m_BufferHeight);
    }
    if (m_Surface && p.m_Buffer)
        m_Surface->UploadPixels(reinterpret_cast<const uint32_t*>(p.m_Buffer.get()));
}

// Must run while no task is using the cursors, so it comes before QueueTask. The stored copies let
// UpdateFrame judge the clock without touching a cursor that a task may be moving.
void CWebMVideo::TakeTimes()
{
    VideoPlayback& p = *m_Playback;
    for (uint32_t s = 0; s < p.m_StreamCount; ++s)
    {
        VideoStreamState& st = p.m_Streams[s];
        CWebMBlockCursor* cursor = st.m_Stream.Cursor();
        if (!cursor)
            continue;
        st.m_CurrentTime = cursor->GetTime();
        st.m_CurrentDuration = cursor->GetBlockDuration();
        cursor->PeekNext(st.m_NextTime, st.m_NextDuration);
    }
}

// Keeps the picture as long as the clock lies within the current block of every stream. Otherwise
// it ends or wraps at the duration, takes over the task's picture if that fits, or decodes here:
// one step if the next block covers the time, a seek if not.
void CWebMVideo::UpdateFrame()
{
    VideoPlayback& p = *m_Playback;
    if (!p.m_Open || p.m_Ended)
        return;
    int64_t t = p.m_Time;
    auto inCurrent = [&t](const VideoStreamState& st)
    { return st.m_CurrentTime <= t && t < st.m_CurrentTime + st.m_CurrentDuration; };
    auto inNext = [&t](const VideoStreamState& st)
    { return st.m_NextTime <= t && t < st.m_NextTime + st.m_NextDuration; };
    bool stale[2] = {false, false};
    bool anyStale = false;
    for (uint32_t s = 0; s < p.m_StreamCount; ++s)
        anyStale |= (stale[s] = !inCurrent(p.m_Streams[s]));
    if (!anyStale)
    {
        if (m_Surface && m_Surface->m_Texture == 0)
        {
            // The budget dropped the texture: the picture is still in the buffer.
            CancelTask();
            if (m_Surface && p.m_Buffer)
                m_Surface->UploadPixels(reinterpret_cast<const uint32_t*>(p.m_Buffer.get()));
        }
        return;
    }
    const int64_t duration = p.m_Streams[0].m_Stream.Duration();
    if (t >= duration)
    {
        if (!p.m_Loop)
        {
            // The last picture stays on the surface from here on, until Seek clears the flag.
            p.m_Ended = true;
            return;
        }
        // At 5030 in a stream of 5000 ms, play goes on at 30, so the overshoot is not lost. A
        // duration of 0 restarts at 0 and avoids a division by zero.
        t = duration > 0 ? t % duration : 0;
        p.m_Time = static_cast<uint32_t>(t);
        CancelTask();
        for (uint32_t s = 0; s < p.m_StreamCount; ++s)
            p.m_Streams[s].m_Stream.Seek(t);
        // The stored next blocks belong to the time before the wrap: the seek already decoded.
    }
    else
    {
        bool usedTask = false;
        if (p.m_TaskId != -1 && p.m_Task)
        {
            // Waiting for the task pays off only if the next block of each stale stream covers t.
            // With a next block at 40 that lasts 40, t = 50 waits for the task, while t = 90
            // cancels it and seeks.
            bool ahead = true;
            for (uint32_t s = 0; s < p.m_StreamCount; ++s)
                ahead &= !stale[s] || inNext(p.m_Streams[s]);
            if (ahead)
            {
                mt::CThreadPool* pool = CVideo::ThreadPool();
                if (pool)
                    pool->Wait(p.m_TaskId);
                for (uint32_t s = 0; s < p.m_StreamCount; ++s)
                {
                    if (CWebMBlockCursor* cursor = p.m_Streams[s].m_Stream.Cursor())
                        cursor->Skip(p.m_Task->m_Decoded[s]);
                    p.m_Task->m_Decoded[s] = 0;
                }
                p.m_TaskId = -1;
                usedTask = true;
                // The cursors have moved, so they are asked again: the task's picture is used as
                // it is only if each of them now stands on a block that covers t.
                for (uint32_t s = 0; s < p.m_StreamCount; ++s)
                    usedTask &=
                        p.m_Streams[s].m_Stream.Cursor() && p.m_Streams[s].m_Stream.Cursor()->Contains(t);
            }
            else
                CancelTask();
            if (usedTask)
            {
                // The task has already converted its picture into the buffer, so only the upload
                // is left.
                if (m_Surface && p.m_Buffer)
                    m_Surface->UploadPixels(reinterpret_cast<const uint32_t*>(p.m_Buffer.get()));
                TakeTimes();
                QueueTask();
                return;
            }
        }
        for (uint32_t s = 0; s < p.m_StreamCount; ++s)
        {
            VideoStreamState& st = p.m_Streams[s];
            // The stored m_NextTime may still describe the very block a task moved this cursor to,
            // and without this test DecodeNext would go one block too far.
            if (CWebMBlockCursor* cursor = st.m_Stream.Cursor(); cursor && cursor->Contains(t))
                continue; // already there (a task's blocks)
            if (inNext(st))
                st.m_Stream.DecodeNext();
            else if (stale[s] || p.m_StreamCount == 1)
                st.m_Stream.Seek(t);
        }
    }
    // The upload has to come before QueueTask, because the new task writes the next picture into
    // the same buffer.
    ConvertAndUpload();
    TakeTimes();
    QueueTask();
}

void CWebMVideo::Seek(uint32_t ms)
{
    VideoPlayback& p = *m_Playback;
    if (!p.m_Open || int64_t(ms) >= p.m_Streams[0].m_Stream.Duration())
        return;
    CancelTask();
    p.m_Time = ms;
    p.m_Ended = false;
    for (uint32_t s = 0; s < p.m_StreamCount; ++s)
    {
        VideoStreamState& st = p.m_Streams[s];
        // A start of -1 with a duration of 0 covers no time, so UpdateFrame finds each stream
        // stale and cannot take the next block by mistake. Calling it directly also makes a seek
        // show its picture while the video is paused.
        st.m_CurrentTime = st.m_NextTime = -1;
        st.m_CurrentDuration = st.m_NextDuration = 0;
    }
    UpdateFrame();
}

void CWebMVideo::Draw(CRenderer& renderer, float x, float y, float width, float height,
                      const misc::Color& color)
{
    VideoPlayback& p = *m_Playback;
    if (!p.m_Open)
        return;
    // A paused video is still drawn, with the picture it had.
    if (p.m_PauseCount == 0)
        UpdateFrame();
    if (!m_Texture)
        return;
    // A negative width or height selects the video's own, each independently of the other.
    if (width < 0.0f)
        width = static_cast<float>(GetWidth());
    if (height < 0.0f)
        height = static_cast<float>(GetHeight());
    renderer.DrawImageFrame(m_Texture.get(), FloatRect{x, y, width, height}, -1, color);
}

void CWebMVideo::Update()
{
    VideoPlayback& p = *m_Playback;
    if (!p.m_Open || p.m_PauseCount != 0)
        return;
    const int32_t delta = (g_Time ? *g_Time : core::CTimeSystem::Instance()).FrameDelta();
    // A negative delta cast to uint32_t would throw the clock far ahead. The end of the stream is
    // not checked here; UpdateFrame deals with it.
    if (delta > 0)
        p.m_Time += static_cast<uint32_t>(delta);
}

// ---- the two kinds ----

bool CWebMOpaqueVideo::Open(const uint8_t* data, uint32_t size)
{
    if (m_Playback->m_Open)
        Close();
    if (!m_Playback->m_Streams[0].m_Stream.Open(data, size))
        return false;
    return FinishOpen();
}

bool CWebMTranslucentVideo::OpenTranslucent(const uint8_t* colour, uint32_t colourSize, const uint8_t* alpha,
                                            uint32_t alphaSize)
{
    CWebMStream& c = m_Playback->m_Streams[0].m_Stream;
    CWebMStream& a = m_Playback->m_Streams[1].m_Stream;
    if (!c.Open(colour, colourSize) || !a.Open(alpha, alphaSize))
        return false;
    // Both pictures are read at the same x and y into one buffer, so their sizes must agree.
    if (c.Width() != a.Width() || c.Height() != a.Height())
    {
        std::fputs("Video and alpha video has diffrent width or height\n", stdout);
        std::fflush(stdout);
        return false;
    }
    return FinishOpen();
}

// ---- creation ----

CVideo* CreateVideo(const ShortString& file, const uint8_t* colour, uint32_t colourSize, const uint8_t* alpha,
                    uint32_t alphaSize, bool& ok)
{
    // Failure is reported through ok, not through the pointer: a video that could not be opened is
    // still returned, and the caller has to destroy it. Null is returned only for .ogv, which is
    // looked for anywhere in the name.
    ok = true;
    if (std::strstr(file.c_str(), ".ogv") != nullptr)
    {
        diag::CLog::Instance().Write("graphics", 3, "Video format is not supported: %s", file.c_str());
        ok = false;
        return nullptr;
    }
    // An alpha file of size 0 counts as none, and the video is opened as opaque.
    if (alpha != nullptr && alphaSize != 0)
    {
        auto* video = new CWebMTranslucentVideo();
        if (!video->OpenTranslucent(colour, colourSize, alpha, alphaSize))
        {
            diag::CLog::Instance().Write("graphics", 3, "Can't load translucent video: %s", file.c_str());
            ok = false;
        }
        return video;
    }
    auto* video = new CWebMOpaqueVideo();
    if (!video->Open(colour, colourSize))
    {
        diag::CLog::Instance().Write("graphics", 3, "Can't load opaque video: %s", file.c_str());
        ok = false;
    }
    return video;
}

void RegisterVideoServices()
{
    res::VideoServices services;
    services.create = [](const ShortString& file, const uint8_t* colour, uint32_t colourSize,
                         const uint8_t* alpha, uint32_t alphaSize, bool& ok)
    { return CreateVideo(file, colour, colourSize, alpha, alphaSize, ok); };
    // Rewinding is a plain Seek, so it has no effect on a video that is not open or has a duration
    // of 0.
    services.rewind = [](CVideo* video) { video->Seek(0); };
    services.destroy = [](CVideo* video) { delete video; };
    res::CVideosFactory::SetVideoServices(std::move(services));
}

} // namespace ob::graphics
