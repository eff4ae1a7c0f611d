/*
 * Checks a target machine after the sample package was installed. ReadRecords lists a package's
 * entries without their data, and InstalledPathOf maps each record's logical directory onto the
 * chosen program or project path, or onto the drivers directory for a hand-added .sys.
 * ExpectEntriesAsOnSource compares each installed file with its source under kSampleSource.
 * ExpectRuntimeRegistered checks the profile keys, the AppID, the two service programs' services,
 * the kernel driver's service and the COM server keys, polling where started programs finish
 * later. FilesBelow lists a tree by relative path so that sets of files can be compared.
 */
#include "tests/install/SampleTargetChecks.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "host/HostNames.h"
#include "host/HostRuntime.h"
#include "install/DriverServices.h"
#include "install/ServiceControl.h"
#include "tests/install/InstallTestSupport.h"
#include "tests/support/TestSupport.h"
#include "win/AnsiText.h"
#include "win/Archive.h"
#include "win/File.h"

namespace install_test {

namespace {

// The logical directory with its root replaced: "corvane\\driver" under
// programRoot gives programRoot\driver.
std::string PlaceOf(const std::string& logicalDirectory, const std::string& programRoot,
                    const std::string& projectRoot) {
  // The match is on leading characters only and with case. For example, "project\data" with
  // projectRoot D:\Proj gives "D:\Proj\data". A directory starting with neither root gives an
  // empty string, so InstalledPathOf would then return "\" followed by the file name.
  for (const auto& [root, real] :
       {std::pair<std::string, std::string>{"corvane", programRoot}, {"project", projectRoot}}) {
    if (logicalDirectory.compare(0, root.size(), root) == 0)
      return real + logicalDirectory.substr(root.size());
  }
  return {};
}

std::string ClassesDefaultValue(const std::string& key) {
  char value[MAX_PATH] = {};
  LONG size = sizeof value;
  // Any failure, including a missing key, yields an empty string, which never equals an expected
  // server path.
  if (RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS) return {};
  return value;
}

}  // namespace

// The header must be read before Next, which refills record on each turn until it returns false.
// storedData is cleared before each copy, so the records returned hold no file contents.
std::vector<PackageRecord> ReadRecords(const std::string& path) {
  File file;
  file.OpenOrThrow(path, File::modeRead | File::shareDenyWrite);
  Archive archive(file, Archive::kLoad);
  PackageReader reader(archive);
  reader.ReadHeader();
  std::vector<PackageRecord> records;
  PackageRecord record;
  while (reader.Next(record)) {
    record.storedData.clear();
    records.push_back(record);
  }
  return records;
}

// Recurses into each subdirectory, extending prefix with its name and a backslash. A tree holding
// x.txt and sub\y.txt yields "x.txt" and "sub\y.txt", in the order the find calls return them. A
// directory that cannot be opened yields nothing.
std::vector<std::string> FilesBelow(const std::string& directory, const std::string& prefix) {
  std::vector<std::string> files;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((directory + "\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return files;
  do {
    const std::string name = found.cFileName;
    // Without skipping "." and "..", the recursion would revisit the same directory without end.
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      for (const std::string& f : FilesBelow(directory + "\\" + name, prefix + name + "\\"))
        files.push_back(f);
    } else {
      files.push_back(prefix + name);
    }
  } while (FindNextFileA(find, &found));
  FindClose(find);
  return files;
}

// Any name containing ".sys" anywhere counts, compared with case: "a.sys.bak" counts and
// "UPPER.SYS" does not.
bool IsHandAddedDriver(const PackageRecord& r) {
  return r.fileName.find(".sys") != std::string::npos;
}

std::string InstalledPathOf(const PackageRecord& r, const std::string& programPath,
                            const std::string& projectPath) {
  // The kernel driver was added by hand from the drivers directory: the
  // driver step puts it back there.
  if (IsHandAddedDriver(r)) return InstalledDriverPath(r.fileName);
  return PlaceOf(r.logicalDirectory, programPath, projectPath) + "\\" + r.fileName;
}

// Program entries are compared with C:\Source\Corvane, project entries with C:\Source\Plant1, and
// the hand-added driver with the file directly under C:\Source. A missing installed file is one
// failure and is left out of the count, so a caller can compare the count with the number of
// records.
int ExpectEntriesAsOnSource(const std::vector<PackageRecord>& records,
                            const std::string& programPath, const std::string& projectPath) {
  const std::string sourceProgram = std::string(kSampleSource) + "\\Corvane";
  const std::string sourceProject = std::string(kSampleSource) + "\\Plant1";
  int compared = 0;
  for (const PackageRecord& r : records) {
    // Names the record in every failure below, since one pass of the loop covers several
    // expectations.
    SCOPED_TRACE(r.logicalDirectory + "\\" + r.fileName);
    const std::string installed = InstalledPathOf(r, programPath, projectPath);
    const std::string source =
        IsHandAddedDriver(r)
            ? std::string(kSampleSource) + "\\" + r.fileName
            : PlaceOf(r.logicalDirectory, sourceProgram, sourceProject) + "\\" + r.fileName;
    if (!testing_support::PathExists(installed)) {
      ADD_FAILURE() << installed << " is missing";
      continue;
    }
    EXPECT_EQ(testing_support::ReadBytes(installed), testing_support::ReadBytes(source));
    const auto got = testing_support::StatusOf(installed);
    const auto want = testing_support::StatusOf(source);
    EXPECT_EQ(got.mtime, want.mtime);
    // Only the read-only and hidden bits are compared; every other attribute bit is masked off.
    const DWORD kept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
    EXPECT_EQ(got.attributes & kept, want.attributes & kept);
    ++compared;
  }
  return compared;
}

void ExpectRuntimeRegistered(const std::string& programPath, const std::string& projectPath) {
  // The profile: the project's place and name, and the two paths.
  EXPECT_EQ(ReadHostProfile(host::kApplicationDirectoryKey), projectPath + "\\");
  EXPECT_EQ(ReadHostProfile(host::kProjectNameKey), "Plant1");
  EXPECT_EQ(ReadHostProfile(host::kProgramPathKey), programPath);
  EXPECT_EQ(ReadHostProfile(host::kProjectPathKey), projectPath);

  // The service programs, registered from their new place and started
  // automatically; the history service's AppID.
  char localService[16] = {};
  DWORD size = sizeof localService;
  // RRF_RT_REG_SZ makes the read succeed only for a string value.
  EXPECT_EQ(RegGetValueA(HKEY_CLASSES_ROOT, host::kHistoryAppIdKey, host::kHistoryAppIdValue,
                         RRF_RT_REG_SZ, nullptr, localService, &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(localService, "0");
  // The start type is polled because registration is done by programs that run on their own.
  // Binary paths are compared without case and must be the installed program in quotes, since the
  // program path may contain spaces.
  for (const auto& [name, file] : {std::pair<std::string, std::string>{"Archsvc", "\\Archsvc.exe"},
                                   {"CellGate", "\\driver\\CellGate.exe"}}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(WaitUntil([&] { return QueryServiceStartType(name) == SERVICE_AUTO_START; }));
    EXPECT_TRUE(
        EqualsIgnoringAsciiCase(QueryService(name).binaryPath, "\"" + programPath + file + "\""))
        << QueryService(name).binaryPath;
  }

  // The kernel driver: its file in the drivers directory and its service.
  const ServiceFacts driver = QueryService("LumvexTestDriver");
  EXPECT_EQ(driver.type, DWORD(SERVICE_KERNEL_DRIVER));
  EXPECT_EQ(driver.startType, DWORD(SERVICE_AUTO_START));
  // The driver service's binary must be the drivers-directory path, not the place the package gave
  // the file.
  EXPECT_EQ(driver.binaryPath, InstalledDriverPath("LumvexTestDriver.sys"));
  EXPECT_TRUE(WaitUntil([] { return QueryService("LumvexTestDriver").state == SERVICE_RUNNING; }));

  // The driver libraries, registered by their command lines where they now
  // lie.
  const struct {
    const char* classId;
    std::string server;
  } servers[] = {
      {"7C0D3A51-2B64-4E19-A8F3-5D61E0B2C401", programPath + "\\driver\\PairDrv.dll"},
      {"7C0D3A51-2B64-4E19-A8F3-5D61E0B2C403", programPath + "\\SIMDRV.DLL"},
      {"7C0D3A51-2B64-4E19-A8F3-5D61E0B2C404", programPath + "\\opcport.dll"},
      {host::kKind8ClassId, programPath + "\\driver\\NetDrv.dll"},
  };
  // Each class must gain an InprocServer32 key whose default value is the library where it now
  // lies. The key is polled because registration comes from commands that may still be running.
  for (const auto& s : servers) {
    const std::string key = std::string("CLSID\\{") + s.classId + "}\\InprocServer32";
    EXPECT_TRUE(WaitUntil([&] { return ClassesKeyExists(key); })) << key;
    EXPECT_TRUE(EqualsIgnoringAsciiCase(ClassesDefaultValue(key), s.server))
        << key << ": " << ClassesDefaultValue(key);
  }
}

}  // namespace install_test
