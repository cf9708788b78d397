// Test helper: the platform's own icons (file:///usr/share/icons/...) are found while the helper
// lives, as on a phone: the phone's fixed paths lie below the checkout's platform/sysroot.
#ifndef PAV_LIBPAV_TESTS_PLATFORMICONS_H
#define PAV_LIBPAV_TESTS_PLATFORMICONS_H

#include "platform/sysroot/sysroot.h"
#include "testing/TestPaths.h"

#include <QtCore/QByteArray>

namespace pav::test {

class PlatformIcons {
public:
    PlatformIcons() : m_previous(qgetenv(zel::sysroot::environmentName)) {
        qputenv(zel::sysroot::environmentName,
                QByteArray::fromStdString(pav::testing::sourceDir() + "/platform/sysroot"));
    }
    ~PlatformIcons() { qputenv(zel::sysroot::environmentName, m_previous); }
    PlatformIcons(const PlatformIcons&) = delete;
    PlatformIcons& operator=(const PlatformIcons&) = delete;

private:
    QByteArray m_previous;
};

}  // namespace pav::test

#endif
