#pragma once
// ob::graphics::CFlash: hosts one Flash movie, painted into a texture that the engine draws like
// any image. The movie player is reached through IFlashControl, a small interface of our own (the
// calls the host makes of the player). No player exists on this platform: unless a control factory
// is installed (tests install a fake), creation fails and every host takes the "no control" path:
// LoadMovie answers false, Render hands back the image resource unchanged (none), and the
// engine-wide pause skips the host. No library is loaded by any name.
//
// Main thread only; all hosts are in one process-wide list used by PauseAll.

#include "engine/ObString.h"
#include "engine/WChar.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ob::graphics
{

class CSurface;
class CTexture;

class IFlashControl
{
public:
    virtual ~IFlashControl() = default;
    // Windowless, transparent background, "no border" scaling; called once after creation.
    virtual void SetTransparent(int32_t scaleMode) = 0;
    // Loads the movie; false when the player refuses it.
    virtual bool PutMovie(const WString& path) = 0;
    virtual void Play() = 0;
    virtual void StopPlay() = 0;
    virtual void GotoFrame(int32_t frame) = 0;
    virtual WString GetVariable(const WString& name) = 0;
    virtual void SetVariable(const WString& name, const WString& value) = 0;
    // The in-place rectangle (0, 0, width, height), as position and as clip.
    virtual void SetObjectRects(int32_t width, int32_t height) = 0;
    // Paints the current picture into pixels (B, G, R, A rows of width x 4 bytes, top first); what
    // the movie does not paint keeps its bytes.
    virtual void Draw(uint32_t* pixels, uint32_t width, uint32_t height) = 0;
    // Whether the movie still plays: false once it has run to its end (or was never started).
    virtual bool IsPlaying() = 0;
};

// The companion sound of a movie, played through the audio manager (FlashSoundConnect.h wires it).
struct FlashSoundServices
{
    std::function<int32_t(const ShortString& name)> play; // PlaySound with every optional value -2
    std::function<void(int32_t handle)> stop;             // Stop without fade
    std::function<void(int32_t handle, bool pause)> pause;
};

class CFlash
{
public:
    enum PlayState : int32_t
    {
        kPaused = 0,
        kPlaying = 1,
        kStopped = 2,
    };

    using ControlFactory = std::function<std::unique_ptr<IFlashControl>()>;
    // How hosts get their control (null: none can be created, the platform's case).
    static void SetControlFactory(ControlFactory factory);
    static void SetSoundServices(FlashSoundServices services);
    static const std::vector<CFlash*>& Hosts();

    // Creates the control and loads the movie at size 0 x 0 (an empty path loads nothing).
    CFlash(const WString& path, const ShortString& sound);
    virtual ~CFlash();
    CFlash(const CFlash&) = delete;
    CFlash& operator=(const CFlash&) = delete;

    bool LoadMovie(const WString& path, int32_t width, int32_t height, const ShortString& sound);
    // The image resource holding the current picture (null without a movie surface).
    std::shared_ptr<CTexture> Render();
    void Play();
    void Stop();
    // The movie variable "pause_count" as text (empty without a control).
    WString GetPauseCount();
    // Engine-wide pause (true) or resume (false) of every host that has a control.
    static void PauseAll(bool pause);

    // The path LoadMovie hands the control: relative paths joined to the current directory, every
    // backslash turned into a slash.
    static WString ResolveMoviePath(const WString& path, const WString& currentDirectory);

    // The player's answer whether the movie still plays; false without a control.
    bool IsMoviePlaying() const { return m_Control && m_Control->IsPlaying(); }

    bool HasControl() const { return m_Control != nullptr; }
    PlayState GetPlayState() const { return m_PlayState; }
    int32_t GetHostPauseCount() const { return m_PauseCount; }
    int32_t GetSoundHandle() const { return m_SoundHandle; }
    int32_t GetMovieWidth() const { return m_Width; }
    int32_t GetMovieHeight() const { return m_Height; }

private:
    void AdjustPauseVariable(int32_t delta);

    std::unique_ptr<IFlashControl> m_Control;
    PlayState m_PlayState = kStopped;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_PauseCount = 0;
    std::shared_ptr<CTexture> m_Texture;
    std::vector<uint32_t> m_Pixels;
    ShortString m_Sound;
    int32_t m_SoundHandle = -1;
};

} // namespace ob::graphics
