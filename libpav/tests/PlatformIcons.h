// Test helper: the platform's own icons (file:///usr/share/icons/...) are found while the helper
// lives, as on a phone: the phone's fixed paths lie below a sysroot of the helper's own, which
// links the checkout's icons and takes what the test writes below the phone's other fixed paths.
#ifndef PAV_LIBPAV_TESTS_PLATFORMICONS_H
#define PAV_LIBPAV_TESTS_PLATFORMICONS_H

#include "platform/sysroot/sysroot.h"
#include "testing/TestPaths.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace pav::test {

class PlatformIcons {
public:
    PlatformIcons() : m_previous(qgetenv(zel::sysroot::environmentName)) {
        QDir().mkpath(m_root.filePath("usr/share"));
        QFile::link(QString::fromStdString(pav::testing::sourceDir() + "/platform/sysroot/usr/share/icons"),
                    m_root.filePath("usr/share/icons"));
        qputenv(zel::sysroot::environmentName, QFile::encodeName(m_root.path()));
    }
    ~PlatformIcons() {
        qputenv(zel::sysroot::environmentName, m_previous);
        if (m_previous.isNull()) qunsetenv(zel::sysroot::environmentName);
    }
    PlatformIcons(const PlatformIcons&) = delete;
    PlatformIcons& operator=(const PlatformIcons&) = delete;

private:
    QByteArray m_previous;
    QTemporaryDir m_root;
};

}  // namespace pav::test

#endif
