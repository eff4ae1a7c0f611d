/*
 * Builds the About box from dialog resource IDD_ABOUT, over its parent.
 */
#include "app/AboutDialog.h"

#include "resources/ResourceIds.h"

AboutDialog::AboutDialog(HWND parent) : Dialog(IDD_ABOUT, parent) {}
