/*
 * Creates and deletes the viewer's shortcuts in shell folders resolved at each call: the desktop,
 * the Startup folder and a program folder in the Start menu. Each public function resolves the
 * folder, derives the link name from the target, checks that the full path fits MAX_PATH, and
 * hands off to WriteLink, which saves a shell link through COM and tells the shell about the new
 * file. Deletion mirrors creation, except that the Start menu folder is removed as a whole tree.
 */
#include "install/Shortcuts.h"

#include <windows.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "install/InstallLog.h"
#include "package/FileSystem.h"
#include "win/AnsiText.h"

const char kStartMenuFolderName[] = "\\Corvane运行系统";

namespace {

// Every path here is built for a 260-byte buffer that counts its NUL.
constexpr size_t kPathBuffer = MAX_PATH;

// Turns a CSIDL into a file system path; the item list is freed with the shell allocator whether
// or not the path resolved, and a virtual folder without a path gives false.
bool ResolveShellFolder(int csidl, std::string& folder) {
  LPITEMIDLIST idList = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &idList)) || !idList) return false;
  char buffer[kPathBuffer] = {};
  const BOOL resolved = SHGetPathFromIDListA(idList, buffer);
  buffer[kPathBuffer - 1] = '\0';
  IMalloc* shellMalloc = nullptr;
  if (SUCCEEDED(SHGetMalloc(&shellMalloc)) && shellMalloc) {
    shellMalloc->Free(idList);
    shellMalloc->Release();
  }
  if (!resolved) return false;
  folder = buffer;
  return true;
}

void NotifyShell(LONG event, const std::string& path) {
  // SHCNF_FLUSH makes the call return only after the shell has handled the notification.
  SHChangeNotify(event | SHCNE_INTERRUPT, SHCNF_PATHA | SHCNF_FLUSH, path.c_str(), nullptr);
}

// Saves a link at linkPath that starts target with hotKey, replacing a file
// of that name, and tells the shell about the new file and its folder.
void WriteLink(const std::string& linkPath, const std::string& target, WORD hotKey) {
  IShellLinkA* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&link))) ||
      !link)
    return;
  link->SetPath(target.c_str());
  link->SetHotkey(hotKey);
  IPersistFile* file = nullptr;
  if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) || !file) {
    link->Release();
    return;
  }
  wchar_t widePath[kPathBuffer] = {};
  bool saved = false;
  // A link path that does not convert, such as one too long for the wide buffer, leaves saved
  // false and the shortcut unsaved.
  if (MultiByteToWideChar(CP_ACP, 0, linkPath.c_str(), -1, widePath, int(kPathBuffer)) > 0)
    saved = SUCCEEDED(file->Save(widePath, TRUE));
  file->Release();
  link->Release();
  if (!saved) {
    LogStep("shortcut " + linkPath + " not saved");
    return;
  }
  LogStep("shortcut " + linkPath + " made, to " + target);
  NotifyShell(SHCNE_CREATE, linkPath);
  NotifyShell(SHCNE_UPDATEDIR, DirectoryPart(linkPath));
}

// folder + "\\" + name + NUL must fit the buffer.
bool LinkPathFits(const std::string& folder, const std::string& name) {
  // With a 200-byte folder, a 58-byte name needs 200 + 1 + 58 + 1 = 260 bytes and fits; a 59-byte
  // name does not.
  return folder.size() + 1 + name.size() + 1 <= kPathBuffer;
}

void CreateFolderShortcut(int csidl, const std::string& target, WORD hotKey) {
  std::string folder;
  if (!ResolveShellFolder(csidl, folder)) return;
  const std::string name = LinkName(target);
  if (!LinkPathFits(folder, name)) return;
  WriteLink(folder + "\\" + name, target, hotKey);
}

void DeleteFolderShortcut(int csidl, const std::string& target) {
  std::string folder;
  if (!ResolveShellFolder(csidl, folder)) return;
  const std::string name = LinkName(target);
  if (!LinkPathFits(folder, name)) return;
  DeleteFileA((folder + "\\" + name).c_str());
}

}  // namespace

std::string LinkName(const std::string& target) {
  // Every occurrence is replaced, not only the extension: exeview.exe becomes lnkview.lnk.
  return AnsiReplaceAll(NamePart(target), "exe", "lnk");
}

void CreateDesktopShortcut(const std::string& target) {
  CreateFolderShortcut(CSIDL_DESKTOPDIRECTORY, target, kDesktopHotKey);
}

void DeleteDesktopShortcut(const std::string& target) {
  DeleteFolderShortcut(CSIDL_DESKTOPDIRECTORY, target);
}

void CreateStartupShortcut(const std::string& target) {
  CreateFolderShortcut(CSIDL_STARTUP, target, kStartupHotKey);
}

void DeleteStartupShortcut(const std::string& target) {
  DeleteFolderShortcut(CSIDL_STARTUP, target);
}

void CreateStartMenuShortcut(const std::string& target) {
  std::string startMenu;
  if (!ResolveShellFolder(CSIDL_STARTMENU, startMenu)) return;
  const std::string folderName = kStartMenuFolderName;
  // kStartMenuFolderName already starts with its backslash, so only the NUL is added here.
  if (startMenu.size() + folderName.size() + 1 > kPathBuffer) return;
  const std::string folder = startMenu + folderName;
  // A folder that is already there, from an earlier install or made by the
  // user, gets no shortcut.
  if (!CreateDirectoryA(folder.c_str(), nullptr)) {
    LogStep("shortcut folder " + folder + " not created (it is there already): no shortcut in it");
    return;
  }
  // The shell hears of the new folder and of the Start menu's change before the link is written.
  NotifyShell(SHCNE_MKDIR, folder);
  NotifyShell(SHCNE_UPDATEDIR, startMenu);
  const std::string name = LinkName(target);
  if (startMenu.size() + folderName.size() + 1 + name.size() + 1 > kPathBuffer) return;
  WriteLink(folder + "\\" + name, target, kStartMenuHotKey);
}

void DeleteStartMenuFolder() {
  std::string startMenu;
  if (!ResolveShellFolder(CSIDL_STARTMENU, startMenu)) return;
  const std::string folderName = kStartMenuFolderName;
  if (startMenu.size() + folderName.size() + 2 > kPathBuffer) return;
  DeleteDirectoryTree(startMenu + folderName);
}
