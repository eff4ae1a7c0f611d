// The checksum file beside a package, in the one-line form that sha256sum -c
// and a Get-FileHash comparison check: 64 hexadecimal digits, two spaces and
// the package's file name. Text work only.
#pragma once

#include <string>

// "<hex>  <fileName>\n", the digest in lowercase.
std::string FormatChecksumLine(const std::string& hexDigest, const std::string& fileName);

struct ParsedChecksum {
  bool ok = false;
  std::string hexDigest;  // lowercase
  std::string problem;    // what is wrong when not ok
};

// Finds the digest for fileName in the text of a checksum file. Takes upper-
// or lowercase digits, the binary marker '*' before the name, CR LF line
// ends, a UTF-8 byte order mark, blank and '#' comment lines, and a name
// with a directory in front. The line naming fileName (letter case aside)
// decides; a file with a single digest line is taken for the package it sits
// beside whatever name it gives.
ParsedChecksum ParseChecksumFile(const std::string& text, const std::string& fileName);
