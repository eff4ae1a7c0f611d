// Services and top-level windows looked up by name, and hidden starts of
// other programs. The installer uses them around the host's service programs
// and the kernel driver services it creates.
#pragma once

#include <string>

// Start type of a service as the service manager reports it (0 boot, 1 system,
// 2 automatic, 3 on demand, 4 disabled), or this when none could be had: the
// manager or the service did not open, or its configuration did not read.
constexpr int kNoStartType = -1;
constexpr int kAutoStartType = 2;

// CloseWindowsTitled gives up after this long, so that a window that never
// closes, or whose thread has stopped handling messages, cannot hang the
// installer.
constexpr unsigned kCloseWindowsTimeoutMs = 3000;

// The service program's name: the text after the last backslash, cut before
// its first ".exe" (with case); empty when ".exe" does not occur. It is also
// the title of the program's windows and the name of its service.
std::string ServiceProgramName(const std::string& path);

int QueryServiceStartType(const std::string& name);
// True when the service opens for a configuration query.
bool ServiceExists(const std::string& name);

// Sends WM_CLOSE to every top-level window titled exactly title, one after
// the other, until none is left or kCloseWindowsTimeoutMs have passed. An
// empty title closes nothing.
void CloseWindowsTitled(const std::string& title);

// The path in double quotes, so that a space in it cannot make the system
// start another program (C:\Program.exe for C:\Program Files\x.exe).
std::string QuotedPath(const std::string& path);
// Starts a command line with WinExec in a hidden window and does not wait;
// the result is WinExec's (32 and above means started).
unsigned StartHidden(const std::string& commandLine);
