/*
 * Runs a push button from template attributes, mouse events and a fade timer. ReadTemplate picks
 * the style, has the strip cut into four child images lying on top of each other, and adds a label
 * in front of them. The mouse handlers change the state, then either choose a from/to pair through
 * SetTransition or only turn the timer's direction; Update converts the timer's elapsed time into
 * image opacity and label colour. Elapsed time at the full fade time shows "from", zero shows
 * "to". Disabling makes both ends equal, which stops Update. A copied button has no images or
 * label of its own until BindParts finds them by name.
 */
#include "engine/gui/CButtonWidget.h"

#include "engine/TextConv.h"
#include "engine/graphics/CAlphamasksFactory.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/StyleTemplates.h"
#include "engine/gui/TemplateValues.h"
#include "engine/gui/WidgetEventMask.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CResourceManager.h"
#include "engine/sound/CAudioManager.h"

#include <algorithm>
#include <cmath>

namespace ob::gui
{

// These names are also lookup keys: BindParts finds a clone's images by them, so the names given
// in BuildStateImages and searched for there must stay the same.
const char* const kButtonStateImageNames[4] = {
    "__ob_button_widget_state_normal",
    "__ob_button_widget_state_over",
    "__ob_button_widget_state_pressed",
    "__ob_button_widget_state_disabled",
};
const char* const kButtonLabelName = "__ob_button_widget_label";

namespace
{

// Joined to whatever mask the caller passes, so a caller can add events but cannot take these
// away.
constexpr uint32_t kButtonEventMask = 0x8848;
// Practically an equality test: two different float positions of magnitude 1 or more are at least
// this far apart, so there any movement between press and release cancels the click.
constexpr float kPressTolerance = 1.1920929e-7f;
// Indexed by ButtonState, and at the same time the left-to-right order of the frames in a strip.
constexpr char kMaskLetters[4] = {'n', 'o', 'p', 'd'};

// One player shared by all buttons. The function-local static is built on first use, so it can be
// set or called during static initialisation of other files too.
std::function<int32_t(const ShortString&)>& SoundPlayer()
{
    static std::function<int32_t(const ShortString&)> player;
    return player;
}

std::function<void(int32_t)>& CursorHook()
{
    static std::function<void(int32_t)> hook;
    return hook;
}

constexpr int32_t kHandCursor = 101;

// Returns whether the attribute exists, not its value. A missing attribute leaves out untouched,
// which lets a style value be read first and the element's value over it. Only the exact text
// "true" gives true; "1" or "True" is present and false.
bool ReadBool(const core::CSettingsGroup& group, const char* key, bool& out)
{
    const auto* attribute = group.FindAttribute(ShortString(key));
    if (!attribute)
        return false;
    out = attribute->Value() == "true";
    return true;
}

} // namespace

CButtonWidget::CButtonWidget(const graphics::CImage& image, const WidgetPtr& label, const ShortString& name,
                             int32_t layer, uint32_t eventMask)
    : CWidget(name, layer, eventMask | kButtonEventMask), m_Label(label)
{
    SetAnchors(kAnchorLeft | kAnchorTop);
    m_StatesMask.Assign(std::string_view("nopd"));
    // Created before the images, because building them ends in SetTransition, which sets the
    // timer's speed.
    m_FadeTimer = core::CTimeSystem::Instance().CreateTimer(nullptr);
    const bool built = BuildStateImages(image);
    misc::FloatVector size = m_Label ? m_Label->GetSize() : misc::FloatVector{};
    if (built)
    {
        // A quarter of the strip, since the mask set above has four letters: a 400 by 30 strip and
        // a 60 by 20 label give a button of 100 by 30.
        size.x = std::max(size.x, static_cast<float>(m_StripWidth) * 0.25f);
        size.y = std::max(size.y, static_cast<float>(m_StripHeight));
    }
    SetSize(size.x, size.y);
    // Added after the state images, so that with equal layers the label lies in front of them.
    if (m_Label)
        AddChild(m_Label);
    SetTransition(0, 1);
}

// Used by Clone. The image and label pointers are left null rather than copied, because they name
// children of the other button; BindParts fills them with the clone's own. The timer is new for
// the same reason: each button destroys its own, and a shared one would be destroyed twice.
CButtonWidget::CButtonWidget(const CButtonWidget& other)
    : CWidget(other), m_Colors(other.m_Colors), m_PressSound(other.m_PressSound),
      m_OverSound(other.m_OverSound), m_DisabledPressSound(other.m_DisabledPressSound),
      m_StatesMask(other.m_StatesMask), m_TileStepX(other.m_TileStepX), m_TileStepY(other.m_TileStepY),
      m_UseAlpha(other.m_UseAlpha), m_UseTiling(other.m_UseTiling), m_StripWidth(other.m_StripWidth),
      m_StripHeight(other.m_StripHeight)
{
    m_PressCallback = other.m_PressCallback;
    m_OverCallback = other.m_OverCallback;
    m_LostOverCallback = other.m_LostOverCallback;
    m_FadeTimer = core::CTimeSystem::Instance().CreateTimer(nullptr);
}

CButtonWidget::~CButtonWidget()
{
    m_PressCallback = nullptr;
    m_OverCallback = nullptr;
    m_LostOverCallback = nullptr;
    core::CTimeSystem::Instance().DestroyTimer(m_FadeTimer);
}

void CButtonWidget::SetSoundPlayer(std::function<int32_t(const ShortString&)> player)
{
    SoundPlayer() = std::move(player);
}

void CButtonWidget::SetCursorHook(std::function<void(int32_t)> hook)
{
    CursorHook() = std::move(hook);
}

void CButtonWidget::PlayNamedSound(const ShortString& name)
{
    // An installed player is asked even for an empty name; the check for empty names below guards
    // only the default path.
    if (SoundPlayer())
    {
        SoundPlayer()(name);
        return;
    }
    if (!name.Empty() && sound::CAudioManager::Exists())
        sound::CAudioManager::Instance()->PlaySound(name, -2.0f, -2.0f, -2, -2, -2.0f);
}

void CButtonWidget::SetSounds(std::string_view press, std::string_view over, std::string_view disabledPress)
{
    m_PressSound.Assign(CutTemplateName(press));
    m_OverSound.Assign(CutTemplateName(over));
    m_DisabledPressSound.Assign(CutTemplateName(disabledPress));
}

void CButtonWidget::SetTileSteps(int32_t x, int32_t y)
{
    m_TileStepX = x;
    m_TileStepY = y;
}

// Counts the distinct state letters, not the characters: "nno" gives 2, and letters other than n,
// o, p and d count for nothing.
int32_t CButtonWidget::CountMaskFrames(std::string_view mask)
{
    int32_t n = 0;
    for (char letter : kMaskLetters)
        if (mask.find(letter) != std::string_view::npos)
            ++n;
    return n;
}

std::array<int32_t, 4> CButtonWidget::FrameOffsets(std::string_view mask, int32_t x0, int32_t frameWidth)
{
    // Without any state letter the mask reads as "n": every state shows the whole strip.
    if (CountMaskFrames(mask) == 0)
        mask = "n";
    // Frames are handed out in the order n, o, p, d, whatever the order in the mask. States
    // without a letter share the first frame. With mask "nod", x0 = 10 and a frame width of 50,
    // normal is at 10, over at 60, pressed at 10 again and disabled at 110.
    std::array<int32_t, 4> offsets{};
    int32_t next = 0;
    for (size_t state = 0; state < 4; ++state)
    {
        if (mask.find(kMaskLetters[state]) != std::string_view::npos)
            offsets[state] = x0 + frameWidth * next++;
        else
            offsets[state] = x0;
    }
    return offsets;
}

void CButtonWidget::SetStateImages(const std::array<WidgetPtr, 4>& images, int32_t stripWidth,
                                   int32_t stripHeight)
{
    for (size_t i = 0; i < 4; ++i)
    {
        // The old image must leave the child list before its pointer is overwritten, or it would
        // stay a child that this button no longer controls.
        if (m_StateImages[i])
            RemoveChild(m_StateImages[i]);
        m_StateImages[i] = images[i];
        if (m_StateImages[i])
        {
            m_StateImages[i]->SetTemplateIdApplies(false);
            const misc::FloatVector size = GetSize();
            m_StateImages[i]->SetSize(size.x, size.y);
            m_StateImages[i]->SetAnchors(0xF);
            // All four start hidden; the SetTransition at the end uncovers the pair in use, so it
            // has to come after this loop.
            m_StateImages[i]->SetFlags(kWidgetHidden);
        }
    }
    m_StripWidth = stripWidth;
    m_StripHeight = stripHeight;
    // Disabled, pressed, over, normal: equal layers put the later child in front.
    for (size_t i = 4; i-- > 0;)
        if (m_StateImages[i])
            AddChild(m_StateImages[i]);
    SetTransition(0, 1);
}

bool CButtonWidget::BuildStateImages(const graphics::CImage& image)
{
    const std::shared_ptr<graphics::CTexture>& resource = image.Resource();
    // Checked before anything is changed, so a failed call leaves the present images and strip
    // size as they were.
    if (!resource)
        return false;
    const graphics::SourceRect* strip = image.GetSourceRect();
    const int32_t x0 = strip ? strip->x : 0;
    const int32_t y0 = strip ? strip->y : 0;
    const int32_t w = strip ? strip->width : static_cast<int32_t>(resource->GetWidth());
    const int32_t h = strip ? strip->height : static_cast<int32_t>(resource->GetHeight());
    const int32_t frames = std::max(CountMaskFrames(m_StatesMask.View()), 1);
    // Integer division: a strip 101 wide with four frames gives frames of 25, and the last column
    // belongs to none. The mask must therefore be set before this runs; changing it later does not
    // cut the images again.
    const int32_t frameWidth = w / frames;
    const std::array<int32_t, 4> offsets = FrameOffsets(m_StatesMask.View(), x0, frameWidth);
    std::array<WidgetPtr, 4> images;
    for (size_t i = 0; i < 4; ++i)
    {
        auto widget = misc::MakeRef<CImageWidget>(image, ShortString(kButtonStateImageNames[i]));
        widget->GetImage().SetSourceRect({offsets[i], y0, frameWidth, h});
        widget->GetImage().m_Flags =
            graphics::CImage::kFlagSnap | (m_UseTiling ? graphics::CImage::kFlagTiled : 0u);
        images[i] = widget;
    }
    SetStateImages(images, static_cast<int32_t>(resource->GetWidth()),
                   static_cast<int32_t>(resource->GetHeight()));
    return true;
}

void CButtonWidget::SetImageAlpha(int32_t state, int16_t alpha)
{
    const WidgetPtr& image = m_StateImages[static_cast<size_t>(state & 3)];
    if (!image)
        return;
    misc::Color color = image->GetColor();
    color.a = alpha;
    image->SetColor(color);
}

void CButtonWidget::TintLabel(const misc::Color& color)
{
    if (m_Label)
        m_Label->SetColor(color);
}

// Chooses the two images Update fades between and points the timer towards "to". The elapsed time
// is kept, not reset: a button already faded fully to its "over" image has it at zero, so the pair
// 1, 2 shows the pressed image at the next Update without a new fade. Both indices are masked to
// 0..3.
void CButtonWidget::SetTransition(int32_t from, int32_t to)
{
    m_From = from & 3;
    m_To = to & 3;
    if (m_FadeTimer)
        m_FadeTimer->m_Speed = -1.0f;
    // Clears what an earlier fade or SetDisabled left behind: every image is opaque again and only
    // the pair is visible.
    for (int32_t i = 0; i < 4; ++i)
    {
        SetImageAlpha(i, 255);
        if (const WidgetPtr& image = m_StateImages[static_cast<size_t>(i)])
        {
            if (i == m_From || i == m_To)
                image->ClearFlags(kWidgetHidden);
            else
                image->SetFlags(kWidgetHidden);
        }
    }
    TintLabel(m_Colors[static_cast<size_t>(m_From)]);
}

void CButtonWidget::SetDisabled(bool disabled)
{
    if (disabled)
    {
        if (m_State == kButtonDisabled)
            return;
        m_State = kButtonDisabled;
        // Equal ends make Update return at once. Otherwise it would go on changing image opacity
        // and would tint the label back from the disabled colour.
        m_From = m_To;
        for (size_t i = 0; i < 3; ++i)
            if (m_StateImages[i])
                m_StateImages[i]->SetFlags(kWidgetHidden);
        if (m_StateImages[3])
        {
            m_StateImages[3]->ClearFlags(kWidgetHidden);
            SetImageAlpha(3, 255);
        }
        TintLabel(m_Colors[3]);
        return;
    }
    // Enabling a button that is not disabled does nothing, so a press or hover under way is not
    // reset.
    if (m_State != kButtonDisabled)
        return;
    m_State = kButtonNormal;
    SetTransition(0, 1);
}

// Fades by changing the opacity of the "from" image, which lies in front of "to" for the pairs 0,
// 1 and 1, 2 used here. If either image is missing, nothing is updated, the label's tint included.
void CButtonWidget::Update()
{
    if (m_From == m_To)
        return;
    const WidgetPtr& from = m_StateImages[static_cast<size_t>(m_From)];
    const WidgetPtr& to = m_StateImages[static_cast<size_t>(m_To)];
    if (!from || !to)
        return;
    // No fade: the timer's direction alone decides which end is shown. This branch also keeps the
    // division by the fade time away from zero.
    if (m_FadeTime == 0.0f)
    {
        if (m_FadeTimer->m_Speed < 0.0f)
        {
            SetImageAlpha(m_From, 0);
            TintLabel(m_Colors[static_cast<size_t>(m_To)]);
        }
        else
        {
            SetImageAlpha(m_From, 255);
            TintLabel(m_Colors[static_cast<size_t>(m_From)]);
        }
    }
    else
    {
        const int32_t limit = static_cast<int32_t>(m_FadeTime);
        // The timer runs on in both directions, so it is held to the fade's range here. Without
        // that, a long hover would drive it far below zero and the fade back would start late.
        m_FadeTimer->m_Elapsed = std::clamp(m_FadeTimer->m_Elapsed, 0, limit);
        // The share of "from" still showing. With a fade time of 200 and 50 elapsed, t is 0.25:
        // "from" gets alpha 63, and a label channel going from 100 to 200 stands at 175.
        const float t = static_cast<float>(m_FadeTimer->m_Elapsed) / m_FadeTime;
        SetImageAlpha(m_From, static_cast<int16_t>(t * 255.0f));
        const misc::Color& a = m_Colors[static_cast<size_t>(m_From)];
        const misc::Color& b = m_Colors[static_cast<size_t>(m_To)];
        auto mix = [t](int16_t x, int16_t y)
        {
            const int32_t v = static_cast<int32_t>(x + (y - x) * (1.0f - t));
            return static_cast<int16_t>(std::clamp(v, 0, 255));
        };
        TintLabel(misc::Color{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)});
    }
    // Reads the alpha just set on "from". While that image is partly faded, "to" is fully opaque
    // behind it; once it is fully opaque, "to" vanishes so that it does not show through
    // transparent parts of the front image.
    SetImageAlpha(m_To, from->GetColor().a == 255 ? 0 : 255);
}

misc::FloatVector CButtonWidget::GetNaturalSize()
{
    // The larger of label and frame on each axis. Without a normal image only the label counts,
    // and with neither the result is the zero vector.
    misc::FloatVector size = m_Label ? m_Label->GetNaturalSize() : misc::FloatVector{};
    if (m_StateImages[0])
    {
        // The mask's characters, as the strip was cut; an empty mask is one frame.
        const size_t letters = std::max<size_t>(m_StatesMask.Length(), 1);
        const int32_t frames = CountMaskFrames(m_StatesMask.View()) == 0 ? 1 : static_cast<int32_t>(letters);
        size.x = std::max(size.x, static_cast<float>(m_StripWidth) / static_cast<float>(frames));
        size.y = std::max(size.y, static_cast<float>(m_StripHeight));
    }
    return size;
}

// Rounds the size up so that what exceeds a fixed part, two thirds of the strip size, is a whole
// number of tile steps. A step of 0 leaves its axis unrounded. For a strip 30 wide the fixed part
// is 20; with step 8 a width of 47 leaves 27, which becomes 32, so the button is 52 wide.
void CButtonWidget::SetSize(float width, float height)
{
    CBaseWidget::SetSize(width, height);
    if ((m_TileStepX == 0 && m_TileStepY == 0) || !m_StateImages[0])
        return;
    const int32_t a = m_StripWidth / 3 * 2;
    const int32_t b = m_StripHeight / 3 * 2;
    const misc::FloatVector size = GetSize();
    int32_t cx = static_cast<int32_t>(size.x) - a;
    int32_t cy = static_cast<int32_t>(size.y) - b;
    bool changed = false;
    if (m_TileStepX != 0 && cx % m_TileStepX != 0)
    {
        cx = (cx / m_TileStepX + 1) * m_TileStepX;
        changed = true;
    }
    if (m_TileStepY != 0 && cy % m_TileStepY != 0)
    {
        cy = (cy / m_TileStepY + 1) * m_TileStepY;
        changed = true;
    }
    // Goes through the virtual SetSize again with the rounded values. They leave no remainder,
    // which ends the recursion.
    if (changed)
        SetSize(static_cast<float>(cx + a), static_cast<float>(cy + b));
}

bool CButtonWidget::HitTest(const misc::IntVector& point)
{
    if (!CBaseWidget::HitTest(point))
        return false;
    if (!m_UseAlpha)
        return true;
    // The normal image stands for all four states, so the sensitive shape does not change while
    // the button is hovered or pressed. With alpha testing on and no textured normal image, no
    // point hits.
    const auto* normal = dynamic_cast<const CImageWidget*>(m_StateImages[0].get());
    const graphics::CTexture* texture = normal ? normal->GetImage().Resource().get() : nullptr;
    if (!texture)
        return false;
    if (res::CResourceManager* manager = res::CResourceManager::Instance())
        if (const auto* masks =
                dynamic_cast<const res::CAlphamasksFactory*>(manager->FindFactory(res::kTypeAlphamasks)))
        {
            // 2 is a hit and 1 a miss; any other answer leaves the decision to the pixel test
            // below.
            const int answer = masks->HitTest(texture, point.x, point.y);
            if (answer == 2)
                return true;
            if (answer == 1)
                return false;
        }
    // No mask: the pixel of the frame shown now, read back from the texture the first time.
    const int32_t frame = normal->GetImage().CurrentFrame();
    const auto x = static_cast<uint32_t>(point.x);
    const auto y = static_cast<uint32_t>(point.y);
    const uint32_t* pixel = texture->GetPixel(x, y, frame);
    if (!pixel && texture->m_Surface && !texture->m_Surface->m_Pixels &&
        texture->m_Surface->AllocatePixelCopy())
    {
        texture->m_Surface->ReadPixels();
        pixel = texture->GetPixel(x, y, frame);
    }
    // Only a fully transparent pixel misses; the top byte is its alpha. A pixel that cannot be
    // read counts as a miss too.
    return pixel && (*pixel >> 24) != 0;
}

// With broadcast set the button must test the point itself; without it the point is taken as being
// on the button. Entering and leaving are told apart by m_State, so the sound, callback and parent
// event come once per change and not on every move.
bool CButtonWidget::OnMouseMove(const misc::IntVector& point, uint32_t modifiers, bool broadcast)
{
    DispatchMouseMove(point, modifiers, broadcast);
    if (m_State == kButtonDisabled)
        return broadcast ? HitTest(point) : true;
    if (broadcast && !HitTest(point))
    {
        // A pressed button keeps its state when the pointer leaves, so that OnMouseUp can still
        // tell that the press began here.
        if (m_State == kButtonOver)
        {
            m_State = kButtonNormal;
            if (m_LostOverCallback)
                m_LostOverCallback();
            if (GetParent())
                GetParent()->OnEvent("lost_over", this);
        }
        // Only the direction changes, not the pair: a hovered button fades back to normal, a held
        // one from pressed to over, and returning to the button turns the fade round where it
        // stands.
        m_FadeTimer->m_Speed = 1.0f;
        return false;
    }
    if (CursorHook())
        CursorHook()(kHandCursor);
    m_FadeTimer->m_Speed = -1.0f;
    if (m_State == kButtonNormal)
    {
        PlayNamedSound(m_OverSound);
        // Set before the callback and the parent event, so code they run already sees the new
        // state.
        m_State = kButtonOver;
        if (m_OverCallback)
            m_OverCallback();
        if (GetParent())
            GetParent()->OnEvent("overed", this);
    }
    return true;
}

bool CButtonWidget::OnMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                                bool broadcast)
{
    DispatchMouseDown(point, button, modifiers, broadcast);
    // A broadcast press only reports whether it hit; the state changes only for a press sent
    // directly to this button.
    if (m_State == kButtonDisabled || broadcast)
        return broadcast ? HitTest(point) : true;
    m_State = kButtonPressed;
    SetTransition(1, 2);
    // Kept for OnMouseUp, which drops the click if the button itself has moved in the meantime, as
    // when its parent is moved with the mouse held.
    m_PressPosition = GetAbsolutePosition(true);
    return true;
}

bool CButtonWidget::OnMouseUp(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                              bool broadcast)
{
    DispatchMouseUp(point, button, modifiers, broadcast);
    const bool hit = HitTest(point);
    if (m_State == kButtonDisabled)
    {
        if (hit)
            PlayNamedSound(m_DisabledPressSound);
        return broadcast ? hit : true;
    }
    // Remembered before the state is overwritten. A release over the button clicks only if the
    // press also began on it.
    const bool wasPressed = m_State == kButtonPressed;
    if (wasPressed)
        SetTransition(0, 1);
    // Set before Press, so a press callback that disables the button is not undone by this
    // assignment.
    m_State = hit ? kButtonOver : kButtonNormal;
    if (hit && wasPressed)
    {
        const misc::FloatVector now = GetAbsolutePosition(true);
        if (std::fabs(now.x - m_PressPosition.x) < kPressTolerance &&
            std::fabs(now.y - m_PressPosition.y) < kPressTolerance)
            Press();
    }
    return !broadcast;
}

bool CButtonWidget::OnDoubleClick(const misc::IntVector& point, uint32_t modifiers, bool broadcast)
{
    // Treats the second click as a new press, so the release that follows can click again.
    return OnMouseDown(point, kMouseLeft, modifiers, broadcast);
}

void CButtonWidget::Press()
{
    PlayNamedSound(m_PressSound);
    if (m_PressCallback)
        m_PressCallback();
    if (GetParent())
        GetParent()->OnEvent("pressed", this);
}

void CButtonWidget::ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    // The style template supplies the shared look; values read from element afterwards override it
    // for this one button.
    const core::CSettingsGroup& t = FindStyleTemplate(templates, "button", element);

    ReadBool(t, "use_tiling", m_UseTiling);
    ReadBool(element, "use_tiling", m_UseTiling);
    ReadTemplateInt(t, "tile_step_x", m_TileStepX);
    ReadTemplateInt(t, "tile_step_y", m_TileStepY);
    ReadTemplateFloat(t, "image_fade_time", m_FadeTime);
    SetSounds(t.GetAttributeString(ShortString("sound_on_press")),
              t.GetAttributeString(ShortString("sound_on_over")),
              t.GetAttributeString(ShortString("sound_on_disabled_press")));
    // The mask and use_tiling have to be known before BuildStateImages, which uses both for
    // cutting the strip and setting the image flags.
    if (const auto* mask = t.FindAttribute(ShortString("states_mask")))
        m_StatesMask.Assign(std::string_view(mask->Value()));

    const std::string imageName = t.GetAttributeString(ShortString("image"));
    if (!imageName.empty())
        BuildStateImages(graphics::CImage(ShortString(CutTemplateName(imageName))));

    const bool hasLabel = !t.GetAttributeString(ShortString("label_template")).empty();
    if (hasLabel)
    {
        // When a template is read again, the old label would otherwise remain a child beside the
        // new one.
        if (m_Label)
            RemoveChild(m_Label);
        auto label = misc::MakeRef<CLabelWidget>(ShortString(kButtonLabelName));
        label->SetTemplateIdApplies(false);
        label->ReadTemplate(t, templates);
        label->SetAnchors(0xF);
        label->SetText(AnsiToWide(element.GetAttributeString(ShortString("text"))));
        // The text must be set first, since the button's natural size below takes the label's into
        // account.
        const misc::FloatVector labelSize = label->GetNaturalSize();
        label->SetSize(labelSize.x, labelSize.y);
        m_Label = label;
    }

    const misc::FloatVector natural = GetNaturalSize();
    SetSize(natural.x, natural.y);
    if (hasLabel)
    {
        const misc::FloatVector size = GetSize();
        // Stretched to the final button size, tile rounding included, and only then added, which
        // puts it in front of the images built above.
        m_Label->SetSize(size.x, size.y);
        AddChild(m_Label);
    }

    static const char* const kColorKeys[4] = {"color_normal", "color_over", "color_pressed",
                                              "color_disabled"};
    for (size_t i = 0; i < 4; ++i)
        if (const auto* color = t.FindAttribute(ShortString(kColorKeys[i])))
            m_Colors[i] = misc::ParseColor(color->Value());

    // Comes after the colours, because it tints the label with the normal one.
    SetTransition(0, 1);
    // SetTransition leaves the timer running towards "over"; turning it round makes an untouched
    // button rest on its normal image.
    m_FadeTimer->m_Speed = 1.0f;

    bool disabled = false;
    // "disable_button" counts only if "disabled" is absent; a "disabled" that is present but not
    // "true" still wins.
    if (!ReadBool(element, "disabled", disabled))
        ReadBool(element, "disable_button", disabled);
    SetDisabled(disabled);

    ReadBool(t, "use_alpha", m_UseAlpha);
    ReadBool(element, "use_alpha", m_UseAlpha);

    // Runs last, so whatever the base class sets from the element replaces what was set above.
    CWidget::ReadTemplate(element, templates);
}

misc::CRefPtr<CBaseWidget> CButtonWidget::Clone()
{
    return misc::CRefPtr<CBaseWidget>(new CButtonWidget(*this));
}

void CButtonWidget::BindParts(CBaseWidget& source)
{
    CWidget::BindParts(source);
    m_Label = FindChild(ShortString(kButtonLabelName));
    for (size_t i = 0; i < 4; ++i)
        m_StateImages[i] = FindChild(ShortString(kButtonStateImageNames[i]));
    // Needs the images and label found above: it sets their visibility and tint, and skips the
    // ones that are null.
    SetTransition(0, 1);
}

// Gathers the names used by the images, the label and the sounds, then those of the base class. A
// nonzero result from an image or the label stops at once with an error, and names added so far
// stay in the list. A sound used for two events is listed twice.
uint32_t CButtonWidget::CollectDependencies(std::vector<ShortString>& names, const ShortString& id)
{
    for (const WidgetPtr& image : m_StateImages)
        if (image && image->CollectDependencies(names, id) != 0)
            return 0x80000000u;
    if (m_Label && m_Label->CollectDependencies(names, id) != 0)
        return 0x80000000u;
    for (const ShortString* sound : {&m_PressSound, &m_OverSound, &m_DisabledPressSound})
        if (!sound->Empty())
            names.push_back(*sound);
    return CWidget::CollectDependencies(names, id);
}

} // namespace ob::gui
