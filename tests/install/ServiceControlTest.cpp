// Service names from program paths, start types from the real service
// manager, and closing windows by title within a bound.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "install/ServiceControl.h"
#include "tests/install/InstallTestSupport.h"

using namespace install_test;

// Each path maps to its file name up to the first ".exe", matched with case, so "svc.exe.bak"
// gives "svc". A file name without a lower-case ".exe" gives an empty name. A backslash that is
// the second byte of a double-byte character is not taken as a separator.
TEST(ServiceProgramName, CutsFileNameBeforeFirstLowerCaseExe) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"C:\\Corvane\\Archsvc.exe", "Archsvc"},
      {"C:\\Corvane\\Driver\\CellGate.exe", "CellGate"},
      {"Archsvc.exe", "Archsvc"},
      {"C:\\a.exe\\svc.exe.bak", "svc"},  // directory part does not count
      {"C:\\Corvane\\ARCHSVC.EXE", ""},   // ".exe" compared with case
      {"C:\\Corvane\\Archsvc", ""},
      {"C:\\\xB7\xFE\xCE\xF1\\\x81\x5C"
       "b.exe",
       "\x81\x5C"
       "b"},  // 0x5C trail byte is no separator
  };
  for (const Case& c : cases) EXPECT_EQ(ServiceProgramName(c.path), c.name) << "path " << c.path;
}

// The numbers are the service manager's start-type values for demand (3), automatic (2) and
// disabled (4). A missing or empty name gives kNoStartType.
TEST(QueryServiceStartType, ReportsConfiguredStartTypeOrMinusOne) {
  CreateTestService("LvxDemand", SERVICE_DEMAND_START);
  CreateTestService("LvxAuto", SERVICE_AUTO_START);
  CreateTestService("LvxDisabled", SERVICE_DISABLED);

  EXPECT_EQ(QueryServiceStartType("LvxDemand"), 3);
  EXPECT_EQ(QueryServiceStartType("LvxAuto"), 2);
  EXPECT_EQ(QueryServiceStartType("LvxDisabled"), 4);
  EXPECT_EQ(QueryServiceStartType("LvxNoSuchService"), kNoStartType);
  EXPECT_EQ(QueryServiceStartType(""), kNoStartType);
  EXPECT_TRUE(ServiceExists("LvxAuto"));
  EXPECT_FALSE(ServiceExists("LvxNoSuchService"));

  RemoveServiceNow("LvxAuto");
  EXPECT_FALSE(ServiceExists("LvxAuto"));
  EXPECT_EQ(QueryServiceStartType("LvxAuto"), kNoStartType);
  RemoveServiceNow("LvxDemand");
  RemoveServiceNow("LvxDisabled");
}

namespace {

// kCloses lets WM_CLOSE reach DefWindowProcA, kIgnoresClose swallows it, and kHangs stops pumping
// messages, so WM_CLOSE gets no answer at all.
enum class Behaviour { kCloses, kIgnoresClose, kHangs };

LRESULT CALLBACK ClosingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return DefWindowProcA(w, m, wp, lp);  // WM_CLOSE destroys the window
}

LRESULT CALLBACK StubbornProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_CLOSE) return 0;
  return DefWindowProcA(w, m, wp, lp);
}

// Top-level windows owned by a thread of their own, as another program's
// windows would be.
class WindowThread {
 public:
  // Waits up to five seconds until every window exists, so the test's first FindWindowA sees them.
  // Both events are manual-reset, so once set they stay signalled for every later wait.
  WindowThread(Behaviour behaviour, std::vector<std::string> titles) {
    ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    release_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread([=] { Run(behaviour, titles); });
    WaitForSingleObject(ready_, 5000);
  }
  // release_ is set before WM_QUIT is posted, so a hung thread wakes from its endless wait and a
  // pumping one leaves GetMessageA. join then waits until the windows are destroyed on their own
  // thread.
  ~WindowThread() {
    SetEvent(release_);
    if (threadId_) PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    thread_.join();
    CloseHandle(ready_);
    CloseHandle(release_);
  }

 private:
  // The windows are created and destroyed on this thread because a window belongs to the thread
  // that creates it, and only that thread's message loop serves it.
  void Run(Behaviour behaviour, const std::vector<std::string>& titles) {
    threadId_ = GetCurrentThreadId();
    // The result of RegisterClassA is ignored, so a later WindowThread with the same behaviour
    // reuses the class already registered.
    const char* className = behaviour == Behaviour::kCloses ? "LvxClosing" : "LvxStubborn";
    WNDCLASSA wc = {};
    wc.lpfnWndProc = behaviour == Behaviour::kCloses ? ClosingProc : StubbornProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    std::vector<HWND> windows;
    for (const std::string& title : titles)
      windows.push_back(CreateWindowA(className, title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                      nullptr, nullptr, wc.hInstance, nullptr));
    SetEvent(ready_);
    if (behaviour == Behaviour::kHangs) {
      // Stops handling messages altogether, like a program that has hung.
      WaitForSingleObject(release_, INFINITE);
    }
    MSG msg;
    // The release check comes first, so a thread freed from a hang leaves without pumping.
    // GetMessageA returning 0 for WM_QUIT, or -1, also ends the loop.
    while (WaitForSingleObject(release_, 0) != WAIT_OBJECT_0 &&
           GetMessageA(&msg, nullptr, 0, 0) > 0)
      DispatchMessageA(&msg);
    for (HWND w : windows)
      if (IsWindow(w)) DestroyWindow(w);
  }

  HANDLE ready_;
  HANDLE release_;
  DWORD threadId_ = 0;
  std::thread thread_;
};

}  // namespace

// There are two windows titled exactly "Archsvc", one longer title, one with different case, and
// one untitled. The exact-title windows must be gone, while the longer title and the untitled
// window stay.
TEST(CloseWindowsTitled, ClosesEveryWindowOfExactlyThatTitle) {
  WindowThread windows(Behaviour::kCloses, {"Archsvc", "Archsvc", "Archsvc2", "archsvc", ""});
  CloseWindowsTitled("Archsvc");
  EXPECT_EQ(FindWindowA(nullptr, "Archsvc"), nullptr);
  EXPECT_NE(FindWindowA(nullptr, "Archsvc2"), nullptr);
  // The untitled window is found through its class, since a title search cannot single it out.
  EXPECT_NE(FindWindowA("LvxClosing", ""), nullptr);

  // An empty title (a program name without ".exe") closes nothing, not even
  // the windows that have no title.
  CloseWindowsTitled("");
  EXPECT_NE(FindWindowA("LvxClosing", ""), nullptr);
}

// Both kinds of window that stay open are tried. The call must take at least
// kCloseWindowsTimeoutMs less 100 ms, must return within two seconds past that bound, and must
// leave the window in place.
TEST(CloseWindowsTitled, GivesUpOnWindowsThatDoNotClose) {
  for (Behaviour behaviour : {Behaviour::kIgnoresClose, Behaviour::kHangs}) {
    WindowThread windows(behaviour, {"CellGate"});
    const ULONGLONG start = GetTickCount64();
    CloseWindowsTitled("CellGate");
    const ULONGLONG elapsed = GetTickCount64() - start;
    EXPECT_NE(FindWindowA(nullptr, "CellGate"), nullptr);
    EXPECT_GE(elapsed, kCloseWindowsTimeoutMs - 100) << "behaviour " << int(behaviour);
    EXPECT_LT(elapsed, kCloseWindowsTimeoutMs + 2000) << "behaviour " << int(behaviour);
  }
}
