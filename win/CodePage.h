// The system's ANSI code page (936, GBK, on the target machines): lead bytes
// of double-byte characters and conversions to and from UTF-16 and UTF-8.
#pragma once

#include <string>

// True when c starts a double-byte character in the ANSI code page, so that
// the byte after it is never a path separator, even when it is 0x5C.
bool IsAnsiLeadByte(unsigned char c);

std::string WideToAnsi(const std::u16string& text);
std::u16string AnsiToWide(const std::string& text);
std::string AnsiToUtf8(const std::string& text);
std::string Utf8ToAnsi(const std::string& text);
