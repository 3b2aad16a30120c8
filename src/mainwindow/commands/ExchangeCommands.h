#pragma once

#include <QString>

class frmMainForm;
class QWidget;

// Copy and paste of slips, customers and products through the clipboard,
// and the CSV export of a list's selected rows. Each works only in a
// record list (level 1 of "伝票", "顧客" or "商品", not the filter folder)
// and does nothing anywhere else.
void CopyCommand(frmMainForm &form);
// True when the paste stored a slip or opened an editor; the caller then
// shows the list again. firstPasted, when given, receives the list text of
// the first slip stored (empty for customers and products).
bool PasteRecords(frmMainForm &form, QString *firstPasted = nullptr);
// The paste of every menu, the toolbar and Ctrl+V: pastes and shows the
// list again, with the first pasted slip current and in view.
void PasteCommand(frmMainForm &form);
void WriteFileCommand(frmMainForm &form);

// The procedures of each kind, on the rows selected in the main list.
void CopyDenpyos(frmMainForm &form);
void CopyCustomers(frmMainForm &form);
void CopyShohins(frmMainForm &form);
bool PasteDenpyos(QWidget *parent, QString *firstPasted = nullptr);
bool PasteCustomers(QWidget *parent);
bool PasteShohins(QWidget *parent);
