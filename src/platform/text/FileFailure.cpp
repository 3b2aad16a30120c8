/*
 * Turns errno values into Japanese sentences for the user: failureReason for writes and general
 * operations, readFailureReason for reads, and reachFailureReason for stat and opendir failures.
 * The read and reach variants word only the cases where they differ and pass every other error to
 * failureReason. Some errors are explained by looking at the file system again: a name too long is
 * measured against the limit of its folder's file system, and a dangling symbolic link, or a
 * folder on the way that cannot be entered, is found by walking the path from the root.
 * nonFileKind names what stands where a file should be.
 */
#include "platform/text/FileFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace text {

namespace {

// The folder a path names its file in, or the nearest one above it that
// exists: a name refused for its length may be that of a folder the save
// would have made.
QString existingFolder(const QString &path)
{
    QString folder = QFileInfo(path).absolutePath();
    // Example: for /home/u/new/deep/a.txt with new missing, the walk tries /home/u/new/deep and
    // /home/u/new, then stops at /home/u; it also stops at the root.
    while (!QFileInfo(folder).isDir() && !QDir(folder).isRoot())
        folder = QFileInfo(folder).absolutePath();
    return folder;
}

QString nameTooLong(const QString &path)
{
    // Without a path the limit is NAME_MAX; with one, it is that of the nearest existing folder,
    // which differs by file system.
    const long longest = path.isEmpty() ? NAME_MAX : longestName(existingFolder(path));
    if (!path.isEmpty()) {
        const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // Bytes of the encoded name are compared, not characters.
        const auto tooLong = [longest](const QString &part) { return QFile::encodeName(part).size() > longest; };
        // Each component fits: the whole path is what is too long.
        if (std::none_of(parts.begin(), parts.end(), tooLong))
            return QStringLiteral("保存先のフォルダーの場所が深すぎます。もっと浅いフォルダーを選んでください。");
        // The file's own name: its extension, which the program mostly adds
        // itself, takes its bytes from those the typed name may have.
        const QString suffix = QFileInfo(parts.last()).suffix();
        // The dot counts too. Example: a limit of 255 and the suffix txt take 4 bytes, leaving 251
        // half-width or 83 full-width characters.
        const long suffixBytes = suffix.isEmpty() ? 0 : 1 + QFile::encodeName(suffix).size();
        // Only when the file's own name is too long and its suffix leaves room; a too long folder
        // name, or a name without suffix, gets the general sentence below.
        if (tooLong(parts.last()) && suffixBytes > 0 && suffixBytes < longest) {
            const long left = longest - suffixBytes;
            return QStringLiteral("ファイル名が長すぎます。このフォルダーのファイル名は、拡張子「.%1」を除いて"
                                  "半角英数字で%2文字(全角文字は%3文字)までです。")
                .arg(suffix)
                .arg(left)
                .arg(left / 3);
        }
    }
    // A file name is stored in UTF-8: a kana or kanji takes three bytes.
    return QStringLiteral("ファイル名が長すぎます。このフォルダーのファイル名は半角英数字で%1文字"
                          "(全角文字は%2文字)までです。")
        .arg(longest)
        .arg(longest / 3);
}

} // namespace

long longestName(const QString &folder)
{
    const long longest = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    // pathconf gives -1 on error or when there is no limit; that and 0 fall back to NAME_MAX.
    return longest > 0 ? longest : NAME_MAX;
}

QString nonFileKind(const QString &path)
{
    struct stat info {};
    // stat follows symbolic links: a link to a plain file reads as a file, and a link to nothing,
    // like a missing path, gives an empty string.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return QString();
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("フォルダー");
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("名前付きパイプ(FIFO)");
    if (S_ISSOCK(info.st_mode))
        return QStringLiteral("ソケット");
    // Anything else, character and block devices among them, is called a device.
    return QStringLiteral("デバイス");
}

QString failureReason(int error, const QString &path)
{
    // Errors grouped under one case share one sentence; EBUSY, ETXTBSY and EAGAIN all say another
    // program is using it.
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("保存先のフォルダーがありません。");
    case EACCES:
    case EPERM:
        return QStringLiteral("保存先に書き込む権限がありません。");
    case ENOSPC:
        return QStringLiteral("ディスクの空き容量が足りません。");
    case EDQUOT:
        return QStringLiteral("このディスクで使える容量の上限に達しています。");
    case EROFS:
        return QStringLiteral("保存先は読み取り専用です。");
    case EIO:
        return QStringLiteral("ディスクの読み書きでエラーが発生しました。");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダーがあります。");
    case EEXIST:
        return QStringLiteral("同じ名前のファイルがあります。");
    case ENOTEMPTY:
        return QStringLiteral("フォルダーが空ではありません。");
    case EBUSY:
    case ETXTBSY:
    case EAGAIN:
        return QStringLiteral("ほかのプログラムが使用しています。");
    case ELOOP:
        return QStringLiteral("シンボリックリンクが循環していて、たどり着けません。");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("開いているファイルが多すぎます。ほかのプログラムを終了してから、もう一度試してください。");
    case EFBIG:
    case EOVERFLOW:
        return QStringLiteral("ファイルが大きすぎます。");
    case EXDEV:
        return QStringLiteral("別のディスクへは移せません。");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("ファイルではなく、使えない装置か読み手のない名前付きパイプ(FIFO)です。");
    case EMLINK:
        return QStringLiteral("フォルダーの中の項目が多すぎます。");
    case ENOMEM:
        return QStringLiteral("メモリが足りません。");
    case EILSEQ:
        return QStringLiteral("ファイルの内容がテキストではありません。");
    case EINVAL:
    case ENOTSUP:
    case ENOSYS:
        return QStringLiteral("このファイルシステムではできない操作です。");
    case ENOLCK:
        return QStringLiteral("ファイルをロックできません。");
    case ESTALE:
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
        return QStringLiteral("ネットワーク上の保存先に接続できません。");
    case EINTR:
        return QStringLiteral("操作が中断されました。もう一度試してください。");
    case ENAMETOOLONG:
        // Only this case uses the path, to tell the folder's own limit.
        return nameTooLong(path);
    default:
        // An error number means nothing to the user; the sentence says
        // where to look.
        return QStringLiteral("ファイルシステムでエラーが発生しました。保存先のディスクやフォルダーを確かめてください。");
    }
}

QString readFailureReason(int error, const QString &path)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("ファイルがありません。");
    case EACCES:
    case EPERM:
        return QStringLiteral("ファイルを読む権限がありません。");
    case EISDIR:
        return QStringLiteral("ファイルではなくフォルダーです。");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます。");
    case EINVAL:
        // The readers refuse what is no plain file with EINVAL.
        if (const QString kind = nonFileKind(path); !kind.isEmpty())
            return QStringLiteral("ファイルではなく%1です。").arg(kind);
        // A plain file or nothing at the path keeps the general EINVAL sentence.
        return failureReason(error, path);
    default:
        return failureReason(error, path);
    }
}

QString danglingLink(const QString &path)
{
    // cleanPath resolves . and .. as text, and a relative path is taken from the current folder,
    // before each prefix is tried from the root.
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QStringList parts = target.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString place;
    for (const QString &part : parts) {
        place += QLatin1Char('/') + part;
        const QByteArray name = QFile::encodeName(place);
        struct stat info {};
        // A prefix that cannot be examined ends the search with no link found.
        if (::lstat(name.constData(), &info) != 0)
            return QString();
        // Example: with /home/u/data a link to an unmounted /mnt/disk and the path
        // /home/u/data/notes.txt, /home and /home/u pass, and /home/u/data is a link whose stat
        // fails with ENOENT, so it is returned.
        if (S_ISLNK(info.st_mode) && ::stat(name.constData(), &info) != 0 && errno == ENOENT)
            return place;
    }
    return QString();
}

QString reachFailureReason(int error, const QString &path)
{
    if (error == ENOENT) {
        if (const QString link = danglingLink(path); !link.isEmpty()) {
            const QString to = QFileInfo(link).symLinkTarget();
            // The link being the path itself gets the shorter sentence; otherwise the link on the
            // way is named too.
            if (link == QDir::cleanPath(QFileInfo(path).absoluteFilePath()))
                return QStringLiteral("シンボリックリンクの指す先(%1)がありません。").arg(to);
            return QStringLiteral("%1はシンボリックリンクで、その指す先(%2)がありません。").arg(link, to);
        }
    }
    // Only refused access and ENOTDIR get the walk below; an ENOENT with no dangling link goes to
    // failureReason.
    if (error != EACCES && error != EPERM && error != ENOTDIR)
        return failureReason(error, path);
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const auto kindOf = [](const QString &place) {
        const QString kind = nonFileKind(place);
        return kind.isEmpty() ? QStringLiteral("ファイル") : kind;
    };
    // The folders on the way, from the root down.
    const QStringList parts = target.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString place;
    // The last part is left out, so only the folders above the target are checked; one that cannot
    // be examined ends the walk.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        place += QLatin1Char('/') + parts.at(i);
        const QByteArray name = QFile::encodeName(place);
        struct stat info {};
        if (::stat(name.constData(), &info) != 0)
            break;
        // kindOf calls a plain file a file, since nonFileKind gives nothing for one.
        if (!S_ISDIR(info.st_mode))
            return QStringLiteral("%1はフォルダーではなく%2です。").arg(place, kindOf(place));
        // Entering a folder needs search permission; AT_EACCESS checks it with the effective user
        // and group ids.
        if (::faccessat(AT_FDCWD, name.constData(), X_OK, AT_EACCESS) != 0)
            return QStringLiteral("フォルダー(%1)を開く権限がありません。").arg(place);
    }
    // Nothing on the way explained it: for ENOTDIR the target itself is not a folder; otherwise
    // the folder itself may not be read.
    if (error == ENOTDIR)
        return QStringLiteral("フォルダーではなく%1です。").arg(kindOf(target));
    return QStringLiteral("フォルダーを読む権限がありません。");
}

} // namespace text
