// Installs and uninstalls without a person at the dialog: Lumset.exe started
// with arguments, and lvp install / lvp uninstall. They run the dialog's own
// sequences (InstallPackage, UninstallPackage) with a log that takes every
// step and every message, and turn what the sequences report into an exit
// code (InstallReport.h).
#pragma once

#include <string>

#include "install/InstallLog.h"
#include "install/InstallerCommandLine.h"

// Installs the package "Lumvex.lvp" of the current directory below the two
// paths of values, with its shortcuts. After a complete install, installer
// (a Lumset.exe; none: this step is left out) is copied into the program
// root and the programs list's entry written, naming that copy for the
// uninstall; after an install that did not complete, an entry for the same
// program path is removed, so that detection does not report it installed.
// The log's sinks are installed for the run; its summary line ends it.
int RunUnattendedInstall(const InstallerCommandLine& values, const std::string& installer,
                         InstallLog& log);

// Uninstalls the two paths of values and removes the programs list's entry
// that names the program path.
int RunUnattendedUninstall(const InstallerCommandLine& values, InstallLog& log);

// Lumset.exe started with arguments (the whole command line, program name
// first): the exit code of the run.
//  - An invalid command line gives 1639, after a message box with the usage
//    (with /S: a line in the log instead, /log= or %TEMP%\Lumset.log).
//  - /? shows the usage and gives 0 (with /S: nothing).
//  - The package is Lumvex.lvp in the current directory; when there is none
//    there, the one beside Lumset.exe (the current directory is changed to
//    Lumset.exe's directory).
//  - The log is /log=, else Lumset.log beside the package for an install and
//    %TEMP%\Lumset.log for an uninstall; when the default place cannot be
//    written, %TEMP%\Lumset.log. A /log= file that cannot be created fails
//    the run (1603) before anything is done.
//  - Without /S the messages are shown as message boxes as well.
//  - An uninstall started from a Lumset.exe inside one of the trees it
//    deletes (the copy in the program root that the programs list names)
//    runs from a copy in the temporary folder; this process waits for the
//    copy's result and returns it, and the copy removes the first program's
//    file once that has ended.
int RunInstallerCommandLine(const std::string& commandLine);
