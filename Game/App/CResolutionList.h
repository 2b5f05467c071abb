#pragma once
// game::CResolutionList: the window sizes the game knows and the rule that turns a window size into
// the renderer's design size: the design height is the reference height (the first entry's) and the
// width follows the window's aspect, clamped between 4:3 and 16:9.

#include <cstdint>
#include <functional>
#include <vector>

namespace ob::graphics
{
class CRenderer;
}

namespace game
{

class CResolutionList
{
public:
    struct Size
    {
        int32_t width = 0;
        int32_t height = 0;
        bool operator==(const Size&) const = default;
    };
    // The engine's screen-mode change (full screen, its second flag, width, height).
    using ScreenModeChange = std::function<void(bool, bool, int, int)>;

    static constexpr float kMinAspect = 4.0f / 3.0f;  // 1.3333334
    static constexpr float kMaxAspect = 16.0f / 9.0f; // 1.7777778

    // reference first, then 1280x800, 1024x768, 800x480 and 960x640; the first entry is current.
    explicit CResolutionList(Size reference);

    // Where Apply goes: the renderer's scale mode and source size, and the screen-mode change.
    void Bind(ob::graphics::CRenderer* renderer, ScreenModeChange change);

    // Makes size current (appending it when new) and applies it.
    void Select(Size size);
    // Applies the current size.
    void Apply();
    // The design size of the current entry (its width as Apply computes it).
    Size DesignSize() const;

    const std::vector<Size>& Sizes() const { return m_Sizes; }
    int32_t CurrentIndex() const { return m_Current; }

private:
    std::vector<Size> m_Sizes;
    int32_t m_Current = 0;
    bool m_ScaleMode = false;
    ob::graphics::CRenderer* m_Renderer = nullptr;
    ScreenModeChange m_Change;
};

} // namespace game
