#pragma once

#include "core/Globals.h"
#include "platform/db/Connection.h"

#include <sqlite3.h>

namespace testsupport {

// Counts the statements the engine compiles on the program's connection
// while it lives: the engine asks its authorizer about each statement as it
// compiles it, once, and an update once for each column it sets (a run of
// such questions counts as one statement).
class StatementCompiles {
public:
    StatementCompiles() { sqlite3_set_authorizer(connection().handle(), &StatementCompiles::asked, this); }
    ~StatementCompiles() { sqlite3_set_authorizer(connection().handle(), nullptr, nullptr); }
    StatementCompiles(const StatementCompiles &) = delete;
    StatementCompiles &operator=(const StatementCompiles &) = delete;

    int count() const { return m_count; }

private:
    static int asked(void *self, int action, const char *, const char *, const char *, const char *)
    {
        auto &me = *static_cast<StatementCompiles *>(self);
        switch (action) {
        case SQLITE_UPDATE:
            if (me.m_last != SQLITE_UPDATE)
                ++me.m_count;
            break;
        case SQLITE_SELECT:
        case SQLITE_INSERT:
        case SQLITE_DELETE:
        case SQLITE_TRANSACTION:
        case SQLITE_SAVEPOINT:
            ++me.m_count;
            break;
        default:
            break;
        }
        me.m_last = action;
        return SQLITE_OK;
    }

    int m_count = 0;
    int m_last = 0;
};

} // namespace testsupport
