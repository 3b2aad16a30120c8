#pragma once

#include "platform/report/PrintSystem.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QPageRanges>
#include <QTimer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStandardItemModel;

namespace report {

// What the user chose in the print dialog.
struct PrintChoice {
    QString printer; // empty: a PDF file
    QString file;    // the PDF file's path
    enum class Range { All, Current, Pages } range = Range::All;
    QPageRanges pages; // with Range::Pages, 1-based
    int copies = 1;
    bool collate = true;
    QByteArray sides; // empty: the printer's own
};

// The pages a choice names, each once, in order, 0-based, of `count` pages
// with `current` the page shown.
QVector<int> chosenPages(const PrintChoice &choice, int count, int current);

// A blank page in a printing order.
constexpr int kBlankPage = -1;

// The pages a choice prints with its copies made in the document, in
// printing order: collated, each copy of the chosen pages in turn; else each
// page as often as copies are asked for. Printed on both sides, each copy
// starts on a sheet of its own (a blank back after an odd count) and copies
// not collated are copies of each sheet, as a printer makes them: no page
// shares a sheet with its own copy or with another copy's first page.
QVector<int> printOrder(const PrintChoice &choice, int count, int current, bool twoSided = false);

// A page list as the dialog reads it: full-width forms as half-width ones,
// blanks ignored; empty when it cannot be read.
QPageRanges pageList(const QString &typed);

// The print dialog: the printers with their states (and a PDF file as the
// last entry), the pages, the copies and, where the printer offers it,
// printing on both sides. It never asks the print system itself: the
// printer picked is asked about by PrintSystem while the dialog shows
// 「調べています…」 and keeps answering. When the print system says
// nothing in time, the dialog closes as cancelled with silent() true.
// 印刷 closes it only once every page named is in the document, the copies
// are a count it prints (1 to 999) and a PDF file may be written where
// named (asked as a save box asks); what is wrong is told with the dialog
// open, the box to mend focused.
class PrintDialog : public QDialog {
    Q_OBJECT

public:
    // `printers` as the print system listed them, `offered` among them;
    // `title` names the PDF file offered.
    PrintDialog(const PrinterList &printers, const QString &offered, const QString &title, int pageCount,
                QWidget *parent);

    PrintChoice choice() const;
    bool silent() const { return m_silent; }
    void accept() override;

private:
    void pick();
    void answered();
    void showState(const PrinterState &state);
    bool toFile() const;
    bool pagesExist();
    bool copiesPrintable();
    bool fileUsable();

    QComboBox *m_printers;
    QStandardItemModel *m_list;
    QLabel *m_state;
    QLineEdit *m_file;
    QPushButton *m_browse;
    QRadioButton *m_all;
    QRadioButton *m_current;
    QRadioButton *m_pageList;
    QLineEdit *m_pages;
    QSpinBox *m_copies;
    QCheckBox *m_collate;
    QComboBox *m_sides;
    int m_pageCount;
    QFutureWatcher<PrinterState> m_asking;
    QString m_asked;     // the printer m_asking is about
    QTimer m_deadline;   // runs while a question waits for its answer
    QString m_agreed;    // a PDF file the user agreed to replace
    bool m_silent = false;
};

} // namespace report
