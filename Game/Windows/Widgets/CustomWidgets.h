#pragma once
// The game's own button and image widgets:
// - game::CCustomButtonWidget takes over "button_widget": the engine button that also switches the
//   engine-drawn cursor, to the pressed hand (200) on hover and press and to the plain hand (101) on
//   release, unless a widget above already handled the event.
// - game::CCustomImageWidget ("custom_image_widget"): an image that reports taps none of its
//   children took.
// - game::CAvatarImageWidget ("avatar_image_widget"): a placeholder image with a player's picture
//   fitted over it to cover the widget.
// - game::CAvatarScrollWidgetItem: a list item owning one avatar widget in its
//   "person_icon_container" child, filled from a person or from an avatar address and file name.
// Main thread only.

#include "Game/Windows/Common/CSignal.h"

#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CImageWidget.h"

#include <memory>
#include <string>

namespace ob::graphics
{
class CTexture;
}

namespace game
{

class CPerson;

// Cursor codes of the game's cursor table.
constexpr int32_t kCursorHandPressed = 200;
constexpr int32_t kCursorHand = 101;

class CCustomButtonWidget : public ob::gui::CButtonWidget
{
public:
    CCustomButtonWidget();
    CCustomButtonWidget(const CCustomButtonWidget& other);

    bool OnMouseMove(const ob::misc::IntVector& point, uint32_t modifiers, bool handled) override;
    bool OnMouseDown(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                     bool handled) override;
    bool OnMouseUp(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                   bool handled) override;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> Clone() override;
};

class CCustomImageWidget : public ob::gui::CImageWidget
{
public:
    CCustomImageWidget(const ob::ShortString& imageName = ob::ShortString(),
                       const ob::ShortString& name = ob::ShortString());
    CCustomImageWidget(const CCustomImageWidget& other);
    ~CCustomImageWidget() override;

    // The children first; a tap none of them took goes to the tap signal. Every tap is consumed.
    bool OnTap(const ob::misc::IntVector& point, bool handled) override;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> Clone() override;

    CSignal<ob::misc::IntVector, int32_t>& TapSignal() { return *m_Tapped; }

private:
    std::unique_ptr<CSignal<ob::misc::IntVector, int32_t>> m_Tapped =
        std::make_unique<CSignal<ob::misc::IntVector, int32_t>>();
};

class CAvatarImageWidget : public ob::gui::CImageWidget
{
public:
    CAvatarImageWidget();
    CAvatarImageWidget(const CAvatarImageWidget& other);
    ~CAvatarImageWidget() override;

    // The placeholder: the named image, re-fitted; the picture is released.
    void SetImageByName(const ob::ShortString& imageName);
    // Releases the picture and asks the avatar pictures (Game/Services/AvatarPictures.h) for the one
    // the address and file name give; it replaces the placeholder when it arrives, unless another
    // SetAvatar or SetImageByName came first or the widget has gone.
    void SetAvatar(const std::string& address, const std::string& fileName);
    void SetPicture(std::shared_ptr<ob::graphics::CTexture> picture)
    {
        m_Picture = std::move(picture);
        m_Fetch.reset();
    }
    const std::shared_ptr<ob::graphics::CTexture>& GetPicture() const { return m_Picture; }

    // Clipped to the widget: the placeholder, the children, then the picture scaled to cover.
    void Draw(ob::graphics::CRenderer& renderer) override;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> Clone() override;

private:
    std::shared_ptr<ob::graphics::CTexture> m_Picture;
    // The fetch under way holds this weakly; replacing or dropping it abandons that fetch.
    std::shared_ptr<char> m_Fetch;
};

// The base of scroll-list items: a plain widget (no input, anchors left and top).
class CScrollWidgetItem : public ob::gui::CWidget
{
public:
    CScrollWidgetItem();
    CScrollWidgetItem(const CScrollWidgetItem& other) = default;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> Clone() override;
};

class CAvatarScrollWidgetItem : public CScrollWidgetItem
{
public:
    CAvatarScrollWidgetItem() = default;
    CAvatarScrollWidgetItem(const CAvatarScrollWidgetItem& other);
    ~CAvatarScrollWidgetItem() override;

    // The person whose avatar the item shows (the persons registry owns it).
    void SetPerson(std::weak_ptr<CPerson> person) { m_Person = std::move(person); }
    void SetAvatarSource(const std::string& address, const std::string& fileName);
    // The avatar widget, made on first use inside "person_icon_container" with the image
    // "icon_friend_default"; null (logged) when the item has no such child.
    CAvatarImageWidget* GetAvatarWidget();
    // With a person: the persons code shows its avatar; else, with an address and a file name, the
    // widget's SetAvatar.
    virtual void LoadAvatar();

    ob::misc::CRefPtr<ob::gui::CBaseWidget> Clone() override;

private:
    std::weak_ptr<CPerson> m_Person;
    std::string m_Address;
    std::string m_FileName;
    // Counted: the container holds it too, but the item may outlive a template rebuild.
    ob::misc::CRefPtr<CAvatarImageWidget> m_Avatar;
};

} // namespace game
