// What the setup screens share: a root container loaded from the screen's document and owned by
// the screen (also while the setup dialog shows it), buttons found by name, and observable monitors
// that live as long as the screen. UI thread only.
#ifndef PAVUI_SETUPSCREEN_H
#define PAVUI_SETUPSCREEN_H

#include "pavui/ReceiverSlot.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <boost/function.hpp>

#include <functional>

namespace iface {
class ObservableMonitor;
}

namespace pavui {

// What the "Exit" buttons of the setup screens run.
using ExitOperation = std::function<void()>;

class SetupScreen : public QObject {
    Q_OBJECT
public:
    ~SetupScreen() override;

    // The root container: what the setup dialog shows.
    wm::rillwork::Container* control() const { return m_root; }

protected:
    // "asset:///" + document + ".qml".
    SetupScreen(const QString& document, QObject* parent);

    // clicked() of the named button to the receiver's slot; a missing button stays inert.
    template <class Receiver, class Slot>
    void pro_connectButton(const char* name, Receiver* receiver, Slot slot) {
        if (wm::rillwork::Button* button = prv_button(name))
            connect(button, &wm::rillwork::Button::clicked, receiver, slot);
    }
    void pro_connectButton(const char* name, const ReceiverSlot<>& target);
    // A monitor over the procedure, its first run requested at once.
    void pro_monitor(boost::function<void()> procedure);
    // Logs the user event and runs the exit operation, when there is one.
    static void pro_exit(const char* userEvent, const ExitOperation& exitOperation);
    // A root property the document declares.
    void pro_setProperty(const char* name, const QVariant& value);

private:
    wm::rillwork::Button* prv_button(const char* name) const;

    QPointer<wm::rillwork::Container> m_root;
    QSharedPointer<iface::ObservableMonitor> m_monitor;
};

}  // namespace pavui

#endif
