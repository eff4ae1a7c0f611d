/*
 * Drives a report list view by sending its messages through Send, with an item or column structure
 * built on the stack; each text pointer refers to a caller's string only for the length of that
 * call.
 */
#include "win/ListView.h"

#include <commctrl.h>

#include <vector>

void ListView::InsertColumn(int column, const std::string& title, int width, int format) {
  LVCOLUMNA col{};
  col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  col.fmt = format;
  col.cx = width;
  col.pszText = const_cast<char*>(title.c_str());
  col.iSubItem = column;
  Send(LVM_INSERTCOLUMNA, WPARAM(column), LPARAM(&col));
}

int ListView::InsertRow(int row, const std::string& text) {
  LVITEMA item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.pszText = const_cast<char*>(text.c_str());
  return int(Send(LVM_INSERTITEMA, 0, LPARAM(&item)));
}

void ListView::SetCell(int row, int column, const std::string& text) {
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = const_cast<char*>(text.c_str());
  Send(LVM_SETITEMTEXTA, WPARAM(row), LPARAM(&item));
}

std::string ListView::Cell(int row, int column) const {
  // The control copies at most the buffer's size; grow until the text fits.
  for (size_t size = 264;; size *= 4) {
    std::vector<char> buffer(size);
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = buffer.data();
    item.cchTextMax = int(size);
    LRESULT n = Send(LVM_GETITEMTEXTA, WPARAM(row), LPARAM(&item));
    if (size_t(n) + 1 < size || size > (1u << 20)) return std::string(buffer.data(), size_t(n));
  }
}

int ListView::NextSelected(int row) const {
  return int(Send(LVM_GETNEXTITEM, WPARAM(row), MAKELPARAM(LVNI_SELECTED, 0)));
}

void ListView::Select(int row, bool selected) {
  LVITEMA item{};
  item.stateMask = LVIS_SELECTED;
  item.state = selected ? LVIS_SELECTED : 0;
  // Only the selected state changes, because stateMask names no other bit.
  Send(LVM_SETITEMSTATE, WPARAM(row), LPARAM(&item));
}

void ListView::DeleteRow(int row) { Send(LVM_DELETEITEM, WPARAM(row)); }

int ListView::RowCount() const { return int(Send(LVM_GETITEMCOUNT)); }
