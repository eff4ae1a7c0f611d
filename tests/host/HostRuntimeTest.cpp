// The host runtime's program root, read from Wine's real registry.
#include <windows.h>

#include <gtest/gtest.h>

#include "host/HostNames.h"
#include "host/HostRuntime.h"
#include "tests/support/TestSupport.h"

using namespace testing_support;

namespace {

// Stores the value "Path" with exactly dataBytes bytes of data.
void SetRawProgramRoot(const std::string& data, DWORD dataBytes) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, host::kAppPathsKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, host::kProgramRootValue, 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(data.c_str()), dataBytes),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

std::string RootOfLength(size_t length) {
  std::string root = "C:\\";
  root.append(length - root.size(), 'r');
  return root;
}

}  // namespace

// The value is read into 200 bytes: a root that fits there with its NUL is
// the program root; a longer one reads as "not installed".
TEST(HostRuntime, ProgramRootFillsTwoHundredBytes) {
  struct Case {
    size_t rootLength;
    bool read;
  } cases[] = {
      {197, true},   // 198 bytes of data with the NUL
      {198, true},   // 199 bytes
      {199, true},   // 200 bytes: the whole buffer
      {200, false},  // 201 bytes: too long
  };
  for (const Case& c : cases) {
    const std::string root = RootOfLength(c.rootLength);
    SetRawProgramRoot(root, DWORD(root.size() + 1));
    EXPECT_EQ(ReadProgramRoot(), c.read ? root : std::string())
        << c.rootLength + 1 << " bytes of data";
  }
}

TEST(HostRuntime, MissingKeyOrValueOfAnotherTypeIsNotInstalled) {
  ClearHostRuntime();
  EXPECT_EQ(ReadProgramRoot(), "");
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, host::kAppPathsKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD number = 5;
  RegSetValueExA(key, host::kProgramRootValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                 sizeof number);
  RegCloseKey(key);
  EXPECT_EQ(ReadProgramRoot(), "");
}
