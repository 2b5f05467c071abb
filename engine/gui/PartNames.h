#pragma once
// The fixed names composite engine widgets give their part children. The owner creates each part
// as a child under its name and, in BindParts on a fresh deep clone, finds it again by that name
// among its children (the clone's children are copies of the source's). Template authors do not
// give other children of these widgets the same names.
//
// Process-wide constants, set up before main.

#include "engine/ObString.h"

#include <array>

namespace ob::gui::parts
{

inline const ShortString kWindowBackground{"__ob_window_background"};

inline const ShortString kButtonStateNormal{"__ob_button_widget_state_normal"};
inline const ShortString kButtonStateOver{"__ob_button_widget_state_over"};
inline const ShortString kButtonStatePressed{"__ob_button_widget_state_pressed"};
inline const ShortString kButtonStateDisabled{"__ob_button_widget_state_disabled"};
inline const ShortString kButtonLabel{"__ob_button_widget_label"};

inline const ShortString kProgressBarFrame{"__ob_progress_bar_widget_frame"};
inline const ShortString kProgressBarProgress{"__ob_progress_bar_widget_progress"};

inline const ShortString kCheckboxBox{"__ob_checkbox_widget_box"};
inline const ShortString kCheckboxCheck{"__ob_checkbox_widget_check"};
inline const ShortString kCheckboxGrayBox{"__ob_checkbox_widget_gray_box"};
inline const ShortString kCheckboxGrayCheck{"__ob_checkbox_widget_gray_check"};
inline const ShortString kCheckboxLabel{"__ob_checkbox_widget_label"};

inline const ShortString kSliderThumb{"__ob_slider_widget_thumb"};
inline const ShortString kSliderSlider{"__ob_slider_widget_slider"};

inline const ShortString kListScroll{"__ob_listwidget_scroll"};
inline const ShortString kListBack{"__ob_listwidget_back"};

inline const ShortString kComboBoxLabel{"__ob_combobox_widget_label"};
inline const ShortString kComboBoxButton{"__ob_combobox_widget_button"};
inline const ShortString kComboBoxBack{"__ob_combobox_widget_back"};
// Spelled so in every stored template and clone; not a typo to correct.
inline const ShortString kComboBoxList{"__ob_combobo_widgetx_list"};

inline const ShortString kClipButtonStateNormal{"__ob_clip_button_widget_state_normal"};
inline const ShortString kClipButtonStateOver{"__ob_clip_button_widget_state_over"};
inline const ShortString kClipButtonStatePressed{"__ob_clip_button_widget_state_pressed"};
inline const ShortString kClipButtonStateDisabled{"__ob_clip_button_widget_state_disabled"};
inline const ShortString kClipButtonLabel{"__ob_clip_button_widget_label"};

inline const ShortString kEditBack{"__ob_edit_widget_back"};
inline const ShortString kEditCursor{"__ob_edit_widget_cursor"};
inline const ShortString kEditHorizScroll{"__ob_edit_widget_horiz_scroll"};
inline const ShortString kEditVertScroll{"__ob_edit_widget_vert_scroll"};

inline const ShortString kScrollThumb{"__ob_scroll_widget_thumb"};
inline const ShortString kScrollTop{"__ob_scroll_widget_top"};
inline const ShortString kScrollBottom{"__ob_scroll_widget_bottom"};
inline const ShortString kScrollBack{"__ob_scroll_widget_back"};

inline const ShortString kViewBox{"__ob_view_widget_box"};

// The state names indexed by the state number: normal, over, pressed, disabled.
inline const std::array<ShortString, 4> kButtonStates{kButtonStateNormal, kButtonStateOver,
                                                      kButtonStatePressed, kButtonStateDisabled};
inline const std::array<ShortString, 4> kClipButtonStates{kClipButtonStateNormal, kClipButtonStateOver,
                                                          kClipButtonStatePressed, kClipButtonStateDisabled};

} // namespace ob::gui::parts
