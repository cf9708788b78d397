// Asks for the name of an assignee who is not a member of the group; open once constructed.
#ifndef PAVUI_GROUPLISTASSIGNTODIALOG_H
#define PAVUI_GROUPLISTASSIGNTODIALOG_H

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include "platform/rillwork/Dialogs.h"

namespace wm::rillwork {
class Dialog;
}

namespace pavui {

class GroupListAssignToDialog : public QObject {
    Q_OBJECT
public:
    explicit GroupListAssignToDialog(QObject* parent = nullptr);

    void close();
    wm::rillwork::Dialog* dialog() const { return m_dialog; }

signals:
    void nameAdded(QString name);
    void cancelled();

private slots:
    void onOK();
    void onCancel();

private:
    QPointer<wm::rillwork::Dialog> m_dialog;
};

}  // namespace pavui

#endif
