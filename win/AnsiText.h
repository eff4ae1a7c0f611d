// Searches in ANSI texts that go character by character: the trail byte of a
// double-byte character never matches, even when its value is '\\'.
#pragma once

#include <string>

constexpr size_t kNotFound = std::string::npos;

// Length in bytes of the character that starts at text[i]: 2 for a lead byte
// with a byte after it, else 1.
size_t AnsiCharLength(const std::string& text, size_t i);

// First occurrence of needle starting on a character boundary at or after from.
size_t AnsiFind(const std::string& text, const std::string& needle, size_t from = 0);
// Last occurrence of the single-byte character c; kNotFound when none.
size_t AnsiFindLast(const std::string& text, char c);
bool AnsiContains(const std::string& text, const std::string& needle);
// Every occurrence of from, found left to right without overlap, replaced.
std::string AnsiReplaceAll(const std::string& text, const std::string& from, const std::string& to);
// Equality that ignores the case of ASCII letters only.
bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b);
std::string TrimWhiteSpace(const std::string& text);
// The text with its ASCII letters in upper case, character by character: a
// key under which paths that Windows takes for the same file are equal.
std::string AnsiUpperKey(const std::string& text);
