// Texts of lvp's output: JSON strings and times.
#pragma once

#include <cstdint>
#include <string>

// Version of the JSON that list, verify and extract print.
constexpr int kJsonFormatVersion = 1;

// An ANSI text as a quoted UTF-8 JSON string.
std::string JsonString(const std::string& ansi);
// "2023-11-14 22:13:20" (UTC), or "-" for 0.
std::string FormatTime(int32_t seconds);
// "2023-11-14T22:13:20Z", or empty for 0.
std::string IsoTime(int32_t seconds);
// Writes a JSON document and a line break to stdout as the UTF-8 bytes it is.
void PrintJson(const std::string& json);
