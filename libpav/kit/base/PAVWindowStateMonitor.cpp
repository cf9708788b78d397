#include "pavui/PAVWindowStateMonitor.h"

#include "iface/ObservableMonitor.h"
#include "pav/GlobalsManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/ApplicationStateMonitor.h"
#include "pavui/UiServices.h"
#include "pavui/WindowState.h"

#include <QtCore/QMetaEnum>

namespace pavui {

PAVWindowStateMonitor::PAVWindowStateMonitor(const QSharedPointer<AllServices>& services)
    : QObject(nullptr), m_services(services) {
    new iface::ObservableMonitor([this] { onVisibilityChanged(); }, this, QStringLiteral("onVisibilityChanged"));
    new iface::ObservableMonitor([this] { onForegroundChanged(); }, this, QStringLiteral("onForegroundChanged"));
    new iface::ObservableMonitor([this] { onQuitting(); }, this, QStringLiteral("onQuitting"));
}

PAVWindowStateMonitor::~PAVWindowStateMonitor() = default;

void PAVWindowStateMonitor::sendWindowState(int state) {
    QString key;
    const QMetaObject& meta = WindowState::staticMetaObject;
    for (int i = 0; i < meta.enumeratorCount(); ++i) {
        const QMetaEnum enumerator = meta.enumerator(i);
        if (QLatin1String(enumerator.name()) != QLatin1String("Type")) continue;
        key = QString::fromLatin1(enumerator.valueToKey(state));
        break;
    }
    m_services->pavServices()->globalsManager()->sendWindowState(key);
}

void PAVWindowStateMonitor::onVisibilityChanged() {
    const bool visible = m_services->uiServices()->applicationStateMonitor()->isVisible();
    sendWindowState(visible ? WindowState::Visible : WindowState::Hidden);
}

void PAVWindowStateMonitor::onForegroundChanged() {
    const QSharedPointer<ApplicationStateMonitor> state = m_services->uiServices()->applicationStateMonitor();
    // The visible flag is read only in full screen: a change of visibility alone does not re-run this.
    if (state->isFullscreen() && state->isVisible())
        m_services->pavServices()->globalsManager()->clearSystemNotifications();
}

void PAVWindowStateMonitor::onQuitting() {
    if (m_services->uiServices()->applicationStateMonitor()->isAboutToQuit()) sendWindowState(WindowState::Closed);
}

}  // namespace pavui
