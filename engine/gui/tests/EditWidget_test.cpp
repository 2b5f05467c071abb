/*
 * Drives the text edit widget through its input calls and checks the text, caret, selection, undo
 * states, clipboard traffic and events that result. In the main fixture a key or character goes
 * into the widget, the widget changes its state and tells a recording parent, and the test then
 * reads both. The clipboard switch, default character filter, locale data, cursor hook and
 * clipboard backend are shared by the whole process, so they have to be put back before another
 * test runs. Further tests build the widget from the type registry and from XML, and count the
 * vertices it draws.
 */
#include "engine/gui/CEditWidget.h"

#include "engine/gui/Clipboard.h"
#include "engine/gui/PartNames.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "engine/gui/tests/ListWidgetsTestSupport.h"
#include "engine/gui/tests/WidgetTestSupport.h"
#include "os/clipboard.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using ob::gui::CEditWidget;

namespace
{

constexpr uint32_t kShift = CEditWidget::kModShift;
constexpr uint32_t kControl = CEditWidget::kModControl;

// An edit field 200 x 40 in the test font (advance 10, line height 40) under a parent that
// records the events.
class EditTest : public ::testing::Test
{
protected:
    // Builds the field the same way for each test: font and size come first, so later caret and
    // hit positions can be worked out from the advance of 10. The widget hangs under the recording
    // parent, which is how the tests count its events.
    EditTest()
    {
        m_Parent = ob::misc::MakeRef<lists_test::EventParent>();
        m_Edit = ob::misc::MakeRef<CEditWidget>(ob::ShortString("edit"));
        m_Edit->SetFont(m_Font.m_Font);
        m_Edit->SetSize(200.0f, 40.0f);
        m_Parent->AddChild(m_Edit);
        // The loaded locale data is static, so it is read again here; otherwise a test that
        // changed the environment could decide which characters a later test accepts.
        CEditWidget::ReloadLocales();
    }
    // Puts the process-wide switches back. The fake clipboard is a local of a test body and is
    // already gone here, so its pointer must be dropped before anything uses the clipboard again.
    ~EditTest() override
    {
        CEditWidget::s_ClipboardEnabled = false;
        CEditWidget::s_DefaultCharFilter = nullptr;
        os::SetClipboardBackend(nullptr);
    }

    // Feeds one UTF-16 unit at a time through OnChar, so the filter, the glyph check and the
    // length limit apply, and each accepted unit becomes its own undo state. The result is
    // ignored; tests that care about a refusal call OnChar themselves.
    void Type(const std::u16string& text)
    {
        for (char16_t c : text)
            m_Edit->OnChar(c, 0, 0, false);
    }
    // Returns whether the widget handled the key, which is not the same as whether it changed
    // something: several tests expect true with the text unchanged.
    bool Key(int32_t key, uint32_t modifiers = 0) { return m_Edit->OnKeyDown(key, modifiers, 0, false); }
    std::pair<int32_t, int32_t> Selection() const
    {
        return {m_Edit->GetSelectionStart(), m_Edit->GetSelectionEnd()};
    }

    // Declared first and so destroyed last, after the fixture has released its widgets that use
    // the font.
    widget_test::TestFont m_Font;
    ob::misc::CRefPtr<lists_test::EventParent> m_Parent;
    ob::misc::CRefPtr<CEditWidget> m_Edit;
};

// Typing "abc" records "a", "ab" and "abc". Two undos lead back to "a", and the third is handled
// but finds no earlier state.
TEST_F(EditTest, UndoHistoryKeepsFortyStepsAndCutsRedoStates)
{
    Type(u"abc");
    EXPECT_TRUE(Key('Z', kControl));
    EXPECT_TRUE(Key('Z', kControl));
    EXPECT_EQ(m_Edit->GetText(), u"a");
    EXPECT_TRUE(Key('Z', kControl)); // the first recorded state cannot be undone
    EXPECT_EQ(m_Edit->GetText(), u"a");
    Key('Y', kControl);
    EXPECT_EQ(m_Edit->GetText(), u"ab");
    // The caret is placed at the end explicitly, so the new character is appended whatever
    // position the redo left. Typing "z" replaces the redo branch: "abc" can no longer be reached
    // and the next redo changes nothing.
    m_Edit->SetCaretPosition(2, true);
    Type(u"z");
    EXPECT_EQ(m_Edit->GetText(), u"abz");
    Key('Y', kControl);
    EXPECT_EQ(m_Edit->GetText(), u"abz");

    CEditWidget::CUndoHistory history;
    std::u16string text;
    // Each push adds a longer text, so no two neighbours are equal and all 45 count as new states.
    // The history keeps the newest 41: the current one plus 40 to step back to.
    for (int i = 0; i < 45; ++i)
        history.Push(text += u'a');
    EXPECT_EQ(history.Size(), 41u);
    int undos = 0;
    while (history.CanUndo())
    {
        history.Undo();
        ++undos;
    }
    EXPECT_EQ(undos, 40);
    // Pushed while standing on the oldest state, so all states ahead are cut and there is nothing
    // to redo.
    history.Push(u"x");
    EXPECT_FALSE(history.CanRedo());
    const size_t size = history.Size();
    // Pushing the text that is already current adds no state, so a step that changes nothing does
    // not use up an undo.
    history.Push(u"x");
    EXPECT_EQ(history.Size(), size);
}

// The first and third texts are equal but not neighbours, so all three are recorded. Two undos
// pass through "abc" back to "ab", and each of them raises one event.
TEST_F(EditTest, UndoToEqualTextStillRaisesTextChanged)
{
    m_Edit->SetText(u"ab");
    m_Edit->SetText(u"abc");
    m_Edit->SetText(u"ab");
    const int before = m_Parent->Count("text_changed");
    Key('Z', kControl);
    EXPECT_EQ(m_Edit->GetText(), u"abc");
    Key('Z', kControl);
    EXPECT_EQ(m_Edit->GetText(), u"ab");
    EXPECT_EQ(m_Parent->Count("text_changed"), before + 2);
}

// A full field refuses a character without any event, unless a selection is there to make room:
// with "bc" of "abcde" selected, typing "x" gives "axde" and leaves the caret behind the new
// character.
TEST_F(EditTest, MaxCharsRefusesAndReplacesSelection)
{
    m_Edit->SetMaxChars(5);
    m_Edit->SetText(u"abcde");
    const size_t events = m_Parent->m_Events.size();
    EXPECT_FALSE(m_Edit->OnChar(u'f', 0, 0, false));
    EXPECT_EQ(m_Edit->GetText(), u"abcde");
    EXPECT_EQ(m_Parent->m_Events.size(), events);

    m_Edit->SetSelection(1, 3);
    EXPECT_TRUE(m_Edit->OnChar(u'x', 0, 0, false));
    EXPECT_EQ(m_Edit->GetText(), u"axde");
    EXPECT_EQ(m_Edit->GetCaret(), 2);
    EXPECT_EQ(Selection(), std::make_pair(2, 2));

    // Still at the limit after deleting the selection (a text that was longer than the limit):
    // the deletion is a recorded edit, the character is refused.
    m_Edit->SetMaxChars(0);
    m_Edit->SetText(u"abcdefg");
    m_Edit->SetMaxChars(5);
    // Removing "b" leaves "acdefg", six characters and still over the limit of 5, so "x" is
    // refused. The call returns false although the text, the event count and the history have all
    // changed.
    m_Edit->SetSelection(1, 2);
    const int changes = m_Parent->Count("text_changed");
    const size_t states = m_Edit->GetUndoHistory().Size();
    EXPECT_FALSE(m_Edit->OnChar(u'x', 0, 0, false));
    EXPECT_EQ(m_Edit->GetText(), u"acdef"); // SetText cuts to the limit
    EXPECT_EQ(m_Parent->Count("text_changed"), changes + 1);
    EXPECT_EQ(m_Edit->GetUndoHistory().Size(), states + 1);
}

// Shows which rule decides: the built-in one takes letters, digits and spaces, and a newline only
// in multiline mode. The static default filter replaces that rule, and a filter set on the widget
// replaces the static one.
TEST_F(EditTest, DefaultCharacterRuleAndFilters)
{
    m_Edit->SetFont(nullptr); // no glyph check
    struct Case
    {
        char16_t c;
        bool multiline;
        bool accepted;
    };
    for (const Case& c : {Case{u'.', false, false}, Case{u'-', false, false}, Case{u'a', false, true},
                          Case{u'Z', false, true}, Case{u'7', false, true}, Case{u' ', false, true},
                          Case{u'\n', false, false}, Case{u'\n', true, true}})
    {
        m_Edit->SetMultiline(c.multiline);
        EXPECT_EQ(m_Edit->OnChar(c.c, 0, 0, false), c.accepted) << int(c.c);
    }
    CEditWidget::s_DefaultCharFilter = [](char16_t c) { return c == u'.'; };
    EXPECT_TRUE(m_Edit->OnChar(u'.', 0, 0, false));
    EXPECT_FALSE(m_Edit->OnChar(u'a', 0, 0, false));
    // With both filters set, "." is now refused although the static filter accepts it, so the two
    // are not combined.
    m_Edit->SetCharFilter([](char16_t c) { return c == u'-'; });
    EXPECT_TRUE(m_Edit->OnChar(u'-', 0, 0, false));
    EXPECT_FALSE(m_Edit->OnChar(u'.', 0, 0, false));

    m_Edit->SetFont(m_Font.m_Font);
    // A filter that accepts everything does not switch off the glyph check: with a font set, a
    // character without a glyph is still refused.
    m_Edit->SetCharFilter([](char16_t) { return true; });
    EXPECT_FALSE(m_Edit->OnChar(u'7', 0, 0, false)); // the font has no digits
}

// A locale name that the system cannot load must not fail or leave the field without rules:
// letters still pass and punctuation is still refused.
TEST_F(EditTest, UninstalledUserLocaleFallsBackToClassic)
{
    testing_support::EnvOverride env;
    env.Set("LANG", "xx_NOWHERE.UTF-8");
    env.Set("LC_ALL", "xx_NOWHERE.UTF-8");
    CEditWidget::ReloadLocales();
    EXPECT_TRUE(m_Edit->OnChar(u'a', 0, 0, false));
    EXPECT_FALSE(m_Edit->OnChar(u'.', 0, 0, false));
    EXPECT_EQ(m_Edit->GetText(), u"a");
    CEditWidget::ReloadLocales();
}

// The ends may come in any order and beyond the text: (7, 2) on five characters is cut to 5 and
// sorted to 2..5.
TEST_F(EditTest, SelectionIsClampedOrderedAndExtendedByShift)
{
    m_Edit->SetText(u"abcde");
    m_Edit->SetSelection(7, 2);
    EXPECT_EQ(Selection(), std::make_pair(2, 5));
    EXPECT_EQ(m_Edit->GetCaret(), 5);

    m_Edit->SetSelection(2, 2);
    m_Edit->SetCaretPosition(2, true);
    // The fixed end stays at 2. Two steps right give 2..4, then three steps left take the caret
    // from 4 to 1, across the fixed end, and the range turns into 1..2.
    Key(CEditWidget::kKeyRight, kShift);
    Key(CEditWidget::kKeyRight, kShift);
    EXPECT_EQ(Selection(), std::make_pair(2, 4));
    for (int i = 0; i < 3; ++i)
        Key(CEditWidget::kKeyLeft, kShift);
    EXPECT_EQ(Selection(), std::make_pair(1, 2));
    // Without Shift the caret moves on from 1 to 0 and the range collapses there.
    Key(CEditWidget::kKeyLeft);
    EXPECT_EQ(Selection(), std::make_pair(0, 0));
}

TEST_F(EditTest, LineKeys)
{
    m_Edit->SetMultiline(true);
    m_Edit->SetSize(200.0f, 200.0f);
    // Positions count the newlines: the first at 0, "abc" at 1 to 3, the second newline at 4, "de"
    // at 5 and 6, and the end of the text at 7. Home and End therefore stop at 1 and 4 on the
    // middle line, End before its newline.
    m_Edit->SetText(u"\nabc\nde");
    m_Edit->SetCaretPosition(3, true);
    EXPECT_TRUE(Key(CEditWidget::kKeyHome));
    EXPECT_EQ(m_Edit->GetCaret(), 1);
    EXPECT_TRUE(Key(CEditWidget::kKeyEnd));
    EXPECT_EQ(m_Edit->GetCaret(), 4);
    Key(CEditWidget::kKeyDown);
    EXPECT_EQ(m_Edit->GetCaret(), 7); // "de" is shorter: nearest place on the next line
    m_Edit->SetCaretPosition(6, true);
    Key(CEditWidget::kKeyDown); // the last line
    EXPECT_EQ(m_Edit->GetCaret(), 7);
    Key(CEditWidget::kKeyUp); // from the middle of "e" to the right half of "b"
    EXPECT_EQ(m_Edit->GetCaret(), 3);
    // Three lines of 40 units fit into the height of 200, so one page covers the whole text and
    // the page keys reach its two ends.
    EXPECT_TRUE(Key(CEditWidget::kKeyPageUp));
    EXPECT_EQ(m_Edit->GetCaret(), 0);
    EXPECT_TRUE(Key(CEditWidget::kKeyPageDown));
    EXPECT_EQ(m_Edit->GetCaret(), 7);

    // The text ends in a newline, so position 3 stands on an empty last line with no characters to
    // measure. Moving up or down from there must leave the text intact, and down must keep the
    // caret in place.
    m_Edit->SetText(u"ab\n");
    m_Edit->SetCaretPosition(3, true);
    Key(CEditWidget::kKeyUp);
    m_Edit->SetCaretPosition(3, true);
    Key(CEditWidget::kKeyDown);
    EXPECT_EQ(m_Edit->GetText(), u"ab\n");
    EXPECT_EQ(m_Edit->GetCaret(), 3);

    EXPECT_TRUE(Key(CEditWidget::kKeyEnter));
    EXPECT_EQ(m_Edit->GetText(), u"ab\n\n");
    // Enter counts as handled in single-line mode too, but inserts no newline.
    m_Edit->SetMultiline(false);
    EXPECT_TRUE(Key(CEditWidget::kKeyEnter));
    EXPECT_EQ(m_Edit->GetText(), u"ab\n\n");

    // With no text there is no line to move on, and Home is reported as unhandled. A plain letter
    // key is not handled here either; letters arrive through OnChar.
    m_Edit->SetText(u"");
    EXPECT_FALSE(Key(CEditWidget::kKeyHome));
    EXPECT_FALSE(Key('A'));
}

// The word rules differ by direction: backwards from the end of "foo bar" the word goes together
// with the space before it, while forwards from the start only "foo" goes and the space stays.
TEST_F(EditTest, BackspaceAndDeleteWithWordRules)
{
    m_Edit->SetText(u"foo bar");
    m_Edit->SetCaretPosition(7, true);
    EXPECT_TRUE(Key(CEditWidget::kKeyBackspace, kControl));
    EXPECT_EQ(m_Edit->GetText(), u"foo");
    EXPECT_EQ(m_Edit->GetCaret(), 3);

    m_Edit->SetText(u"foo bar");
    m_Edit->SetCaretPosition(0, true);
    EXPECT_TRUE(Key(CEditWidget::kKeyDelete, kControl));
    EXPECT_EQ(m_Edit->GetText(), u" bar");

    Key(CEditWidget::kKeyDelete);
    EXPECT_EQ(m_Edit->GetText(), u"bar");
    m_Edit->SetCaretPosition(3, true);
    Key(CEditWidget::kKeyBackspace);
    EXPECT_EQ(m_Edit->GetText(), u"ba");
    EXPECT_EQ(m_Edit->GetCaret(), 2);
    EXPECT_TRUE(Key(CEditWidget::kKeyDelete)); // at the end: nothing, still handled
    // With a range selected, Backspace removes just the range and leaves the caret at its start.
    m_Edit->SetSelection(0, 1);
    Key(CEditWidget::kKeyBackspace);
    EXPECT_EQ(m_Edit->GetText(), u"a");
    EXPECT_EQ(m_Edit->GetCaret(), 0);

    // Undo shortens the text under a selection: the range is clamped before the delete.
    m_Edit->SetText(u"abcdef");
    m_Edit->SetText(u"ab");
    m_Edit->SetText(u"abcdef");
    // The undo brings back "ab" while the range still reads 1..6. Cut to 1..2 it removes "b";
    // without the cut the delete would reach past the end of the text.
    m_Edit->SetSelection(1, 6);
    Key('Z', kControl);
    Key(CEditWidget::kKeyBackspace);
    EXPECT_EQ(m_Edit->GetText(), u"a");
    EXPECT_EQ(m_Edit->GetCaret(), 1);
}

// With the switch off, the three clipboard keys are reported as unhandled and the backend is not
// written to. With it on, Delete on a selection copies the removed text as well.
TEST_F(EditTest, ClipboardKeysThroughTheDouble)
{
    os::FakeClipboard fake;
    os::SetClipboardBackend(&fake);
    m_Edit->SetText(u"hello");
    EXPECT_FALSE(Key('C', kControl));
    EXPECT_FALSE(Key('V', kControl));
    EXPECT_FALSE(Key('X', kControl));
    m_Edit->SetSelection(0, 2);
    Key(CEditWidget::kKeyDelete);
    EXPECT_EQ(fake.m_Sets, 0); // switch off: Delete does not copy

    CEditWidget::s_ClipboardEnabled = true;
    m_Edit->SetText(u"hello");
    // An empty selection makes copy take the whole text; cut below follows the same rule and
    // empties the field.
    m_Edit->SetSelection(0, 0);
    EXPECT_TRUE(Key('C', kControl));
    EXPECT_EQ(fake.m_Text, u"hello");
    m_Edit->SetSelection(1, 3);
    Key(CEditWidget::kKeyDelete);
    EXPECT_EQ(fake.m_Text, u"el");
    EXPECT_EQ(m_Edit->GetText(), u"hlo");

    EXPECT_TRUE(Key('X', kControl));
    EXPECT_EQ(m_Edit->GetText(), u"");
    EXPECT_EQ(fake.m_Text, u"hlo");

    fake.m_Text = u"a\nb";
    EXPECT_TRUE(Key('V', kControl));
    EXPECT_EQ(m_Edit->GetText(), u"a\nb"); // pasted text is not filtered
    EXPECT_EQ(m_Edit->GetCaret(), 3);

    // Paste replaces the selected "a" with "xy" and puts the caret behind the pasted text, at 2.
    m_Edit->SetSelection(0, 1);
    fake.m_Text = u"xy";
    Key('V', kControl);
    EXPECT_EQ(m_Edit->GetText(), u"xy\nb");
    EXPECT_EQ(m_Edit->GetCaret(), 2);

    // A failed clipboard read leaves the text as it was, yet the key still counts as handled.
    fake.m_FailGet = true;
    EXPECT_TRUE(Key('V', kControl));
    EXPECT_EQ(m_Edit->GetText(), u"xy\nb");

    m_Edit->SetSelection(1, 2);
    fake.m_FailGet = false;
    EXPECT_TRUE(Key('X', kControl));
    EXPECT_EQ(fake.m_Text, u"y");
    EXPECT_EQ(m_Edit->GetText(), u"x\nb");
}

// No fake is installed here. The emoji takes two UTF-16 units, so the text is four units long, and
// the pair must survive both copying and pasting.
TEST_F(EditTest, ClipboardRoundTripThroughSdl)
{
    CEditWidget::s_ClipboardEnabled = true;
    m_Edit->SetFont(nullptr);
    m_Edit->SetText(u"a\U0001F600b");
    ASSERT_TRUE(Key('C', kControl));
    m_Edit->SetText(u"");
    Key('V', kControl);
    EXPECT_EQ(m_Edit->GetText(), u"a\U0001F600b");
    std::u16string text;
    // Reads the clipboard without the widget, so a copy and a paste that were wrong in matching
    // ways would still be noticed.
    EXPECT_TRUE(ob::core::GetClipboardText(text));
    EXPECT_EQ(text, u"a\U0001F600b");
}

// The caret image is hidden until the field has focus. Losing focus hides it again and collapses
// the range 1..3 to the caret at 3.
TEST_F(EditTest, FocusShowsCaretAndRaisesEvents)
{
    m_Edit->SetText(u"abcd");
    EXPECT_TRUE(m_Edit->GetCursorImage()->HasFlags(ob::gui::kWidgetHidden));
    m_Edit->SetFocused(true);
    EXPECT_FALSE(m_Edit->GetCursorImage()->HasFlags(ob::gui::kWidgetHidden));
    EXPECT_EQ(m_Parent->Count("got_focus"), 1);
    m_Edit->SetSelection(1, 3);
    m_Edit->SetFocused(false);
    EXPECT_TRUE(m_Edit->GetCursorImage()->HasFlags(ob::gui::kWidgetHidden));
    EXPECT_EQ(Selection(), std::make_pair(3, 3));
    EXPECT_EQ(m_Parent->Count("lost_focus"), 1);
}

TEST_F(EditTest, CaretAndMouseSelection)
{
    m_Edit->SetText(u"abcd");
    m_Edit->SetCaretPosition(2, true);
    // The cursor image has size 0: its position is the caret point, x = 20, the line's middle.
    EXPECT_FLOAT_EQ(m_Edit->GetCursorImage()->GetPosition().x, 20.0f);
    // The nearest gap between characters wins: x = 12 is closest to 10, so position 1, and x = 18
    // is closest to 20, so position 2.
    EXPECT_EQ(m_Edit->PositionFromPoint({12, 20}), 1);
    EXPECT_EQ(m_Edit->PositionFromPoint({18, 20}), 2);

    // The press fixes one end at 1 and the drag to x = 31 moves the other to 3. After the release
    // a Shift press at x = 2 keeps the fixed end, giving 0..1, while a plain press starts afresh.
    m_Edit->OnMouseDown({12, 20}, 0, 0, false);
    EXPECT_TRUE(m_Edit->IsSelecting());
    EXPECT_EQ(m_Edit->GetCaret(), 1);
    m_Edit->OnMouseMove({31, 20}, 0, true);
    EXPECT_EQ(Selection(), std::make_pair(1, 3));
    m_Edit->OnMouseUp({31, 20}, 0, 0, true);
    EXPECT_FALSE(m_Edit->IsSelecting());
    m_Edit->OnMouseDown({2, 20}, 0, kShift, false);
    EXPECT_EQ(Selection(), std::make_pair(0, 1));
    m_Edit->OnMouseDown({22, 20}, 0, 0, false);
    EXPECT_EQ(Selection(), std::make_pair(2, 2));

    int cursor = 0;
    // The hook is shared and captures a local by reference, so it has to be cleared before this
    // test returns.
    CEditWidget::SetCursorHook([&](int32_t id) { cursor = id; });
    m_Edit->OnMouseMove({5, 5}, 0, false);
    EXPECT_EQ(cursor, 102);
    CEditWidget::SetCursorHook(nullptr);
}

// Without a font no character has a width, so the caret image stays at the origin even though the
// field holds text.
TEST_F(EditTest, NoFontDrawsNothingAndCaretStaysAtOrigin)
{
    m_Edit->SetFont(nullptr);
    m_Edit->SetText(u"abc");
    EXPECT_FLOAT_EQ(m_Edit->GetCursorImage()->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(m_Edit->GetCursorImage()->GetPosition().y, 0.0f);
}

// The types must be registered before the lookup by name can succeed. The returned raw pointer
// goes into a reference pointer at once, so the widget is released when the test ends.
TEST(EditRegistry, RegisteredUnderItsName)
{
    ob::gui::RegisterWidgetTypes();
    ob::gui::CWidget* widget =
        ob::gui::WidgetTypeRegistry::Instance().CreateObject(ob::ShortString("edit_widget"));
    ASSERT_NE(widget, nullptr);
    ob::misc::CRefPtr<ob::gui::CWidget> held(widget);
    EXPECT_NE(dynamic_cast<CEditWidget*>(widget), nullptr);
    EXPECT_EQ(widget->GetEventMask(), 0x48u);
    EXPECT_NE(widget->FindChild(ob::gui::parts::kEditBack), nullptr);
}

} // namespace

namespace
{

// Reads a field from an element that names a template: font, insets and colours come from the
// template, text and limit from the element. Width stays at 100, and insets of 5 on each side
// leave 90 units for text.
TEST(EditTemplate, ReadsStyleElementAndScrollsTheCaretIntoView)
{
    widget_test::FontsFixture fonts;
    ASSERT_NE(fonts.m_Font, nullptr);
    lists_test::Xml templates(
        "<GUITemplates><edit_template id=\"field\" font=\"test_font\" justification=\"right\" "
        "color_selection=\"#ff0000ff\"><named_object name=\"insets\"><insets left=\"5\" right=\"5\"/>"
        "</named_object></edit_template></GUITemplates>");
    lists_test::Xml element("<edit_widget edit_template=\"field\" text=\"abc\" max_chars=\"2\" "
                            "horz_scroll=\"true\"/>");
    auto parent = ob::misc::MakeRef<lists_test::EventParent>();
    auto edit = ob::misc::MakeRef<CEditWidget>();
    parent->AddChild(edit);
    edit->SetSize(100.0f, 30.0f);
    edit->ReadTemplate(element.Element(), templates.Element());

    EXPECT_EQ(edit->GetFont(), fonts.m_Font);
    EXPECT_EQ(edit->GetText(), u"abc"); // longer than max_chars, kept whole until SetText
    EXPECT_EQ(edit->GetMaxChars(), 2u);
    EXPECT_EQ(edit->GetTextFlags(), 0x80u | 0x200u);
    EXPECT_FLOAT_EQ(edit->GetEditInsets()[0], 5.0f);
    EXPECT_FLOAT_EQ(edit->GetEditInsets()[1], 5.0f);
    EXPECT_EQ(edit->GetTextColor().a, 0); // absent colour: 0
    EXPECT_FLOAT_EQ(edit->GetSize().x, 100.0f);
    EXPECT_FLOAT_EQ(edit->GetSize().y, 40.0f); // the font's line height
    ASSERT_NE(edit->GetHorizontalScroll(), nullptr);
    EXPECT_EQ(edit->GetVerticalScroll(), nullptr);
    EXPECT_EQ(edit->GetCaret(), 3);
    EXPECT_TRUE(edit->GetCursorImage()->HasFlags(ob::gui::kWidgetHidden));
    // The template's parts stand in front of the constructor's.
    EXPECT_EQ(edit->FindChild(ob::gui::parts::kEditCursor).get(), edit->GetCursorImage());

    // The copy takes over the text and the scroll bar but starts with an empty undo history, so it
    // cannot step back into the original's edits.
    ob::gui::BaseWidgetPtr copy = edit->DeepClone();
    auto* clone = dynamic_cast<CEditWidget*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetText(), u"abc");
    EXPECT_NE(clone->GetHorizontalScroll(), nullptr);
    EXPECT_EQ(clone->GetUndoHistory().Size(), 0u);

    // Typing past the right edge of the 90-unit text area scrolls the caret back into it.
    edit->SetMaxChars(0);
    CEditWidget::ReloadLocales();
    edit->SetText(u"");
    // Fourteen characters of 10 units make 140, which is 50 more than the text area holds. The
    // field has to scroll, and the caret must end up between the insets, at 5 to 95.
    for (int i = 0; i < 14; ++i)
        EXPECT_TRUE(edit->OnChar(u'a', 0, 0, false));
    EXPECT_GT(edit->GetHorizontalScroll()->GetValue(), 0.0f);
    const float caretX = edit->GetCursorImage()->GetPosition().x;
    EXPECT_GE(caretX, 5.0f);
    EXPECT_LE(caretX, 95.0f);
}

} // namespace

namespace
{

class EditDraw : public graphics_test::RendererTest
{
protected:
    widget_test::TestFont m_Font;
};

// Each glyph is a quad of two triangles, six vertices, so "abc" gives 18. Anything above that in
// the focused render must come from the selection.
TEST_F(EditDraw, SelectionOnlyWhileFocusedAndNothingWithoutFont)
{
    ASSERT_TRUE(m_Renderer->BeginFrame());
    ASSERT_EQ(m_Font.m_Texture->m_Surface->CreateTexture(), 0u);
    auto edit = ob::misc::MakeRef<CEditWidget>(ob::ShortString("edit"));
    edit->SetFont(m_Font.m_Font);
    edit->SetSize(100.0f, 100.0f); // the test font's glyphs stand above a 40-unit line
    edit->SetText(u"abc");
    edit->SetSelection(0, 2);
    m_Fake.ClearRecord();
    edit->Render(*m_Renderer);
    EXPECT_EQ(Drawn().size(), 18u) << "three glyph quads, no selection while unfocused";

    edit->SetFocused(true);
    // Set again after the focus change, so the check does not depend on what gaining focus does to
    // the range.
    edit->SetSelection(0, 2);
    edit->Render(*m_Renderer);
    EXPECT_GT(Drawn().size(), 18u) << "the selection background";

    edit->SetFont(nullptr);
    edit->Render(*m_Renderer);
    // The record is not cleared between the renders, so this relies on Drawn() reporting only the
    // latest one.
    EXPECT_TRUE(Drawn().empty());
}

} // namespace
