#include "pavui/SetupScreen.h"

#include "iface/ObservableMonitor.h"
#include "pav/Log.h"
#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"

namespace pavui {

SetupScreen::SetupScreen(const QString& document, QObject* parent)
    : QObject(parent),
      m_root(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
          QStringLiteral("asset:///") + document + QStringLiteral(".qml"))) {}

SetupScreen::~SetupScreen() {
    m_monitor.reset();
    delete m_root.data();
}

void SetupScreen::pro_connectButton(const char* name, const QObject* receiver, const char* slot) {
    if (!m_root) return;
    if (QObject* button = m_root->findChild<QObject*>(QString::fromLatin1(name)))
        connect(button, SIGNAL(clicked()), receiver, slot);
}

void SetupScreen::pro_monitor(boost::function<void()> procedure) {
    m_monitor = iface::ObservableMonitor::createShared(std::move(procedure), QString(), true);
}

void SetupScreen::pro_exit(const char* userEvent, const ExitOperation& exitOperation) {
    PAV_USER_EVENT(userEvent);
    if (exitOperation) exitOperation();
}

void SetupScreen::pro_setProperty(const char* name, const QVariant& value) {
    if (m_root) m_root->setProperty(name, value);
}

}  // namespace pavui
