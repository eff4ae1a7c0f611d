// Dialog 100, the About box: the program's icon, name and version; "确定"
// closes it.
#pragma once

#include "win/Dialog.h"

class AboutDialog : public Dialog {
 public:
  explicit AboutDialog(HWND parent = nullptr);
};
