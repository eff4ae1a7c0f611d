/*
 * Byte-string helpers that respect double-byte ANSI code pages. The searches and the upper-casing
 * walk the text character by character using AnsiCharLength, so a trail byte is never taken as the
 * start of a character. For example, a trail byte equal to '\\' is not reported by AnsiFindLast.
 * AnsiReplaceAll likewise steps past whole double-byte characters between matches. The
 * case-insensitive comparison and the trimming work on ASCII bytes only.
 */
#include "win/AnsiText.h"

#include <cstring>

#include "win/CodePage.h"

// Returns 2 for a lead byte followed by another byte. A lead byte at the very end counts as 1, so
// loops never step past the text.
size_t AnsiCharLength(const std::string& text, size_t i) {
  return IsAnsiLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

size_t AnsiFind(const std::string& text, const std::string& needle, size_t from) {
  // An empty needle is found at from, as long as from is within or at the end of the text.
  if (needle.empty()) return from <= text.size() ? from : kNotFound;
  for (size_t i = 0; i < text.size(); i += AnsiCharLength(text, i)) {
    // Walking from 0 and skipping positions before from keeps matches on character boundaries even
    // when from itself is not one.
    if (i < from) continue;
    if (text.compare(i, needle.size(), needle) == 0) return i;
  }
  return kNotFound;
}

size_t AnsiFindLast(const std::string& text, char c) {
  size_t found = kNotFound;
  for (size_t i = 0; i < text.size(); i += AnsiCharLength(text, i)) {
    if (text[i] == c) found = i;
  }
  return found;
}

bool AnsiContains(const std::string& text, const std::string& needle) {
  return AnsiFind(text, needle) != kNotFound;
}

std::string AnsiReplaceAll(const std::string& text, const std::string& from,
                           const std::string& to) {
  if (from.empty()) return text;
  std::string result;
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, from.size(), from) == 0) {
      result += to;
      i += from.size();
      continue;
    }
    size_t n = AnsiCharLength(text, i);
    result.append(text, i, n);
    i += n;
  }
  return result;
}

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Only ASCII letters are folded; bytes of 0x80 and above must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string TrimWhiteSpace(const std::string& text) {
  const char* space = " \t\r\n\v\f";
  size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

std::string AnsiUpperKey(const std::string& text) {
  std::string key = text;
  // Only the first byte of each character is tested, so trail bytes in the a to z range are left
  // alone.
  for (size_t i = 0; i < key.size(); i += AnsiCharLength(key, i))
    if (key[i] >= 'a' && key[i] <= 'z') key[i] = char(key[i] - 'a' + 'A');
  return key;
}
