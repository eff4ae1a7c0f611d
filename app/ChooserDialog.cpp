#include "app/ChooserDialog.h"

#include "app/AboutDialog.h"
#include "resources/ResourceIds.h"
#include "install/InstallPackageDialog.h"
#include "packaging/CreatePackageDialog.h"
#include "win/StringTable.h"

ChooserDialog::ChooserDialog(HWND parent) : Dialog(IDD_CHOOSER, parent) {}

bool ChooserDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  icon = LoadIconA(ResourceModule(), MAKEINTRESOURCEA(IDR_MAINFRAME));
  Send(WM_SETICON, ICON_BIG, LPARAM(icon));
  Send(WM_SETICON, ICON_SMALL, LPARAM(icon));

  // The About entry goes below the standard commands of the system menu.
  // System command numbers keep their low four bits for the system, so the
  // entry's number is a multiple of 16 below the system's own range.
  static_assert((IDM_ABOUTBOX & 0xFFF0) == IDM_ABOUTBOX && IDM_ABOUTBOX < 0xF000,
                "the About entry must be a valid system command");
  HMENU systemMenu = GetSystemMenu(handle(), FALSE);
  const std::string label = LoadText(kIdsAbout);
  if (systemMenu && !label.empty()) {
    AppendMenuA(systemMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(systemMenu, MF_STRING, IDM_ABOUTBOX, label.c_str());
  }
  return true;
}

bool ChooserDialog::OnButtonClicked(int id, HWND button) {
  switch (id) {
    case IDC_MAKE_PACKAGE:
      OnMakePackage();
      return true;
    case IDC_RUN_PACKAGE:
      OnRunPackage();
      return true;
  }
  // Esc (IDCANCEL) ends the chooser; it has no OK button.
  return Dialog::OnButtonClicked(id, button);
}

// The chosen dialog runs in the chooser's place: the chooser ends (hidden at
// once) before the dialog opens, and its own run is over when that closes.
void ChooserDialog::OnMakePackage() {
  EndDialog(IDCANCEL);
  CreatePackageDialog dialog;
  dialog.DoModal();
}

void ChooserDialog::OnRunPackage() {
  EndDialog(IDCANCEL);
  InstallPackageDialog dialog;
  dialog.DoModal();
}

bool ChooserDialog::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  switch (message) {
    case WM_SYSCOMMAND:
      if (!OnSysCommand(wParam)) return false;
      result = 0;
      return true;
    case WM_PAINT:
      if (!OnPaint()) return false;
      result = 0;
      return true;
    case WM_QUERYDRAGICON:
      // The cursor shown while the minimised window is dragged.
      result = LRESULT(icon);
      return true;
  }
  return false;
}

bool ChooserDialog::OnSysCommand(WPARAM command) {
  if ((command & 0xFFF0) != IDM_ABOUTBOX) return false;
  AboutDialog about(handle());
  about.DoModal();
  return true;
}

bool ChooserDialog::OnPaint() {
  if (!IsIconic(handle())) return false;
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(handle(), &paint);
  Send(WM_ICONERASEBKGND, WPARAM(dc), 0);
  // The icon in the middle of the client area.
  const RECT client = ClientRect();
  const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
  DrawIcon(dc, x, y, icon);
  EndPaint(handle(), &paint);
  return true;
}
