// The packager program: starts COM, runs the package generation dialog and
// ends when it closes.
#pragma once

#include "win/Application.h"

class PackagerApp : public Application {
 protected:
  bool InitInstance() override;
  int ExitInstance() override;
};
