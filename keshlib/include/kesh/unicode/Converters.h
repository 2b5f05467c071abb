#pragma once
// Conversions between the platform library's UTF-8 text, UTF-16 (char16_t) and the "ANSI" code page,
// which is UTF-8 on this platform. Invalid bytes and unpaired surrogates become U+FFFD. Each
// converter replaces the whole of `out`; a null input is a failed conversion (logged) and gives "".

#include <string>

namespace kesh::unicode
{

void AnsiToWString(const char* text, std::u16string& out);
void Utf8ToWString(const char* text, std::u16string& out);
void WStringToAnsi(const char16_t* text, std::string& out);
void WStringToUtf8(const char16_t* text, std::string& out);
void AnsiToUtf8(const char* text, std::string& out);
void Utf8ToAnsi(const char* text, std::string& out);

std::string WStringToUtf8String(const char16_t* text);
std::string AnsiToUtf8String(const char* text);
std::string AnsiToUtf8String(const std::string& text);

} // namespace kesh::unicode
