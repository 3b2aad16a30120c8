#include "platform/ui/SaveFileBox.h"

#include "platform/text/FileFailure.h"
#include "platform/keys/KeyboardReturn.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace ui {
namespace {

SaveFileResponder &responder()
{
    static SaveFileResponder r;
    return r;
}

// Qt's own save box greys out its save button, without a word, for a new
// name of more characters than the folder takes bytes, and lets a shorter
// name of more bytes (kana and kanji take three) through to fail on saving.
// Here the button stays usable and a name too long is answered at once, in
// Japanese, with the typed name kept in the box.
class SaveBox : public QFileDialog {
public:
    SaveBox(const QString &what, QWidget *parent) : QFileDialog(parent), m_what(what)
    {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        // Asked in the program's own words (mayReplace), as the print
        // dialog asks for its PDF file.
        setOption(QFileDialog::DontConfirmOverwrite);
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        // A folder named is gone into, as Qt's box does.
        if (chosen.isEmpty() || QFileInfo(chosen.first()).isDir()) {
            QFileDialog::accept();
            return;
        }
        if (tooLong(chosen.first())) {
            showMessage(text::failureReason(ENAMETOOLONG, chosen.first()), Icon::Exclamation, Buttons::Ok, Answer::Ok,
                        QString(), this);
            return;
        }
        if (maySave(chosen.first(), m_what, this))
            QFileDialog::accept();
    }

protected:
    // The box's widgets (none for the platform's own box) exist once it is
    // shown; connected after Qt's own, these run after them.
    void showEvent(QShowEvent *event) override
    {
        QFileDialog::showEvent(event);
        if (m_watching)
            return;
        m_watching = true;
        if (auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            connect(name, &QLineEdit::textChanged, this, &SaveBox::keepSaveUsable);
        connect(this, &QFileDialog::directoryEntered, this, &SaveBox::keepSaveUsable);
        connect(this, &QFileDialog::currentChanged, this, &SaveBox::keepSaveUsable);
        keepSaveUsable();
    }

private:
    static bool tooLong(const QString &path)
    {
        const QFileInfo info(path);
        return !info.exists() && QFile::encodeName(info.fileName()).size() > text::longestName(info.absolutePath());
    }

    // Runs after Qt's own update of the button (connected later), and undoes
    // only the greying that a long name caused.
    void keepSaveUsable()
    {
        auto *buttons = findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QPushButton *save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
        const QStringList chosen = selectedFiles();
        if (save && !save->isEnabled() && !chosen.isEmpty() && tooLong(chosen.first()))
            save->setEnabled(true);
    }

    QString m_what;
    bool m_watching = false;
};

} // namespace

bool mayReplace(const QString &path, QWidget *parent)
{
    const QFileInfo file(path);
    if (!file.exists())
        return true;
    return showMessage(QStringLiteral("%1 は既にあります。\r\n上書きしますか？").arg(file.fileName()), Icon::Exclamation,
                       Buttons::YesNo, Answer::No, QString(), parent) == Answer::Yes;
}

bool maySave(const QString &path, const QString &what, QWidget *parent)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    QString failure;
    if (!folder.isDir())
        failure = text::failureReason(folder.exists() ? ENOTDIR : ENOENT, path);
    else if (const QString kind = text::nonFileKind(path); !kind.isEmpty())
        failure = QStringLiteral("「%1」は%2です。").arg(file.fileName(), kind);
    else if (::faccessat(AT_FDCWD, QFile::encodeName(folder.absoluteFilePath()).constData(), W_OK | X_OK, AT_EACCESS)
             != 0)
        failure = text::failureReason(errno, path);
    if (failure.isEmpty())
        return mayReplace(path, parent);
    showMessage(QStringLiteral("%1を保存できません。\r\n").arg(what) + failure, Icon::Exclamation, Buttons::Ok,
                Answer::Ok, QString(), parent);
    return false;
}

void setSaveFileResponder(SaveFileResponder r)
{
    responder() = std::move(r);
}

QString chooseSaveFile(const SaveFileRequest &request, QWidget *parent)
{
    if (responder())
        return responder()(request);

    SaveBox box(request.what, parent ? parent : windowWithKeyboard());
    if (!request.title.isEmpty())
        box.setWindowTitle(request.title);
    box.setNameFilters(request.filters);
    if (!request.filters.isEmpty())
        box.selectNameFilter(request.filters.first());
    box.setDefaultSuffix(request.defaultSuffix);
    box.setDirectory(QDir::current());
    box.selectFile(request.fileName);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return QString();
    return box.selectedFiles().first();
}

} // namespace ui
