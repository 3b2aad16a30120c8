/*
 * Loads a slip and, when the reader was made with lines, its lines into a Denpyo through
 * statements held for the reader's life. read does the work, and Load turns a stored-value error
 * into one naming the slip after resetting both statements.
 */
#include "model/DenpyoReader.h"

#include "core/Globals.h"
#include "model/Denpyo.h"
#include "model/UnreadableRecord.h"
#include "platform/db/DbError.h"
#include "platform/db/Connection.h"

DenpyoReader::DenpyoReader(bool withLines) : m_row(connection().cached(Denpyo::SelectStatement()))
{
    // Without lines m_lines stays empty and read skips the lines.
    if (withLines)
        m_lines.emplace(connection().cached(Meisais::SelectStatement()));
}

bool DenpyoReader::Load(Denpyo &d, qint32 denpyoID)
{
    try {
        return read(d, denpyoID);
    } catch (const db::StoredValueError &error) {
        // The next read starts afresh; this slip stays cleared.
        m_row.reset();
        if (m_lines)
            m_lines->reset();
        d.ItemClear();
        throw unreadable::ofSlip(error, denpyoID);
    }
}

bool DenpyoReader::read(Denpyo &d, qint32 denpyoID)
{
    d.ItemClear();
    m_row.reset();
    m_row.bindInt(1, denpyoID);
    const bool found = d.Fetch(m_row, m_texts, m_dates);
    // A statement left on its row would keep the database locked.
    m_row.reset();
    if (!found)
        return false;
    if (m_lines) {
        try {
            m_lines->reset();
            m_lines->bindInt(1, denpyoID);
            d.m_meisais->LoadFrom(*m_lines);
            m_lines->reset();
        } catch (...) {
            d.ItemClear();
            throw;
        }
    }
    d.m_isNew = false;
    return true;
}
