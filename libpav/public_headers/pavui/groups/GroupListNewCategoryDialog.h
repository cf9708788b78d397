// Asks for a new category of a shared list's item; open once constructed. The document's OK
// button follows the property "rightButtonEnabled" (a category is not empty).
#ifndef PAVUI_GROUPLISTNEWCATEGORYDIALOG_H
#define PAVUI_GROUPLISTNEWCATEGORYDIALOG_H

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include "pavui/SmartTextField.h"
#include "platform/rillwork/Dialogs.h"

namespace wm::rillwork {
class Dialog;
}

namespace pavui {

class SmartTextField;

class GroupListNewCategoryDialog : public QObject {
    Q_OBJECT
public:
    explicit GroupListNewCategoryDialog(QObject* parent = nullptr);

    void close();
    wm::rillwork::Dialog* dialog() const { return m_dialog; }

signals:
    void categoryAdded(QString category);
    void cancelled();

private slots:
    void onOK();
    void onCancel();
    void onTextChanging(QString text);

private:
    QPointer<wm::rillwork::Dialog> m_dialog;
    QPointer<SmartTextField> m_category;
};

}  // namespace pavui

#endif
