#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

namespace testsupport {

// What a printer's output holds, as far as it can be read back.
struct PdfFacts {
    QVector<QSizeF> papers;    // each page's paper in points, the shorter side first
    QStringList pageTexts;     // each page's text, all white space removed; empty for a raster
    // The height in points of the first word of the first page that holds
    // `word`, as drawn (0: not found): a page fitted to other paper draws
    // its words smaller.
    double wordHeight = 0;
    // Whether each page bears ink, as Ghostscript draws it: known for a
    // PostScript file only (its text is not), else empty.
    QVector<bool> inked;
};

// A PDF file, as poppler's tools read it; wordHeight for `word`.
PdfFacts readPdf(const QString &path, const QString &word = QString());

// A PostScript file, as Ghostscript draws it (through PDF, so that its
// pages and their paper are read as above; the text only where its fonts
// still say which characters their glyphs are), and which pages bear ink.
PdfFacts readPostScript(const QString &path, const QString &word = QString());

// A PCL raster job, as an inkjet reads it: a page for each page size
// command (ESC & l # A), skipping the raster data blocks; no text.
PdfFacts readPcl(const QString &path);

} // namespace testsupport
