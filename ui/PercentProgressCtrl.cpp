#include "ui/PercentProgressCtrl.h"

#include <cstdio>

PercentLayout LayOutPercent(int width, int lower, int upper, int position) {
  PercentLayout layout;
  // The ratio is the position over the span; the lower limit is not taken
  // off the position. An empty span has no ratio and counts as 0.
  double ratio = upper == lower ? 0.0 : double(position) / double(upper - lower);
  layout.percent = int(ratio * 100.0);
  layout.fillWidth = int(double(width) * ratio);
  layout.textOnBar = layout.fillWidth >= width / 2;
  char text[32];
  std::snprintf(text, sizeof text, "%d%c", layout.percent, '%');
  layout.text = text;
  return layout;
}

void PaintPercent(HDC dc, const RECT& client, int lower, int upper, int position) {
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  PercentLayout layout = LayOutPercent(width, lower, upper, position);

  // A position past the upper limit fills the whole control, never more.
  int fill = layout.fillWidth < 0 ? 0 : layout.fillWidth > width ? width : layout.fillWidth;
  RECT bar{client.left, client.top, client.left + fill, client.top + height};
  HBRUSH barBrush = CreateSolidBrush(kPercentBarColour);
  FillRect(dc, &bar, barBrush);
  DeleteObject(barBrush);

  RECT rest{client.left + fill, client.top, client.right, client.bottom};
  HBRUSH restBrush = CreateSolidBrush(GetBkColor(dc));
  FillRect(dc, &rest, restBrush);
  DeleteObject(restBrush);

  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, layout.textOnBar ? kPercentTextOnBar : kPercentBarColour);
  TextOutA(dc, client.left + width / 2, client.top, layout.text.c_str(), int(layout.text.size()));
}

void PercentProgressCtrl::PaintInto(HDC dc) {
  int lower = 0, upper = 0;
  GetRange(lower, upper);
  PaintPercent(dc, ClientRect(), lower, upper, GetPos());
}

bool PercentProgressCtrl::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(handle(), &paint);
      PaintInto(dc);
      EndPaint(handle(), &paint);
      result = 0;
      return true;
    }
    case WM_PRINTCLIENT:
      PaintInto(HDC(wParam));
      result = 0;
      return true;
    case WM_ERASEBKGND:
      // Painting covers the whole client area.
      result = 1;
      return true;
  }
  return false;
}
