#include "pavui/setup/SetupScreen.h"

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

void SetupScreen::pro_connectButton(const char* name, const ReceiverSlot<>& target) {
    if (wm::rillwork::Button* button = prv_button(name)) target.connect(button, &wm::rillwork::Button::clicked);
}

wm::rillwork::Button* SetupScreen::prv_button(const char* name) const {
    return m_root ? m_root->findChild<wm::rillwork::Button*>(QString::fromLatin1(name)) : nullptr;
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
