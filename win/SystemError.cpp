/*
 * Turns a system error code into trimmed message text, trying US English first, and explains a
 * FileError by its code when it has one.
 */
#include "win/SystemError.h"

#include <windows.h>

#include "win/Errors.h"

std::string SystemErrorText(unsigned long code) {
  char buffer[512] = {};
  const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  DWORD n = FormatMessageA(flags, nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                           buffer, sizeof buffer, nullptr);
  if (n == 0) n = FormatMessageA(flags, nullptr, code, 0, buffer, sizeof buffer, nullptr);
  std::string text(buffer, n);
  // Trailing line breaks, spaces and full stops are dropped, so a text ending in ".\r\n" ends at
  // its last word.
  while (!text.empty() &&
         (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
    text.pop_back();
  if (text.empty()) text = "system error " + std::to_string(code);
  return text;
}

std::string ReasonOf(const FileError& error) {
  return error.osError() ? SystemErrorText(error.osError()) : error.StandardText();
}
