// One in-conversation toast: the other party's avatar and name, the state icon and summary of the
// conversation's last message, and a close button. It asks to go after 7 seconds unless pointed at
// its conversation again. UI thread only.
#ifndef PAVUI_TOASTELEMENT_H
#define PAVUI_TOASTELEMENT_H

#include "platform/rillwork/Control.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

class QTimer;

namespace iface {
class ObservableMonitor;
}
namespace wm::rillwork {
class TapEvent;
}

namespace pavui {

class AllServices;

class ToastElement : public wm::rillwork::CustomControl {
    Q_OBJECT
public:
    static constexpr int st_lifetimeMs = 7000;

    ToastElement(QSharedPointer<AllServices> services, const QString& conversationUri);
    ~ToastElement() override;

    const QString& conversationUri() const { return m_conversationUri; }
    // Redraws for the conversation and restarts the lifetime.
    void setConversation(const QString& conversationUri);
    QTimer* timer() const { return m_timer; }

signals:
    void triggered(QString convId);
    void dismissed(QString convId);

private slots:
    void onTapped(wm::rillwork::TapEvent* event);
    void onDismissed(wm::rillwork::TapEvent* event);
    void onTimeout();

private:
    void prv_refresh();
    void prv_monitor();

    QString m_conversationUri;
    QSharedPointer<AllServices> m_services;
    QSharedPointer<iface::ObservableMonitor> m_monitor;
    QTimer* m_timer;
};

}  // namespace pavui

#endif
