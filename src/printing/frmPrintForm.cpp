/*
 * Edits one print form's layout in a designer, with a preview tab, a list of layout check results
 * and the form's option check boxes, and saves it as a file in the folder for its kind. Load runs
 * on the first show. It reads the kind from ObjectName to choose the visible options, titles and
 * folders, then opens FormName's file or starts a new form. The option boxes travel inside the
 * layout's user data: showOptions reads them out on load, and SaveFormLayout writes them in before
 * saving. m_savedOptions, together with the designer's modified state, drives the save prompt on
 * close. fnRegistForm is the shared save path for register, overwrite and close-with-save; after
 * it succeeds, the window edits the form it has saved.
 */
#include "printing/frmPrintForm.h"

#include "core/Routines.h"
#include "core/WindowMemory.h"
#include "core/controls/ucJaInput.h"
#include "core/dialogs/frmNameInput.h"
#include "platform/report/LayoutDesigner.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/PreviewWidget.h"
#include "platform/text/LineFile.h"
#include "platform/ui/DialogFrame.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WaitCursor.h"
#include "printing/PrintFormKind.h"
#include "printing/PrintFormOption.h"
#include "printing/PrintItemNames.h"
#include "printing/frmItemName.h"
#include "printing/frmList.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kTabChosen = QStringLiteral("background-color: rgb(192, 192, 192);");
const QString kNoName = QStringLiteral("印刷フォーム名を入力してください。");
const QString kFormName = QStringLiteral("印刷フォーム名");
const QString kTaken = QStringLiteral("このフォーム名は既に登録されています。");
const QString kFaulty = QStringLiteral("定義内容に間違いがあります。");
const QString kChanged = QStringLiteral("レイアウトが変更されています。保存しますか？");

// Builds a raised panel label that serves as a tab. Its clicks arrive through eventFilter, and
// ChooseTab shades the chosen one.
QLabel *tabLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(4);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

frmPrintForm::frmPrintForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrintForm"));

    menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    file->setObjectName(QStringLiteral("file"));
    mnuSave = file->addAction(QStringLiteral("上書き保存(&S)"));
    mnuSaveAs = file->addAction(QStringLiteral("名前をつけて保存(&A)"));
    file->addSeparator();
    mnuInportForm = file->addAction(QStringLiteral("印刷フォームをインポート(&F)"));
    mnuInportSampleForm = file->addAction(QStringLiteral("サンプル印刷フォームをインポート(&P)"));
    file->addSeparator();
    mnuExit = file->addAction(QStringLiteral("終了(&X)"));

    picBanner = new QWidget(this);
    picBanner->setObjectName(QStringLiteral("picBanner"));
    picBanner->setAutoFillBackground(true);
    lblTitle = new QLabel(picBanner);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    Label1 = new QLabel(QStringLiteral("フォーム名　"), picBanner);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtName = new ucJaInput(picBanner);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMinimumWidth(220);
    Label1->setBuddy(txtName);

    picOnlySelectOption = new QWidget(picBanner);
    picOnlySelectOption->setObjectName(QStringLiteral("picOnlySelectOption"));
    chkOnlySelect = new QCheckBox(QStringLiteral("選択行のみを出力する"), picOnlySelectOption);
    chkOnlySelect->setObjectName(QStringLiteral("chkOnlySelect"));
    auto *onlyBox = new QVBoxLayout(picOnlySelectOption);
    onlyBox->setContentsMargins(0, 0, 0, 0);
    onlyBox->addWidget(chkOnlySelect);
    picDenpyoListOption = new QWidget(picBanner);
    picDenpyoListOption->setObjectName(QStringLiteral("picDenpyoListOption"));
    chkShohinMeisai = new QCheckBox(QStringLiteral("商品明細を出力する"), picDenpyoListOption);
    chkShohinMeisai->setObjectName(QStringLiteral("chkShohinMeisai"));
    chkDenpyoLine = new QCheckBox(QStringLiteral("伝票行と商品明細行を分ける"), picDenpyoListOption);
    chkDenpyoLine->setObjectName(QStringLiteral("chkDenpyoLine"));
    auto *listBox = new QVBoxLayout(picDenpyoListOption);
    listBox->setContentsMargins(0, 0, 0, 0);
    listBox->addWidget(chkShohinMeisai);
    listBox->addWidget(chkDenpyoLine);

    picCommand = new QWidget(picBanner);
    picCommand->setObjectName(QStringLiteral("picCommand"));
    cmdItemName = new QPushButton(QStringLiteral("項目名選択(&D)"), picCommand);
    cmdItemName->setObjectName(QStringLiteral("cmdItemName"));
    cmdOK = new QPushButton(QStringLiteral("登録(&S)"), picCommand);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdExit = new QPushButton(QStringLiteral("閉じる(&E)"), picCommand);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    for (QPushButton *b : {cmdItemName, cmdOK, cmdExit})
        b->setAutoDefault(false);
    cmdItemName->setEnabled(false);
    auto *commands = new QHBoxLayout(picCommand);
    commands->setContentsMargins(0, 0, 0, 0);
    commands->addWidget(cmdItemName);
    commands->addWidget(cmdOK);
    commands->addWidget(cmdExit);

    lblTab[0] = tabLabel(QStringLiteral("デザイン"), "lblTab0", picBanner);
    lblTab[1] = tabLabel(QStringLiteral("プレビュー"), "lblTab1", picBanner);
    for (QLabel *tab : lblTab)
        tab->installEventFilter(this);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(Label1);
    nameRow->addWidget(txtName);
    nameRow->addSpacing(16);
    nameRow->addWidget(picOnlySelectOption);
    nameRow->addWidget(picDenpyoListOption);
    nameRow->addStretch();
    nameRow->addWidget(picCommand);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(lblTitle);
    titleRow->addStretch();
    titleRow->addWidget(lblTab[0]);
    titleRow->addWidget(lblTab[1]);
    auto *banner = new QVBoxLayout(picBanner);
    banner->setContentsMargins(8, 6, 8, 0);
    banner->addLayout(nameRow);
    banner->addLayout(titleRow);

    ard = new report::LayoutDesigner(this);
    ard->setObjectName(QStringLiteral("ard"));
    arv = new report::PreviewWidget(this);
    arv->setObjectName(QStringLiteral("arv"));
    QMenu *edit = menuBar->addMenu(QStringLiteral("編集(&E)"));
    edit->setObjectName(QStringLiteral("edit"));
    // The menu holds the designer's own undo and redo actions rather than new ones.
    mnuUndo = ard->undoAction();
    mnuRedo = ard->redoAction();
    edit->addAction(mnuUndo);
    edit->addAction(mnuRedo);
    m_views = new QStackedWidget(this);
    m_views->addWidget(ard);
    m_views->addWidget(arv);

    lstError = new QListWidget(this);
    lstError->setObjectName(QStringLiteral("lstError"));
    splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("imlHSplitter"));
    splitter->addWidget(m_views);
    splitter->addWidget(lstError);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setChildrenCollapsible(false);
    // The error list starts short beneath the views, and neither pane can be collapsed away.
    splitter->setSizes({600, 80});
    m_views->setMinimumHeight(120);
    lstError->setMinimumHeight(40);

    sb = new QStatusBar(this);
    sb->setObjectName(QStringLiteral("sb"));
    sb->setSizeGripEnabled(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->setMenuBar(menuBar);
    layout->addWidget(picBanner);
    layout->addWidget(splitter, 1);
    layout->addWidget(sb);
    resize(1000, 760);

    connect(cmdItemName, &QPushButton::clicked, this, &frmPrintForm::ItemNameSelect);
    connect(cmdOK, &QPushButton::clicked, this, &frmPrintForm::Regist);
    connect(cmdExit, &QPushButton::clicked, this, &frmPrintForm::reject);
    connect(mnuSave, &QAction::triggered, this, &frmPrintForm::SaveOverwrite);
    connect(mnuSaveAs, &QAction::triggered, this, &frmPrintForm::SaveFormAs);
    connect(mnuInportForm, &QAction::triggered, this, &frmPrintForm::InportForm);
    connect(mnuInportSampleForm, &QAction::triggered, this, &frmPrintForm::InportSampleForm);
    connect(mnuExit, &QAction::triggered, this, &frmPrintForm::reject);
    connect(ard, &report::LayoutDesigner::layoutChanged, this, &frmPrintForm::layoutChanged);
    connect(ard, &report::LayoutDesigner::selectionChanged, this, &frmPrintForm::selectionChanged);
    // An import changes the options and the name with the layout: undone,
    // the step gives them back too.
    ard->setCompanion([this] { return QStringList{optionsData(), txtName->TextBox()->text()}; },
                      [this](int field, const QString &text) {
                          // Field numbers follow the list order above: 0 restores the option boxes
                          // and 1 restores the form name.
                          if (field == 0)
                              showOptions(text);
                          else
                              txtName->setText(text);
                      });
    ui::setDialogFrame(this, ui::DialogFrame::Sizable);
}

frmPrintForm::~frmPrintForm()
{
    // The designer's notifications must not reach a window half destroyed.
    disconnect(ard, nullptr, this, nullptr);
}

QString frmPrintForm::formFolder() const
{
    // An ObjectName with no known kind gives an empty folder.
    const PrintFormKind *kind = printFormKindByCode(ObjectName);
    return kind ? kind->formFolder() : QString();
}

void frmPrintForm::showEvent(QShowEvent *event)
{
    if (!m_opened) {
        m_opened = true;
        Load();
    }
    QDialog::showEvent(event);
}

void frmPrintForm::Load()
{
    LoadWindowPosition(this);
    // m_loading keeps selectionChanged from acting while the layout is being loaded.
    m_loading = true;
    ResultModified = false;
    ChooseTab(0);

    const PrintFormKind *kind = printFormKindByCode(ObjectName);
    if (kind) {
        m_displayName = kind->displayName;
        m_sampleFolder = kind->sampleFolder();
    }
    // With no known kind, both option panels are hidden and the display name stays as it was.
    picOnlySelectOption->setVisible(kind && kind->onlySelectOption);
    picDenpyoListOption->setVisible(kind && kind->denpyoListOptions);
    setWindowTitle(QLatin1Char(' ') + m_displayName + QStringLiteral("印刷フォーム"));
    lblTitle->setText(m_displayName + QStringLiteral("印刷フォーム"));

    txtName->setText(FormName);
    bool loaded = true;
    // A given FormName opens that file and locks the name. An empty one starts a new form whose
    // name the user types.
    if (!FormName.isEmpty()) {
        txtName->setEnabled(false);
        loaded = LoadFormLayout(printFormPath(formFolder(), FormName));
        m_newForm = false;
    } else {
        txtName->setEnabled(true);
        m_newForm = true;
    }
    // The page (P) and detail (D) item names feed both the item-name picker and the layout check.
    m_pageItems = fnGetItemNames(ObjectName, QStringLiteral("P"));
    m_detailItems = fnGetItemNames(ObjectName, QStringLiteral("D"));
    // Undo goes back to the form as opened, and no further.
    ard->resetHistory();
    // The options as opened become the baseline that isChanged compares against.
    m_savedOptions = optionsData();
    m_sectionWarned = false;
    m_loading = false;
    if (!loaded) {
        // Editing an unreadable print form would overwrite it with a blank
        // one; the user has been told, and the window goes.
        QTimer::singleShot(0, this, [this] { closeWindow(Rejected); });
        return;
    }
    // A new form starts in the name box, and an existing one in the designer.
    if (m_newForm)
        txtName->setFocus(Qt::OtherFocusReason);
    else
        ard->setFocus(Qt::OtherFocusReason);
}

bool frmPrintForm::LoadFormLayout(const QString &path)
{
    try {
        ard->loadLayoutFile(path);
    } catch (const report::LayoutError &e) {
        ui::showMessage(QStringLiteral("印刷フォームを読み込めません。\r\n") + e.message(), ui::Icon::Exclamation,
                        ui::Buttons::Ok, ui::Answer::Ok, QString(), this);
        return false;
    }
    // The option boxes are updated only after a successful load.
    showOptions(ard->userData());
    return true;
}

void frmPrintForm::showOptions(const QString &userData)
{
    const PrintFormOptions options = PrintFormOptions::fromUserData(userData);
    chkOnlySelect->setChecked(options.OnlySelect);
    chkShohinMeisai->setChecked(options.ShohinMeisai);
    chkDenpyoLine->setChecked(options.DenpyoLine);
}

QString frmPrintForm::optionsData() const
{
    PrintFormOptions options;
    options.OnlySelect = chkOnlySelect->isChecked();
    options.ShohinMeisai = chkShohinMeisai->isChecked();
    options.DenpyoLine = chkDenpyoLine->isChecked();
    return options.toUserData();
}

bool frmPrintForm::SaveFormLayout(const QString &path)
{
    const QString options = optionsData();
    // The options are written into the layout's user data first, so the saved file carries them.
    ard->setUserData(options);
    try {
        ard->saveLayoutFile(path);
    } catch (const std::exception &e) {
        // A text-file error supplies its own message. Any other exception falls back to what(),
        // read in the local 8-bit encoding.
        const auto *text = dynamic_cast<const text::TextFileError *>(&e);
        ui::showMessage(QStringLiteral("印刷フォームを保存できません。\r\n")
                            + (text ? text->message() : QString::fromLocal8Bit(e.what())),
                        ui::Icon::Exclamation, ui::Buttons::Ok, ui::Answer::Ok, QString(), this);
        return false;
    }
    // On success, the saved options and the designer's clean state reset isChanged to false.
    m_savedOptions = options;
    ard->setClean();
    return true;
}

void frmPrintForm::ChooseTab(int index)
{
    ui::WaitCursor wait;
    for (int i = 0; i < 2; ++i)
        lblTab[i]->setStyleSheet(i == index ? kTabChosen : QString());
    // Any index other than 1 shows the designer.
    m_views->setCurrentIndex(index == 1 ? 1 : 0);
    // The preview is rendered afresh from the current layout each time its tab is chosen, and
    // emptied when the designer is shown again.
    if (index == 1)
        arv->setPages(ard->renderPreview());
    else
        arv->setPages({});
}

bool frmPrintForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 2; ++i)
            if (watched == lblTab[i]) {
                ChooseTab(i);
                // The press is consumed, so the label does nothing else with it.
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

bool frmPrintForm::isChanged() const
{
    // A layout edit not yet saved counts as a change. So do option boxes that differ from the
    // options last saved or loaded.
    return ard->isModified() || optionsData() != m_savedOptions;
}

void frmPrintForm::layoutChanged(int kind)
{
    // Only section changes and whole-layout replacements are checked.
    if (kind != report::LayoutDesigner::SectionsChanged && kind != report::LayoutDesigner::LayoutReplaced)
        return;
    // After a warning, the next such notice is passed over once and the flag is cleared: warn,
    // skip one, then check again.
    if (m_sectionWarned) {
        m_sectionWarned = false;
        return;
    }
    // More than one section draws the warning.
    if (ard->layout().sections.size() > 1) {
        ui::showMessage(LayoutCheckText::kSections, ui::Icon::Exclamation, ui::Buttons::Ok, ui::Answer::Ok,
                        LayoutCheckText::kWarningTitle, this);
        m_sectionWarned = true;
    }
}

void frmPrintForm::selectionChanged()
{
    // Selection changes during Load leave the item-name button in its constructed, disabled state.
    if (m_loading)
        return;
    bool field = false;
    for (const auto &ref : ard->selection())
        if (const report::Control *c = ard->control(ref))
            field = field || c->name.startsWith(QLatin1String("Field"));
    // The button is enabled when any selected control's name starts with Field.
    cmdItemName->setEnabled(field);
}

void frmPrintForm::ItemNameSelect()
{
    frmItemName picker(this);
    picker.arrPageItemName = m_pageItems;
    picker.arrDetailItemName = m_detailItems;
    picker.exec();
    const QString result = picker.ResultValue;
    if (result.isEmpty())
        return;
    const auto selection = ard->selection();
    ard->beginStep(); // one step of undo for every field named
    for (int k = 0; k < selection.size(); ++k) {
        const report::Control *c = ard->control(selection[k]);
        if (!c || !c->name.startsWith(QLatin1String("Field")))
            continue;
        // A result starting with 1 is numbered by position: for 1X and three selected fields, the
        // texts become 1X, 2X and 3X. k counts every selected control, so a skipped non-field
        // control still takes up a number.
        ard->setControlText(selection[k],
                            result.startsWith(QLatin1Char('1')) ? QString::number(k + 1) + result.mid(1) : result);
    }
    ard->endStep();
}

bool frmPrintForm::CheckLayout()
{
    // The results replace the error list's contents. Only the hasErrors flag is returned, and in
    // fnRegistForm it changes the question text but never blocks saving.
    const LayoutCheckResult result =
        ::CheckLayout(ard->layout(), ObjectName, m_pageItems, m_detailItems, chkShohinMeisai->isChecked());
    lstError->clear();
    lstError->addItems(result.entries);
    return result.hasErrors;
}

bool frmPrintForm::fnRegistForm(bool hasErrors, bool confirm)
{
    // The name box is rewritten with the cleaned text before each check, so the name that is saved
    // is the one the box shows.
    txtName->setText(fnTrimBlanks(txtName->TextBox()->text()));
    if (txtName->TextBox()->text().isEmpty()) {
        ui::showMessage(kNoName, ui::Icon::Critical, ui::Buttons::Ok, ui::Answer::Ok, QString(), this);
        txtName->setFocus(Qt::OtherFocusReason);
        return false;
    }
    txtName->setText(fnRemoveCrLf(txtName->TextBox()->text()));
    const QString name = txtName->TextBox()->text();
    // fnFileNameRefusal returns the message to show, or an empty string when the name is accepted.
    if (const QString refusal = fnFileNameRefusal(kFormName, name); !refusal.isEmpty()) {
        ui::showMessage(refusal, ui::Icon::Exclamation, ui::Buttons::Ok, ui::Answer::Ok, QString(), this);
        return false;
    }
    const QString folder = formFolder();
    // Only a new form is refused over an existing name; an opened form overwrites its own file.
    if (m_newForm && printFormExists(folder, name)) {
        ui::showMessage(kTaken, ui::Icon::Critical, ui::Buttons::Ok, ui::Answer::Ok, QString(), this);
        txtName->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (confirm) {
        const QString verb = m_newForm ? QStringLiteral("登録") : QStringLiteral("更新");
        QString question = m_displayName + QStringLiteral("印刷フォーム ") + name + QStringLiteral(" を") + verb
                           + QStringLiteral("しますか？");
        // Layout errors do not stop a save. They only put the faulty-definition notice ahead of
        // the question.
        if (hasErrors)
            question = kFaulty + QStringLiteral("\r\n\r\n") + QStringLiteral("このまま、") + question;
        if (ui::showMessage(question, ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::Yes, QString(), this)
            != ui::Answer::Yes)
            return false;
    }
    ui::WaitCursor wait;
    if (!SaveFormLayout(printFormPath(folder, name)))
        return false;
    // ResultModified records that a form file was written during this session.
    ResultModified = true;
    // From now on the window edits the print form it has just written.
    m_newForm = false;
    txtName->setEnabled(false);
    return true;
}

bool frmPrintForm::Regist()
{
    // The check runs first, so its results are listed even when saving is declined or fails. The
    // window closes only after a save succeeds.
    if (!fnRegistForm(CheckLayout(), true))
        return false;
    closeWindow(Accepted);
    return true;
}

void frmPrintForm::SaveOverwrite()
{
    // Overwriting saves without the confirmation question, even when the check found errors.
    fnRegistForm(CheckLayout(), false);
}

void frmPrintForm::SaveFormAs()
{
    frmNameInput dialog(this);
    dialog.setTitle(QStringLiteral("フォーム"));
    dialog.setOriginalName(QString());
    dialog.exec();
    if (!dialog.OK())
        return;
    const QString folder = formFolder();
    // Save As refuses any existing name. The window's own name box and new-or-existing state stay
    // as they were, so later overwrites still use the name box.
    if (printFormExists(folder, dialog.ResultString())) {
        ui::showMessage(kTaken, ui::Icon::Critical, ui::Buttons::Ok, ui::Answer::Ok, QString(), this);
        return;
    }
    ui::WaitCursor wait;
    if (SaveFormLayout(printFormPath(folder, dialog.ResultString())))
        ResultModified = true;
}

void frmPrintForm::importFrom(const QString &folder)
{
    frmList picker(this);
    picker.FormDir = folder;
    picker.FormSufix = QStringLiteral(".rpx");
    picker.exec();
    if (!picker.OK())
        return;
    // The layout, its options and the name it gives: one step of undo.
    ard->beginStep();
    bool loaded = false;
    {
        // The wait cursor covers only the load and ends before the undo step closes.
        ui::WaitCursor wait;
        loaded = LoadFormLayout(printFormPath(folder, picker.ResultFormName()));
    }
    // The imported form's name fills the name box only when the box is blank, and only after a
    // successful load.
    if (loaded && fnTrimBlanks(txtName->TextBox()->text()).isEmpty())
        txtName->setText(picker.ResultFormName());
    // The step is closed even when the load failed.
    ard->endStep();
}

void frmPrintForm::InportForm()
{
    importFrom(formFolder());
}

void frmPrintForm::InportSampleForm()
{
    // Imports from the kind's sample folder, which stays empty for an unknown kind.
    importFrom(m_sampleFolder);
}

void frmPrintForm::reject()
{
    // Yes saves without the confirmation question and keeps the window open if that save fails. No
    // closes and discards the changes. Cancel keeps the window open.
    if (isChanged()) {
        const ui::Answer answer = ui::showMessage(kChanged, ui::Icon::Question, ui::Buttons::YesNoCancel,
                                                  ui::Answer::Yes, QString(), this);
        if (answer == ui::Answer::Cancel)
            return;
        if (answer == ui::Answer::Yes && !fnRegistForm(CheckLayout(), false))
            return;
    }
    closeWindow(Rejected);
}

void frmPrintForm::closeWindow(int result)
{
    SaveWindowPosition(this);
    // closeWindow goes straight to QDialog::done, so it never reaches the change prompt in reject.
    QDialog::done(result);
}
