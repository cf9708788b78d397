// Test helper: the platform's own icons (file:///usr/share/icons/...) are found while the helper
// lives, as on a phone: the phone's fixed paths lie below a sysroot of the helper's own, which
// links the checkout's icons and takes what the test writes below the phone's other fixed paths.
#ifndef PAV_LIBPAV_TESTS_PLATFORMICONS_H
#define PAV_LIBPAV_TESTS_PLATFORMICONS_H

#include "libpav/tests/TemporarySysroot.h"
#include "testing/TestPaths.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace pav::test {

class PlatformIcons {
public:
    PlatformIcons() {
        QDir().mkpath(m_root.filePath("usr/share"));
        QFile::link(QString::fromStdString(pav::testing::sourceDir() + "/platform/sysroot/usr/share/icons"),
                    m_root.filePath("usr/share/icons"));
    }

private:
    TemporarySysroot m_root;
};

}  // namespace pav::test

#endif
