#include "pavui/contacts/CreateCategoryDialog.h"

#include "iface/ObservableMonitor.h"
#include "pav/ContactManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/CategoryUtil.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextField.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"

namespace pavui {
namespace {}  // namespace

CreateCategoryDialog::CreateCategoryDialog(QSharedPointer<AllServices> services, const ReceiverSlot<>& closedSlot,
                                           QObject* parent)
    : QObject(parent), m_services(std::move(services)) {
    m_dialog = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Dialog>(
        QStringLiteral("asset:///CreateCategoryDialog.qml"), this);
    if (!m_dialog) return;
    if (auto* button = m_dialog->findChild<wm::rillwork::Button*>(QStringLiteral("actionButton")))
        connect(button, &wm::rillwork::Button::clicked, this, &CreateCategoryDialog::onCreateClicked);
    m_field =
        new SmartTextField([this](const QString& text) { return prv_isDuplicate(text); }, textBounds::categoryName);
    m_field->setObjectName(QStringLiteral("categoryNameArea"));
    m_field->setHorizontalAlignment(3);
    m_field->setVerticalAlignment(2);
    connect(m_field, &SmartTextField::textChanging, this, &CreateCategoryDialog::onTextChanging);
    if (auto* container = m_dialog->findChild<wm::rillwork::Container*>(QStringLiteral("contentContainer")))
        container->insert(0, m_field);
    else
        m_field->setParent(m_dialog);
    m_dialog->open();
    const QPointer<SmartTextField> field = m_field;
    iface::ObservableMonitor::create(
        [field] {
            if (field) field->setHintText(tr("Enter a category title"));
            LocaleManager::trackLocale();
        },
        this, QString(), false)
        ->evaluate();
    closedSlot.connect(m_dialog.data(), &wm::rillwork::AbstractDialog::closed);
    m_field->requestFocus();
}

CreateCategoryDialog::~CreateCategoryDialog() {
    if (m_dialog && m_dialog->isOpened()) m_dialog->close();
}

QString CreateCategoryDialog::categoryName() const { return m_field ? m_field->text().trimmed() : QString(); }

bool CreateCategoryDialog::prv_isDuplicate(const QString& text) {
    const bool duplicate =
        CategoryUtil::categoryNameExists(m_services->pavServices()->contactManager(), text.trimmed());
    if (duplicate && m_dialog) m_dialog->setProperty("showDuplicateError", true);
    return duplicate;
}

void CreateCategoryDialog::onTextChanging(QString text) { CategoryUtil::nameTyped(m_dialog, text); }

void CreateCategoryDialog::onCreateClicked() {
    PAV_USER_EVENT("onCreateClicked");
    const QString name = categoryName();
    // A blank name is no category; the document keeps the button disabled for it.
    if (name.isEmpty() || !m_dialog) return;
    const QSharedPointer<pav::ContactManager> contacts = m_services->pavServices()->contactManager();
    if (CategoryUtil::categoryNameExists(contacts, name)) {
        m_dialog->setProperty("showDuplicateError", true);
        return;
    }
    m_createdCategoryId = contacts->addCategory(name);
    m_dialog->close();
}

}  // namespace pavui
