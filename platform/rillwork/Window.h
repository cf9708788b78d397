// The application's main window: its group id and the card-ready "posted" event.
#ifndef WM_RILLWORK_WINDOW_H
#define WM_RILLWORK_WINDOW_H

#include <QObject>

namespace wm::rillwork {

class Window : public QObject {
    Q_OBJECT
public:
    explicit Window(QObject* parent = nullptr) : QObject(parent) {}
    QString groupId() const { return m_groupId; }
    void setGroupId(QString const& groupId) { m_groupId = groupId; }
    // Test hook: the window was posted to the screen.
    void post() { emit posted(); }

signals:
    void posted();

private:
    QString m_groupId = QStringLiteral("pav-window-group");
};

}  // namespace wm::rillwork

#endif
