/*
 * Writes and reads sha256sum-style checksum lines. The parser walks the text a line at a time,
 * skips blank and comment lines, and stops at the first malformed line. It collects digest and
 * name pairs, then chooses the line whose base name matches, or the only line when there is just
 * one.
 */
#include "package/ChecksumLine.h"

#include <cctype>
#include <vector>

#include "win/AnsiText.h"

namespace {

constexpr size_t kDigestLength = 64;

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The name after the last '\\' or '/'.
std::string BaseName(const std::string& path) {
  size_t start = 0;
  // Steps one character at a time as AnsiCharLength measures it, so only bytes that begin a
  // character are compared with the separators.
  for (size_t i = 0; i < path.size(); i += AnsiCharLength(path, i))
    if (path[i] == '\\' || path[i] == '/') start = i + 1;
  return path.substr(start);
}

struct Line {
  std::string digest;
  std::string name;
};

}  // namespace

std::string FormatChecksumLine(const std::string& hexDigest, const std::string& fileName) {
  std::string digest = hexDigest;
  for (char& c : digest) c = char(std::tolower(static_cast<unsigned char>(c)));
  return digest + "  " + fileName + "\n";
}

ParsedChecksum ParseChecksumFile(const std::string& text, const std::string& fileName) {
  ParsedChecksum result;
  // A UTF-8 byte order mark at the start is skipped.
  size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  std::vector<Line> lines;
  // number counts skipped lines as well, so a message names the line as an editor numbers it.
  for (int number = 1; pos < text.size(); ++number) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    while (!line.empty() && (line.back() == '\r' || IsBlank(line.back()))) line.pop_back();
    size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    if (start == line.size() || line[start] == '#') continue;
    // sha256sum puts a backslash in front of a line whose name it escaped.
    if (line[start] == '\\') ++start;

    size_t digits = 0;
    while (start + digits < line.size() && IsHexDigit(line[start + digits])) ++digits;
    const size_t after = start + digits;
    // A line of 63 digits fails, and so does one of 64 digits followed by 'g'; 64 digits that end
    // the line pass, with an empty name.
    if (digits != kDigestLength || (after < line.size() && !IsBlank(line[after]))) {
      result.problem = "line " + std::to_string(number) + " does not start with the " +
                       std::to_string(kDigestLength) + " hexadecimal digits of a SHA-256.";
      return result;
    }
    Line parsed;
    parsed.digest = line.substr(start, kDigestLength);
    for (char& c : parsed.digest) c = char(std::tolower(static_cast<unsigned char>(c)));
    size_t name = after;
    while (name < line.size() && IsBlank(line[name])) ++name;
    if (name < line.size() && line[name] == '*') ++name;
    parsed.name = line.substr(name);
    lines.push_back(parsed);
  }
  if (lines.empty()) {
    result.problem = "it holds no SHA-256.";
    return result;
  }
  for (const Line& line : lines) {
    // The first line whose base name matches wins, and any later duplicates are ignored.
    if (EqualsIgnoringAsciiCase(BaseName(line.name), fileName)) {
      result.ok = true;
      result.hexDigest = line.digest;
      return result;
    }
  }
  // Reached only when no name matched; a lone line is accepted whatever name it gives.
  if (lines.size() == 1) {
    result.ok = true;
    result.hexDigest = lines[0].digest;
    return result;
  }
  result.problem =
      "none of its " + std::to_string(lines.size()) + " lines names \"" + fileName + "\".";
  return result;
}
