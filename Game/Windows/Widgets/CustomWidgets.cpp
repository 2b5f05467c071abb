/*
 * Extends engine widgets with cursor changes, a tap signal and player pictures. The input
 * overrides add their effect around the engine's handling. For pictures, a list item creates its
 * avatar widget on demand and has it filled through a service; a picture fetched by address
 * arrives later through a callback and is drawn over the placeholder from then on. A token shared
 * between the widget and that callback decides whether a late picture is still wanted.
 */
#include "Game/Windows/Widgets/CustomWidgets.h"

#include "Game/Services/AvatarPictures.h"
#include "Game/Services/PersonAvatars.h"
#include "Game/Services/ServiceRegistry.h"

#include "engine/core/app/CCursorManager.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CTexture.h"

#include <cmath>

namespace game
{

using ob::gui::CBaseWidget;

namespace
{

// Loads the cursor table on first need, so no button depends on it having been loaded earlier.
void SetCursorCode(int32_t code)
{
    ob::gui::CCursorManager& cursors = ob::gui::CCursorManager::Instance();
    if (!cursors.IsLoaded())
        cursors.LoadCursors();
    cursors.SetCursor(code);
}

} // namespace

// ---- CCustomButtonWidget ----

CCustomButtonWidget::CCustomButtonWidget()
    : CButtonWidget(ob::graphics::CImage(), ob::gui::WidgetPtr(), ob::ShortString(), 0, 0)
{
}

CCustomButtonWidget::CCustomButtonWidget(const CCustomButtonWidget& other) : CButtonWidget(other) {}

// Changing the cursor does not consume the event: the engine button receives the same handled
// value and decides the result.
bool CCustomButtonWidget::OnMouseMove(const ob::misc::IntVector& point, uint32_t modifiers, bool handled)
{
    if (!handled)
        SetCursorCode(kCursorHandPressed);
    return CButtonWidget::OnMouseMove(point, modifiers, handled);
}

bool CCustomButtonWidget::OnMouseDown(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                                      bool handled)
{
    if (!handled)
        SetCursorCode(kCursorHandPressed);
    return CButtonWidget::OnMouseDown(point, button, modifiers, handled);
}

bool CCustomButtonWidget::OnMouseUp(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                                    bool handled)
{
    if (!handled)
        SetCursorCode(kCursorHand);
    return CButtonWidget::OnMouseUp(point, button, modifiers, handled);
}

// Without this override, cloning through the base class could not yield this class, and the copy
// would lose the cursor changes.
ob::misc::CRefPtr<CBaseWidget> CCustomButtonWidget::Clone()
{
    return ob::misc::CRefPtr<CBaseWidget>(new CCustomButtonWidget(*this));
}

// ---- CCustomImageWidget ----

CCustomImageWidget::CCustomImageWidget(const ob::ShortString& imageName, const ob::ShortString& name)
    : CImageWidget(imageName, name)
{
}

// The copy has listeners of its own (none).
CCustomImageWidget::CCustomImageWidget(const CCustomImageWidget& other) : CImageWidget(other) {}

CCustomImageWidget::~CCustomImageWidget() = default;

bool CCustomImageWidget::OnTap(const ob::misc::IntVector& point, bool handled)
{
    // The signal's second value tells listeners whether the tap had already been handled on
    // arrival (1) or not (0).
    if (!DispatchTap(point, handled))
        m_Tapped->Emit(point, handled ? 1 : 0);
    return true;
}

ob::misc::CRefPtr<CBaseWidget> CCustomImageWidget::Clone()
{
    return ob::misc::CRefPtr<CBaseWidget>(new CCustomImageWidget(*this));
}

// ---- CAvatarImageWidget ----

CAvatarImageWidget::CAvatarImageWidget() : CImageWidget(ob::ShortString(), ob::ShortString()) {}

// The copy shares the picture but not the fetch token: a fetch under way fills only the original
// widget.
CAvatarImageWidget::CAvatarImageWidget(const CAvatarImageWidget& other)
    : CImageWidget(other), m_Picture(other.m_Picture)
{
}

CAvatarImageWidget::~CAvatarImageWidget() = default;

ob::misc::CRefPtr<CBaseWidget> CAvatarImageWidget::Clone()
{
    return ob::misc::CRefPtr<CBaseWidget>(new CAvatarImageWidget(*this));
}

// Dropping the token as well as the picture matters: otherwise a fetch still under way would later
// cover the new image.
void CAvatarImageWidget::SetImageByName(const ob::ShortString& imageName)
{
    SetImage(imageName);
    m_Picture.reset();
    m_Fetch.reset();
}

void CAvatarImageWidget::SetAvatar(const std::string& address, const std::string& fileName)
{
    m_Picture.reset();
    // Replacing the token expires the previous one, and this happens before Fetch so that even an
    // immediate callback finds its token alive. After SetAvatar for A and then for B, A's picture
    // finds an expired token and is dropped.
    m_Fetch = std::make_shared<char>();
    const std::weak_ptr<char> fetch = m_Fetch;
    Service<IAvatarPictures>()->Fetch(address, fileName,
                                      [this, fetch](IAvatarPictures::Picture picture)
                                      {
                                          // The token dies with the widget, so this test must come
                                          // before any use of the captured pointer. A null picture
                                          // leaves the placeholder showing.
                                          if (!fetch.expired())
                                              m_Picture = std::move(picture);
                                      });
}

void CAvatarImageWidget::Draw(ob::graphics::CRenderer& renderer)
{
    const ob::misc::FloatVector size = GetSize();
    // Paired with PopState at the end, which keeps the clip from affecting whatever is drawn next.
    renderer.PushState();
    const ob::misc::FloatVector clip[4] = {{0.0f, 0.0f}, {size.x, 0.0f}, {size.x, size.y}, {0.0f, size.y}};
    renderer.StateStack().PushClipQuad(clip);
    CImageWidget::Draw(renderer);
    // Besides a missing picture, this keeps a zero width or height out of the divisions below.
    if (m_Picture && m_Picture->GetWidth() != 0 && m_Picture->GetHeight() != 0)
    {
        const float pw = static_cast<float>(m_Picture->GetWidth());
        const float ph = static_cast<float>(m_Picture->GetHeight());
        // Fits the width first, then enlarges if the height is not covered. A 200 by 100 picture
        // in a 100 by 100 widget gets 0.5, which is only 50 high, so the scale becomes 0.5 * 100 /
        // 50 = 1. The rectangle is then 200 by 100 at x = -50, and the clip cuts 50 pixels from
        // each side.
        float m = size.x / pw;
        if (size.y > ph * m)
            m = m * size.y / (ph * m);
        const float dw = std::trunc(pw * m);
        const float dh = std::trunc(ph * m);
        const ob::graphics::FloatRect rect{(size.x - dw) / 2.0f, (size.y - dh) / 2.0f, dw, dh};
        renderer.DrawImageFrame(m_Picture.get(), rect, -1, ob::misc::Color{255, 255, 255, 255});
    }
    renderer.PopState();
}

// ---- CScrollWidgetItem, CAvatarScrollWidgetItem ----

CScrollWidgetItem::CScrollWidgetItem() : CWidget(ob::ShortString(), 0, 0u)
{
    SetAnchors(ob::gui::kAnchorLeft | ob::gui::kAnchorTop);
}

ob::misc::CRefPtr<CBaseWidget> CScrollWidgetItem::Clone()
{
    return ob::misc::CRefPtr<CBaseWidget>(new CScrollWidgetItem(*this));
}

// The copy makes its own avatar widget when asked.
CAvatarScrollWidgetItem::CAvatarScrollWidgetItem(const CAvatarScrollWidgetItem& other)
    : CScrollWidgetItem(other), m_Person(other.m_Person), m_Address(other.m_Address),
      m_FileName(other.m_FileName)
{
}

CAvatarScrollWidgetItem::~CAvatarScrollWidgetItem() = default;

ob::misc::CRefPtr<CBaseWidget> CAvatarScrollWidgetItem::Clone()
{
    return ob::misc::CRefPtr<CBaseWidget>(new CAvatarScrollWidgetItem(*this));
}

// Only stores the source; nothing is requested until LoadAvatar.
void CAvatarScrollWidgetItem::SetAvatarSource(const std::string& address, const std::string& fileName)
{
    m_Address = address;
    m_FileName = fileName;
}

CAvatarImageWidget* CAvatarScrollWidgetItem::GetAvatarWidget()
{
    if (m_Avatar)
        return m_Avatar.get();
    // A failed search is not remembered, so a later call succeeds once the container exists.
    const ob::gui::WidgetPtr container = FindChild(ob::ShortString("person_icon_container"), true);
    if (!container)
        return nullptr;
    m_Avatar = ob::misc::MakeRef<CAvatarImageWidget>();
    container->AddChild(m_Avatar);
    m_Avatar->SetImage(ob::ShortString("icon_friend_default"));
    // Read once, when the avatar widget is made; a later resize of the container is not followed
    // here.
    const ob::misc::FloatVector size = container->GetSize();
    m_Avatar->SetSize(size.x, size.y);
    return m_Avatar.get();
}

void CAvatarScrollWidgetItem::LoadAvatar()
{
    CAvatarImageWidget* widget = GetAvatarWidget();
    if (widget == nullptr)
    {
        ob::diag::ShowMessage(1, "Widgets", "Avatar item '%s' has no \"person_icon_container\"",
                              GetName().c_str());
        return;
    }
    // The lock keeps the person alive during the call. A person that has gone counts as none, so
    // the address and file name are tried next; without both of them the avatar widget is left as
    // it is.
    if (const std::shared_ptr<CPerson> person = m_Person.lock())
        Service<IPersonAvatars>()->ShowAvatar(*person, *widget);
    else if (!m_Address.empty() && !m_FileName.empty())
        widget->SetAvatar(m_Address, m_FileName);
}

} // namespace game
