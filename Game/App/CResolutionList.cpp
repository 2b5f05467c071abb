/*
 * Keeps a list of window sizes with one marked current, and sends the current one to the renderer
 * and the screen-mode callback. Select finds or appends a size and then runs Apply, which brings
 * the index into range, hands the renderer the result of DesignSize and hands the callback the raw
 * window size. Bind only stores the two targets, so a size selected earlier reaches them at the
 * next Apply.
 */
#include "Game/App/CResolutionList.h"

#include "engine/graphics/CRenderer.h"

#include <algorithm>

namespace game
{

CResolutionList::CResolutionList(Size reference)
    : m_Sizes{reference, {1280, 800}, {1024, 768}, {800, 480}, {960, 640}}
{
}

void CResolutionList::Bind(ob::graphics::CRenderer* renderer, ScreenModeChange change)
{
    m_Renderer = renderer;
    m_Change = std::move(change);
}

void CResolutionList::Select(Size size)
{
    const auto found = std::find(m_Sizes.begin(), m_Sizes.end(), size);
    if (found != m_Sizes.end())
        m_Current = static_cast<int32_t>(found - m_Sizes.begin());
    else
    {
        m_Sizes.push_back(size);
        m_Current = static_cast<int32_t>(m_Sizes.size()) - 1;
    }
    Apply();
}

CResolutionList::Size CResolutionList::DesignSize() const
{
    const int32_t count = static_cast<int32_t>(m_Sizes.size());
    // Wraps a local copy because the method is const; Apply does the same wrap on m_Current
    // itself. The list is never empty, as the constructor fills it and nothing removes entries, so
    // index 0 exists.
    int32_t index = m_Current;
    if (index >= count)
        index = 0;
    else if (index < 0)
        index = count - 1;
    const Size& current = m_Sizes[size_t(index)];
    // A height of zero or less is replaced by 1 to avoid dividing by zero; the clamp then bounds
    // the result.
    const float height = current.height > 0 ? float(current.height) : 1.0f;
    const float aspect = std::clamp(float(current.width) / height, kMinAspect, kMaxAspect);
    const int32_t reference = m_Sizes.front().height;
    // The cast drops the fraction: with a 1024x768 reference and 1280x800 current, the aspect is
    // 1.6 and 768 * 1.6 = 1228.8 gives 1228x768.
    return {static_cast<int32_t>(float(reference) * aspect), reference};
}

void CResolutionList::Apply()
{
    const int32_t count = static_cast<int32_t>(m_Sizes.size());
    if (m_Current >= count)
        m_Current = 0;
    else if (m_Current < 0)
        m_Current = count - 1;
    const Size design = DesignSize();
    if (m_Renderer != nullptr)
    {
        m_Renderer->SetScaleMode(m_ScaleMode ? 1 : 0);
        m_Renderer->SetSourceSize(design.width, design.height);
    }
    const Size& current = m_Sizes[size_t(m_Current)];
    if (m_Change)
        m_Change(false, false, current.width, current.height);
}

} // namespace game
