/*
 * Stateless helpers that turn scores into clip positions, build timed clip steps and template
 * widgets, swap images and play sounds. Missing widgets, templates or audio do not stop the
 * caller: each case ends in a fallback value, a null result or no action.
 */
#include "Game/Hog/Finish/HogFinishParts.h"

#include "Game/Misc/Misc.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/CCustomWidget.h"
#include "engine/diag/CLog.h"
#include "engine/gui/CClipWidget.h"
#include "engine/gui/CImageWidget.h"
#include "engine/misc/anim/CClip.h"
#include "engine/res/CGuiFactory.h"
#include "engine/sound/CAudioManager.h"
#include "qe/actions/Actions.h"

#include <cmath>

namespace game
{

float HogFraction(int32_t part, int32_t whole)
{
    // The casts keep the division from truncating: 30 of 120 gives 0.25. The result is not
    // clamped, so 150 of 100 gives 1.5; a zero or negative whole gives 0.
    return whole > 0 ? static_cast<float>(part) / static_cast<float>(whole) : 0.0f;
}

void PlayClipAtFraction(ob::misc::anim::CClip& clip, float fraction)
{
    const int32_t length = GetClipLength(clip);
    // The product is cut to a whole position: length 301 at 0.5 plays at 150.
    clip.Play(length > 0 ? static_cast<int32_t>(static_cast<float>(length) * fraction) : 0);
}

qe::actions::CAction* MakeTimedClipAction(const ClipWidgetRef& widget, float from, uint32_t ms, float to)
{
    // With nothing to play, a plain delay of the same ms keeps later steps of a sequence on time.
    if (!widget || GetClipLength(widget->GetClip()) <= 0)
        return new qe::actions::CDelayAction(ms);
    return new CPlayTimedClipAction(widget, from, ms, to);
}

ob::gui::WidgetPtr MakeTemplateWidget(const char* templateId)
{
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    const ob::ShortString id(templateId);
    const auto widget = ob::misc::MakeRef<CCustomWidget>();
    // The null test must come first, as the later operands dereference the factory. Callers must
    // handle the null result.
    if (factory == nullptr || factory->FindTemplate(id) == nullptr ||
        !factory->ApplyTemplate(id, widget.get()))
    {
        ob::diag::ShowMessage(1, "game", "Widget template '%s' is missing or does not read", templateId);
        return nullptr;
    }
    return widget;
}

void SetStretchedImage(const ob::gui::CBaseWidget& root, const char* name, const ob::ShortString& image)
{
    if (auto* widget = FindWindowPart<ob::gui::CImageWidget>(root, name))
    {
        widget->SetImage(image);
        widget->ApplyStretch();
    }
}

void PlayHogSound(const char* name)
{
    // Asking for the manager would make one; without a running one there is nothing to hear.
    if (!ob::sound::CAudioManager::Exists())
        return;
    if (ob::sound::CAudioManager* audio = ob::sound::CAudioManager::Instance())
        audio->PlaySound(ob::ShortString(name), -2.0f, -2.0f, -2, -2, -2.0f);
}

} // namespace game
