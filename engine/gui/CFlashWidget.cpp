/*
 * Adapts the engine's Flash host to a small interface and drives it from the widget's load, update
 * and draw calls. Load hands the movie to the host and sizes the widget, Update stops a movie that
 * has run out, and Draw stretches the host's current frame over the widget. The host is created
 * before the constructor body runs and is not replaced here, so the methods use it without a null
 * check.
 */
#include "engine/gui/CFlashWidget.h"

#include "engine/graphics/CFlash.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CTexture.h"

#include <algorithm>
#include <limits>

namespace ob::gui
{

namespace
{

// The engine's host: the movie runs as long as its player says it plays.
class CEngineFlashHost : public IFlashMovieHost
{
public:
    CEngineFlashHost() : m_Flash(WString(), ShortString()) {}
    bool LoadMovie(const WString& path, int32_t width, int32_t height, const ShortString& sound) override
    {
        return m_Flash.LoadMovie(path, width, height, sound);
    }
    std::shared_ptr<graphics::CTexture> Render() override { return m_Flash.Render(); }
    bool IsPlaying() const override { return m_Flash.GetPlayState() == graphics::CFlash::kPlaying; }
    bool IsMovieRunning() override { return m_Flash.IsMoviePlaying(); }
    void Stop() override { m_Flash.Stop(); }
    int32_t GetMovieWidth() const override { return m_Flash.GetMovieWidth(); }
    int32_t GetMovieHeight() const override { return m_Flash.GetMovieHeight(); }

private:
    graphics::CFlash m_Flash;
};

// Clamps to 0..32767 before narrowing to 16 bits: a movie 40000 wide gives 32767, where a bare
// cast would wrap to -25536.
int16_t SourceExtent(int32_t value)
{
    return static_cast<int16_t>(std::clamp<int32_t>(value, 0, std::numeric_limits<int16_t>::max()));
}

} // namespace

CFlashWidget::CFlashWidget(const ShortString& name) : CFlashWidget(WString(), 0, 0, ShortString(), name) {}

CFlashWidget::CFlashWidget(const WString& path, uint32_t, uint32_t, const ShortString& sound,
                           const ShortString& name)
    : CWidget(name, 0, 0), m_Flash(std::make_unique<CEngineFlashHost>())
{
    // Inside a constructor the virtual call reaches this class's Load, so an override in a derived
    // class is not run here.
    Load(path, 0, 0, sound);
}

CFlashWidget::~CFlashWidget() = default;

bool CFlashWidget::Load(const WString& path, uint32_t width, uint32_t height, const ShortString& sound)
{
    // The host takes signed extents, so a width of 3000000000 is capped at 2147483647 instead of
    // turning negative. SetSize below gets the uncapped values.
    const int32_t w = static_cast<int32_t>(std::min<uint32_t>(width, std::numeric_limits<int32_t>::max()));
    const int32_t h = static_cast<int32_t>(std::min<uint32_t>(height, std::numeric_limits<int32_t>::max()));
    const bool loaded = m_Flash->LoadMovie(path, w, h, sound);
    SetSize(static_cast<float>(width), static_cast<float>(height));
    return loaded;
}

void CFlashWidget::Draw(graphics::CRenderer& renderer)
{
    CWidget::Draw(renderer);
    const std::shared_ptr<graphics::CTexture> frame = m_Flash->Render();
    if (!frame)
        return;
    const misc::FloatVector size = GetSize();
    const graphics::FloatRect rect{0.0f, 0.0f, size.x, size.y};
    const graphics::SourceRect source{0, 0, SourceExtent(m_Flash->GetMovieWidth()),
                                      SourceExtent(m_Flash->GetMovieHeight())};
    renderer.DrawImageRect(frame.get(), rect, source, misc::Color{255, 255, 255, 255});
}

void CFlashWidget::Update()
{
    if (m_Flash->IsPlaying() && !m_Flash->IsMovieRunning())
        m_Flash->Stop();
}

misc::CRefPtr<CBaseWidget> CFlashWidget::Clone()
{
    // The host has a single owner through its unique pointer and cannot be shared with a copy, so
    // callers must handle an empty result.
    return {};
}

} // namespace ob::gui
