/*
 * Pumps messages until GetMessageA gives zero for WM_QUIT or -1 for an error.
 */
#include "win/Application.h"

#include <windows.h>

int Application::Run() {
  if (InitInstance()) {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  return ExitInstance();
}
