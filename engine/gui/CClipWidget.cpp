/*
 * Binds the state of an animation clip to the life of a widget. Loading, from a template or
 * through SetClip, goes through the same steps: drop the prefetch list, load, take the natural
 * size, restart. Both SetSize overloads pass the resulting size on to the clip. Playback is driven
 * through the clip's root objects, by Restart, SetParent and BindParts. The prefetch list holds
 * raw pointers into the clip, so it must not outlive the objects it names without being checked
 * again.
 */
#include "engine/gui/CClipWidget.h"

#include "engine/graphics/CRenderStateStack.h"
#include "engine/graphics/CRenderer.h"
#include "engine/gui/TemplateValues.h"

#include <string>

namespace ob::gui
{

namespace
{
const ShortString kClipKey("clip");
const ShortString kAutoplayKey("autoplay");
const ShortString kFixedSizeKey("fixed_size");
const ShortString kUseAlphaKey("use_alpha");
} // namespace

CClipWidget::CClipWidget(const ShortString& name) : CWidget(name, 0, 0) {}

// The prefetch list stays null because its pointers name objects of the other widget's clip.
CClipWidget::CClipWidget(const CClipWidget& other)
    : CWidget(other), m_Clip(other.m_Clip), m_Autoplay(other.m_Autoplay), m_FixedSize(other.m_FixedSize),
      m_UseAlpha(other.m_UseAlpha)
{
}

CClipWidget::~CClipWidget() = default;

void CClipWidget::SetSize(float width, float height, bool arrangeAbsolute)
{
    CWidget::SetSize(width, height, arrangeAbsolute);
    // The size is read back from the widget, so the clip follows what the base resize settled on
    // rather than the arguments.
    m_Clip.SetScale(GetSize());
}

void CClipWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    m_Clip.SetScale(GetSize());
}

misc::FloatVector CClipWidget::GetNaturalSize()
{
    if (m_FixedSize)
        return {0.0f, 0.0f};
    return {m_Clip.m_Rect.w, m_Clip.m_Rect.h};
}

void CClipWidget::ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    const std::string& clip = element.GetAttributeValue(kClipKey);
    if (!clip.empty())
    {
        // A missing clip leaves a clip without objects: nothing is drawn.
        m_PrefetchList.reset();
        m_Clip.Load(ShortString(std::string(CutTemplateName(clip)).c_str()));
    }
    // An absent attribute keeps the flag's current value; a present one sets it, and anything but
    // exactly "true" means false.
    if (const core::SettingsAttribute* a = element.FindAttribute(kAutoplayKey))
        m_Autoplay = a->Value() == "true";
    if (const core::SettingsAttribute* a = element.FindAttribute(kFixedSizeKey))
        m_FixedSize = a->Value() == "true";
    if (const core::SettingsAttribute* a = element.FindAttribute(kUseAlphaKey))
        m_UseAlpha = a->Value() == "true";
    // This must follow the reading of the clip and "fixed_size", since both decide the natural
    // size.
    const misc::FloatVector natural = GetNaturalSize();
    SetSize(natural.x, natural.y);
    Restart();
    CWidget::ReadTemplate(element, templates);
}

bool CClipWidget::HitTest(const misc::IntVector& point)
{
    if (!CWidget::HitTest(point))
        return false;
    if (!m_UseAlpha)
        return true;
    return m_Clip.HitTest({static_cast<float>(point.x), static_cast<float>(point.y)});
}

void CClipWidget::SetParent(CBaseWidget* parent)
{
    // The new parent is not looked at, so the objects also restart when it is null.
    if (m_Autoplay)
    {
        StopRootObjects();
        ResumeRootObjects();
    }
    CWidget::SetParent(parent);
}

bool CClipWidget::Prefetch()
{
    if (!m_PrefetchList)
    {
        m_PrefetchList = std::make_unique<PrefetchList>();
        misc::anim::CollectClipObjects(m_PrefetchList->objects, m_Clip);
        m_PrefetchList->done = m_PrefetchList->objects.empty();
        return false;
    }
    // Tested before the object lists are compared: finishing clears the stored list, which would
    // otherwise look like a changed clip and start the work over. With two objects that are ready
    // at once, call 1 builds the list, calls 2 and 3 prepare, and call 4 returns true.
    if (m_PrefetchList->done)
    {
        m_PrefetchList.reset();
        return true;
    }
    PrefetchList& list = *m_PrefetchList;
    // The clip may have been loaded again through GetClip since the list was made: only objects the
    // clip holds now are asked, and a different set starts the work over.
    std::vector<misc::anim::CClipObject*> live;
    misc::anim::CollectClipObjects(live, m_Clip);
    if (live != list.objects)
    {
        list.objects = std::move(live);
        list.cursor = 0;
        list.done = list.objects.empty();
        return false;
    }
    // An object that is not ready leaves the cursor in place and is asked again on the next call.
    if (list.objects[list.cursor]->PrepareResources())
    {
        if (++list.cursor == list.objects.size())
        {
            list.done = true;
            list.objects.clear();
        }
    }
    return false;
}

void CClipWidget::Draw(graphics::CRenderer& renderer)
{
    renderer.PushTransform();
    misc::FloatMatrix centre;
    // A clip size of 200 by 100 moves the origin by (100, 50). The pop below undoes this before
    // the base class draws.
    centre.SetTranslation(m_Clip.m_Size.x * 0.5f, m_Clip.m_Size.y * 0.5f);
    renderer.StateStack().MultiplyTransform(centre);
    m_Clip.Draw(renderer);
    renderer.PopTransform();
    CWidget::Draw(renderer);
}

void CClipWidget::Update()
{
    m_Clip.Update();
}

misc::CRefPtr<CBaseWidget> CClipWidget::Clone()
{
    return misc::CRefPtr<CBaseWidget>(new CClipWidget(*this));
}

void CClipWidget::BindParts(CBaseWidget& source)
{
    CWidget::BindParts(source);
    // An autoplay copy is left alone here, as SetParent starts it on attaching.
    if (!m_Autoplay)
    {
        StopRootObjects();
        m_Clip.Play(0);
    }
}

void CClipWidget::Restart()
{
    StopRootObjects();
    if (m_Autoplay)
        ResumeRootObjects();
    else
        m_Clip.Play(0);
}

bool CClipWidget::SetClip(const ShortString& id)
{
    m_PrefetchList.reset(); // it names the objects of the clip being replaced
    if (!m_Clip.Load(id))
        return false;
    const misc::FloatVector natural = GetNaturalSize();
    SetSize(natural.x, natural.y);
    Restart();
    return true;
}

uint32_t CClipWidget::CollectDependencies(std::vector<ShortString>& names, const ShortString& id)
{
    if (!m_Clip.m_Id.Empty())
        names.push_back(m_Clip.m_Id);
    // A non-zero result ends the collection early; names gathered so far stay in the vector.
    if (m_Clip.CollectDependencies(names, id) != 0)
        return 0x80000000u;
    return CWidget::CollectDependencies(names, id);
}

void CClipWidget::StopRootObjects()
{
    const auto& objects = m_Clip.Objects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        (*it)->Stop();
}

void CClipWidget::ResumeRootObjects()
{
    const auto& objects = m_Clip.Objects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        (*it)->Resume();
}

} // namespace ob::gui
