/*
 * Shows the properties of the designer's selected controls, or of its current section when nothing
 * is selected, on a two-page stack, and writes the user's edits back through LayoutDesigner.
 * refresh fills every box from the designer with m_filling set, so the change handlers it triggers
 * write nothing back. Each handler passes the editing box's address as a key to changeSelected,
 * setSelectedMeasure or changeSection, and editingFinished on a box calls the designer's endRun.
 * The event filter lets the designer's undo and redo shortcuts win over a box's own, and
 * commitTyping pushes typing not yet confirmed in the focused box.
 */
#include "platform/report/PropertyPanel.h"

#include "platform/report/LayoutDesigner.h"
#include "platform/text/FileFailure.h"
#include "platform/text/LineFile.h"
#include "platform/ui/EntryRule.h"
#include "platform/ui/HalfWidthBox.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QValidator>
#include <QVBoxLayout>

#include <cerrno>

namespace report {

namespace {

// Boxes for positions and sizes in twips; the default minimum allows negatives. A step of 15 is
// 1/96 of an inch (1440 per inch). Without keyboard tracking, valueChanged fires on Enter, focus
// loss or the arrows, not on each keystroke.
QSpinBox *twipsBox(QWidget *parent, int minimum = -kMaxTwips)
{
    auto *box = new ui::HalfWidthBox<QSpinBox>(parent);
    box->setRange(minimum, kMaxTwips);
    box->setSingleStep(15);
    box->setSuffix(QStringLiteral(" tw"));
    box->setKeyboardTracking(false);
    return box;
}

// Gives an empty name for a value outside the enumerators.
QString kindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Label: return QStringLiteral("ラベル");
    case ControlKind::TextBox: return QStringLiteral("テキストボックス");
    case ControlKind::Line: return QStringLiteral("直線");
    case ControlKind::Shape: return QStringLiteral("四角形");
    case ControlKind::Picture: return QStringLiteral("画像");
    }
    return QString();
}

// The largest picture file read: 16 × 1024 × 1024 = 16,777,216 bytes.
const qint64 kPictureLimit = 16 * 1024 * 1024;

// The validator is parented to the edit, so it is deleted with it.
QLineEdit *entryBox(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setValidator(new ui::EntryRule(e));
    return e;
}

// Shows a control's value as it stands (the entry rule is for the user's
// input); leaves the caret where it is while the user types into the box.
void setText(QLineEdit *edit, const QString &text)
{
    // Returning on equal text matters while the user types: setText would move the caret to the
    // end.
    if (edit->text() == text)
        return;
    // The rule is taken off only for this one set and put back, so the user's later typing is
    // checked again.
    const QValidator *rule = edit->validator();
    edit->setValidator(nullptr);
    edit->setText(text);
    edit->setValidator(rule);
}

} // namespace

// The page order is relied on by refresh: index 0 is the control page, index 1 the section page.
PropertyPanel::PropertyPanel(LayoutDesigner *designer) : QWidget(designer), m_designer(designer)
{
    setObjectName(QStringLiteral("propertyPanel"));
    m_kindLabel = new QLabel(this);
    m_kindLabel->setStyleSheet(QStringLiteral("font-weight: bold"));
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildControlPage());
    m_pages->addWidget(buildSectionPage());
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    box->addWidget(m_kindLabel);
    box->addWidget(m_pages);
    box->addStretch();
    // watchBoxes needs the boxes created by the two build calls above, and refresh then fills
    // them.
    watchBoxes();
    refresh();
}

// The build functions connected nameEdit and sectionNameEdit to their commits first, so on
// editingFinished the commit runs before endRun (Qt calls slots in connection order).
void PropertyPanel::watchBoxes()
{
    const auto endRun = [this] { m_designer->endRun(); };
    for (QLineEdit *edit : {nameEdit, textEdit, tagEdit, formatEdit, sectionNameEdit}) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::editingFinished, this, endRun);
    }
    for (QAbstractSpinBox *spin : std::initializer_list<QAbstractSpinBox *>{
             leftBox, topBox, widthBox, heightBox, fontSizeBox, lineWidthBox, sectionHeightBox}) {
        spin->installEventFilter(this);
        connect(spin, &QAbstractSpinBox::editingFinished, this, endRun);
    }
    fontBox->installEventFilter(this);
    // The combo box's edits end when its own line edit finishes editing.
    connect(fontBox->lineEdit(), &QLineEdit::editingFinished, this, endRun);
}

bool PropertyPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A box that accepts ShortcutOverride takes the key as a keypress (its own text undo). Leaving
    // the event ignored and swallowing it lets the designer's action fire instead.
    if (event->type() == QEvent::ShortcutOverride) {
        // The designer's undo and redo, not the box's own undo of its text.
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        for (const QAction *a : {m_designer->undoAction(), m_designer->redoAction()})
            if (a->shortcuts().contains(pressed)) {
                event->ignore();
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

// Called to push what the user typed but has not confirmed. A spin box's interpretText turns its
// text into a value, which fires valueChanged and so the designer's change. Text, tag and format
// are written on each keystroke already, so only the two name boxes need a commit here.
void PropertyPanel::commitTyping()
{
    QWidget *focus = QApplication::focusWidget();
    if (m_filling || !focus || !isAncestorOf(focus))
        return;
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(focus))
        spin->interpretText();
    else if (focus == nameEdit)
        commitName();
    else if (focus == sectionNameEdit)
        commitSectionName();
}

void PropertyPanel::commitName()
{
    // Only the first selected control is renamed; nameEdit is enabled only when exactly one is
    // selected.
    if (m_filling || m_designer->selection().isEmpty())
        return;
    const LayoutDesigner::ControlRef first = m_designer->selection().first();
    const Control *c = m_designer->control(first);
    // An unchanged name makes no call to the designer. A rename the designer refuses is undone on
    // screen by refilling the panel from the control.
    if (c && c->name != nameEdit->text() && !m_designer->renameControl(first, nameEdit->text()))
        refresh();
}

void PropertyPanel::commitSectionName()
{
    if (m_filling)
        return;
    const QString name = sectionNameEdit->text();
    m_designer->changeSection(m_designer->currentSection(), [name](Section &s) { s.name = name; });
}

QWidget *PropertyPanel::buildControlPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    form->setContentsMargins(0, 0, 0, 0);
    nameEdit = entryBox(page, "nameEdit");
    textEdit = entryBox(page, "textEdit");
    tagEdit = entryBox(page, "tagEdit");
    formatEdit = entryBox(page, "formatEdit");
    leftBox = twipsBox(page);
    topBox = twipsBox(page);
    widthBox = twipsBox(page);
    heightBox = twipsBox(page);
    fontBox = new QComboBox(page);
    fontBox->setEditable(true);
    // The box is editable, so any family typed in is taken, not only these four.
    fontBox->addItems({QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ Ｐ明朝"),
                       QStringLiteral("ＭＳ Ｐゴシック")});
    fontSizeBox = new ui::HalfWidthBox<QDoubleSpinBox>(page);
    fontSizeBox->setRange(1, 200);
    fontSizeBox->setDecimals(1);
    fontSizeBox->setSuffix(QStringLiteral(" pt"));
    fontSizeBox->setKeyboardTracking(false);
    boldBox = new QCheckBox(QStringLiteral("太字"), page);
    italicBox = new QCheckBox(QStringLiteral("斜体"), page);
    underlineBox = new QCheckBox(QStringLiteral("下線"), page);
    alignBox = new QComboBox(page);
    alignBox->addItems({QStringLiteral("左"), QStringLiteral("中央"), QStringLiteral("右")});
    valignBox = new QComboBox(page);
    valignBox->addItems({QStringLiteral("上"), QStringLiteral("中央"), QStringLiteral("下")});
    wrapBox = new QCheckBox(QStringLiteral("折り返す"), page);
    borderBox = new QCheckBox(QStringLiteral("枠線を引く"), page);
    // From zero to 1440 twips, one inch.
    lineWidthBox = twipsBox(page, 0);
    lineWidthBox->setMaximum(1440);
    pictureButton = new QPushButton(QStringLiteral("画像の読み込み..."), page);

    auto *styles = new QHBoxLayout;
    styles->addWidget(boldBox);
    styles->addWidget(italicBox);
    styles->addWidget(underlineBox);
    auto *aligns = new QHBoxLayout;
    aligns->addWidget(alignBox);
    aligns->addWidget(valignBox);
    form->addRow(QStringLiteral("名前"), nameEdit);
    form->addRow(QStringLiteral("テキスト"), textEdit);
    form->addRow(QStringLiteral("タグ"), tagEdit);
    form->addRow(QStringLiteral("出力形式"), formatEdit);
    form->addRow(QStringLiteral("左"), leftBox);
    form->addRow(QStringLiteral("上"), topBox);
    form->addRow(QStringLiteral("幅"), widthBox);
    form->addRow(QStringLiteral("高さ"), heightBox);
    form->addRow(QStringLiteral("フォント"), fontBox);
    form->addRow(QStringLiteral("サイズ"), fontSizeBox);
    form->addRow(QString(), styles);
    form->addRow(QStringLiteral("配置"), aligns);
    form->addRow(QString(), wrapBox);
    form->addRow(QString(), borderBox);
    form->addRow(QStringLiteral("線の太さ"), lineWidthBox);
    form->addRow(QString(), pictureButton);

    // Edits through one box, one after the other, are one step of undo.
    auto all = [this](QObject *box, const std::function<void(Control &)> &change) {
        // Edits made by refresh itself are dropped. The box's address is the key that groups
        // successive edits through it.
        if (!m_filling)
            m_designer->changeSelected(change, false, quintptr(box));
    };
    // The name is not written per keystroke as the other texts are: a rename can be refused, and
    // it is tried once on editingFinished.
    connect(nameEdit, &QLineEdit::editingFinished, this, &PropertyPanel::commitName);
    connect(textEdit, &QLineEdit::textEdited, this, [this, all](const QString &t) { all(textEdit, [t](Control &c) { c.text = t; }); });
    connect(tagEdit, &QLineEdit::textEdited, this, [this, all](const QString &t) { all(tagEdit, [t](Control &c) { c.tag = t; }); });
    connect(formatEdit, &QLineEdit::textEdited, this,
            [this, all](const QString &t) { all(formatEdit, [t](Control &c) { c.outputFormat = t; }); });
    // Places and sizes stay on the paper, as a drag keeps them.
    const auto measure = [this](QSpinBox *box, LayoutDesigner::Measure m) {
        connect(box, &QSpinBox::valueChanged, this, [this, box, m](int v) {
            if (!m_filling)
                m_designer->setSelectedMeasure(m, v, quintptr(box));
        });
    };
    measure(leftBox, LayoutDesigner::Measure::Left);
    measure(topBox, LayoutDesigner::Measure::Top);
    measure(widthBox, LayoutDesigner::Measure::Width);
    measure(heightBox, LayoutDesigner::Measure::Height);
    connect(fontBox, &QComboBox::currentTextChanged, this,
            [this, all](const QString &f) { all(fontBox, [f](Control &c) { c.font.family = f; }); });
    connect(fontSizeBox, &QDoubleSpinBox::valueChanged, this,
            [this, all](double v) { all(fontSizeBox, [v](Control &c) { c.font.size = v; }); });
    connect(boldBox, &QCheckBox::toggled, this, [this, all](bool on) { all(boldBox, [on](Control &c) { c.font.bold = on; }); });
    connect(italicBox, &QCheckBox::toggled, this, [this, all](bool on) { all(italicBox, [on](Control &c) { c.font.italic = on; }); });
    connect(underlineBox, &QCheckBox::toggled, this,
            [this, all](bool on) { all(underlineBox, [on](Control &c) { c.font.underline = on; }); });
    // currentIndexChanged gives -1 when the combo box has no current item; qBound turns it into 0
    // (left), and anything above 2 into 2.
    connect(alignBox, &QComboBox::currentIndexChanged, this,
            [this, all](int i) { all(alignBox, [i](Control &c) { c.align = HAlign(qBound(0, i, 2)); }); });
    connect(valignBox, &QComboBox::currentIndexChanged, this,
            [this, all](int i) { all(valignBox, [i](Control &c) { c.valign = VAlign(qBound(0, i, 2)); }); });
    connect(wrapBox, &QCheckBox::toggled, this, [this, all](bool on) { all(wrapBox, [on](Control &c) { c.wordWrap = on; }); });
    connect(borderBox, &QCheckBox::toggled, this, [this, all](bool on) { all(borderBox, [on](Control &c) { c.border = on; }); });
    connect(lineWidthBox, &QSpinBox::valueChanged, this, [this, all](int v) { all(lineWidthBox, [v](Control &c) { c.lineWidth = v; }); });
    connect(pictureButton, &QPushButton::clicked, this, &PropertyPanel::choosePicture);
    return page;
}

QWidget *PropertyPanel::buildSectionPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    form->setContentsMargins(0, 0, 0, 0);
    sectionNameEdit = entryBox(page, "sectionNameEdit");
    newPageBox = new QComboBox(page);
    newPageBox->addItems({QStringLiteral("0 - None"), QStringLiteral("1 - Before"), QStringLiteral("2 - After"),
                          QStringLiteral("3 - BeforeAfter")});
    sectionHeightBox = twipsBox(page, 0);
    deleteSectionButton = new QPushButton(QStringLiteral("セクションの削除"), page);
    form->addRow(QStringLiteral("名前"), sectionNameEdit);
    form->addRow(QStringLiteral("NewPage"), newPageBox);
    form->addRow(QStringLiteral("高さ"), sectionHeightBox);
    form->addRow(QString(), deleteSectionButton);

    // Without a box the key is 0, as for the NewPage box.
    auto section = [this](const std::function<void(Section &)> &change, QObject *box = nullptr) {
        if (!m_filling)
            m_designer->changeSection(m_designer->currentSection(), change, quintptr(box));
    };
    connect(sectionNameEdit, &QLineEdit::editingFinished, this, &PropertyPanel::commitSectionName);
    // The index is stored as is: 0 to 3 follow the order of the items.
    connect(newPageBox, &QComboBox::currentIndexChanged, this,
            [section](int i) { section([i](Section &s) { s.newPage = i; }); });
    connect(sectionHeightBox, &QSpinBox::valueChanged, this,
            [this, section](int v) { section([v](Section &s) { s.height = v; }, sectionHeightBox); });
    connect(deleteSectionButton, &QPushButton::clicked, this,
            [this] { m_designer->deleteSection(m_designer->currentSection()); });
    return page;
}

void PropertyPanel::choosePicture()
{
    // With nothing selected the section page is shown and the button is hidden on it, so this
    // return guards only direct calls.
    if (m_designer->selection().isEmpty())
        return;
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("画像の読み込み"), QString(),
                                                      QStringLiteral("画像 (*.png *.jpg *.jpeg *.bmp *.gif)"));
    if (path.isEmpty())
        return;
    // Fails, as an empty optional, when the file cannot be read.
    const auto read = text::readBytes(path, kPictureLimit);
    // Only a file that could not be read has a reason to tell.
    const QString why = read ? QString() : text::readFailureReason(errno, path);
    const QByteArray bytes = read.value_or(QByteArray());
    QImage image;
    // An empty file or data no image reader decodes gets the same message, with no reason added.
    // The image is decoded only to check the data; the file's bytes, not the image, are stored.
    if (bytes.isEmpty() || !image.loadFromData(bytes)) {
        ui::showMessage(QStringLiteral("画像を読み込めません。") + why + QStringLiteral("\n") + path, ui::Icon::Exclamation,
                        ui::Buttons::Ok, ui::Answer::Ok, QString(), this);
        return;
    }
    // Controls in the selection that are not pictures are left as they are.
    m_designer->changeSelected([bytes](Control &c) {
        if (c.kind == ControlKind::Picture)
            c.picture = bytes;
    });
}

void PropertyPanel::refresh()
{
    // A detached panel keeps the values it last showed.
    if (m_detached)
        return;
    // Set for the whole fill, so the signals each setValue, setChecked or setCurrentIndex sends
    // write nothing back.
    m_filling = true;
    const auto &selection = m_designer->selection();
    const Control *c = selection.isEmpty() ? nullptr : m_designer->control(selection.first());
    if (c) {
        m_pages->setCurrentIndex(0);
        // With several controls selected, the label names the first one's kind and the count of
        // the others: three labels give "ラベル 他 2 個". All other boxes show the first control's
        // values.
        m_kindLabel->setText(selection.size() > 1 ? QStringLiteral("%1 他 %2 個").arg(kindName(c->kind)).arg(selection.size() - 1)
                                                  : kindName(c->kind));
        // Text and font settings are for labels and text boxes only; lines and shapes get no
        // border box.
        const bool text = c->kind == ControlKind::Label || c->kind == ControlKind::TextBox;
        const bool box = c->kind != ControlKind::Line && c->kind != ControlKind::Shape;
        setText(nameEdit, c->name);
        nameEdit->setEnabled(selection.size() == 1);
        setText(textEdit, c->text);
        setText(tagEdit, c->tag);
        setText(formatEdit, c->outputFormat);
        // A line may run up or left: its width and height may be negative.
        widthBox->setMinimum(c->kind == ControlKind::Line ? -kMaxTwips : 0);
        heightBox->setMinimum(c->kind == ControlKind::Line ? -kMaxTwips : 0);
        leftBox->setValue(c->left);
        topBox->setValue(c->top);
        widthBox->setValue(c->width);
        heightBox->setValue(c->height);
        fontBox->setCurrentText(c->font.family);
        fontSizeBox->setValue(c->font.size);
        boldBox->setChecked(c->font.bold);
        italicBox->setChecked(c->font.italic);
        underlineBox->setChecked(c->font.underline);
        alignBox->setCurrentIndex(int(c->align));
        valignBox->setCurrentIndex(int(c->valign));
        wrapBox->setChecked(c->wordWrap);
        borderBox->setChecked(c->border);
        lineWidthBox->setValue(c->lineWidth);
        for (QWidget *w : std::initializer_list<QWidget *>{textEdit, tagEdit, formatEdit, fontBox, fontSizeBox, boldBox,
                                                           italicBox, underlineBox, alignBox, valignBox, wrapBox})
            w->setEnabled(text);
        borderBox->setEnabled(box);
        pictureButton->setVisible(c->kind == ControlKind::Picture);
    } else {
        // A current section index out of range shows an empty, disabled page.
        const int s = m_designer->currentSection();
        const bool has = s >= 0 && s < m_designer->layout().sections.size();
        m_pages->setCurrentIndex(1);
        m_kindLabel->setText(QStringLiteral("セクション"));
        const Section *section = has ? &m_designer->layout().sections[s] : nullptr;
        setText(sectionNameEdit, section ? section->name : QString());
        // A NewPage value stored outside 0 to 3 is shown as the nearest item.
        newPageBox->setCurrentIndex(section ? qBound(0, section->newPage, 3) : 0);
        sectionHeightBox->setValue(section ? section->height : 0);
        for (QWidget *w : std::initializer_list<QWidget *>{sectionNameEdit, newPageBox, sectionHeightBox})
            w->setEnabled(has);
        deleteSectionButton->setEnabled(has && m_designer->layout().sections.size() > 1);
    }
    // Cleared only here: refresh never returns between setting and clearing it.
    m_filling = false;
}

} // namespace report
