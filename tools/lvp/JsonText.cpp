/*
 * Formats lvp's output text: package timestamps as UTC strings, ANSI text as escaped UTF-8 JSON
 * strings, and whole JSON documents written as raw bytes to stdout.
 */
#include "tools/lvp/JsonText.h"

#include <cstdio>
#include <ctime>

#include "win/CodePage.h"

namespace {

// Converts with gmtime_s into a 32-byte buffer, which holds either format's 19 or 20 characters.
std::string Utc(int32_t seconds, const char* format) {
  std::time_t t = seconds;
  std::tm utc{};
  gmtime_s(&utc, &t);
  char text[32];
  std::strftime(text, sizeof text, format, &utc);
  return text;
}

}  // namespace

std::string FormatTime(int32_t seconds) {
  return seconds == 0 ? "-" : Utc(seconds, "%Y-%m-%d %H:%M:%S");
}

std::string IsoTime(int32_t seconds) {
  return seconds == 0 ? std::string() : Utc(seconds, "%Y-%m-%dT%H:%M:%SZ");
}

std::string JsonString(const std::string& ansi) {
  std::string utf8 = AnsiToUtf8(ansi);
  std::string out = "\"";
  for (unsigned char c : utf8) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          out += char(c);
        }
    }
  }
  return out + "\"";
}

void PrintJson(const std::string& json) {
  std::fwrite(json.data(), 1, json.size(), stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
}
