// Numbers of the programs' resources: dialog templates, their controls and
// the icon. Plain macros, read by the resource compiler and by C++ alike.
#pragma once

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#define IDR_MAINFRAME 128

#define IDD_ABOUT 100
#define IDD_CHOOSER 102
#define IDD_INSTALL_PACKAGE 129
#define IDD_CREATE_PACKAGE 130
#define IDD_EXTRA_FILES 131

// Dialog 102, the chooser; its system menu's About entry.
#define IDC_MAKE_PACKAGE 1006
#define IDC_RUN_PACKAGE 1007
#define IDM_ABOUTBOX 0x0010

// Dialog 129, the install dialog.
#define IDC_PROGRAM_PATH 1002
#define IDC_PROJECT_PATH 1010
#define IDC_DESKTOP_SHORTCUT 1015
#define IDC_START_MENU_SHORTCUT 1016
#define IDC_STARTUP_SHORTCUT 1017
#define IDC_UNINSTALL 1019

// Dialogs 129 and 130: the percentage progress bar.
#define IDC_PROGRESS 1008

// Dialog 130, the package generation dialog ("生成" is IDOK).
#define IDC_OUTPUT_PATH 1000
#define IDC_ADVANCED 1011

// Dialog 131, the extra files dialog.
#define IDC_FILE_TEXT 1000
#define IDC_COMMAND_LINE 1001
#define IDC_ADD_FILE 1011
#define IDC_ADD_DIRECTORY 1012
#define IDC_MODIFY 1013
#define IDC_REMOVE 1015
#define IDC_BROWSE_FILE 1016
#define IDC_ITEM_LIST 1018
