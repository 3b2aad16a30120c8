#include "platform/report/PrintDialog.h"

#include "platform/report/PageOutput.h"
#include "platform/report/PrintReasons.h"
#include "platform/report/PrinterSteps.h"
#include "platform/text/TypedText.h"
#include "platform/ui/EntryRule.h"
#include "platform/ui/HalfWidthBox.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace report {

namespace {

// The dialog's own patience beyond a question's: a question gives up by
// itself once the print system is silent for kAnswerMs, and this catches
// one that does not, or one that waits behind another.
constexpr int kGraceMs = 1000;

// The print system's names of the sides a job is printed on, as the
// dialog offers them.
const struct {
    const char *keyword;
    const char16_t *text;
} kSides[] = {
    {"one-sided", u"なし"},
    {"two-sided-long-edge", u"長辺綴じ"},
    {"two-sided-short-edge", u"短辺綴じ"},
};

// A printer's state in a few words, as the printer list shows it.
QString stateWords(const PrinterState &state)
{
    if (state.reach == Reach::Unreachable)
        return QStringLiteral("印刷システムに接続できません");
    if (!state.known)
        return QStringLiteral("見つかりません");
    if (!state.accepting)
        return QStringLiteral("印刷を受け付けていません");
    if (state.stopped)
        return QStringLiteral("停止しています");
    return QStringLiteral("準備完了");
}

void tell(const QString &text, QWidget *parent)
{
    ui::showMessage(text, ui::Icon::Exclamation, ui::Buttons::Ok, ui::Answer::Ok, QString(), parent);
}

// Takes a button's Alt+letter at once: Qt clicks it a moment later, after
// the keys typed on behind it (Tab, a page list) have gone elsewhere.
class ClickAtOnce : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (event->type() != QEvent::Shortcut || !button || !button->isEnabled())
            return false;
        button->setFocus(Qt::ShortcutFocusReason);
        button->click();
        return true;
    }
};

// The copies one print makes.
constexpr int kFewestCopies = 1;
constexpr int kMostCopies = 999;

// The copies box keeps every count typed, so that one it cannot print is
// told on 印刷, as a page list is, instead of a digit dropped without a
// sound or the count put back to the last it took; its arrows and page keys
// stay among the counts it prints.
class CopiesBox : public ui::HalfWidthBox<QSpinBox> {
public:
    explicit CopiesBox(QWidget *parent) : HalfWidthBox(parent)
    {
        setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        setValue(kFewestCopies);
    }

    // As wide as a box of the counts it prints.
    QSize sizeHint() const override { return narrowed(HalfWidthBox::sizeHint()); }
    QSize minimumSizeHint() const override { return narrowed(HalfWidthBox::minimumSizeHint()); }

protected:
    void stepBy(int steps) override
    {
        HalfWidthBox::stepBy(steps);
        setValue(qBound(kFewestCopies, value(), kMostCopies));
    }
    StepEnabled stepEnabled() const override
    {
        StepEnabled enabled = HalfWidthBox::stepEnabled();
        if (value() >= kMostCopies)
            enabled &= ~StepUpEnabled;
        if (value() <= kFewestCopies)
            enabled &= ~StepDownEnabled;
        return enabled;
    }

private:
    QSize narrowed(QSize hint) const
    {
        const QFontMetrics metrics = fontMetrics();
        hint.rwidth() -= metrics.horizontalAdvance(textFromValue(minimum()))
                         - metrics.horizontalAdvance(textFromValue(kMostCopies));
        return hint;
    }
};

} // namespace

QPageRanges pageList(const QString &typed)
{
    return QPageRanges::fromString(text::halfWidthForm(typed).remove(QLatin1Char(' ')));
}

QVector<int> chosenPages(const PrintChoice &choice, int count, int current)
{
    QVector<int> pages;
    switch (choice.range) {
    case PrintChoice::Range::Current:
        pages << qBound(0, current, count - 1);
        break;
    case PrintChoice::Range::Pages:
        for (const QPageRanges::Range &r : choice.pages.toRangeList())
            for (int p = qMax(1, r.from); p <= qMin(count, r.to); ++p)
                pages << p - 1;
        break;
    case PrintChoice::Range::All:
        for (int p = 0; p < count; ++p)
            pages << p;
        break;
    }
    return pages;
}

QVector<int> printOrder(const PrintChoice &choice, int count, int current, bool twoSided)
{
    const QVector<int> pages = chosenPages(choice, count, current);
    const int copies = qMax(1, choice.copies);
    if (copies == 1 || pages.isEmpty())
        return pages;
    // Each sheet's pages: one, or two on both sides (a blank back after an
    // odd count, so that the next copy starts on a sheet of its own).
    const int perSheet = twoSided ? 2 : 1;
    QVector<QVector<int>> sheets;
    for (qsizetype i = 0; i < pages.size(); i += perSheet) {
        QVector<int> sheet = pages.mid(i, perSheet);
        while (sheet.size() < perSheet)
            sheet << kBlankPage;
        sheets << sheet;
    }
    QVector<int> order;
    order.reserve(sheets.size() * perSheet * copies);
    if (choice.collate) {
        for (int c = 0; c < copies; ++c)
            for (const QVector<int> &sheet : sheets)
                order += sheet;
    } else {
        for (const QVector<int> &sheet : sheets)
            for (int c = 0; c < copies; ++c)
                order += sheet;
    }
    return order;
}

PrintDialog::PrintDialog(const PrinterList &printers, const QString &offered, const QString &title, int pageCount,
                         QWidget *parent)
    : QDialog(parent), m_pageCount(pageCount)
{
    setWindowTitle(QStringLiteral("印刷"));

    // The printers, each with its state as listed, and a PDF file last.
    m_list = new QStandardItemModel(0, 2, this);
    m_list->setHorizontalHeaderLabels({QStringLiteral("プリンタ"), QStringLiteral("状態")});
    for (qsizetype i = 0; i < printers.names.size(); ++i) {
        const QString state = i < printers.states.size() ? stateWords(printers.states[i]) : QString();
        m_list->appendRow({new QStandardItem(printers.names[i]), new QStandardItem(state)});
    }
    m_list->appendRow({new QStandardItem(QStringLiteral("PDF ファイルに出力")), new QStandardItem()});
    m_printers = new QComboBox(this);
    m_printers->setObjectName(QStringLiteral("printers"));
    auto *view = new QTreeView(m_printers);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setAllColumnsShowFocus(true);
    m_printers->setView(view);
    m_printers->setModel(m_list);
    view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto *nameLabel = new QLabel(QStringLiteral("名前(&N):"), this);
    nameLabel->setBuddy(m_printers);
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("state"));
    m_state->setWordWrap(true);
    m_file = new QLineEdit(proposedPdfFile(title), this);
    m_file->setObjectName(QStringLiteral("filename"));
    auto *fileLabel = new QLabel(QStringLiteral("出力ファイル名(&F):"), this);
    fileLabel->setBuddy(m_file);
    m_browse = new QPushButton(QStringLiteral("..."), this);
    m_browse->setAccessibleName(QStringLiteral("出力ファイルを選ぶ"));
    m_browse->setAutoDefault(false);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file);
    fileRow->addWidget(m_browse);
    auto *printerBox = new QGroupBox(QStringLiteral("プリンタ"), this);
    auto *printerForm = new QFormLayout(printerBox);
    printerForm->addRow(nameLabel, m_printers);
    printerForm->addRow(QStringLiteral("状態:"), m_state);
    printerForm->addRow(fileLabel, fileRow);

    auto *rangeBox = new QGroupBox(QStringLiteral("印刷範囲"), this);
    m_all = new QRadioButton(QStringLiteral("すべて印刷(&A)"), rangeBox);
    m_all->setObjectName(QStringLiteral("printAll"));
    m_current = new QRadioButton(QStringLiteral("現在のページ(&U)"), rangeBox);
    m_current->setObjectName(QStringLiteral("printCurrentPage"));
    m_pageList = new QRadioButton(QStringLiteral("ページ指定(&G):"), rangeBox);
    m_pageList->setObjectName(QStringLiteral("pagesRadioButton"));
    m_pages = new QLineEdit(rangeBox);
    m_pages->setObjectName(QStringLiteral("pagesLineEdit"));
    m_pages->setAccessibleName(QStringLiteral("ページ指定"));
    m_pages->setPlaceholderText(QStringLiteral("例: 1-3,5"));
    m_pages->setToolTip(QStringLiteral("ページまたはページの範囲をカンマで区切って指定します。範囲は二つの番号をハイフンで"
                                       "つないで指定します。例: 3,5-7,9 で 3、5、6、7、9 ページを印刷します。"));
    // Full-width digits and signs, as typed with the input method on, are
    // read as the half-width ones.
    m_pages->setValidator(new ui::EntryRule(m_pages, true));
    m_pages->setEnabled(false);
    m_all->setChecked(true);
    auto *rangeGrid = new QGridLayout(rangeBox);
    rangeGrid->addWidget(m_all, 0, 0, 1, 2);
    rangeGrid->addWidget(m_current, 1, 0, 1, 2);
    rangeGrid->addWidget(m_pageList, 2, 0);
    rangeGrid->addWidget(m_pages, 2, 1);

    auto *copiesBox = new QGroupBox(QStringLiteral("印刷部数"), this);
    m_copies = new CopiesBox(copiesBox);
    m_copies->setObjectName(QStringLiteral("copies"));
    auto *copiesLabel = new QLabel(QStringLiteral("印刷部数(&C):"), copiesBox);
    copiesLabel->setBuddy(m_copies);
    m_collate = new QCheckBox(QStringLiteral("丁合い(&L)"), copiesBox);
    m_collate->setObjectName(QStringLiteral("collate"));
    m_collate->setChecked(true);
    m_sides = new QComboBox(copiesBox);
    m_sides->setObjectName(QStringLiteral("duplex"));
    for (const auto &side : kSides)
        m_sides->addItem(QString::fromUtf16(side.text), QByteArray(side.keyword));
    m_sides->setEnabled(false);
    auto *sidesLabel = new QLabel(QStringLiteral("両面印刷(&D):"), copiesBox);
    sidesLabel->setBuddy(m_sides);
    auto *copiesForm = new QFormLayout(copiesBox);
    copiesForm->addRow(copiesLabel, m_copies);
    copiesForm->addRow(QString(), m_collate);
    copiesForm->addRow(sidesLabel, m_sides);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *print = buttons->button(QDialogButtonBox::Ok);
    print->setText(QStringLiteral("印刷(&P)"));
    print->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &PrintDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PrintDialog::reject);

    auto *options = new QHBoxLayout;
    options->addWidget(rangeBox);
    options->addWidget(copiesBox);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(printerBox);
    layout->addLayout(options);
    layout->addWidget(buttons);

    auto *atOnce = new ClickAtOnce(this);
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(m_all), static_cast<QAbstractButton *>(m_current),
                                    static_cast<QAbstractButton *>(m_pageList), static_cast<QAbstractButton *>(m_collate)})
        button->installEventFilter(atOnce);
    connect(m_pageList, &QRadioButton::toggled, m_pages, &QWidget::setEnabled);
    connect(m_browse, &QPushButton::clicked, this, [this] {
        const QString path = choosePdfFile(m_file->text().trimmed(), this);
        if (path.isEmpty())
            return;
        m_file->setText(path);
        // The save box asked about a file already there.
        m_agreed = path;
    });
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(kAnswerMs + kGraceMs);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        m_silent = true;
        reject();
    });
    connect(&m_asking, &QFutureWatcherBase::finished, this, &PrintDialog::answered);
    connect(m_printers, &QComboBox::currentIndexChanged, this, &PrintDialog::pick);

    const int at = int(printers.names.indexOf(offered));
    m_printers->setCurrentIndex(qMax(0, at));
    pick();
    m_printers->setFocus();
}

bool PrintDialog::toFile() const
{
    return m_printers->currentIndex() == m_printers->count() - 1;
}

void PrintDialog::pick()
{
    m_file->setEnabled(toFile());
    m_browse->setEnabled(toFile());
    m_sides->setEnabled(false);
    if (toFile()) {
        m_state->clear();
        return;
    }
    const QString name = m_printers->currentText();
    if (m_asking.isRunning() && m_asked == name)
        return;
    m_state->setText(QStringLiteral("調べています…"));
    // A question not started yet is no longer needed; one under way ends
    // by itself.
    m_asking.cancel();
    m_asked = name;
    m_asking.setFuture(PrintSystem::instance().printer(name, kAnswerMs));
    if (!m_deadline.isActive())
        m_deadline.start();
}

void PrintDialog::answered()
{
    if (m_asking.isCanceled())
        return;
    const PrinterState state = m_asking.result();
    if (state.reach == Reach::Silent) {
        m_silent = true;
        reject();
        return;
    }
    m_deadline.stop();
    if (!toFile() && m_printers->currentText() == m_asked)
        showState(state);
}

void PrintDialog::showState(const PrinterState &state)
{
    QString text = stateWords(state);
    if (state.reach == Reach::Answered && state.known) {
        const QString reasons = reasonSentences(state.reasons);
        if (!reasons.isEmpty())
            text += QStringLiteral("\n") + reasons;
    }
    m_state->setText(text);
    m_list->setData(m_list->index(m_printers->currentIndex(), 1), stateWords(state));
    const bool twoSided = std::any_of(state.sides.cbegin(), state.sides.cend(),
                                      [](const QByteArray &side) { return side.startsWith("two-sided"); });
    m_sides->setEnabled(twoSided);
    if (const int side = m_sides->findData(state.sidesDefault); twoSided && side >= 0)
        m_sides->setCurrentIndex(side);
}

bool PrintDialog::pagesExist()
{
    const QPageRanges pages = pageList(m_pages->text());
    if (pages.isEmpty()) {
        tell(QStringLiteral("ページ指定が正しくありません。\r\n「1-3,5」のように、ページの番号と範囲をカンマで区切って"
                            "指定してください（%1 ページまでです）。")
                 .arg(m_pageCount),
             this);
    } else if (pages.lastPage() > m_pageCount) {
        tell(QStringLiteral("指定されたページはありません（%1 ページまでです）。").arg(m_pageCount), this);
    } else {
        return true;
    }
    m_pages->setFocus();
    m_pages->selectAll();
    return false;
}

bool PrintDialog::copiesPrintable()
{
    const int copies = m_copies->value();
    if (copies >= kFewestCopies && copies <= kMostCopies)
        return true;
    tell(QStringLiteral("印刷部数が正しくありません。\r\n%1 から %2 までの部数を指定してください。")
             .arg(kFewestCopies)
             .arg(kMostCopies),
         this);
    m_copies->setFocus();
    m_copies->selectAll();
    return false;
}

// The PDF file is checked as a save box checks its name, before any page is
// made: a name without an extension gets ".pdf", and the save rule tells
// what keeps the file from being written there or asks about a file there.
bool PrintDialog::fileUsable()
{
    QString path = m_file->text().trimmed();
    if (path.isEmpty()) {
        tell(QStringLiteral("出力ファイル名を指定してください。"), this);
        m_file->setFocus();
        return false;
    }
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    // A name alone goes where the file was proposed, not into the folder
    // the program happens to run in.
    path = QDir::cleanPath(QDir(proposedPdfFolder()).absoluteFilePath(path));
    m_file->setText(path);
    // The save box has checked the file it gave.
    if (path != m_agreed && !mayWritePdf(path, this)) {
        m_file->setFocus();
        return false;
    }
    m_agreed = path;
    return true;
}

void PrintDialog::accept()
{
    if (m_pageList->isChecked() && !pagesExist())
        return;
    if (!copiesPrintable())
        return;
    if (toFile()) {
        if (!fileUsable())
            return;
        rememberPdfFolder(m_file->text());
    }
    QDialog::accept();
}

PrintChoice PrintDialog::choice() const
{
    PrintChoice choice;
    if (toFile())
        choice.file = m_file->text().trimmed();
    else
        choice.printer = m_printers->currentText();
    if (m_current->isChecked())
        choice.range = PrintChoice::Range::Current;
    else if (m_pageList->isChecked())
        choice.range = PrintChoice::Range::Pages;
    choice.pages = pageList(m_pages->text());
    choice.copies = m_copies->value();
    choice.collate = m_collate->isChecked();
    if (m_sides->isEnabled())
        choice.sides = m_sides->currentData().toByteArray();
    return choice;
}

} // namespace report
