#pragma once
// gamestate::StyledText: writes a savable tree straight to the text Json::StyledWriter gives for the
// value the tree saves, byte for byte, without building that value: three-blank indent, members in
// ascending byte order (the last of equal names kept, as a repeated key is overwritten), an array on
// one line when it holds only scalars or empty objects and arrays and fits in 74 columns, the same
// number and string forms (non-ASCII as \u escapes). Saving a large game spends most of its time
// building and freeing the jsoncpp tree otherwise.
//
// Savables write themselves through ISavable::WriteStyled; Value writes any jsoncpp value (without
// comments, which savables never have) by the same rules.

#include "engine/ObString.h"

#include <json/value.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gamestate
{

class ISavable;

class StyledText
{
public:
    // The text so far, with the final line break; the writer is empty afterwards.
    std::string Take();

    void Null() { Push("null"); }
    void Bool(bool value) { Push(value ? "true" : "false"); }
    void Int(int64_t value);
    void UInt(uint64_t value);
    void Real(double value);
    void String(std::string_view value);
    void Value(const Json::Value& value);

    // An object of these members, each writing its own value: sorted by name, the last of equal
    // names kept.
    void Members(std::span<const ISavable* const> members);

    // An array of size elements; writeAt(i) writes element i. compound: some element is a
    // non-empty object or array (the array then takes a line per element whatever its length).
    template <class WriteAt> void Array(size_t size, bool compound, WriteAt&& writeAt)
    {
        if (size == 0)
        {
            Push("[]");
            return;
        }
        if (!compound && size * 3 < kRightMargin)
        {
            // Each scalar is written aside first, to see whether the line fits.
            m_Inline = 0;
            for (size_t i = 0; i < size; ++i)
                writeAt(i);
            EndInline();
            return;
        }
        WriteWithIndent("[");
        Indent();
        for (size_t i = 0; i < size; ++i)
        {
            WriteIndent();
            writeAt(i);
            if (i + 1 < size)
                m_Text += ',';
        }
        Unindent();
        WriteWithIndent("]");
    }

private:
    static constexpr size_t kRightMargin = 74;

    // Where the next value goes: the text, or a new slot of the inline array being measured.
    std::string& Target();
    void Push(std::string_view text) { Target() += text; }
    void WriteIndent();
    void WriteWithIndent(std::string_view text)
    {
        WriteIndent();
        m_Text += text;
    }
    void Indent() { m_Indent.append(3, ' '); }
    void Unindent() { m_Indent.resize(m_Indent.size() - 3); }
    void Key(std::string_view name);
    void EndInline();

    std::string m_Text;
    std::string m_Indent;
    // Inline arrays do not nest (an array inside one would be compound), so one list of slots serves
    // every array; m_Inline counts the slots in use, -1 outside an inline array.
    std::vector<std::string> m_Slots;
    std::ptrdiff_t m_Inline = -1;
    // The members of the objects being written, outer objects first; indices, not iterators, as a
    // member's own members are appended while it writes.
    std::vector<std::pair<ob::ShortString, const ISavable*>> m_Order;
};

} // namespace gamestate
