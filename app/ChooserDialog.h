// Dialog 102, the way into the two halves of the tool: "制作安装包" runs the
// package generation dialog, "运行安装包" the install dialog, each in the
// chooser's place. The system menu carries an About entry; Esc cancels.
#pragma once

#include "win/Dialog.h"

class ChooserDialog : public Dialog {
 public:
  explicit ChooserDialog(HWND parent = nullptr);

  HICON icon = nullptr;  // icon 128, shared: never destroyed

 protected:
  // Loads the icon, sets it on the window and adds the About entry
  // (command 16, string 101) to the system menu.
  bool OnInitDialog() override;
  bool OnButtonClicked(int id, HWND button) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  void OnMakePackage();
  void OnRunPackage();
  // True when the command was the About entry.
  bool OnSysCommand(WPARAM command);
  // True when the chooser is minimised and its icon was painted.
  bool OnPaint();
};
