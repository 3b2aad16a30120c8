#include "core/controls/ucIDInput.h"

namespace {
QString idCharacters()
{
    return QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ+-@");
}
} // namespace

ucIDInput::ucIDInput(QWidget *parent) : ucTextInput(idCharacters(), 14, Qt::AlignLeft, ImeMode::Disabled, parent)
{
}

QChar ucIDInput::idCharacter(QChar c)
{
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        return c.toUpper();
    return idCharacters().contains(c) ? c : QChar();
}

QChar ucIDInput::filterChar(QChar c) const
{
    if (c == QLatin1Char('*'))
        return m_forSearch ? c : QChar();
    return idCharacter(c);
}
