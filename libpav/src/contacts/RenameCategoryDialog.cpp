#include "pavui/contacts/RenameCategoryDialog.h"

#include "iface/ObservableMonitor.h"
#include "pav/ContactManager.h"
#include "pav/Log.h"
#include "pavui/CategoryUtil.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextArea.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"

namespace pavui {
namespace {}  // namespace

RenameCategoryDialog::RenameCategoryDialog(QSharedPointer<pav::ContactManager> contacts, int categoryId,
                                           const QString& currentName, QObject* parent)
    : QObject(parent),
      m_contacts(std::move(contacts)),
      m_dialog(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Dialog>(
          QStringLiteral("asset:///CreateCategoryDialog.qml"), this)),
      m_categoryId(categoryId),
      m_currentName(currentName) {
    if (!m_dialog) {
        deleteLater();
        return;
    }
    if (auto* button = m_dialog->findChild<wm::rillwork::Button*>(QStringLiteral("actionButton")))
        connect(button, &wm::rillwork::Button::clicked, this, &RenameCategoryDialog::onRename);
    m_field = new SmartTextArea([this](const QString& text) { return prv_isDuplicate(text); }, textBounds::categoryName,
                                nullptr);
    m_field->setObjectName(QStringLiteral("categoryNameArea"));
    m_field->setHorizontalAlignment(3);
    m_field->setVerticalAlignment(2);
    m_field->requestFocus();
    m_field->setText(m_currentName, false);
    connect(m_field, &SmartTextArea::textChanging, this, &RenameCategoryDialog::onTextChanging);
    if (auto* container = m_dialog->findChild<wm::rillwork::Container*>(QStringLiteral("contentContainer")))
        container->insert(0, m_field);
    else
        m_field->setParent(m_dialog);
    m_dialog->open();
    const QPointer<SmartTextArea> field = m_field;
    const QPointer<wm::rillwork::Dialog> dialog = m_dialog;
    iface::ObservableMonitor::create(
        [field, dialog] {
            if (field) field->setHintText(tr("Enter a category title"));
            if (dialog) {
                dialog->setProperty("dialogTitle", tr("Rename Category"));
                dialog->setProperty("actionLabel", tr("Save"));
            }
            LocaleManager::trackLocale();
        },
        this, QString(), false)
        ->evaluate();
    connect(m_dialog, &wm::rillwork::Dialog::closed, this, &QObject::deleteLater);
}

bool RenameCategoryDialog::prv_isDuplicate(const QString& text) {
    const QString name = text.trimmed();
    const bool duplicate = name != m_currentName && CategoryUtil::categoryNameExists(m_contacts, name);
    if (duplicate && m_dialog) m_dialog->setProperty("showDuplicateError", true);
    return duplicate;
}

void RenameCategoryDialog::prv_close() {
    if (m_dialog && m_dialog->isOpened()) m_dialog->close();
}

void RenameCategoryDialog::onTextChanging(QString text) { CategoryUtil::nameTyped(m_dialog, text); }

void RenameCategoryDialog::onRename() {
    PAV_USER_EVENT("onRename");
    const QString name = m_field ? m_field->text().trimmed() : QString();
    if (name == m_currentName) {
        prv_close();
        return;
    }
    // A blank name is no name; the document keeps the button disabled for it.
    if (name.isEmpty()) return;
    if (QString::compare(name, m_currentName, Qt::CaseInsensitive) != 0 &&
        CategoryUtil::categoryNameExists(m_contacts, name)) {
        if (m_dialog) m_dialog->setProperty("showDuplicateError", true);
        return;
    }
    m_contacts->renameCategory(m_categoryId, name);
    prv_close();
}

}  // namespace pavui
