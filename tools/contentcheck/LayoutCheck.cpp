#include "tools/contentcheck/LayoutCheck.h"

#include "engine/TextConv.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/fs/CPath.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CFontsFactory.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CTextRender.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CLayoutBox.h"
#include "engine/gui/CWindow.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "engine/misc/anim/ClipServices.h"
#include "engine/misc/anim/ParticleXml.h"
#include "engine/res/CClipsFactory.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CPackage.h"
#include "engine/res/CParticlesFactory.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CStringsFactory.h"
#include "engine/res/ResultCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

namespace tools::contentcheck
{

namespace fs = std::filesystem;
using ob::ShortString;
using ob::gui::CBaseWidget;

namespace
{

// Differences below this are the layout's float noise, not a fault.
constexpr float kSlack = 0.5f;
// A caption keeps this share of its button's height (at least kMinCaptionMargin units) from each
// edge, so that it never sits on the frame the button's picture draws round its face.
constexpr float kCaptionMarginShare = 0.1f;
constexpr float kMinCaptionMargin = 4.0f;
// The longest count the game shows in a label: five digits.
constexpr const char16_t* kLongestCount = u"88888";
constexpr const char16_t* kLongestTime = u"88:88:88";

// ---- Game widget types, built as the engine class they derive from ----

// A game widget whose content the game makes at run time: a plain box for the layout.
class CGameBoxStandIn : public ob::gui::CWidget
{
public:
    CGameBoxStandIn() : CWidget(ShortString(), 0, 0) {}
};

// A game picture widget (the game may give its picture at run time).
class CGameImageStandIn : public ob::gui::CImageWidget
{
};

bool IsGameWidgetTag(const std::string& tag)
{
    return tag == "widget" || tag == "scrolled_list" || tag == "hog_hint_button" ||
           tag.find("_widget") != std::string::npos;
}

void RegisterStandIn(const std::string& tag)
{
    ob::gui::CWidgetTypeFactory& registry = ob::gui::WidgetTypeRegistry::Instance();
    const ShortString name{std::string_view(tag)};
    if (registry.IsRegistered(name))
        return;
    if (tag == "widget") // the game's own plain widget
        registry.Register(name,
                          ob::gui::WidgetCreator([] { return new ob::gui::CWidget(ShortString(), 0, 0); }));
    else if (tag.find("image") != std::string::npos)
        registry.Register(
            name, ob::gui::WidgetCreator([]() -> ob::gui::CWidget* { return new CGameImageStandIn(); }));
    else
        registry.Register(
            name, ob::gui::WidgetCreator([]() -> ob::gui::CWidget* { return new CGameBoxStandIn(); }));
}

void RegisterStandIns(const ob::core::CSettingsGroup& group)
{
    for (const ob::core::SettingsGroupPtr& child : group.GetChildren())
    {
        const std::string tag(child->GetName().View());
        if (IsGameWidgetTag(tag))
            RegisterStandIn(tag);
        RegisterStandIns(*child);
    }
}

// ---- Geometry ----

struct Rect
{
    float left = 0, top = 0, right = 0, bottom = 0;
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    bool Empty() const { return Width() <= kSlack || Height() <= kSlack; }
    bool Holds(const Rect& in, float margin = 0) const
    {
        return in.left >= left + margin - kSlack && in.right <= right - margin + kSlack &&
               in.top >= top + margin - kSlack && in.bottom <= bottom - margin + kSlack;
    }
    Rect Intersection(const Rect& o) const
    {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                std::min(bottom, o.bottom)};
    }
};

std::string Num(float v)
{
    char buffer[32];
    const float r = std::round(v);
    if (std::fabs(v - r) < 0.05f)
        std::snprintf(buffer, sizeof buffer, "%.0f", r);
    else
        std::snprintf(buffer, sizeof buffer, "%.1f", v);
    return buffer;
}

std::string Describe(const Rect& r)
{
    return Num(r.Width()) + " x " + Num(r.Height()) + " at (" + Num(r.left) + ", " + Num(r.top) + ")";
}

// How far inner passes outer on each side, for the sides it passes.
std::string Overhang(const Rect& outer, const Rect& inner, float margin = 0)
{
    std::string out;
    auto side = [&](const char* name, float by)
    {
        if (by > kSlack)
            out += std::string(out.empty() ? "" : ", ") + Num(by) + " past the " + name;
    };
    side("left", outer.left + margin - inner.left);
    side("right", inner.right - (outer.right - margin));
    side("top", outer.top + margin - inner.top);
    side("bottom", inner.bottom - (outer.bottom - margin));
    return out;
}

// A point of the widget's own coordinates in its root's (the window's) coordinates, through every
// transform and position on the way, as Render applies them.
ob::misc::FloatVector ToRoot(const CBaseWidget* widget, ob::misc::FloatVector p)
{
    for (const CBaseWidget* w = widget; w != nullptr && w->GetParent() != nullptr; w = w->GetParent())
    {
        const ob::misc::FloatMatrix& m = w->GetTransform();
        const ob::misc::FloatVector at = w->GetPosition(false);
        p = {m.m00 * p.x + m.m10 * p.y + m.m20 + at.x, m.m01 * p.x + m.m11 * p.y + m.m21 + at.y};
    }
    return p;
}

Rect LocalToRoot(const CBaseWidget* widget, const Rect& local)
{
    const ob::misc::FloatVector a = ToRoot(widget, {local.left, local.top});
    const ob::misc::FloatVector b = ToRoot(widget, {local.right, local.bottom});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The widget's rectangle in the root's coordinates. Its own coordinates are scaled by its
// transform, so its size there is the size over the transform's scale (as the debug outline draws it).
Rect WidgetRect(const CBaseWidget* widget)
{
    const ob::misc::FloatMatrix& m = widget->GetTransform();
    const float sx = std::sqrt(m.m00 * m.m00 + m.m01 * m.m01 + m.m02 * m.m02);
    const float sy = std::sqrt(m.m10 * m.m10 + m.m11 * m.m11 + m.m12 * m.m12);
    const ob::misc::FloatVector size = widget->GetSize();
    return LocalToRoot(widget, {0, 0, sx > 0 ? size.x / sx : 0, sy > 0 ? size.y / sy : 0});
}

// Where the label's glyphs are drawn, in the root's coordinates: the union of every character's
// rectangle as the text renderer lays the text out in the label's text box.
bool TextRect(ob::gui::CLabelWidget* label, Rect& out)
{
    const ob::WString& text = label->GetText();
    if (text.empty() || !label->GetFont())
        return false;
    static ob::graphics::CTextRender render;
    const std::array<int32_t, 4> box = label->GetTextBox(label->GetFontScale());
    const uint32_t flags = label->GetJustification() | (label->IsEffectivelyMultiLine() ? 0x8u : 0u);
    bool any = false;
    Rect local;
    for (size_t i = 0; i < text.size(); ++i)
    {
        int32_t rect[4] = {};
        if (!render.GetCharPosition(label->GetFont().get(), text.c_str(), box.data(), flags, int32_t(i),
                                    rect))
            continue;
        if (text[i] == u' ' || rect[2] <= 0)
            continue;
        const Rect r{float(rect[0]), float(rect[1]), float(rect[0] + rect[2]),
                     float(rect[1] + std::max(rect[3], 0))};
        if (!any)
            local = r;
        local = {std::min(local.left, r.left), std::min(local.top, r.top), std::max(local.right, r.right),
                 std::max(local.bottom, r.bottom)};
        any = true;
    }
    if (!any)
        return false;
    // A line centred on the box is trimmed to no height in the characters' rectangles: its height
    // is the font's line, placed as the justification places it.
    if (local.bottom - local.top < 1.0f)
    {
        const float height = float(label->GetFont()->m_PixHeight);
        const float top = float(box[1]), room = float(box[3]);
        const uint32_t justification = label->GetJustification();
        local.top = (justification & 0x400u)   ? top + room - height
                    : (justification & 0x200u) ? top + (room - height) / 2.0f
                                               : top;
        local.bottom = local.top + height;
    }
    out = LocalToRoot(label, local);
    return true;
}

bool IsPart(const CBaseWidget& widget)
{
    return widget.GetName().View().rfind("__ob_", 0) == 0;
}

std::string Quote(const ob::WString& text)
{
    std::string utf8 = ob::WideToUtf8(text);
    if (utf8.size() > 40)
        utf8 = utf8.substr(0, 37) + "...";
    return "\"" + utf8 + "\"";
}

std::string NameOf(const CBaseWidget& widget)
{
    const std::string_view name = widget.GetName().View();
    if (!name.empty())
        return std::string(name);
    if (dynamic_cast<const ob::gui::CLabelWidget*>(&widget))
        return "(a label)";
    if (dynamic_cast<const ob::gui::CButtonWidget*>(&widget))
        return "(a button)";
    if (dynamic_cast<const ob::gui::CImageWidget*>(&widget))
        return "(a picture)";
    return "(a box)";
}

std::string PathOf(const CBaseWidget& widget)
{
    std::string path;
    for (const CBaseWidget* w = &widget; w != nullptr && w->GetParent() != nullptr; w = w->GetParent())
        path = NameOf(*w) + (path.empty() ? "" : "/" + path);
    return path.empty() ? NameOf(widget) : path;
}

// ---- Run-time texts ----

bool NameHas(const std::string& name, std::initializer_list<const char*> words)
{
    for (const char* word : words)
        if (name.find(word) != std::string::npos)
            return true;
    return false;
}

struct RunTimeTexts
{
    ob::WString longestName;                          // the longest short text of the tables: a name, a title
    ob::WString longestText;                          // the longest text of the tables
    std::map<std::string, ob::WString> longestOfKind; // the longest name of each kind
};

void KeepLonger(ob::WString& kept, const ob::WString& candidate)
{
    if (candidate.size() > kept.size())
        kept = candidate;
}

// The kind of name a label shows: told by its own name, else by its nearest ancestor's that tells
// one, else by its template's.
std::string LabelKind(const CBaseWidget& label, const std::string& templateId)
{
    for (const CBaseWidget* w = &label; w != nullptr; w = w->GetParent())
        if (std::string kind = NameKind(w->GetName().View()); !kind.empty())
            return kind;
    return NameKind(templateId);
}

// The value a label the template leaves empty shows at its longest, by what its name says it
// shows: a time, a count, else a name of the kind it shows (or, wrapped on several lines, a
// description); the longest name of any kind where the kind cannot be told.
ob::WString RunTimeValue(const ob::gui::CLabelWidget& label, const RunTimeTexts& texts,
                         const std::string& templateId)
{
    std::string name(label.GetName().View());
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (NameHas(name, {"timer", "time"}))
        return kLongestTime;
    if (NameHas(name,
                {"count",  "value",   "amount",   "price",   "cost",    "score",    "number", "level",
                 "energy", "gems",    "crystals", "hearts",  "fire",    "progress", "bonus",  "quantity",
                 "hours",  "minutes", "seconds",  "procent", "percent", "place",    "rating"}))
        return kLongestCount;
    if (label.IsMultiLine() || NameHas(name, {"descr", "text", "info", "message"}))
        return texts.longestText;
    if (const auto found = texts.longestOfKind.find(LabelKind(label, templateId));
        found != texts.longestOfKind.end() && !found->second.empty())
        return found->second;
    return texts.longestName;
}

// names, texts: the strings the content uses as names and as descriptions (LayoutOptions); when a
// list is empty, any string the tables hold that looks like one. kinds: the names of each kind.
RunTimeTexts FindRunTimeTexts(const std::set<int32_t>& names = {}, const std::set<int32_t>& texts = {},
                              const std::map<std::string, std::set<int32_t>>& kinds = {})
{
    RunTimeTexts found;
    std::map<int32_t, std::vector<std::string>> kindsOf;
    for (const auto& [kind, numbers] : kinds)
        for (int32_t number : numbers)
            kindsOf[number].push_back(kind);
    ob::res::CStringsFactory* strings = ob::res::CStringsFactory::Instance();
    if (strings == nullptr)
        return found;
    for (int32_t number = 1; number < 100000; ++number)
    {
        const ob::WChar* held = strings->FindString(number);
        if (held == nullptr)
            continue;
        const ob::WString text(held);
        if ((texts.empty() || texts.count(number)) && text.size() > found.longestText.size())
            found.longestText = text;
        // Without the content's list, a name is a few words and no sentence.
        const bool sentence = text.find_first_of(u".!?:;%\n") != ob::WString::npos;
        const size_t words = size_t(std::count(text.begin(), text.end(), u' ')) + 1;
        const bool name = names.empty() ? !sentence && words <= 3 && text.find(u'$') == ob::WString::npos
                                        : names.count(number) != 0;
        if (name && text.size() > found.longestName.size())
            found.longestName = text;
        if (const auto of = kindsOf.find(number); of != kindsOf.end())
            for (const std::string& kind : of->second)
                KeepLonger(found.longestOfKind[kind], text);
    }
    return found;
}

// ---- The checks over one laid-out tree ----

// Gives every label the template leaves empty its longest run-time value; filled collects them.
void FillTexts(CBaseWidget& widget, const RunTimeTexts& texts, const std::string& templateId,
               std::set<const ob::gui::CLabelWidget*>* filled)
{
    for (const ob::gui::WidgetPtr& child : widget.GetChildren())
        FillTexts(*child, texts, templateId, filled);
    auto* label = dynamic_cast<ob::gui::CLabelWidget*>(&widget);
    // A part (a button's caption among them) keeps what its widget gave it.
    if (label == nullptr || !label->GetText().empty() || IsPart(widget))
        return;
    const ob::WString value = RunTimeValue(*label, texts, templateId);
    if (value.empty())
        return;
    label->SetText(value);
    if (filled != nullptr)
        filled->insert(label);
}

class TreeCheck
{
public:
    struct Shown
    {
        CBaseWidget* widget;
        Rect rect;
        size_t child; // the parent's child it belongs to
    };

    TreeCheck(const RunTimeTexts& texts, std::vector<std::pair<std::string, std::string>>& faults)
        : m_Texts(texts), m_Faults(faults)
    {
    }

    // Fills the run-time texts first, so that every check sees them.
    void FillRunTimeTexts(CBaseWidget& widget, const std::string& templateId)
    {
        FillTexts(widget, m_Texts, templateId, &m_RunTime);
    }

    // holder: the nearest of the widget and its ancestors that has an area (a box without a size
    // only places its children); its rectangle bounds the children.
    // hidden: the widget or one of its ancestors is hidden. What a player cannot see is not checked,
    // except that a hidden widget of a shown parent still has to fit the parent it is shown in.
    void Check(CBaseWidget& widget, const CBaseWidget* holder = nullptr, bool hidden = false)
    {
        hidden = hidden || widget.HasFlags(ob::gui::kWidgetHidden);
        const Rect own = WidgetRect(&widget);
        if (holder == nullptr || !own.Empty())
            holder = &widget;
        const Rect bound = WidgetRect(holder);
        if (!hidden)
        {
            CheckEmpty(widget, own);
            CheckText(widget);
            if (auto* button = dynamic_cast<ob::gui::CButtonWidget*>(&widget); button && button->GetLabel())
                CheckText(*button->GetLabel());
        }
        // What each child shows: itself, or for a box that draws nothing of its own what its
        // children show, so that texts and pictures of neighbouring boxes are compared too.
        std::vector<Shown> shown;
        size_t index = 0;
        for (const ob::gui::WidgetPtr& child : widget.GetChildren())
        {
            if (IsPart(*child))
                continue;
            const Rect drawn = DrawnRect(*child);
            if (!hidden && !drawn.Empty() && !bound.Holds(drawn))
                Fault(*child, "stands outside its parent " + NameOf(*holder) + " (" + Describe(bound) +
                                  "): " + Describe(drawn) + ", " + Overhang(bound, drawn) +
                                  RunTimeNote(*child));
            if (!hidden)
                Collect(*child, index++, shown);
            Check(*child, holder, hidden);
        }
        for (size_t i = 0; i < shown.size(); ++i)
            if (FaceIsEmpty(shown, i))
                Fault(*shown[i].widget,
                      "is an empty box " + Describe(shown[i].rect) +
                          ": its picture frames nothing (no caption, and no text, picture or "
                          "child on it)");
        // The children list is front first: a later one is drawn below an earlier one.
        for (size_t upper = 0; upper < shown.size(); ++upper)
            for (size_t lower = upper + 1; lower < shown.size(); ++lower)
            {
                if (shown[upper].child == shown[lower].child)
                    continue; // the box compares its own
                CBaseWidget* const top = shown[upper].widget;
                CBaseWidget* const below = shown[lower].widget;
                const Rect& topRect = shown[upper].rect;
                const Rect& belowRect = shown[lower].rect;
                const Rect common = topRect.Intersection(belowRect);
                if (common.Empty())
                    continue;
                if (belowRect.Holds(topRect) && IsBackground(*below))
                    continue;
                // A picture that covers its parent wholly is the parent's backdrop, whatever stands on it.
                if (CoversParent(shown[upper]) || CoversParent(shown[lower]))
                    continue;
                // A picture drawn whole on another is a mark on it (a line through an old price, a
                // badge on an icon).
                if (belowRect.Holds(topRect) && dynamic_cast<const ob::gui::CImageWidget*>(top))
                    continue;
                // A text drawn on a button that holds it whole is the button's caption.
                if (belowRect.Holds(topRect) && dynamic_cast<const ob::gui::CLabelWidget*>(top) &&
                    dynamic_cast<const ob::gui::CButtonWidget*>(below))
                    continue;
                // Two widgets placed at the same point are alternatives the game shows one at a time
                // (an accept and a go button, a caption and the timer that replaces it).
                if (std::fabs(topRect.left - belowRect.left) <= kSlack &&
                    std::fabs(topRect.top - belowRect.top) <= kSlack)
                    continue;
                const std::string belowName =
                    below->GetParent() == top->GetParent() ? NameOf(*below) : PathOf(*below);
                Fault(*top, "overlaps " + belowName + " (" + Describe(belowRect) + ") by " +
                                Num(common.Width()) + " x " + Num(common.Height()) + ": " +
                                Describe(topRect) + RunTimeNote(*top) + RunTimeNote(*below));
            }
    }

    void Fault(const CBaseWidget& widget, const std::string& what)
    {
        m_Faults.emplace_back(PathOf(widget), what);
    }

private:
    static bool CoversParent(const Shown& shown)
    {
        const CBaseWidget* parent = shown.widget->GetParent();
        if (parent == nullptr || dynamic_cast<const ob::gui::CImageWidget*>(shown.widget) == nullptr)
            return false;
        const Rect area = WidgetRect(parent);
        return !area.Empty() && shown.rect.Holds(area);
    }

    // A button that draws its picture with no caption, no child of its own and nothing drawn on it
    // (a text or a picture above it that it holds whole) shows an empty frame.
    static bool FaceIsEmpty(const std::vector<Shown>& shown, size_t i)
    {
        const auto* button = dynamic_cast<const ob::gui::CButtonWidget*>(shown[i].widget);
        if (button == nullptr || button->GetStateImage(0) == nullptr)
            return false;
        const auto* caption = dynamic_cast<const ob::gui::CLabelWidget*>(button->GetLabel().get());
        if (caption != nullptr && !caption->GetText().empty() && caption->GetFont())
            return false;
        for (const ob::gui::WidgetPtr& c : button->GetChildren())
            if (!IsPart(*c))
                return false;
        for (size_t j = 0; j < i; ++j) // drawn above it
            if (shown[i].rect.Holds(shown[j].rect) &&
                (dynamic_cast<const ob::gui::CLabelWidget*>(shown[j].widget) ||
                 dynamic_cast<const ob::gui::CImageWidget*>(shown[j].widget)))
                return false;
        return true;
    }

    void Collect(CBaseWidget& widget, size_t child, std::vector<Shown>& shown) const
    {
        if (widget.HasFlags(ob::gui::kWidgetHidden) || IsPart(widget))
            return;
        if (Visible(widget))
        {
            const Rect drawn = DrawnRect(widget);
            if (!drawn.Empty())
                shown.push_back({&widget, drawn, child});
            return;
        }
        for (const ob::gui::WidgetPtr& grandchild : widget.GetChildren())
            Collect(*grandchild, child, shown);
    }

    static bool IsCaption(const CBaseWidget& widget)
    {
        return widget.GetParent() != nullptr &&
               dynamic_cast<const ob::gui::CButtonWidget*>(widget.GetParent()) &&
               widget.GetName().View() == "__ob_button_widget_label";
    }

    std::string RunTimeNote(const CBaseWidget& widget) const
    {
        if (const auto* label = dynamic_cast<const ob::gui::CLabelWidget*>(&widget);
            label && m_RunTime.count(label))
            return " (" + NameOf(widget) + " filled at run time, checked with " + Quote(label->GetText()) +
                   ")";
        if (const auto* button = dynamic_cast<const ob::gui::CButtonWidget*>(&widget))
            if (const auto* caption = dynamic_cast<const ob::gui::CLabelWidget*>(button->GetLabel().get());
                caption && m_RunTime.count(caption))
                return " (caption filled at run time, checked with " + Quote(caption->GetText()) + ")";
        return "";
    }

    // What the widget draws: a label its glyphs, anything else its rectangle.
    Rect DrawnRect(CBaseWidget& widget) const
    {
        if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(&widget))
        {
            Rect text;
            return TextRect(label, text) ? text : Rect{};
        }
        return WidgetRect(&widget);
    }

    // A widget that draws something of its own: the plain boxes only hold others.
    static bool Visible(const CBaseWidget& widget)
    {
        return dynamic_cast<const ob::gui::CLabelWidget*>(&widget) ||
               dynamic_cast<const ob::gui::CButtonWidget*>(&widget) ||
               dynamic_cast<const ob::gui::CImageWidget*>(&widget) ||
               (dynamic_cast<const CGameBoxStandIn*>(&widget) == nullptr &&
                typeid(widget) != typeid(ob::gui::CWidget) && dynamic_cast<const ob::gui::CWidget*>(&widget));
    }

    // A picture drawn below what it holds is its background; a button or a text is not.
    static bool IsBackground(const CBaseWidget& widget)
    {
        return dynamic_cast<const ob::gui::CImageWidget*>(&widget) != nullptr ||
               (dynamic_cast<const ob::gui::CLabelWidget*>(&widget) == nullptr &&
                dynamic_cast<const ob::gui::CButtonWidget*>(&widget) == nullptr);
    }

    void CheckEmpty(CBaseWidget& widget, const Rect& own)
    {
        if (IsPart(widget) || own.Empty())
            return;
        if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(&widget))
        {
            if (!label->GetText().empty() && !label->GetFont())
                Fault(widget, "has the text " + Quote(label->GetText()) + " but no font: it draws nothing");
            return;
        }
        if (auto* button = dynamic_cast<ob::gui::CButtonWidget*>(&widget))
        {
            const auto* caption = dynamic_cast<const ob::gui::CLabelWidget*>(button->GetLabel().get());
            // A button with neither picture nor caption draws nothing: a tap area over what its
            // neighbours draw, not an empty box. A caption without a font is one that draws nothing.
            if (caption != nullptr && !caption->GetText().empty() && !caption->GetFont())
                Fault(widget,
                      "has the caption " + Quote(caption->GetText()) + " but no font: it draws nothing");
            // A frame with nothing on its face is reported by its parent, which knows what is drawn
            // over it (FaceIsEmpty).
            return;
        }
        // A picture widget without a picture gets it from the game at run time (a picture the
        // template names and no package holds is the name check's).
    }

    void CheckText(CBaseWidget& widget)
    {
        auto* label = dynamic_cast<ob::gui::CLabelWidget*>(&widget);
        Rect text;
        if (label == nullptr || !TextRect(label, text))
            return;
        if (IsCaption(widget))
        {
            const CBaseWidget& button = *widget.GetParent();
            const Rect face = WidgetRect(&button);
            const float margin = std::max(kMinCaptionMargin, face.Height() * kCaptionMarginShare);
            if (!face.Holds(text, margin))
                m_Faults.emplace_back(PathOf(button), "caption " + Quote(label->GetText()) + " (" +
                                                          Describe(text) + ") does not fit the button (" +
                                                          Describe(face) + ") with a margin of " +
                                                          Num(margin) + ": " + Overhang(face, text, margin) +
                                                          RunTimeNote(button));
            return;
        }
        const Rect box = WidgetRect(&widget);
        if (!box.Holds(text))
            Fault(widget, "text " + Quote(label->GetText()) + " (" + Describe(text) +
                              ") does not fit its label (" + Describe(box) + "): " + Overhang(box, text) +
                              RunTimeNote(widget));
    }

    const RunTimeTexts& m_Texts;
    std::vector<std::pair<std::string, std::string>>& m_Faults;
    std::set<const ob::gui::CLabelWidget*> m_RunTime;
};

// ---- The engine's resource system over the content's packages ----

class EngineResources
{
public:
    EngineResources(const LayoutOptions& options, const std::string& language,
                    std::vector<std::string>& errors)
    {
        ob::misc::anim::RegisterClipServices();
        ob::res::RegisterParticleServices();
        m_Manager.Init(ShortString("profile1"));
        if (!language.empty())
            m_Strings.m_Language = ShortString(std::string_view(language));
        // The fonts take their textures from the images, as the renderer connects them.
        ob::res::CFontsFactory::SetTextureSource(
            [](const ShortString& id) -> std::shared_ptr<ob::graphics::CTexture>
            {
                ob::res::CGraphicsFactory* images = ob::res::CGraphicsFactory::Instance();
                return images != nullptr ? images->GetImage(id) : nullptr;
            });
        ob::gui::RegisterWidgetTypes();
        std::error_code ec;
        std::vector<fs::path> packages;
        for (const fs::directory_entry& entry :
             fs::directory_iterator(fs::path(options.content) / "packages", ec))
            if (entry.is_regular_file() && entry.path().extension() == ".pkg")
                packages.push_back(entry.path());
        // The main package first, as the engine's application loads it before any other: the
        // others' fonts take their textures from it.
        std::sort(packages.begin(), packages.end(),
                  [](const fs::path& a, const fs::path& b)
                  {
                      const bool mainA = a.stem() == "main_package", mainB = b.stem() == "main_package";
                      return mainA != mainB ? mainA : a < b;
                  });
        if (packages.empty())
            errors.push_back(options.content + "/packages: no package to lay out");
        for (const fs::path& path : packages)
        {
            // Started in a content folder, the resource manager has registered its packages itself.
            const ShortString stem{std::string_view(path.stem().string())};
            if (m_Manager.FindRegisteredPackage(stem, false) == m_Manager.PackagesEnd())
            {
                ShortString name;
                if (m_Manager.RegisterPackageFile(ob::fs::CPath::FromUtf8(path.string()), name, true) !=
                    ob::res::kResOk)
                    errors.push_back(path.filename().string() + ": the package does not load");
                continue;
            }
            auto pending = std::make_shared<ob::res::PendingPackages>();
            if (m_Manager.LoadPackage(stem, pending) != ob::res::kResOk)
                errors.push_back(path.filename().string() + ": the package does not load");
            for (const std::weak_ptr<ob::res::CPackage>& entry : *pending)
                if (std::shared_ptr<ob::res::CPackage> package = entry.lock())
                    package->FinishPending();
        }
    }

    ~EngineResources() { ob::res::CFontsFactory::SetTextureSource(nullptr); }
    EngineResources(const EngineResources&) = delete;
    EngineResources& operator=(const EngineResources&) = delete;

private:
    ob::res::CResourceManager m_Manager;
    ob::res::CStringsFactory m_Strings;
    ob::res::CGraphicsFactory m_Graphics;
    ob::res::CFontsFactory m_Fonts;
    ob::res::CParticlesFactory m_Particles;
    ob::res::CClipsFactory m_Clips;
    ob::res::CGuiFactory m_Gui;
};

std::string ScreenName(const Screen& screen)
{
    return std::to_string(screen.width) + " x " + std::to_string(screen.height);
}

bool IsTrue(const ob::core::CSettingsGroup& element, const char* key)
{
    const ob::core::SettingsAttribute* attribute = element.FindAttribute(ShortString(key));
    return attribute != nullptr && attribute->Value() == "true";
}

} // namespace

namespace
{

// Sizes the widget to at least the screen and arranges what its layout anchors to its edges, as
// the game sizes a full-screen window (and a round's layout) to the screen it opens on.
void FillScreen(CBaseWidget& window, const Screen& screen)
{
    const float w = float(screen.width), h = float(screen.height);
    if (const CBaseWidget::LayoutBoxPtr box = window.GetLayoutBox())
    {
        const ob::misc::FloatVector min{std::max(box->GetMinSize().x, w), std::max(box->GetMinSize().y, h)};
        box->SetMinSize(min);
        const ob::misc::FloatVector current = window.GetSize();
        const ob::misc::FloatVector wanted{std::max(min.x, current.x), std::max(min.y, current.y)};
        if (wanted.x != box->GetBoxSize().x || wanted.y != box->GetBoxSize().y)
            box->SetBoxSize(wanted.x, wanted.y);
    }
    window.SetSize(w, h, true);
    window.SetPosition(0, 0);
}

// A template as large as the 4:3 screen is a screen's layout (a round's window the game fills with
// it and sizes to the screen): laid out at every screen, anchored to its edges.
bool IsScreenLayout(const CBaseWidget& root, const Screen& first)
{
    const ob::misc::FloatVector size = root.GetSize();
    return std::fabs(size.x - float(first.width)) <= kSlack &&
           std::fabs(size.y - float(first.height)) <= kSlack;
}

} // namespace

void PlaceWindowOnScreen(ob::gui::CWindow& window, const ob::core::CSettingsGroup& element,
                         const Screen& screen)
{
    const float w = float(screen.width), h = float(screen.height);
    if (IsTrue(element, "fullscreen"))
    {
        FillScreen(window, screen);
        return;
    }
    const ob::misc::FloatVector size = window.GetSize();
    window.SetPosition((w - size.x) / 2.0f, (h - size.y) / 2.0f);
}

namespace
{

template <typename Sink>
void CheckLoadedLayouts(const LayoutOptions& options, const RunTimeTexts& texts, LayoutReport& report,
                        Sink&& sink)
{
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    if (factory == nullptr)
        return;
    RegisterGameWidgetStandIns();
    std::set<std::string> done;
    for (const auto& [asset, group] : factory->Groups())
        for (const auto& [id, element] : group.index)
        {
            const std::string templateId(id.View());
            if (!done.insert(templateId).second || factory->FindTemplate(id) != &group)
                continue; // a template another asset holds first is the one the game finds
            const bool isWindow = element->GetName().View() == "window";
            (isWindow ? report.windows : report.templates)++;
            // Another template is laid out in its own box at one screen, unless it is a screen's layout.
            bool screenLayout = false;
            for (const Screen& screen : options.screens)
            {
                if (!isWindow && !screenLayout && &screen != &options.screens.front())
                    break;
                std::vector<std::pair<std::string, std::string>> faults;
                TreeCheck check(texts, faults);
                ob::misc::CRefPtr<CBaseWidget> root;
                if (isWindow)
                {
                    auto window = ob::misc::MakeRef<ob::gui::CWindow>();
                    if (!factory->ApplyTemplate(id, window.get()))
                    {
                        report.errors.push_back(templateId + ": the template does not read");
                        break;
                    }
                    PlaceWindowOnScreen(*window, *element, screen);
                    root = window;
                }
                else
                {
                    const ShortString tag{element->GetName().View()};
                    ob::gui::CWidgetTypeFactory& registry = ob::gui::WidgetTypeRegistry::Instance();
                    ob::gui::CWidget* made =
                        registry.IsRegistered(tag) ? registry.CreateObject(tag) : nullptr;
                    root = made ? ob::misc::CRefPtr<CBaseWidget>(made)
                                : ob::misc::CRefPtr<CBaseWidget>(
                                      ob::misc::MakeRef<ob::gui::CWidget>(ShortString(), 0, 0));
                    if (!factory->ApplyTemplate(id, root.get()))
                    {
                        report.errors.push_back(templateId + ": the template does not read");
                        break;
                    }
                    if (&screen == &options.screens.front())
                        screenLayout = IsScreenLayout(*root, screen);
                    if (screenLayout)
                        FillScreen(*root, screen);
                }
                check.FillRunTimeTexts(*root, templateId);
                check.Check(*root);
                if (isWindow)
                {
                    const Rect onScreen{root->GetPosition(false).x, root->GetPosition(false).y,
                                        root->GetPosition(false).x + root->GetSize().x,
                                        root->GetPosition(false).y + root->GetSize().y};
                    const Rect screenRect{0, 0, float(screen.width), float(screen.height)};
                    if (!screenRect.Holds(onScreen))
                        faults.emplace_back("(the window)", "is off the screen: " + Describe(onScreen) +
                                                                ", " + Overhang(screenRect, onScreen));
                }
                for (auto& [widget, what] : faults)
                    sink(templateId, widget, what, ScreenName(screen));
            }
        }
}

} // namespace

LayoutReport CheckContentLayouts(const LayoutOptions& options)
{
    LayoutReport report;
    // Each fault once, with the screens and languages it shows in; in template order.
    struct Key
    {
        std::string templateId, widget, what;
        bool operator<(const Key& o) const
        {
            return std::tie(templateId, widget, what) < std::tie(o.templateId, o.widget, o.what);
        }
    };
    struct Where
    {
        std::vector<std::string> screens;
        std::set<std::string> languages;
    };
    std::map<Key, Where> found;
    const std::vector<std::string> languages =
        options.languages.empty() ? std::vector<std::string>{std::string()} : options.languages;
    // The longest values of every language: a label filled at run time is checked with the same
    // value in each.
    RunTimeTexts texts;
    for (const std::string& language : languages)
    {
        std::vector<std::string> ignored;
        EngineResources resources(options, language, ignored);
        const RunTimeTexts own =
            FindRunTimeTexts(options.nameStrings, options.textStrings, options.kindStrings);
        KeepLonger(texts.longestName, own.longestName);
        KeepLonger(texts.longestText, own.longestText);
        for (const auto& [kind, longest] : own.longestOfKind)
            KeepLonger(texts.longestOfKind[kind], longest);
    }
    for (const auto& [kind, names] : options.kindNames)
        for (const std::string& name : names)
            KeepLonger(texts.longestOfKind[kind], ob::Utf8ToWide(name));
    for (const std::string& language : languages)
    {
        // A fresh resource system per language: the strings factory picks its blocks as it loads.
        std::vector<std::string> errors;
        EngineResources resources(options, language, errors);
        if (&language == &languages.front())
            report.errors = errors;
        else
            report.windows = report.templates = 0;
        CheckLoadedLayouts(options, texts, report,
                           [&](const std::string& templateId, const std::string& widget,
                               const std::string& what, const std::string& screen)
                           {
                               Where& where = found[{templateId, widget, what}];
                               if (std::find(where.screens.begin(), where.screens.end(), screen) ==
                                   where.screens.end())
                                   where.screens.push_back(screen);
                               where.languages.insert(language);
                           });
    }
    for (const auto& [key, where] : found)
    {
        std::string screens;
        for (const std::string& s : where.screens)
            screens += (screens.empty() ? "" : ", ") + s;
        if (where.languages.size() != languages.size())
        {
            std::string only;
            for (const std::string& l : where.languages)
                only += (only.empty() ? "" : ", ") + l;
            screens += "; " + only;
        }
        report.faults.push_back(key.templateId + " [" + screens + "]: " + key.widget + ": " + key.what);
    }
    return report;
}

void RegisterGameWidgetStandIns()
{
    if (ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance())
        for (const auto& [asset, group] : factory->Groups())
            if (group.root)
                RegisterStandIns(*group.root);
}

void FillRunTimeTexts(ob::gui::CBaseWidget& root)
{
    FillTexts(root, FindRunTimeTexts(), std::string(root.GetName().View()), nullptr);
}

std::string NameKind(std::string_view name)
{
    // A word may name its kind in several ways; the last word of a kind in the name wins
    // ("artefact_collection_widget" is a collection's, "decor_quest_window" a quest's).
    static const std::pair<const char*, const char*> kWords[] = {
        {"quest", "quest"},       {"artefact", "artefact"},
        {"artifact", "artefact"}, {"collection", "collection"},
        {"decor", "decor"},       {"booster", "booster"},
        {"resource", "resource"}, {"object", "object"},
        {"hog", "place"},         {"location", "place"},
        {"building", "building"}, {"house", "building"},
        {"blocker", "building"},  {"entity", "building"},
        {"occupier", "building"}, {"friend", "person"},
        {"player", "person"},     {"neighbo", "person"},
        {"rival", "person"},      {"user", "person"},
        {"avatar", "person"},     {"visitor", "person"},
        {"sale", "sale"},         {"shop", "sale"},
        {"store", "sale"},        {"offer", "sale"},
        {"event", "event"},       {"hint", "hint"},
        {"chest", "chest"}};
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    std::string kind;
    size_t last = 0;
    for (const auto& [word, named] : kWords)
        if (const size_t at = lower.rfind(word); at != std::string::npos && (kind.empty() || at >= last))
        {
            // Of two words ending at one place the longer holds ("hidden_object" is an object).
            if (!kind.empty() && at == last)
                continue;
            kind = named;
            last = at;
        }
    return kind;
}

std::vector<std::pair<std::string, const ob::core::CSettingsGroup*>> WindowTemplates()
{
    std::vector<std::pair<std::string, const ob::core::CSettingsGroup*>> windows;
    if (ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance())
        for (const auto& [asset, group] : factory->Groups())
            for (const auto& [id, element] : group.index)
                if (element->GetName().View() == "window" && factory->FindTemplate(id) == &group)
                    windows.emplace_back(std::string(id.View()), element);
    std::sort(windows.begin(), windows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    windows.erase(std::unique(windows.begin(), windows.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  windows.end());
    return windows;
}

} // namespace tools::contentcheck
