#pragma once

#include <sys/types.h>
#include <unistd.h>

namespace testsupport {

// While one lives, a test run as root acts as the unprivileged user nobody
// (its effective ids only, for every thread of the process), so that a
// folder of mode 000 refuses it as it refuses the program's user: root may
// read any folder. Run as another user, it changes nothing. The folders on
// the way to what the test looks at must let nobody through.
class Unprivileged {
public:
    Unprivileged()
    {
        if (::geteuid() != 0 || ::setegid(kNobody) != 0)
            return;
        m_switched = ::seteuid(kNobody) == 0;
        if (!m_switched)
            (void)::setegid(0);
    }
    ~Unprivileged()
    {
        if (m_switched && ::seteuid(0) == 0)
            (void)::setegid(0);
    }
    Unprivileged(const Unprivileged &) = delete;
    Unprivileged &operator=(const Unprivileged &) = delete;

    // False when the test runs as root and could not become nobody.
    bool acts() const { return m_switched || ::geteuid() != 0; }

private:
    static constexpr uid_t kNobody = 65534;
    bool m_switched = false;
};

} // namespace testsupport
