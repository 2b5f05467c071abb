#pragma once
// Small visual parts of map objects: the progress bar ("progress_bar": a frame "back" and a fill
// "progress", with an optional time text), its variant that shows a hidden-object scene's level
// ("HogLevelIndicator"), and the house level indicator ("HouseLevelIndicator"). Their owners clone
// them from the map scene's prototypes and feed them values; the scene draws and deletes them.

#include "engine/WChar.h"
#include "engine/graphics/Vectors.h"
#include "qe/CSceneObject.h"

#include <cstdint>
#include <memory>

namespace ob::graphics
{
class CFont;
class CRenderer;
} // namespace ob::graphics

namespace qe
{
class CImageObject;
}

namespace game
{

// Registers the three scene types.
void RegisterMapProgressTypes();

class CProgressBar : public qe::CGroupObject
{
public:
    explicit CProgressBar(qe::CScene* scene);
    CProgressBar(const CProgressBar& other);
    qe::CSceneObject* Clone() const override { return new CProgressBar(*this); }

    // 0..1: the fill is at least 1 wide, its left edge stays at the full bar's.
    virtual void SetValue(float value);
    // Seconds the whole bar stands for; 0 draws no time text.
    void SetTotalTime(float seconds) { m_TotalTime = seconds; }
    void SetCountDown(bool countDown) { m_CountDown = countDown; }
    // Moves every child so that "back" lands on the point; the group itself stays.
    void SetPosition(float x, float y) override;
    void DrawImpl(ob::graphics::CRenderer& renderer) override;

    float GetValue() const { return m_Value; }
    // The time text drawn now; empty without a total time.
    ob::WString GetTimeText() const;

protected:
    void DrawChildren(ob::graphics::CRenderer& renderer);
    qe::CSceneObject* Back() const;
    qe::CSceneObject* Fill() const;

    float m_Value = 0.0f;
    float m_TotalTime = 0.0f;
    ob::misc::FloatVector m_FullSize{0.0f, 0.0f};
    ob::misc::FloatVector m_FillOffset{0.0f, 0.0f};
    bool m_CountDown = true;
    std::shared_ptr<ob::graphics::CFont> m_TimerFont;
    bool m_TimerFontLooked = false;
};

class CHogLevelIndicator final : public CProgressBar
{
public:
    using CProgressBar::CProgressBar;
    qe::CSceneObject* Clone() const override { return new CHogLevelIndicator(*this); }

    // Truncated to tenths.
    void SetValue(float value) override;
    // Levels are shown from 1.
    void SetLevel(int32_t level);
    void Attach(const ob::misc::FloatVector& point);
    void DrawImpl(ob::graphics::CRenderer& renderer) override;

    const ob::WString& GetLevelText() const { return m_LevelText; }

private:
    ob::WString m_LevelText;
    float m_TextWidth = 0.0f;
    ob::misc::FloatVector m_StarOffset{0.0f, 0.0f};
    std::shared_ptr<ob::graphics::CFont> m_TitleFont;
};

class CHouseLevelIndicator final : public qe::CGroupObject
{
public:
    using qe::CGroupObject::CGroupObject;
    qe::CSceneObject* Clone() const override { return new CHouseLevelIndicator(*this); }

    void Place(const ob::misc::FloatVector& point);
    void DrawImpl(ob::graphics::CRenderer& renderer) override;

    int32_t m_Level = 0; // shown as stored
    ob::WString m_Title;

private:
    ob::misc::FloatVector m_LevelPlaceOffset{0.0f, 0.0f};
    std::shared_ptr<ob::graphics::CFont> m_TitleFont;
};

// A plain time bar over three images of its owner ("progress_front", "progress_back",
// "progress_bar"), with the time left drawn over it; the event energy house keeps one. The images
// belong to the owner's scene.
class CTimeProgressBar
{
public:
    // Looks the images up (the typed lookup: a missing one shows its error and the level's
    // fallback) and keeps the total; the bar image's size and position are its full size and centre.
    void Init(qe::CGroupObject& owner, float total);
    // 0..total: the bar's width follows, its left edge kept; at the total the images are hidden.
    void SetValue(float value);
    void SetSecondsLeft(int32_t seconds) { m_SecondsLeft = seconds; }
    // The time left, centred on the bar, while some is left and the value is below the total.
    void DrawTime(ob::graphics::CRenderer& renderer);

    float GetValue() const { return m_Value; }
    // The text DrawTime draws now; empty when it draws none.
    ob::WString GetTimeText() const;

private:
    qe::CGroupObject* m_Owner = nullptr;
    qe::CImageObject* m_Front = nullptr;
    qe::CImageObject* m_Back = nullptr;
    qe::CImageObject* m_Bar = nullptr;
    std::shared_ptr<ob::graphics::CFont> m_Font;
    ob::misc::FloatVector m_BarCenter{0.0f, 0.0f};
    ob::misc::FloatVector m_BarSize{0.0f, 0.0f};
    float m_Total = 0.0f;
    float m_Value = 0.0f;
    int32_t m_SecondsLeft = 0;
};

} // namespace game
