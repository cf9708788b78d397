// Renames one contact category; open once constructed, deletes itself when the dialog closes. The
// category's own name in another letter case is accepted; other existing names are refused with
// "showDuplicateError"; the unchanged name closes without a request.
#ifndef PAVUI_RENAMECATEGORYDIALOG_H
#define PAVUI_RENAMECATEGORYDIALOG_H

#include "pavui/SmartTextArea.h"
#include "platform/rillwork/Dialogs.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {
class ContactManager;
}

namespace pavui {

class SmartTextArea;

class RenameCategoryDialog : public QObject {
    Q_OBJECT
public:
    RenameCategoryDialog(QSharedPointer<pav::ContactManager> contacts, int categoryId, const QString& currentName,
                         QObject* parent = nullptr);

    wm::rillwork::Dialog* dialog() const { return m_dialog; }

private slots:
    void onRename();
    void onTextChanging(QString text);

private:
    bool prv_isDuplicate(const QString& text);
    void prv_close();

    QSharedPointer<pav::ContactManager> m_contacts;
    QPointer<wm::rillwork::Dialog> m_dialog;
    int m_categoryId;
    QString m_currentName;
    QPointer<SmartTextArea> m_field;
};

}  // namespace pavui

#endif
