/*
 * Sends progress-bar messages for each ProgressTarget call; SetRange casts both limits to WORD, so
 * 70000 arrives as 4464.
 */
#include "win/ProgressControl.h"

#include <commctrl.h>

void ProgressControl::SetRange(int lower, int upper) {
  Send(PBM_SETRANGE, 0, MAKELPARAM(WORD(lower), WORD(upper)));
}

void ProgressControl::SetPos(int position) { Send(PBM_SETPOS, WPARAM(position)); }

int ProgressControl::GetPos() { return int(Send(PBM_GETPOS)); }

void ProgressControl::GetRange(int& lower, int& upper) const {
  PBRANGE range{};
  // The range comes back through the PBRANGE structure.
  Send(PBM_GETRANGE, FALSE, LPARAM(&range));
  lower = range.iLow;
  upper = range.iHigh;
}
