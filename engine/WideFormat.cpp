/*
 * Formats 16-bit text in a single pass over the format string. Format parses each directive into a
 * Directive, draws the argument from its Source and sends characters to an Output, which drops
 * what does not fit. Numbers pass through Integer or Fixed, which build the digits, and then
 * Field, which pads them. VaSource and TypedSource offer the same members, so one template serves
 * both C argument lists and typed arrays. The public functions reject a null or empty buffer
 * before choosing a source.
 */
#include "engine/WideFormat.h"

#include "engine/TextConv.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace ob
{

namespace
{

// Bounded writer over the caller's buffer. m_Room leaves out the terminator's place, so m_Count
// never exceeds size - 1. The size must be at least 1, since size - 1 would otherwise wrap to a
// huge room.
class Output
{
public:
    Output(WChar* buffer, size_t size) : m_Buffer(buffer), m_Room(size - 1) {}

    bool Full() const { return m_Count >= m_Room; }
    size_t Count() const { return m_Count; }
    void Put(WChar c)
    {
        if (m_Count < m_Room)
            m_Buffer[m_Count++] = c;
    }
    void Put(const WChar* text, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            Put(text[i]);
    }
    void Repeat(WChar c, size_t n)
    {
        // Stopping at a full buffer keeps a huge width, such as 2000000000, from costing more
        // steps than there is room.
        for (size_t i = 0; i < n && !Full(); ++i)
            Put(c);
    }
    // Needed once after the last Put: nothing before it writes the terminator.
    void Finish() { m_Buffer[m_Count] = 0; }

private:
    WChar* m_Buffer;
    size_t m_Room;
    size_t m_Count = 0;
};

// Made afresh for each '%', so no flag carries over. Precision needs -1 for absent because an
// explicit 0 means something else: "%.0d" prints no digit for the value 0, while "%d" prints "0".
struct Directive
{
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
    size_t width = 0;
    int precision = -1; // -1: none given
    bool half = false;  // 'h'
};

// Digits of v in the base, most significant first, into the end of a small buffer.
size_t Digits(uint64_t v, unsigned base, bool upper, WChar* out, size_t room)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    size_t n = 0;
    // Zero yields no digits at all; Integer and Fixed supply the "0" themselves. With room 32, 255
    // in base 16 fills out[31] and then out[30] and returns 2, so the text starts at out + 30.
    while (v != 0 && n < room)
    {
        out[room - 1 - n] = static_cast<WChar>(digits[v % base]);
        v /= base;
        ++n;
    }
    return n;
}

// Lays out [sign][zeros][body] within the field width.
void Field(Output& out, const Directive& directive, WChar sign, size_t zeros, const WChar* body,
           size_t bodyLength, bool zeroPadAllowed)
{
    size_t length = (sign ? 1 : 0) + zeros + bodyLength;
    size_t pad = directive.width > length ? directive.width - length : 0;
    // Zero padding moves the padding behind the sign: "%05d" with -42 has length 3 and pad 2,
    // which gives "-0042". The '-' flag wins over '0'.
    if (!directive.left && directive.zero && zeroPadAllowed)
    {
        zeros += pad;
        pad = 0;
    }
    if (!directive.left)
        out.Repeat(u' ', pad);
    if (sign)
        out.Put(sign);
    out.Repeat(u'0', zeros);
    out.Put(body, bodyLength);
    if (directive.left)
        out.Repeat(u' ', pad);
}

void Integer(Output& out, const Directive& directive, uint64_t magnitude, bool negative, bool isSigned,
             unsigned base, bool upper)
{
    // A 64-bit value needs at most 22 digits in base 8, the smallest base passed in, so 32 units
    // hold every result.
    WChar digits[32];
    const size_t n = Digits(magnitude, base, upper, digits, 32);
    // Precision is a minimum digit count: "%.3d" with 7 has one digit and gets two zeros, giving
    // "007".
    const size_t minimum = directive.precision < 0 ? 1 : static_cast<size_t>(directive.precision);
    const size_t zeros = minimum > n ? minimum - n : 0;
    WChar sign = 0;
    if (negative)
        sign = u'-';
    else if (isSigned && directive.plus)
        sign = u'+';
    else if (isSigned && directive.space)
        sign = u' ';
    // An explicit precision switches the '0' flag off, so "%05.3d" with 7 is padded with spaces to
    // "  007".
    Field(out, directive, sign, zeros, digits + 32 - n, n, directive.precision < 0);
}

void Fixed(Output& out, const Directive& directive, double value)
{
    int precision = directive.precision < 0 ? 6 : directive.precision;
    // The cap also bounds the text in body: up to 20 integer digits, the point and 9 decimals make
    // 30 of its 48 units.
    if (precision > 9)
        precision = 9;
    WChar sign = 0;
    // The sign bit is tested rather than value < 0 so that -0.0 keeps its minus.
    if (std::signbit(value))
        sign = u'-';
    else if (directive.plus)
        sign = u'+';
    else if (directive.space)
        sign = u' ';
    if (!std::isfinite(value))
    {
        const WChar* text = std::isnan(value) ? u"nan" : u"inf";
        Field(out, directive, sign, 0, text, 3, false);
        return;
    }
    const double magnitude = std::fabs(value);
    // The integer part saturates where it no longer fits 64 bits.
    uint64_t whole = magnitude < 1.8e19 ? static_cast<uint64_t>(magnitude) : UINT64_MAX;
    // The limit 1.8e19 lies below 2^64, which keeps the cast to whole defined. Doubles beyond it
    // have no fractional part to lose.
    const double fraction = magnitude < 1.8e19 ? magnitude - static_cast<double>(whole) : 0.0;
    uint64_t scale = 1;
    for (int i = 0; i < precision; ++i)
        scale *= 10;
    uint64_t frac = static_cast<uint64_t>(std::floor(fraction * static_cast<double>(scale) + 0.5));
    // Rounding can carry into the integer part: 2.996 at precision 2 gives frac 100 with scale
    // 100, so frac becomes 0 and whole 3, printed "3.00". At precision 0 the scale is 1, and this
    // carry does all the rounding: 2.5 gives "3".
    if (frac >= scale)
    {
        frac -= scale;
        if (whole != UINT64_MAX)
            ++whole;
    }
    WChar body[48];
    size_t length = 0;
    WChar digits[24];
    size_t n = Digits(whole, 10, false, digits, 24);
    if (n == 0)
        body[length++] = u'0';
    for (size_t i = 0; i < n; ++i)
        body[length++] = digits[24 - n + i];
    if (precision > 0)
    {
        body[length++] = u'.';
        n = Digits(frac, 10, false, digits, 24);
        // Restores the leading zeros that Digits drops: 1.05 at precision 3 has frac 50, two
        // digits, so one zero goes first and the result is "1.050".
        for (size_t i = n; i < static_cast<size_t>(precision); ++i)
            body[length++] = u'0';
        for (size_t i = 0; i < n; ++i)
            body[length++] = digits[24 - n + i];
    }
    Field(out, directive, sign, 0, body, length, true);
}

// Arguments of a C variable argument list: every request is granted, as printf trusts its format.
class VaSource
{
public:
    // Works on its own copy of the list, which the destructor ends; the caller still has to end
    // the original. Copying the object is disabled because each copied list needs its own va_end.
    explicit VaSource(va_list args) { va_copy(m_Args, args); }
    ~VaSource() { va_end(m_Args); }
    VaSource(const VaSource&) = delete;
    VaSource& operator=(const VaSource&) = delete;

    bool TakeInt(int32_t& v)
    {
        v = va_arg(m_Args, int);
        return true;
    }
    bool TakePointer(uintptr_t& v)
    {
        // A pointer is 64 bits here, so it is taken whole rather than as a 32-bit int.
        v = reinterpret_cast<uintptr_t>(va_arg(m_Args, void*));
        return true;
    }
    bool TakeText(const WChar*& s)
    {
        s = va_arg(m_Args, const WChar*);
        return true;
    }
    bool TakeDouble(double& d)
    {
        d = va_arg(m_Args, double);
        return true;
    }
    void StoreCount(bool half, size_t count)
    {
        if (half)
            *va_arg(m_Args, short*) = static_cast<short>(count);
        else
            *va_arg(m_Args, int*) = static_cast<int>(count);
    }

private:
    va_list m_Args;
};

// Typed arguments: a directive whose argument is missing or of another kind consumes it (if there is
// one) and writes nothing, so a format that does not fit its arguments cannot read or write memory.
class TypedSource
{
public:
    // With storeCounts false, StoreCount still uses up its argument but writes nothing.
    TypedSource(const WideFormatArg* args, size_t count, bool storeCounts = true)
        : m_Args(args), m_Count(count), m_StoreCounts(storeCounts)
    {
    }

    bool TakeInt(int32_t& v)
    {
        const WideFormatArg* a = Next();
        if (!a || a->kind != WideFormatArg::Kind::Int)
            return false;
        // Keeps the low 32 bits: 4294967295 becomes -1 here, and the unsigned conversions turn it
        // back into 4294967295.
        v = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(a->integer)));
        return true;
    }
    bool TakePointer(uintptr_t& v)
    {
        const WideFormatArg* a = Next();
        if (!a)
            return false;
        switch (a->kind)
        {
        case WideFormatArg::Kind::Pointer:
        case WideFormatArg::Kind::Text:
        case WideFormatArg::Kind::Narrow:
        case WideFormatArg::Kind::Count32:
        case WideFormatArg::Kind::Count16:
            // Only the address is taken, never what it points to. Integers and doubles are refused
            // by the default case.
            v = reinterpret_cast<uintptr_t>(a->pointer);
            return true;
        case WideFormatArg::Kind::Null:
            v = 0;
            return true;
        default:
            return false;
        }
    }
    bool TakeText(const WChar*& s)
    {
        const WideFormatArg* a = Next();
        if (!a)
            return false;
        if (a->kind == WideFormatArg::Kind::Null)
        {
            s = nullptr;
            return true;
        }
        if (a->kind == WideFormatArg::Kind::Narrow)
        {
            // Kept until the next text: the directive copies it out before asking again.
            m_Widened = a->pointer ? Utf8ToWide(static_cast<const char*>(a->pointer)) : WString();
            s = a->pointer ? m_Widened.c_str() : nullptr;
            return true;
        }
        if (a->kind != WideFormatArg::Kind::Text)
            return false;
        s = static_cast<const WChar*>(a->pointer);
        return true;
    }
    bool TakeDouble(double& d)
    {
        const WideFormatArg* a = Next();
        if (!a || a->kind != WideFormatArg::Kind::Double)
            return false;
        d = a->real;
        return true;
    }
    // Only through a pointer of the width the directive names.
    void StoreCount(bool half, size_t count)
    {
        // The argument is taken before any check, so later directives stay in step even when
        // nothing is stored.
        const WideFormatArg* a = Next();
        if (!a || a->pointer == nullptr || !m_StoreCounts)
            return;
        if (half && a->kind == WideFormatArg::Kind::Count16)
        {
            const auto value = static_cast<int16_t>(count);
            std::memcpy(const_cast<void*>(a->pointer), &value, sizeof value);
        }
        else if (!half && a->kind == WideFormatArg::Kind::Count32)
        {
            const auto value = static_cast<int32_t>(count);
            // A byte copy works for both signed and unsigned targets, which share one kind.
            std::memcpy(const_cast<void*>(a->pointer), &value, sizeof value);
        }
    }

private:
    // Once the arguments run out, each further call returns null and m_Next stays put.
    const WideFormatArg* Next() { return m_Next < m_Count ? &m_Args[m_Next++] : nullptr; }

    // Borrowed, not copied: the array must outlive this object.
    const WideFormatArg* m_Args;
    size_t m_Count;
    bool m_StoreCounts;
    size_t m_Next = 0;
    WString m_Widened;
};

template <typename Source> void Format(WChar* buffer, size_t size, const WChar* format, Source& args)
{
    Output out(buffer, size);
    const WChar* f = format ? format : u"";
    // Ends as soon as the buffer is full, so directives after that point take no arguments, and an
    // 'n' among them stores nothing.
    while (*f && !out.Full())
    {
        if (*f != u'%')
        {
            out.Put(*f++);
            continue;
        }
        ++f;
        Directive directive;
        // Flags may come in any order and repeat; '#' is skipped without effect. A leading '0' is
        // used up here as a flag and never reaches the width.
        for (;; ++f)
        {
            if (*f == u'-')
                directive.left = true;
            else if (*f == u'+')
                directive.plus = true;
            else if (*f == u' ')
                directive.space = true;
            else if (*f == u'0')
                directive.zero = true;
            else if (*f != u'#')
                break;
        }
        if (*f == u'*')
        {
            // Stays 0, meaning no width, when the source has no integer to give; the precision
            // below likewise stays -1.
            int32_t w = 0;
            args.TakeInt(w);
            if (w < 0)
            {
                directive.left = true;
                // Negated in 64 bits because -2147483648 has no positive counterpart in 32.
                directive.width = static_cast<size_t>(-static_cast<int64_t>(w));
            }
            else
                directive.width = static_cast<size_t>(w);
            ++f;
        }
        else
        {
            while (*f >= u'0' && *f <= u'9')
                directive.width = directive.width * 10 + static_cast<size_t>(*f++ - u'0');
        }
        if (*f == u'.')
        {
            ++f;
            if (*f == u'*')
            {
                int32_t p = -1;
                args.TakeInt(p);
                directive.precision = p < 0 ? -1 : p;
                ++f;
            }
            else
            {
                int p = 0;
                while (*f >= u'0' && *f <= u'9')
                {
                    // Growth stops once p reaches 100000, which keeps it at 999999 or less and
                    // free of overflow. Further digits are still skipped. A '.' without digits
                    // leaves precision 0.
                    if (p < 100000)
                        p = p * 10 + (*f - u'0');
                    ++f;
                }
                directive.precision = p;
            }
        }
        while (*f == u'h' || *f == u'l' || *f == u'L')
        {
            if (*f == u'h')
                directive.half = true;
            ++f;
        }
        const WChar conversion = *f;
        // The format ended inside a directive, as in "50%". Leaving here keeps f from stepping
        // past the terminator.
        if (conversion == 0)
            break;
        ++f;
        switch (conversion)
        {
        case u'd':
        case u'i':
        {
            int32_t given = 0;
            if (!args.TakeInt(given))
                break;
            int64_t v = given;
            // Narrowing happens before the sign is split off, so "%hd" with 40000 prints -25536.
            if (directive.half)
                v = static_cast<int16_t>(v);
            const uint64_t magnitude = v < 0 ? static_cast<uint64_t>(-v) : static_cast<uint64_t>(v);
            Integer(out, directive, magnitude, v < 0, true, 10, false);
            break;
        }
        case u'u':
        case u'o':
        case u'x':
        case u'X':
        {
            int32_t given = 0;
            if (!args.TakeInt(given))
                break;
            // Going through uint32_t prevents sign extension to 64 bits: -1 prints as ffffffff
            // with 'x', and as ffff with "hx".
            uint64_t v = static_cast<uint32_t>(given);
            if (directive.half)
                v = static_cast<uint16_t>(v);
            const unsigned base = conversion == u'u' ? 10 : conversion == u'o' ? 8 : 16;
            Integer(out, directive, v, false, false, base, conversion == u'X');
            break;
        }
        case u'p':
        {
            // A pointer is 64 bits here, so it is taken whole rather than as a 32-bit int.
            uintptr_t v = 0;
            if (!args.TakePointer(v))
                break;
            Integer(out, directive, v, false, false, 16, false);
            break;
        }
        case u'c':
        {
            int32_t given = 0;
            if (!args.TakeInt(given))
                break;
            // A value of 0 is written as a zero unit, where readers of the finished text will see
            // its end.
            const WChar c = static_cast<WChar>(given & 0xFFFF);
            Field(out, directive, 0, 0, &c, 1, false);
            break;
        }
        case u's':
        {
            const WChar* s = nullptr;
            if (!args.TakeText(s))
                break;
            if (!s)
                s = u"<NULL>";
            size_t n = 0;
            while (s[n] && (directive.precision < 0 || n < static_cast<size_t>(directive.precision)))
                ++n;
            Field(out, directive, 0, 0, s, n, false);
            break;
        }
        case u'f':
        {
            double value = 0.0;
            if (args.TakeDouble(value))
                Fixed(out, directive, value);
            break;
        }
        case u'e':
        case u'E':
        case u'g':
        case u'G':
        {
            // The double is drawn and dropped so that the next directive gets its own argument.
            double ignored = 0.0;
            args.TakeDouble(ignored);
            break;
        }
        case u'n':
            // The count is of characters actually kept so far, so it never exceeds size - 1.
            args.StoreCount(directive.half, out.Count());
            break;
        case u'%':
            out.Put(u'%');
            break;
        default:
            break;
        }
    }
    out.Finish();
}

} // namespace

WChar* WideFormat(WChar* buffer, size_t size, const WChar* format, va_list args)
{
    if (!buffer || size == 0)
        return buffer;
    VaSource source(args);
    Format(buffer, size, format, source);
    return buffer;
}

WChar* WideFormatArgs(WChar* buffer, size_t size, const WChar* format, const WideFormatArg* args,
                      size_t count)
{
    if (!buffer || size == 0)
        return buffer;
    TypedSource source(args, count);
    Format(buffer, size, format, source);
    return buffer;
}

WString FormatPlaceholders(const WChar* format, const WideFormatArg* args, size_t count, size_t limit)
{
    if (!format || limit == 0)
        return WString();
    // The whole limit is allocated up front, plus one unit for the terminator, so the limit sets
    // the memory used even for short results.
    WString buffer(limit + 1, u'\0');
    TypedSource source(args, count, false);
    Format(buffer.data(), buffer.size(), format, source);
    // Cuts the string at the first zero, dropping the unused tail and the terminator's unit.
    buffer.resize(std::char_traits<WChar>::length(buffer.c_str()));
    return buffer;
}

int WideSprintfArgs(WChar* buffer, size_t size, const WChar* format, const WideFormatArg* args, size_t count)
{
    if (!buffer || size == 0)
        return 0;
    buffer[0] = 0;
    WideFormatArgs(buffer, size, format, args, count);
    // The length is measured up to the first zero, so a "%c" given 0 shortens the result even if
    // more text was written after it.
    size_t n = 0;
    while (buffer[n])
        ++n;
    return static_cast<int>(n);
}

} // namespace ob
