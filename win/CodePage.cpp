/*
 * Wraps the Win32 conversions: each direction asks once for the output length and then again to
 * fill a buffer of that size, and UTF-8 is reached through UTF-16 in both directions.
 */
#include "win/CodePage.h"

#include <windows.h>

bool IsAnsiLeadByte(unsigned char c) { return IsDBCSLeadByte(c) != FALSE; }

namespace {

std::u16string ToWide(UINT codePage, const std::string& text) {
  // Empty text returns at once, since the API refuses a zero length.
  if (text.empty()) return {};
  int n = MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), nullptr, 0);
  std::u16string wide(size_t(n), u'\0');
  MultiByteToWideChar(codePage, 0, text.data(), int(text.size()),
                      reinterpret_cast<wchar_t*>(wide.data()), n);
  return wide;
}

std::string FromWide(UINT codePage, const std::u16string& text) {
  if (text.empty()) return {};
  const auto* w = reinterpret_cast<const wchar_t*>(text.data());
  int n = WideCharToMultiByte(codePage, 0, w, int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(size_t(n), '\0');
  WideCharToMultiByte(codePage, 0, w, int(text.size()), narrow.data(), n, nullptr, nullptr);
  return narrow;
}

}  // namespace

std::string WideToAnsi(const std::u16string& text) { return FromWide(CP_ACP, text); }
std::u16string AnsiToWide(const std::string& text) { return ToWide(CP_ACP, text); }
std::string AnsiToUtf8(const std::string& text) { return FromWide(CP_UTF8, ToWide(CP_ACP, text)); }
std::string Utf8ToAnsi(const std::string& text) { return FromWide(CP_ACP, ToWide(CP_UTF8, text)); }
