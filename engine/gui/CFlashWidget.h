#pragma once
// ob::gui::CFlashWidget: gives a Flash movie a place in the widget tree. The movie is played by
// the engine's Flash host; the widget loads it with a size and an optional companion sound, draws
// the current frame over its children and stops the movie once the player says it has ended.
// Registry type "flash_widget": it has no template attributes of its own, code gives it a movie
// through Load. A Flash widget cannot be copied (Clone gives none).
//
// Without a Flash player on the platform the host takes its "no control" path: no movie loads,
// nothing plays and nothing is drawn over the children; the widget still takes the given size.

#include "engine/WChar.h"
#include "engine/gui/CWidget.h"

#include <cstdint>
#include <memory>

namespace ob::graphics
{
class CTexture;
}

namespace ob::gui
{

// What the widget asks of its movie host, the engine's Flash host (CFlash, whose player tests fake).
class IFlashMovieHost
{
public:
    virtual ~IFlashMovieHost() = default;
    virtual bool LoadMovie(const WString& path, int32_t width, int32_t height, const ShortString& sound) = 0;
    // The frame texture holding the current picture; null without a movie.
    virtual std::shared_ptr<graphics::CTexture> Render() = 0;
    // The host is in its playing state.
    virtual bool IsPlaying() const = 0;
    // The player still plays the movie (asked only in the playing state).
    virtual bool IsMovieRunning() = 0;
    // Back to the first frame, playback and the companion sound stopped.
    virtual void Stop() = 0;
    // The size of the loaded frame texture.
    virtual int32_t GetMovieWidth() const = 0;
    virtual int32_t GetMovieHeight() const = 0;
};

class CFlashWidget : public CWidget
{
public:
    // The registry's form: no movie, size 0 x 0.
    explicit CFlashWidget(const ShortString& name);
    // The host starts without a movie, then Load with the path at 0 x 0 (width and height are not
    // used here).
    CFlashWidget(const WString& path, uint32_t width, uint32_t height, const ShortString& sound,
                 const ShortString& name);
    ~CFlashWidget() override;

    // The children first, then the frame texture's loaded area stretched over the widget.
    void Draw(graphics::CRenderer& renderer) override;
    // While playing: stops the movie once the player says it no longer plays.
    void Update() override;
    misc::CRefPtr<CBaseWidget> Clone() override;

    // ---- Added after the slots of CWidget ----
    // Loads the movie (an empty path or a missing player loads nothing), then takes the size
    // whatever the load gave.
    virtual bool Load(const WString& path, uint32_t width, uint32_t height, const ShortString& sound);

    IFlashMovieHost& GetHost() { return *m_Flash; }

private:
    std::unique_ptr<IFlashMovieHost> m_Flash;
};

} // namespace ob::gui
