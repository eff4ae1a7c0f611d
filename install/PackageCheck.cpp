/*
 * Turns the package's checksum check into an install decision. An absent or matching checksum file
 * allows the install; a mismatched or unusable one shows a message built from the two text helpers
 * and refuses.
 */
#include "install/PackageCheck.h"

#include "package/PackageChecksum.h"
#include "win/File.h"
#include "win/MessageBox.h"

std::string ChecksumMismatchText(const std::string& packagePath, const std::string& checksumPath) {
  return "运行包校验失败: \"" + packagePath + "\" 与 \"" + checksumPath +
         "\" 不符 - the package was changed or damaged after it was made. 没有安装任何文件!";
}

std::string ChecksumUnusableText(const std::string& checksumPath, const std::string& problem) {
  return "运行包校验文件 \"" + checksumPath + "\" 无法使用: " + problem + " 没有安装任何文件!";
}

bool PackageChecksumAllowsInstall(File& package) {
  const ChecksumCheck check = CheckPackageChecksum(package);
  switch (check.state) {
    case ChecksumState::kAbsent:
    case ChecksumState::kMatches:
      return true;
    case ChecksumState::kMismatch:
      AppMessageBox(ChecksumMismatchText(package.Name(), check.checksumPath));
      return false;
    case ChecksumState::kUnusable:
      AppMessageBox(ChecksumUnusableText(check.checksumPath, check.problem));
      return false;
  }
  // Reached only for a state outside the switch's cases, which refuses without any message.
  return false;
}
