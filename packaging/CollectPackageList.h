// What the packager collects when it opens: the package list file
// "CVPacket.prj" from the current directory, then, only when that loaded, the
// current project's files and its driver libraries. The packager dialog and
// "lvp pack" both start from it.
#pragma once

class PackageList;

// True when the list file loaded; false after message 108. A list file that
// ends early raises ArchiveError, and nothing after it is collected.
bool CollectPackageList(PackageList& list);
