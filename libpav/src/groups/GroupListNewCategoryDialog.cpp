#include "pavui/groups/GroupListNewCategoryDialog.h"

#include "pav/Log.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextField.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"

namespace pavui {

namespace {}  // namespace

GroupListNewCategoryDialog::GroupListNewCategoryDialog(QObject* parent)
    : QObject(parent),
      m_dialog(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Dialog>(
          QStringLiteral("asset:///AddNewListCategoryDialog.qml"), this)) {
    if (!m_dialog) return;
    if (auto* ok = m_dialog->findChild<wm::rillwork::Button*>(QStringLiteral("actionButton")))
        connect(ok, &wm::rillwork::Button::clicked, this, &GroupListNewCategoryDialog::onOK);
    if (auto* cancel = m_dialog->findChild<wm::rillwork::Button*>(QStringLiteral("cancelButton")))
        connect(cancel, &wm::rillwork::Button::clicked, this, &GroupListNewCategoryDialog::onCancel);
    m_category = new SmartTextField([](const QString&) { return false; }, textBounds::listCategory);
    m_category->setObjectName(QStringLiteral("category"));
    m_category->setHintText(tr("Enter a category"));
    if (auto* container = m_dialog->findChild<wm::rillwork::Container*>(QStringLiteral("contentContainer")))
        container->add(m_category);
    else
        m_category->setParent(m_dialog);
    connect(m_category.data(), &SmartTextField::textChanging, this, &GroupListNewCategoryDialog::onTextChanging);
    m_dialog->open();
    m_category->requestFocus();
}

void GroupListNewCategoryDialog::close() {
    if (m_dialog && m_dialog->isOpened()) m_dialog->close();
}

void GroupListNewCategoryDialog::onOK() {
    PAV_USER_EVENT("onOK");
    emit categoryAdded(m_category ? m_category->text() : QString());
    close();
}

void GroupListNewCategoryDialog::onCancel() {
    PAV_USER_EVENT("onCancel");
    emit cancelled();
}

void GroupListNewCategoryDialog::onTextChanging(QString text) {
    if (m_dialog) m_dialog->setProperty("rightButtonEnabled", !text.isEmpty());
}

}  // namespace pavui
