// The progress bar of the package and install dialogs: a standard progress
// control that paints a solid bar in one fixed colour with the percentage
// written over it, starting at the middle of the control.
#pragma once

#include <windows.h>

#include <string>

#include "win/ProgressControl.h"

constexpr COLORREF kPercentBarColour = RGB(0, 0, 200);
constexpr COLORREF kPercentTextOnBar = RGB(255, 255, 255);

// What a position of a range shows: the fill width in a control of the given
// width, the percentage and its text. An empty range (upper equal to lower)
// has no ratio; it shows as nothing done: no fill, "0%".
struct PercentLayout {
  int fillWidth = 0;
  int percent = 0;
  std::string text;
  bool textOnBar = false;  // white text, once the fill reaches half the width
};
PercentLayout LayOutPercent(int width, int lower, int upper, int position);

// Paints the bar for the given range and position into dc over client, in
// the dc's current background colour and font.
void PaintPercent(HDC dc, const RECT& client, int lower, int upper, int position);

class PercentProgressCtrl : public ProgressControl {
 public:
  // Paints the control's current range and position into dc, as WM_PAINT does.
  void PaintInto(HDC dc);

 protected:
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};
