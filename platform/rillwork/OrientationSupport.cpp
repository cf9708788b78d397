#include "platform/rillwork/OrientationSupport.h"

#include <QCoreApplication>
#include <QPointer>

namespace wm::rillwork {

OrientationSupport* OrientationSupport::instance() {
    // One per application object; a test's next application gets a fresh one.
    static QPointer<OrientationSupport> st_instance;
    if (!st_instance) st_instance = new OrientationSupport(QCoreApplication::instance());
    return st_instance;
}

void OrientationSupport::setOrientation(UIOrientation::Type orientation) {
    if (orientation == m_orientation) return;
    emit orientationAboutToChange(orientation);
    m_orientation = orientation;
    emit orientationChanged(orientation);
    emit uiOrientationChanged(orientation);
}

}  // namespace wm::rillwork
