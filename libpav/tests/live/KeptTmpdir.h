// Test helper: TMPDIR, the system's temporary folder, as it was before the object: set again or
// unset when it goes.
#ifndef PAV_LIBPAV_TESTS_LIVE_KEPTTMPDIR_H
#define PAV_LIBPAV_TESTS_LIVE_KEPTTMPDIR_H

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

namespace pav::test {

class KeptTmpdir {
public:
    KeptTmpdir() : m_set(qEnvironmentVariableIsSet("TMPDIR")), m_value(qgetenv("TMPDIR")) {}
    ~KeptTmpdir() {
        if (m_set)
            qputenv("TMPDIR", m_value);
        else
            qunsetenv("TMPDIR");
    }
    KeptTmpdir(const KeptTmpdir&) = delete;
    KeptTmpdir& operator=(const KeptTmpdir&) = delete;

private:
    bool m_set;
    QByteArray m_value;
};

}  // namespace pav::test

#endif
