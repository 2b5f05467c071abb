#pragma once
// ob::gui::CComboBoxWidget: a drop-down selector. A label shows the chosen line, a button to its
// right opens and closes a list shown under the button row, and a background image lies behind
// the label. The box grows by the list's height while the list is open. It raises "list_showed"
// on opening and "line_selected" once a line was chosen; the parts' own events are passed up
// first. Open means the list is neither hidden nor disabled; both flags always change together.

#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CListWidget.h"
#include "engine/gui/CWidget.h"

namespace ob::gui
{

extern const char* const kComboBoxLabelName;
extern const char* const kComboBoxButtonName;
extern const char* const kComboBoxBackName;
extern const char* const kComboBoxListName;

class CComboBoxWidget : public CWidget
{
public:
    explicit CComboBoxWidget(const ShortString& name = ShortString());
    CComboBoxWidget(const CComboBoxWidget& other);
    ~CComboBoxWidget() override;

    // The height is always the button's, plus the list's while open.
    void SetSize(float width, float height) override;
    using CBaseWidget::SetSize;
    misc::FloatVector GetNaturalSize() override;
    void OnEvent(const char* name, CBaseWidget* sender) override;
    bool OnMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                     bool broadcast) override;
    void ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    misc::CRefPtr<CBaseWidget> Clone() override;
    void BindParts(CBaseWidget& source) override;
    uint32_t CollectDependencies(std::vector<ShortString>& names, const ShortString& id) override;

    virtual void NotifyLineSelected();

    void ShowList(bool open);
    bool IsListOpen() const;
    // -1 up to the line count minus 1; anything else changes nothing.
    void SelectLine(int32_t index);

    CLabelWidget* GetLabel() const { return m_Label.get(); }
    CButtonWidget* GetButton() const { return m_Button.get(); }
    CImageWidget* GetBackground() const { return m_Background.get(); }
    CListWidget* GetList() const { return m_List.get(); }
    const ShortString& GetOpenSound() const { return m_OpenSound; }
    const ShortString& GetSelectSound() const { return m_SelectSound; }

private:
    misc::CRefPtr<CLabelWidget> m_Label;
    misc::CRefPtr<CButtonWidget> m_Button;
    misc::CRefPtr<CImageWidget> m_Background;
    misc::CRefPtr<CListWidget> m_List;
    ShortString m_OpenSound;
    ShortString m_SelectSound;
};

} // namespace ob::gui
