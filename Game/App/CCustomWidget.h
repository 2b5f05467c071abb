#pragma once
// game::CCustomWidget, the base of the game's own widgets, and the constructors of the
// hidden-object HUD views that the game registers by name. What the views read from their
// templates, draw and answer belongs to the hidden-object round; here they are the plain widgets
// a template makes under their names.

#include "engine/gui/CWidget.h"

#include <vector>

namespace game
{

// An empty name, layer 0, event mask 0, anchored left and top, not focused.
class CCustomWidget : public ob::gui::CWidget
{
public:
    CCustomWidget();
};

// "resource_view_widget" and "resource_v_view_widget".
class CResourceView : public CCustomWidget
{
public:
    static const char* TypeName() { return "resource_view_widget"; }
    static const char* VerticalTypeName() { return "resource_v_view_widget"; }
};

class CHogBoostersListView : public CCustomWidget
{
public:
    static const char* TypeName() { return "hog_boosters_list_widget"; }
};

class CHogBoosterView : public CCustomWidget
{
public:
    static const char* TypeName() { return "hog_booster_widget"; }

    // Both empty at construction; the round fills them.
    std::vector<ob::gui::WidgetPtr> m_Boosters;
    std::vector<ob::gui::WidgetPtr> m_Counters;
};

// The round's HUD panel list, a widget of its own (not a CCustomWidget).
class CHogHudWidget : public ob::gui::CWidget
{
public:
    CHogHudWidget();
    static const char* TypeName() { return "gui_hog_panel_list_widget"; }
};

class CRewardView : public CCustomWidget
{
public:
    static const char* TypeName() { return "reward_view_widget"; }
};

} // namespace game
