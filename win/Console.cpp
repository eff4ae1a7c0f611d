/*
 * Chooses for each stream between a UTF-16 console write and a plain byte write.
 */
#include "win/Console.h"

#include <windows.h>
#include <io.h>

#include "win/CodePage.h"

bool IsConsole(FILE* stream) {
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode;
  // GetConsoleMode succeeds only on a console handle, so pipes and files give false.
  return h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode);
}

void WriteText(FILE* stream, const std::string& text) {
  if (IsConsole(stream)) {
    // Flushed first so that bytes still in the C buffer come out before the direct console write.
    std::fflush(stream);
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    std::u16string wide = AnsiToWide(text);
    DWORD written;
    WriteConsoleW(h, wide.data(), DWORD(wide.size()), &written, nullptr);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stream);
}

void OutputLine(const std::string& text) { WriteText(stdout, text + "\n"); }

void ErrorLine(const std::string& text) {
  WriteText(stderr, text + "\n");
  std::fflush(stderr);
}
