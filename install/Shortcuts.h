// Shortcuts to the host runtime's viewer: on the desktop, in the Startup
// folder and in a program folder of the Start menu. Every failure is silent.
// COM must be initialised on the calling thread.
#pragma once

#include <string>

// Ctrl+Alt+Shift (high byte 7) with Q, and with Y.
constexpr unsigned short kDesktopHotKey = 0x0751;
constexpr unsigned short kStartupHotKey = 0x0759;
constexpr unsigned short kStartMenuHotKey = 0x0759;

// Appended to the Start menu folder; GBK bytes in the program.
extern const char kStartMenuFolderName[];

// The target's name after its last backslash, every "exe" in it replaced by
// "lnk": Panelrun.lnk for ...\Panelrun.exe. Empty when there is no backslash.
std::string LinkName(const std::string& target);

void CreateDesktopShortcut(const std::string& target);
void DeleteDesktopShortcut(const std::string& target);
void CreateStartupShortcut(const std::string& target);
void DeleteStartupShortcut(const std::string& target);
// Creates the program folder and the shortcut in it, only when the folder
// did not exist before.
void CreateStartMenuShortcut(const std::string& target);
// Deletes the program folder with everything in it.
void DeleteStartMenuFolder();
