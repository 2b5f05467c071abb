#pragma once
// The platform library's path value: UTF-8 text with one valid separator (backslash by default),
// kept in a normal form (invalid separators replaced, runs collapsed, no trailing separator), with
// code-page and UTF-16 views computed on request. A leading mount-point name (":appdata") is plain
// text here; only the file manager resolves it.
//
// The views are caches filled by const accessors: a Path may be read by one thread at a time.

#include <string>
#include <vector>

namespace kesh::filesystem
{

inline constexpr char SymbSlash = '/';
inline constexpr char SymbBackSlash = '\\';

class Path
{
public:
    Path() = default;
    Path(const std::string& text);
    Path(const char* text);
    Path(std::string&& text, bool normalize);
    Path(const Path& other);
    Path(Path&& other) noexcept;

    Path& operator=(const Path& other);
    Path& operator=(Path&& other) noexcept;
    // Keep the separators, normalise.
    Path& operator=(const char* utf8);
    Path& operator=(const std::string& utf8);
    Path& operator=(const char16_t* wide);
    Path& operator=(const std::u16string& wide);

    bool IsEmpty() const { return m_Text.empty(); }
    // A drive ("C:") or a network path (two leading separators); a single leading separator is not.
    bool IsAbsolute() const;
    bool StartsWith(const std::string& text) const;
    char GetValidSlash() const { return m_ValidSlash; }

    // Before the last separator (the separator alone when it is the first byte; empty when none).
    Path GetParent() const;
    // After the last separator (the whole path when none).
    Path GetFileName() const;
    // After the last dot that follows the last separator, without the dot.
    Path GetExtension() const;

    const std::string& GetUtf8() const { return m_Text; }
    const char* GetUtf8CStr() const { return m_Text.c_str(); }
    const std::string& GetAnsi() const;
    const char* GetAnsiCStr() const { return GetAnsi().c_str(); }
    const std::u16string& GetWide() const;

    // Non-empty pieces between occurrences of `separator`, each normalised; a leading separator gives
    // a first piece that is the separator itself.
    std::vector<Path> Split(char separator) const;

    // Only '\' and '/' are valid separators; any other is a failed check and is stored anyway.
    void SetValidSlash(char validSlash, bool normalize);
    void SetValidSlash(char validSlash) { SetValidSlash(validSlash, true); }
    void RemoveExtension();
    // Normalises the text from byte position `from` to the end.
    void Normalize(size_t from = 0);

    // Join with one separator (see operator/).
    Path& operator/=(const char* text);
    Path& operator/=(const std::string& text);
    Path& operator/=(const Path& other) { return *this /= other.m_Text; }
    Path& operator/=(const char16_t* text);
    Path& operator/=(const std::u16string& text);
    // Append with no separator (a suffix such as ".tmp"), normalising the appended part.
    Path& operator+=(const char* text);
    Path& operator+=(const std::string& text);

    // Equal separators and byte-equal texts.
    bool operator==(const Path& other) const
    {
        return m_ValidSlash == other.m_ValidSlash && m_Text == other.m_Text;
    }
    // Byte order of the texts: the key order of maps of paths.
    bool operator<(const Path& other) const { return m_Text < other.m_Text; }

private:
    void Join(const char* text, size_t size);
    void ClearViews();

    std::string m_Text;
    mutable std::string m_Ansi;
    mutable std::u16string m_Wide;
    char m_ValidSlash = SymbBackSlash;
    char m_InvalidSlash = SymbSlash;
};

// L, one valid separator (none when either side is empty, or when L is the separator alone), R;
// the joined part is normalised.
Path operator/(const Path& left, const Path& right);
Path operator/(const Path& left, const std::string& right);
Path operator/(const Path& left, const char* right);
Path operator/(const Path& left, const char16_t* right);
Path operator/(const Path& left, const std::u16string& right);
Path operator+(const Path& left, const char* right);
Path operator+(const Path& left, const std::string& right);

} // namespace kesh::filesystem
