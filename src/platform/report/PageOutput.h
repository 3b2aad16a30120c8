#pragma once

#include "platform/report/Page.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

class QWidget;

namespace report {

// The print dialog offers the printer chosen last: `load` gives its name
// (empty: none), `save` keeps a newly chosen one. The program sets both at
// start-up; without them the print system's default is offered.
struct PrinterMemory {
    std::function<QString()> load;
    std::function<void(const QString &)> save;
};
void setPrinterMemory(PrinterMemory memory);

// Asks for printer, pages and copies through the print dialog and
// prints; `current` is the page a "current page" choice prints. The pages
// come as the PDF that PDF保存 writes, handed to the printer as one job (or
// written to the file chosen), on the form's own paper and orientation. The
// copies are the job's, for the print system to make, where the printer
// takes that many; otherwise, and in a file, they are in the document; a
// progress window with キャンセル shows the pages done until then. False
// when the user cancelled or nothing was printed (the user has been told).
bool printWithDialog(const QVector<Page> &pages, QWidget *parent, const QString &title = QString(),
                     int current = 0);

// The PDF file proposed for pages titled `title`, wherever PDF files are
// written: named after the title, in the folder a PDF file was last chosen
// in (at first the user's home).
QString proposedPdfFile(const QString &title);
QString proposedPdfFolder();
// The folder of `file` is proposed from now on.
void rememberPdfFolder(const QString &file);
// Asks for a PDF file in the save box, `proposed` offered: ".pdf" ends a
// name typed without an extension and the file is checked by the save
// rule (ui::maySave) with the box open. The file's path, or empty when the
// user cancelled.
QString choosePdfFile(const QString &proposed, QWidget *parent);
// The save rule (ui::maySave) for a PDF file named elsewhere.
bool mayWritePdf(const QString &path, QWidget *parent);

// Copied and searched PDF text shows ideographs, not the radicals that share
// their glyphs (see the definition).
void restoreIdeographText(QByteArray &pdf);

QByteArray pdfBytes(const QVector<Page> &pages, const QString &title = QString());
// Writes safely (temporary file, renamed); throws text::TextFileError.
void writePdf(const QString &path, const QVector<Page> &pages, const QString &title = QString());

} // namespace report
