/*
 * A dialog asking for a name of the kind m_title gives. Each show not caused by the window system
 * clears the result, builds the caption and prompt from m_title and puts m_originalName in the
 * field. InputOK accepts only a non-empty name that fnFileNameRefusal does not refuse; it stores
 * that name in m_result and sets m_ok. Cancel rejects. A KeyNavigator set up once in the
 * constructor moves the focus between the three controls.
 */
#include "core/dialogs/frmNameInput.h"

#include "core/Routines.h"
#include "core/WindowMemory.h"
#include "core/controls/ucJaInput.h"
#include "platform/ui/DialogFrame.h"
#include "platform/ui/KeyNavigator.h"
#include "platform/ui/MessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
const QString kCaptionEnd = QStringLiteral("名入力");
const QString kPromptEnd = QStringLiteral("名を入力してください。");
const QString kEmptyName = QStringLiteral("名前を入力してください。");
} // namespace

frmNameInput::frmNameInput(QWidget *parent)
    : QDialog(parent), txtString(new ucJaInput(this)), cmdOK(new QPushButton(QStringLiteral("ＯＫ"), this)),
      cmdCancel(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(ESC)"), this)), lblPrompt(new QLabel(this)),
      m_keys(new ui::KeyNavigator(this))
{
    setObjectName(QStringLiteral("frmNameInput"));
    txtString->setObjectName(QStringLiteral("txtString"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));

    // Enter is the key handling's, not the dialog's default button.
    for (QPushButton *button : {cmdOK, cmdCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblPrompt);
    layout->addWidget(txtString);
    layout->addLayout(buttons);
    txtString->setMinimumWidth(320);

    connect(cmdOK, &QPushButton::clicked, this, &frmNameInput::InputOK);
    connect(cmdCancel, &QPushButton::clicked, this, &frmNameInput::InputCancel);
    setUpKeys();
    ui::setDialogFrame(this, ui::DialogFrame::Fixed);
}

void frmNameInput::setUpKeys()
{
    using ui::NavKey;
    // Down on both buttons, Left on OK and Right on Cancel are bound to nothing, an action that
    // does nothing.
    const auto ok = [this] { InputOK(); };
    const auto cancel = [this] { InputCancel(); };
    const auto nothing = [] {};

    m_keys->setAction(nullptr, NavKey::Escape, cancel);
    m_keys->setMove(nullptr, NavKey::Home, txtString);
    m_keys->setMove(nullptr, NavKey::End, cmdOK);

    // Enter in the name field only moves to OK; the name is confirmed with Enter on OK or with a
    // click.
    m_keys->setMove(txtString, NavKey::Enter, cmdOK);
    m_keys->setMove(txtString, NavKey::Down, cmdOK);

    m_keys->setAction(cmdOK, NavKey::Enter, ok);
    m_keys->setMove(cmdOK, NavKey::Up, txtString);
    m_keys->setAction(cmdOK, NavKey::Down, nothing);
    m_keys->setMove(cmdOK, NavKey::Right, cmdCancel);
    m_keys->setAction(cmdOK, NavKey::Left, nothing);

    m_keys->setAction(cmdCancel, NavKey::Enter, cancel);
    m_keys->setMove(cmdCancel, NavKey::Up, txtString);
    m_keys->setAction(cmdCancel, NavKey::Down, nothing);
    m_keys->setAction(cmdCancel, NavKey::Right, nothing);
    m_keys->setMove(cmdCancel, NavKey::Left, cmdOK);
}

void frmNameInput::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show event from the window system, such as restoring the minimized dialog, keeps what has
    // been typed.
    if (event->spontaneous())
        return;
    CenterForm(this);
    setTabOrder(txtString, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    m_ok = false;
    m_result.clear();
    setWindowTitle(m_title + kCaptionEnd);
    lblPrompt->setText(m_title + kPromptEnd);
    // An empty m_originalName leaves the text from the previous show in the field.
    if (!m_originalName.isEmpty())
        txtString->setText(m_originalName);
    txtString->setFocus(Qt::OtherFocusReason);
}

void frmNameInput::InputOK()
{
    // Text trims blanks, so a name made only of spaces is refused here.
    if (txtString->Text().isEmpty()) {
        ui::showMessage(kEmptyName, ui::Icon::Critical, ui::Buttons::Ok, ui::Answer::Ok, QString(), this);
        return;
    }
    // The raw box text is cleaned by fnRemoveCrLf and written back, so the field shows what is
    // checked; Text then trims it again for the file-name check.
    const QString cleaned = fnRemoveCrLf(txtString->TextBox()->text());
    txtString->setText(cleaned);
    if (const QString refusal = fnFileNameRefusal(m_title + QStringLiteral("名"), txtString->Text());
        !refusal.isEmpty()) {
        ui::showMessage(refusal, ui::Icon::Exclamation, ui::Buttons::Ok, ui::Answer::Ok, QString(), this);
        return;
    }
    m_result = txtString->Text();
    m_ok = true;
    accept();
}

void frmNameInput::InputCancel()
{
    reject();
}
