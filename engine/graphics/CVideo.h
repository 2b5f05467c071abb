#pragma once
// Videos drawn as images: an opaque WebM video from one file, or a translucent one from a colour
// file and an alpha ("mask") file of equal size whose luma becomes the alpha channel. Frames are
// decoded lazily when drawn: the frame shown is the one whose block covers the video time at the
// moment of drawing. The data buffers must outlive the video (it reads from them).
//
// Main thread only. When the engine's thread pool is started (never in this system) each video
// also decodes one frame ahead on the pool (CDecodeTask); otherwise everything runs inline in Draw.

#include "engine/ObString.h"
#include "engine/graphics/CWebMStream.h"
#include "engine/graphics/Color.h"
#include "engine/mt/CThreadPool.h"

#include <cstdint>
#include <memory>

namespace ob::core
{
class CTimeSystem;
}

namespace ob::graphics
{

class CRenderer;
class CSurface;
class CTexture;

class CVideo
{
public:
    virtual bool OpenTranslucent(const uint8_t*, uint32_t, const uint8_t*, uint32_t) { return false; }
    virtual bool Open(const uint8_t*, uint32_t) { return false; }
    virtual ~CVideo() = default;
    virtual void Close() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Seek(uint32_t ms) = 0;
    virtual void Draw(CRenderer& renderer, float x, float y, float width, float height,
                      const misc::Color& color) = 0;
    virtual void Draw(CRenderer& renderer, float x, float y, float width, float height)
    {
        Draw(renderer, x, y, width, height, misc::Color{});
    }
    virtual void Draw(CRenderer& renderer, float x, float y)
    {
        Draw(renderer, x, y, -1.0f, -1.0f, misc::Color{});
    }
    virtual void Update() = 0;
    virtual uint32_t GetTime() const = 0;
    virtual uint32_t GetDuration() const = 0;
    virtual uint32_t GetWidth() const = 0;
    virtual uint32_t GetHeight() const = 0;
    virtual void SetLoop(bool loop) = 0;

    // The pool videos made from now on decode ahead on, when it is started (the application's
    // pool; null: none).
    static void SetThreadPool(mt::CThreadPool* pool);
    static mt::CThreadPool* ThreadPool();
    // The time system whose frame delta Update adds (null: the process's).
    static void SetTimeSystem(core::CTimeSystem* time);
};

// One stream's place in its video: the stream and the times of its current and next block.
struct VideoStreamState
{
    CWebMStream m_Stream;
    int64_t m_NextTime = 0;
    int64_t m_NextDuration = 0;
    int64_t m_CurrentTime = 0;
    int64_t m_CurrentDuration = 0;
};

class CDecodeTask;

// The playback record of a video (one stream for opaque videos, colour and alpha for translucent).
struct VideoPlayback
{
    bool m_Loop = false;
    bool m_Ended = false;
    int32_t m_PauseCount = 0;
    uint32_t m_Time = 0;
    std::unique_ptr<uint8_t[]> m_Buffer;
    VideoStreamState m_Streams[2];
    uint32_t m_StreamCount = 1;
    bool m_Open = false;
    uint32_t m_BufferWidth = 0;
    uint32_t m_BufferHeight = 0;
    bool m_HasDecodeTask = false;
    int32_t m_TaskId = -1;
    std::unique_ptr<CDecodeTask> m_Task;
};

// Decodes the blocks after the current one, up to the first with a non-zero duration, without
// moving the cursor; converts the picture into the buffer. For translucent videos the mode picks
// the streams: 0 both, 1 colour only, 2 alpha only.
class CDecodeTask : public mt::CThreadPool::CTask
{
public:
    explicit CDecodeTask(VideoPlayback* playback) : m_Playback(playback) {}
    void Run() override { DecodeAhead(); }
    void DecodeAhead();

    VideoPlayback* m_Playback;
    int m_Decoded[2] = {0, 0};
    int m_Mode = 0;
};

class CDecodeTaskTranslucent : public CDecodeTask
{
public:
    using CDecodeTask::CDecodeTask;
};

// What both WebM videos share; the two kinds differ in their stream count and open.
class CWebMVideo : public CVideo
{
public:
    using CVideo::Draw;
    ~CWebMVideo() override;

    void Close() override;
    void Pause() override { ++m_Playback->m_PauseCount; }
    void Resume() override;
    void Seek(uint32_t ms) override;
    void Draw(CRenderer& renderer, float x, float y, float width, float height,
              const misc::Color& color) override;
    void Update() override;
    uint32_t GetTime() const override { return m_Playback->m_Time; }
    uint32_t GetDuration() const override;
    uint32_t GetWidth() const override;
    uint32_t GetHeight() const override;
    void SetLoop(bool loop) override { m_Playback->m_Loop = loop; }

    bool IsOpen() const { return m_Playback->m_Open; }
    bool IsEnded() const { return m_Playback->m_Ended; }
    int32_t PauseCount() const { return m_Playback->m_PauseCount; }
    CSurface* Surface() const { return m_Surface; }
    const uint8_t* Pixels() const { return m_Playback->m_Buffer.get(); }
    VideoPlayback& Playback() { return *m_Playback; }

protected:
    CWebMVideo(uint32_t streams);
    // After the streams opened: buffer, surface, first frame; false when the buffer or surface
    // cannot be made.
    bool FinishOpen();
    void UpdateFrame();
    void ConvertAndUpload();
    void CancelTask();
    void QueueTask();
    void TakeTimes();

    std::unique_ptr<VideoPlayback> m_Playback;
    CSurface* m_Surface = nullptr;
    std::shared_ptr<CTexture> m_Texture;
};

class CWebMOpaqueVideo : public CWebMVideo
{
public:
    CWebMOpaqueVideo() : CWebMVideo(1) {}
    bool Open(const uint8_t* data, uint32_t size) override;
};

class CWebMTranslucentVideo : public CWebMVideo
{
public:
    CWebMTranslucentVideo() : CWebMVideo(2) {}
    bool OpenTranslucent(const uint8_t* colour, uint32_t colourSize, const uint8_t* alpha,
                         uint32_t alphaSize) override;
};

// Makes the video of a "Video" asset; ok false on failure (the video is still returned, except for
// the refused ".ogv" names, which give null).
CVideo* CreateVideo(const ShortString& file, const uint8_t* colour, uint32_t colourSize, const uint8_t* alpha,
                    uint32_t alphaSize, bool& ok);

// Connects CreateVideo to the videos factory (its creation, rewind and destroy hooks).
void RegisterVideoServices();

} // namespace ob::graphics
