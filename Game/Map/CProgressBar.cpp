/*
 * Draws progress bars and level badges from named child objects and paints text over them.
 * SetValue shrinks the fill against full-size measures taken once, so the artwork must still be at
 * full size when they are taken. The badges remember how far their parts lie from "back" and place
 * their text by that distance, after the children, so that it ends up on top. The time bar at the
 * end works on three images of its owner instead and needs Init before any value. Where a font
 * can't be found, its text is left out and the rest still draws.
 */
#include "Game/Map/CProgressBar.h"

#include "Game/Misc/Misc.h"
#include "engine/ObString.h"
#include "engine/TextConv.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CFontsFactory.h"
#include "engine/graphics/CRenderer.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CResourceManager.h"
#include "qe/SceneObjects.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game
{
namespace
{

// Null when there is no resource manager or its font factory is not of the expected class; callers
// must test the result before drawing.
std::shared_ptr<ob::graphics::CFont> FindFont(const char* name)
{
    ob::res::CResourceManager* resources = ob::res::CResourceManager::Instance();
    auto* fonts = resources != nullptr
                      ? dynamic_cast<ob::res::CFontsFactory*>(resources->FindFactory(ob::res::kTypeFont))
                      : nullptr;
    return fonts != nullptr ? fonts->FindFont(ob::ShortString(name)) : nullptr;
}

// A colour word 0xAARRGGBB, passed to the text calls as it stands.
ob::misc::Color ColorWord(uint32_t word)
{
    ob::misc::Color color;
    color.a = static_cast<int16_t>((word >> 24) & 0xFF);
    color.r = static_cast<int16_t>((word >> 16) & 0xFF);
    color.g = static_cast<int16_t>((word >> 8) & 0xFF);
    color.b = static_cast<int16_t>(word & 0xFF);
    return color;
}

float TextWidth(const ob::graphics::CFont* font, const ob::WString& text)
{
    return font != nullptr ? static_cast<float>(font->GetStringWidth(text)) : 0.0f;
}

float FontHeight(const ob::graphics::CFont* font)
{
    return font != nullptr ? static_cast<float>(font->m_PixHeight) : 0.0f;
}

// Zero when either object is missing, so whatever is placed by the result lands on "back" itself.
ob::misc::FloatVector Offset(const qe::CSceneObject* object, const qe::CSceneObject* back)
{
    if (object == nullptr || back == nullptr)
        return {0.0f, 0.0f};
    return {object->GetPosition().x - back->GetPosition().x, object->GetPosition().y - back->GetPosition().y};
}

// The last child is drawn first, so the first one in the list ends up on top.
void DrawVisibleChildrenBackwards(const std::vector<qe::CSceneObject*>& children,
                                  ob::graphics::CRenderer& renderer)
{
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (*it != nullptr && !(*it)->IsHidden())
            (*it)->Draw(renderer);
}

} // namespace

void RegisterMapProgressTypes()
{
    qe::CObjectTypeRegistry::GetFactorySlot("progress_bar") = [](qe::CScene* s) -> qe::CSceneObject*
    { return new CProgressBar(s); };
    qe::CObjectTypeRegistry::GetFactorySlot("HogLevelIndicator") = [](qe::CScene* s) -> qe::CSceneObject*
    { return new CHogLevelIndicator(s); };
    qe::CObjectTypeRegistry::GetFactorySlot("HouseLevelIndicator") = [](qe::CScene* s) -> qe::CSceneObject*
    { return new CHouseLevelIndicator(s); };
}

// ---- CProgressBar

CProgressBar::CProgressBar(qe::CScene* scene) : qe::CGroupObject(scene)
{
    m_Alpha = -1.0f;
}

// The timer font and its looked-up flag are not copied, so a clone searches for the font at its
// own first timed draw. The full size and offset are copied, because a clone of a bar already set
// would otherwise measure a shrunken fill.
CProgressBar::CProgressBar(const CProgressBar& other)
    : qe::CGroupObject(other), m_Value(other.m_Value), m_TotalTime(other.m_TotalTime),
      m_FullSize(other.m_FullSize), m_FillOffset(other.m_FillOffset), m_CountDown(other.m_CountDown)
{
}

qe::CSceneObject* CProgressBar::Back() const
{
    return FindChild(ob::ShortString("back"));
}

qe::CSceneObject* CProgressBar::Fill() const
{
    return FindChild(ob::ShortString("progress"));
}

void CProgressBar::SetValue(float value)
{
    m_Value = value;
    qe::CSceneObject* fill = Fill();
    qe::CSceneObject* back = Back();
    if (fill == nullptr || back == nullptr)
        return;
    // Zero means not measured yet. Later calls must not measure again: the fill has been resized
    // by then, and each call would shrink it further.
    if (m_FullSize.x == 0.0f && m_FullSize.y == 0.0f)
    {
        m_FullSize = fill->GetSize();
        m_FillOffset = Offset(fill, back);
    }
    fill->SetSize(std::max(m_FullSize.x * value, 1.0f), m_FullSize.y);
    // Positions are centres, so the centre moves left by half of the width lost. With a full width
    // of 100 and value 0.25, the fill is 25 wide and its centre moves 37.5 left; its left edge
    // stays 50 left of the full bar's centre.
    fill->SetPosition(back->GetPosition().x + m_FillOffset.x - (1.0f - value) * m_FullSize.x * 0.5f,
                      back->GetPosition().y + m_FillOffset.y);
}

void CProgressBar::SetPosition(float x, float y)
{
    const qe::CSceneObject* back = Back();
    if (back == nullptr)
        return;
    // Taken before the loop, since "back" is one of the children and moves in it.
    const float dx = x - back->GetPosition().x;
    const float dy = y - back->GetPosition().y;
    for (qe::CSceneObject* child : m_Children)
        if (child != nullptr)
            child->SetPosition(child->GetPosition().x + dx, child->GetPosition().y + dy);
}

ob::WString CProgressBar::GetTimeText() const
{
    if (m_TotalTime == 0.0f)
        return {};
    // With a total of 120 and value 0.25, counting down gives 90 seconds and counting up gives 30.
    // The cast below drops fractions.
    const float seconds = m_CountDown ? (1.0f - m_Value) * m_TotalTime : m_Value * m_TotalTime;
    return FormatHms(static_cast<int32_t>(seconds));
}

void CProgressBar::DrawChildren(ob::graphics::CRenderer& renderer)
{
    DrawVisibleChildrenBackwards(m_Children, renderer);
    const ob::WString text = GetTimeText();
    const qe::CSceneObject* back = Back();
    if (text.empty() || back == nullptr)
        return;
    // The search is made once per object even when it fails, so a missing font does not cost a
    // lookup in every frame.
    if (!m_TimerFontLooked)
    {
        m_TimerFontLooked = true;
        m_TimerFont = FindFont("font_number_timer");
    }
    if (m_TimerFont == nullptr)
        return;
    const float x = back->GetPosition().x - TextWidth(m_TimerFont.get(), text) * 0.5f;
    const float y = back->GetPosition().y - FontHeight(m_TimerFont.get()) * 0.5f + 2.0f;
    renderer.DrawString(m_TimerFont.get(), text, x, y, ColorWord(0xFF00FF), ColorWord(0xFF00FF));
}

void CProgressBar::DrawImpl(ob::graphics::CRenderer& renderer)
{
    DrawChildren(renderer);
}

// ---- CHogLevelIndicator

void CHogLevelIndicator::SetValue(float value)
{
    // 0.37 becomes 0.3, so the bar moves in ten steps. A negative value is passed on unchanged.
    CProgressBar::SetValue(value >= 0.0f ? std::floor(value * 10.0f) / 10.0f : value);
}

void CHogLevelIndicator::SetLevel(int32_t level)
{
    m_LevelText = ob::Utf8ToWide(std::to_string(level + 1));
    // The width is measured here because the text changes nowhere else. A font not found is
    // searched for again at the next call.
    if (m_TitleFont == nullptr)
        m_TitleFont = FindFont("font_icon_title");
    m_TextWidth = TextWidth(m_TitleFont.get(), m_LevelText);
}

// Moves only "back", the fill and the star. The fill's offset is read from where it stands now, so
// this belongs before the first SetValue, while the fill still has its full-size place.
void CHogLevelIndicator::Attach(const ob::misc::FloatVector& point)
{
    qe::CSceneObject* back = Back();
    if (back == nullptr)
        return;
    qe::CSceneObject* star = FindChild(ob::ShortString("star"));
    qe::CSceneObject* fill = Fill();
    // Both offsets must be read before "back" moves, or they would include the move itself.
    m_StarOffset = Offset(star, back);
    m_FillOffset = Offset(fill, back);
    back->SetPosition(point.x, point.y);
    if (fill != nullptr)
        fill->SetPosition(point.x + m_FillOffset.x, point.y + m_FillOffset.y);
    if (star != nullptr)
        star->SetPosition(point.x + m_StarOffset.x, point.y + m_StarOffset.y);
}

void CHogLevelIndicator::DrawImpl(ob::graphics::CRenderer& renderer)
{
    DrawChildren(renderer);
    const qe::CSceneObject* back = Back();
    // The font is not looked up here, so no number appears until SetLevel has run.
    if (m_TitleFont == nullptr || back == nullptr || m_LevelText.empty())
        return;
    const float x = back->GetPosition().x + m_StarOffset.x + 2.0f - m_TextWidth * 0.5f;
    // The halving is done in integers: a font 15 high lifts the text by 7 + 2 = 9.
    const float y =
        back->GetPosition().y + m_StarOffset.y - static_cast<float>(m_TitleFont->m_PixHeight / 2 + 2);
    renderer.DrawString(m_TitleFont.get(), m_LevelText, x, y, ColorWord(0xFA00FF), ColorWord(0xFF00C8));
}

// ---- CHouseLevelIndicator

void CHouseLevelIndicator::Place(const ob::misc::FloatVector& point)
{
    qe::CSceneObject* back = FindChild(ob::ShortString("back"));
    if (back == nullptr)
        return;
    qe::CSceneObject* place = FindChild(ob::ShortString("level_place"));
    // Read before "back" moves, and kept for drawing. Without a "level_place" child it is zero and
    // the number is centred on "back".
    m_LevelPlaceOffset = Offset(place, back);
    back->SetPosition(point.x, point.y);
    if (place != nullptr)
        place->SetPosition(point.x + m_LevelPlaceOffset.x, point.y + m_LevelPlaceOffset.y);
}

void CHouseLevelIndicator::DrawImpl(ob::graphics::CRenderer& renderer)
{
    DrawVisibleChildrenBackwards(m_Children, renderer);
    const qe::CSceneObject* back = FindChild(ob::ShortString("back"));
    if (back == nullptr)
        return;
    // Looked up at the first draw, and again at each later one until it is found.
    if (m_TitleFont == nullptr)
        m_TitleFont = FindFont("font_icon_title");
    if (m_TitleFont == nullptr)
        return;
    const float height = FontHeight(m_TitleFont.get());
    const ob::WString number = ob::Utf8ToWide(std::to_string(m_Level));
    const float cx = back->GetPosition().x + m_LevelPlaceOffset.x;
    const float cy = back->GetPosition().y + m_LevelPlaceOffset.y;
    renderer.DrawText(m_TitleFont.get(), number.c_str(), cx - TextWidth(m_TitleFont.get(), number) / 2.0f,
                      cy - height / 2.0f - 6.0f, ColorWord(0xFA00FF), ColorWord(0xFF00C8));
    // One third of the width, as the artwork is laid out.
    renderer.DrawString(
        m_TitleFont.get(), m_Title, back->GetPosition().x - TextWidth(m_TitleFont.get(), m_Title) / 3.0f,
        back->GetPosition().y - height * 0.5f - 8.0f, ColorWord(0xFF00C8), ColorWord(0xFA00FF));
}

// Must run while the bar image has its full size, since SetValue scales from the size and centre
// kept here. The images are plain pointers, so the owner's scene must keep them alive as long as
// this bar is used.
void CTimeProgressBar::Init(qe::CGroupObject& owner, float total)
{
    m_Owner = &owner;
    m_Front = owner.GetImage(ob::ShortString("progress_front"));
    m_Back = owner.GetImage(ob::ShortString("progress_back"));
    m_Bar = owner.GetImage(ob::ShortString("progress_bar"));
    if (m_Bar != nullptr)
    {
        m_BarSize = m_Bar->GetSize();
        m_BarCenter = m_Bar->GetPosition();
    }
    m_Total = total;
    m_Font = FindFont("font_number_timer");
}

void CTimeProgressBar::SetValue(float value)
{
    // Also guards the division below; the stored value then stays as it was.
    if (m_Total <= 0.0f)
        return;
    for (qe::CSceneObject* image :
         {static_cast<qe::CSceneObject*>(m_Front), static_cast<qe::CSceneObject*>(m_Back),
          static_cast<qe::CSceneObject*>(m_Bar)})
        if (image != nullptr)
        {
            if (value < m_Total)
                image->m_Flags &= static_cast<uint16_t>(~qe::kFlagHidden);
            else
                image->m_Flags |= qe::kFlagHidden;
        }
    if (m_Bar != nullptr)
    {
        // With a full width of 200, a total of 60 and value 15, the bar is 50 wide and its centre
        // lies 75 left of the full one, which keeps the left edge 100 left of it.
        const float width = m_BarSize.x * value / m_Total;
        m_Bar->SetSize(width, m_BarSize.y);
        m_Bar->SetPosition(width * 0.5f + m_BarCenter.x - m_BarSize.x * 0.5f, m_BarCenter.y);
    }
    m_Value = value;
}

ob::WString CTimeProgressBar::GetTimeText() const
{
    // The seconds come from SetSecondsLeft and are not worked out from the value, so the owner has
    // to feed both. Before Init, value and total are both 0 and the text is empty.
    if (m_SecondsLeft <= 0 || m_Value >= m_Total)
        return {};
    return FormatHms(m_SecondsLeft);
}

void CTimeProgressBar::DrawTime(ob::graphics::CRenderer& renderer)
{
    const ob::WString text = GetTimeText();
    if (text.empty() || m_Font == nullptr)
        return;
    // Uses the full bar's centre, so the text stays still while the bar image shrinks and shifts.
    const float x = m_BarCenter.x - TextWidth(m_Font.get(), text) * 0.5f;
    const float y = m_BarCenter.y - FontHeight(m_Font.get()) * 0.5f + 2.0f;
    renderer.DrawString(m_Font.get(), text, x, y, ColorWord(0xFF00FF), ColorWord(0xFF00FF));
}

} // namespace game
