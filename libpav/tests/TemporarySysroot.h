// $ZEL_SYSROOT in a temporary folder while the object lives: what the code under test writes below
// the phone's fixed paths (its shared area, its photos) lands there, not in the machine's /accounts.
#ifndef PAV_TESTS_TEMPORARYSYSROOT_H
#define PAV_TESTS_TEMPORARYSYSROOT_H

#include "platform/sysroot/sysroot.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace pav::test {

class TemporarySysroot {
public:
    TemporarySysroot() : m_previous(qgetenv(zel::sysroot::environmentName)) {
        qputenv(zel::sysroot::environmentName, QFile::encodeName(m_root.path()));
    }
    ~TemporarySysroot() {
        qputenv(zel::sysroot::environmentName, m_previous);
        if (m_previous.isNull()) qunsetenv(zel::sysroot::environmentName);
    }
    TemporarySysroot(const TemporarySysroot&) = delete;
    TemporarySysroot& operator=(const TemporarySysroot&) = delete;

    QString path() const { return m_root.path(); }
    QString filePath(const QString& name) const { return m_root.filePath(name); }

private:
    QByteArray m_previous;
    QTemporaryDir m_root;
};

}  // namespace pav::test

#endif
