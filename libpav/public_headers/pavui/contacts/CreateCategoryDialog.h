// Asks for the name of a new contact category and creates it; open once constructed. A name that
// exists already (ignoring case) is refused with "showDuplicateError". The slot is called when the
// dialog closes; it then reads createdCategoryId (0: nothing created) and categoryName.
#ifndef PAVUI_CREATECATEGORYDIALOG_H
#define PAVUI_CREATECATEGORYDIALOG_H

#include "pavui/ReceiverSlot.h"
#include "pavui/SmartTextField.h"
#include "platform/rillwork/Dialogs.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pavui {

class AllServices;
class SmartTextField;

class CreateCategoryDialog : public QObject {
    Q_OBJECT
public:
    CreateCategoryDialog(QSharedPointer<AllServices> services, const ReceiverSlot<>& closedSlot,
                         QObject* parent = nullptr);
    // Closes the dialog when it is still open.
    ~CreateCategoryDialog() override;

    int createdCategoryId() const { return m_createdCategoryId; }
    // The trimmed text of the name field.
    QString categoryName() const;
    wm::rillwork::Dialog* dialog() const { return m_dialog; }

private slots:
    void onCreateClicked();
    void onTextChanging(QString text);

private:
    bool prv_isDuplicate(const QString& text);

    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::Dialog> m_dialog;
    int m_createdCategoryId = 0;
    QPointer<SmartTextField> m_field;
};

}  // namespace pavui

#endif
