/*
 * Holds a fixed table of numbered texts, built from an included list, and formats a looked-up text
 * with one string argument through snprintf.
 */
#include "win/StringTable.h"

#include <cstdio>
#include <vector>

namespace {

struct Text {
  unsigned id;
  const char* text;  // GBK: this file is compiled with the ANSI execution charset
};

const Text kTexts[] = {
#define LUMVEX_TEXT(id, text) {id, text},
#include "win/StringTexts.inc"
#undef LUMVEX_TEXT
};

}  // namespace

std::string LoadText(unsigned id) {
  // Linear search; when ids repeat, the first entry wins.
  for (const Text& t : kTexts)
    if (t.id == id) return t.text;
  return {};
}

std::string FormatString(const std::string& format, const std::string& argument) {
  // This bufferless call only measures the length; a negative result returns the format unchanged.
  int n = std::snprintf(nullptr, 0, format.c_str(), argument.c_str());
  if (n < 0) return format;
  std::vector<char> out(size_t(n) + 1);
  std::snprintf(out.data(), out.size(), format.c_str(), argument.c_str());
  return std::string(out.data(), size_t(n));
}

std::string FormatText(unsigned id, const std::string& argument) {
  return FormatString(LoadText(id), argument);
}
