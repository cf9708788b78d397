#include "pavui/groups/GroupListAssignToDialog.h"

#include "pav/Log.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/TextLimit.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/TextControls.h"

namespace pavui {

GroupListAssignToDialog::GroupListAssignToDialog(QObject* parent)
    : QObject(parent),
      m_dialog(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Dialog>(
          QStringLiteral("asset:///AddNewAssignedToDialog.qml"), this)) {
    if (!m_dialog) return;
    auto* ok = m_dialog->findChild<wm::rillwork::Button*>(QStringLiteral("actionButton"));
    if (ok) connect(ok, &wm::rillwork::Button::clicked, this, &GroupListAssignToDialog::onOK);
    // OK waits for a name: blanks are none.
    auto* name = m_dialog->findChild<wm::rillwork::TextField*>(QStringLiteral("assignTo"));
    if (name) new TextLimit(name, textBounds::assigneeName);
    if (ok && name)
        connect(name, &wm::rillwork::TextField::textChanging, ok,
                [ok](const QString& text) { ok->setEnabled(!text.trimmed().isEmpty()); });
    if (auto* cancel = m_dialog->findChild<wm::rillwork::Button*>(QStringLiteral("cancelButton")))
        connect(cancel, &wm::rillwork::Button::clicked, this, &GroupListAssignToDialog::onCancel);
    m_dialog->open();
    if (name) name->requestFocus();
}

void GroupListAssignToDialog::close() {
    if (m_dialog && m_dialog->isOpened()) m_dialog->close();
}

void GroupListAssignToDialog::onOK() {
    PAV_USER_EVENT("onOK");
    auto* field = m_dialog ? m_dialog->findChild<wm::rillwork::TextField*>(QStringLiteral("assignTo")) : nullptr;
    emit nameAdded(field ? field->text() : QString());
    close();
}

void GroupListAssignToDialog::onCancel() {
    PAV_USER_EVENT("onCancel");
    emit cancelled();
}

}  // namespace pavui
