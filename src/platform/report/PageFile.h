#pragma once

#include "platform/report/Page.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <functional>
#include <optional>
#include <stdexcept>

// Page files: one rendered page per file in a binary form of our own.
namespace report {

class PageFileError : public std::runtime_error {
public:
    explicit PageFileError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

QByteArray serializePage(const Page &page);
Page parsePage(const QByteArray &bytes); // throws PageFileError

// Writes safely (temporary file, renamed); throws text::TextFileError.
void savePage(const QString &path, const Page &page);
// Throws PageFileError when the file cannot be read or is no page file.
Page loadPage(const QString &path);
QVector<Page> loadPages(const QStringList &paths);
// The pages prefix_0, prefix_1, ... up to the first gap, read from an open
// folder (a descriptor) so that all come from that one folder, wherever it
// is moved meanwhile; folderPath names it in messages. Throws
// PageFileError like loadPage.
QVector<Page> loadPagesAt(int folder, const QString &folderPath, const QString &prefix);

// Replaces the set of page files under basePath (the folder part of
// basePath names the folder, the rest is the start of the file names):
// afterwards page i is in basePath + "_" + i and no other file's name
// begins with that start. The new set is written completely beside the old
// one before it takes the old one's place, so on any failure the old set
// stays as it was. Throws PageFileError when an old file cannot be moved,
// text::TextFileError when a page cannot be written.
void writePageFiles(const QString &basePath, const QVector<Page> &pages);
// writePageFiles for pages that are still being made: `next` adds the pages
// made since its last call to `made` and returns true once there are no
// more. The pages are written on a thread of their own while `next` makes
// the following ones, so that making them takes place while the disk is
// busy; `next` is not called again once a page could not be written. The
// same result and errors as writePageFiles; an exception of `next` reaches
// the caller unchanged, with the old set as it was.
void writePageFilesAsMade(const QString &basePath, const std::function<bool(QVector<Page> &made)> &next);

// The steps of writePageFiles: the pages written aside one by one, in
// order, then put in place of the old set together. Destroyed without
// commit, it leaves the old set as it was and removes the new pages.
class PageSetWriter {
public:
    // Throws PageFileError for a base path without a name part,
    // text::TextFileError when the folder aside cannot be made.
    explicit PageSetWriter(const QString &basePath);
    ~PageSetWriter();
    PageSetWriter(const PageSetWriter &) = delete;
    PageSetWriter &operator=(const PageSetWriter &) = delete;

    // The next page; throws text::TextFileError.
    void add(const Page &page);
    // Throws as writePageFiles does.
    void commit();

private:
    QDir m_folder;
    QString m_prefix;
    std::optional<QTemporaryDir> m_fresh;
    QStringList m_names;
};
// The page files basePath_0, basePath_1, ... that exist, up to the first gap.
QStringList pageFilePaths(const QString &basePath);

} // namespace report
