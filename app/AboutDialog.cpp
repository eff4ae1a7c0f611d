#include "app/AboutDialog.h"

#include "app/resources/ResourceIds.h"

AboutDialog::AboutDialog(HWND parent) : Dialog(IDD_ABOUT, parent) {}
