#pragma once
// game::CTutorialClipWidget: a short run of explanation clips over a window, each centred on its
// point, faded in, dismissed by a tap once fully shown, and faded out; after the last one it calls
// back and removes itself. Main thread only.

#include "engine/gui/CClipWidget.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game
{

class CTutorialClipWidget : public ob::gui::CClipWidget
{
public:
    static constexpr int32_t kFadeMs = 150;

    // The owner holds the widget while its clips play.
    explicit CTutorialClipWidget(ob::gui::CBaseWidget& owner);

    // In the owner's coordinates; filled before Start.
    void AddClip(const std::string& clipName, const ob::misc::FloatVector& centre);
    void Start(std::function<void()> done);

    bool OnMouseDown(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                     bool flag) override;
    bool OnMouseUp(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers, bool flag) override;
    bool OnDoubleClick(const ob::misc::IntVector& point, uint32_t modifiers, bool flag) override;
    bool OnTap(const ob::misc::IntVector& point, bool flag) override;
    bool OnDoubleTap(const ob::misc::IntVector& point, bool flag) override;
    bool OnGesture28(const ob::misc::IntVector& point, float a, float b, int32_t value, bool flag) override;
    void Update() override;
    // The fade step alone (the clip itself is advanced by Update).
    void Fade(int32_t stepMs);

    int32_t GetIndex() const { return m_Index; }
    int32_t GetFade() const { return m_Fade; }
    bool IsClosing() const { return m_Closing; }
    const std::vector<std::string>& GetClipNames() const { return m_ClipNames; }
    const std::vector<ob::misc::FloatVector>& GetPoints() const { return m_Points; }

private:
    void Next();
    bool Input(const ob::misc::IntVector& point);
    void ApplyAlpha();

    ob::gui::CBaseWidget* m_Owner = nullptr;
    std::function<void()> m_Done;
    std::vector<std::string> m_ClipNames;
    std::vector<ob::misc::FloatVector> m_Points;
    int32_t m_Index = -1;
    bool m_Closing = false;
    int32_t m_Fade = 0;
};

} // namespace game
