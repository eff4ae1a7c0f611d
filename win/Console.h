// Text output for console programs. Texts are ANSI (GBK); on a console they
// are written as UTF-16 so that any console code page shows them, into a pipe
// or file as the bytes they are.
#pragma once

#include <cstdio>
#include <string>

void WriteText(FILE* stream, const std::string& text);
void OutputLine(const std::string& text);
void ErrorLine(const std::string& text);
bool IsConsole(FILE* stream);
