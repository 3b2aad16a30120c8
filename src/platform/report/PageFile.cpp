#include "platform/report/PageFile.h"

#include "platform/text/FileFailure.h"
#include "platform/text/FolderEntries.h"
#include "platform/text/LineFile.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace report {

namespace {

const quint32 kMagic = 0x51504731; // "QPG1"
const quint16 kVersion = 1;

QDataStream &operator<<(QDataStream &s, const FontSpec &f)
{
    return s << f.family << f.size << f.bold << f.italic << f.underline;
}

QDataStream &operator>>(QDataStream &s, FontSpec &f)
{
    return s >> f.family >> f.size >> f.bold >> f.italic >> f.underline;
}

[[noreturn]] void broken()
{
    throw PageFileError(QStringLiteral("印刷ページのファイルが壊れています。"));
}

bool within(qint64 v, qint64 lowest, qint64 highest)
{
    return v >= lowest && v <= highest;
}

bool drawable(const QRect &box)
{
    for (const int v : {box.left(), box.top(), box.right(), box.bottom()}) {
        if (!within(v, -kMaxItemTwips, kMaxItemTwips))
            return false;
    }
    return true;
}

// The fewest bytes an item takes in a file: a count above what the rest of
// the file can hold is a broken file, not a reason to reserve memory.
qsizetype smallestItemBytes()
{
    PageItem item;
    item.font.family.clear();
    Page one;
    one.items = {item};
    return serializePage(one).size() - serializePage(Page()).size();
}

} // namespace

QByteArray serializePage(const Page &page)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_4);
    s << kMagic << kVersion << qint32(page.width) << qint32(page.height) << qint32(page.items.size());
    for (const PageItem &item : page.items) {
        s << quint8(item.type) << item.box << item.text << item.font << qint32(item.flags) << item.color
          << item.fill << qint32(item.penWidth) << quint8(item.shape) << quint8(item.sizing) << item.image;
    }
    return bytes;
}

Page parsePage(const QByteArray &bytes)
{
    QDataStream s(bytes);
    s.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    qint32 width = 0, height = 0, count = 0;
    s >> magic >> version >> width >> height >> count;
    if (s.status() != QDataStream::Ok || magic != kMagic)
        throw PageFileError(QStringLiteral("印刷ページのファイルではありません。"));
    if (version > kVersion)
        throw PageFileError(QStringLiteral("新しい形式の印刷ページは読み込めません。"));
    static const qsizetype itemBytes = smallestItemBytes();
    if (count < 0 || count > (bytes.size() - s.device()->pos()) / itemBytes)
        broken();
    if (!within(width, 1, kMaxTwips) || !within(height, 1, kMaxTwips))
        broken();
    Page page;
    page.width = width;
    page.height = height;
    page.items.reserve(count);
    for (int i = 0; i < count; ++i) {
        PageItem item;
        quint8 type = 0, shape = 0, sizing = 0;
        qint32 flags = 0, pen = 0;
        s >> type >> item.box >> item.text >> item.font >> flags >> item.color >> item.fill >> pen >> shape
            >> sizing >> item.image;
        if (s.status() != QDataStream::Ok || type > quint8(PageItem::Type::Image)
            || shape > quint8(ShapeStyle::Ellipse) || sizing > quint8(PictureSizing::Zoom)
            || !drawable(item.box) || !within(pen, -kMaxTwips, kMaxTwips)
            || !(item.font.size >= 0.0 && item.font.size <= kMaxFontPoints))
            broken();
        item.type = PageItem::Type(type);
        item.flags = flags;
        item.penWidth = pen;
        item.shape = ShapeStyle(shape);
        item.sizing = PictureSizing(sizing);
        page.items.append(std::move(item));
    }
    return page;
}

void savePage(const QString &path, const Page &page)
{
    text::writeBytes(path, serializePage(page));
}

namespace {

// `error`: the errno of the failed read.
PageFileError cannotOpen(const QString &path, int error)
{
    return PageFileError(QStringLiteral("ファイルを開けません: %1\r\n").arg(path) + text::readFailureReason(error, path));
}

Page parseFile(const QString &path, const QByteArray &bytes)
{
    try {
        return parsePage(bytes);
    } catch (const PageFileError &e) {
        throw PageFileError(path + QStringLiteral("\r\n") + e.message());
    }
}

} // namespace

Page loadPage(const QString &path)
{
    const auto bytes = text::readBytes(path);
    if (!bytes)
        throw cannotOpen(path, errno);
    return parseFile(path, *bytes);
}

QVector<Page> loadPagesAt(int folder, const QString &folderPath, const QString &prefix)
{
    QList<QByteArray> files;
    for (int i = 0;; ++i) {
        const QString name = prefix + QLatin1Char('_') + QString::number(i);
        const auto bytes = text::readBytesAt(folder, name);
        if (!bytes) {
            if (errno == ENOENT)
                break;
            throw cannotOpen(folderPath + QLatin1Char('/') + name, errno);
        }
        files << *bytes;
    }
    QVector<Page> pages;
    pages.reserve(files.size());
    for (int i = 0; i < files.size(); ++i)
        pages << parseFile(folderPath + QLatin1Char('/') + prefix + QLatin1Char('_') + QString::number(i), files[i]);
    return pages;
}

QVector<Page> loadPages(const QStringList &paths)
{
    QVector<Page> pages;
    pages.reserve(paths.size());
    for (const QString &p : paths)
        pages.append(loadPage(p));
    return pages;
}

namespace {

bool moveFile(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A file of a set that could not be moved, and the errno why.
struct MoveFailure {
    QString name;
    int error;
};

// Moves the named files from one folder to another; on a failure moves the
// ones already moved back and says which name failed.
std::optional<MoveFailure> moveAll(const QStringList &names, const QDir &from, const QDir &to)
{
    for (int i = 0; i < names.size(); ++i) {
        if (moveFile(from.filePath(names[i]), to.filePath(names[i])))
            continue;
        const int error = errno;
        for (int j = i - 1; j >= 0; --j)
            moveFile(to.filePath(names[j]), from.filePath(names[j]));
        return MoveFailure{names[i], error};
    }
    return std::nullopt;
}

QTemporaryDir besidePages(const QDir &folder, const QString &what)
{
    errno = 0;
    QTemporaryDir dir(folder.filePath(QStringLiteral(".pages-%1-XXXXXX").arg(what)));
    // Qt's own error text is English; errno still holds the failed mkdir's.
    const int error = errno;
    if (!dir.isValid())
        throw text::TextFileError(QStringLiteral("ファイル(%1)に書き込めません。%2")
                                      .arg(folder.path(), text::failureReason(error)));
    return dir;
}

} // namespace

// The new set is written completely aside first; a failure (a full disk)
// leaves the old set untouched and the new pages go with their folder.
// Each page is synced; the names become durable with the one sync of the
// folder they are finally moved into.
PageSetWriter::PageSetWriter(const QString &basePath)
{
    const QFileInfo base(basePath);
    m_folder = base.dir();
    m_prefix = base.fileName();
    // An empty name part would match, and delete, every file of the folder.
    if (m_prefix.isEmpty())
        throw PageFileError(QStringLiteral("印刷ページの保存先にファイル名がありません: %1").arg(basePath));
    m_fresh.emplace(besidePages(m_folder, QStringLiteral("new")));
}

PageSetWriter::~PageSetWriter() = default;

void PageSetWriter::add(const Page &page)
{
    const QString name = m_prefix + QLatin1Char('_') + QString::number(m_names.size());
    text::writeBytes(QDir(m_fresh->path()).filePath(name), serializePage(page), text::WriteMode::IntoNewFolder);
    m_names << name;
}

void PageSetWriter::commit()
{
    const QDir freshDir(m_fresh->path());
    // Then the old set moves aside and the new one takes its place; renames
    // in one folder need no space, and each one can be undone.
    QTemporaryDir old = besidePages(m_folder, QStringLiteral("old"));
    const QDir oldDir(old.path());
    QStringList oldNames;
    for (const QString &name : text::folderEntries(m_folder.path(), {}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.startsWith(m_prefix))
            oldNames << name;
    }
    if (const auto failed = moveAll(oldNames, m_folder, oldDir))
        throw PageFileError(QStringLiteral("ファイルを削除できません: %1\r\n").arg(m_folder.filePath(failed->name))
                            + text::failureReason(failed->error));
    if (const auto failed = moveAll(m_names, freshDir, m_folder)) {
        moveAll(oldNames, oldDir, m_folder);
        throw text::TextFileError(QStringLiteral("ファイル(%1)に書き込めません。").arg(m_folder.filePath(failed->name))
                                  + text::failureReason(failed->error));
    }
    text::syncFolder(m_folder.path());
}

void writePageFiles(const QString &basePath, const QVector<Page> &pages)
{
    PageSetWriter writer(basePath);
    for (const Page &page : pages)
        writer.add(page);
    writer.commit();
}

namespace {

// The pages handed from the thread that makes them to the one that writes
// them, and how the writing ended.
class PageQueue {
public:
    void push(QVector<Page> pages)
    {
        const std::lock_guard lock(m_mutex);
        for (Page &page : pages)
            m_pages.push_back(std::move(page));
        m_ready.notify_one();
    }
    // No further pages: the writer ends once it has written those it has.
    void close()
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
        m_ready.notify_one();
    }
    // The next page, or none once the queue is closed and empty.
    std::optional<Page> pop()
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return !m_pages.empty() || m_closed; });
        if (m_pages.empty())
            return std::nullopt;
        Page page = std::move(m_pages.front());
        m_pages.pop_front();
        return page;
    }
    void fail(std::exception_ptr failure)
    {
        const std::lock_guard lock(m_mutex);
        m_failure = std::move(failure);
        m_pages.clear();
        m_closed = true;
    }
    std::exception_ptr failure()
    {
        const std::lock_guard lock(m_mutex);
        return m_failure;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Page> m_pages;
    bool m_closed = false;
    std::exception_ptr m_failure;
};

} // namespace

void writePageFilesAsMade(const QString &basePath, const std::function<bool(QVector<Page> &made)> &next)
{
    PageSetWriter writer(basePath);
    PageQueue queue;
    std::thread writing([&writer, &queue] {
        try {
            while (std::optional<Page> page = queue.pop())
                writer.add(*page);
        } catch (...) {
            queue.fail(std::current_exception());
        }
    });
    {
        // The writer ends before the pages and the folder it writes go,
        // however the making ends.
        const auto finish = qScopeGuard([&] {
            queue.close();
            writing.join();
        });
        for (bool done = false; !done && !queue.failure();) {
            QVector<Page> made;
            done = next(made);
            queue.push(std::move(made));
        }
    }
    if (const std::exception_ptr failure = queue.failure())
        std::rethrow_exception(failure);
    writer.commit();
}

QStringList pageFilePaths(const QString &basePath)
{
    QStringList paths;
    for (int i = 0;; ++i) {
        const QString p = basePath + QLatin1Char('_') + QString::number(i);
        if (!QFileInfo::exists(p))
            break;
        paths << p;
    }
    return paths;
}

} // namespace report
