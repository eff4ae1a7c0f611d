// The code page functions for a native (non-Windows) build of the byte codec:
// GBK lead bytes, and UTF-16 text turned into '?' for every non-ASCII unit.
#include "win/CodePage.h"

bool IsAnsiLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

std::string WideToAnsi(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? char(c) : '?';
  return out;
}

std::u16string AnsiToWide(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}
std::string AnsiToUtf8(const std::string& text) { return text; }
std::string Utf8ToAnsi(const std::string& text) { return text; }
