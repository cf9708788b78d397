#include "pavui/profile/CustomStatusEditor.h"

#include "iface/FilteredList.h"
#include "iface/MapUtil.h"
#include "iface/ObservableMonitor.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav/RandomUtil.h"
#include "pav_ccl/PAVCcl.h"
#include "pav_ccl/PAVCclEventAttributes.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/ComputedListItemManager.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextArea.h"
#include "pavui/SmartTextField.h"
#include "pavui/UIStyleManager.h"
#include "pavui/UiServices.h"
#include "pavui/profile/StatusDeletionUndo.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/TextStyle.h"

#include <QtCore/QCoreApplication>

namespace pavui {

namespace {

bool acceptAll(const QString&) { return false; }

class CustomStatusListItem : public ComputedListItem<CustomStatusEditorCallbacks> {
    Q_OBJECT
public:
    CustomStatusListItem() {
        m_label = new wm::rillwork::Label;
        m_label->textStyle()->setBase(QStringLiteral("TitleText"));
        auto* quota = new wm::rillwork::StackLayoutProperties;
        quota->setSpaceQuota(1);
        m_label->setLayoutProperties(quota);
        m_editor = new SmartTextArea(&acceptAll, textBounds::customStatus, nullptr);
        m_editor->setVisible(false);
        setRoot(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
            QStringLiteral("asset:///CustomStatusListItem.qml")));
        if (!root()) {
            delete m_label;
            delete m_editor;
            return;
        }
        if (auto* container = root()->findChild<wm::rillwork::Container*>(QStringLiteral("statusContainer"))) {
            container->add(m_label);
            container->add(m_editor);
        }
        auto* tap = new wm::rillwork::TapHandler(m_label);
        connect(tap, &wm::rillwork::TapHandler::tapped, this, &CustomStatusListItem::onTap);
        m_label->addGestureHandler(tap);
        if (auto* remove = root()->findChild<wm::rillwork::ActionItem*>(QStringLiteral("deleteStatusAction")))
            connect(remove, &wm::rillwork::ActionItem::triggered, this, &CustomStatusListItem::onDeleteStatus);
        connect(root(), SIGNAL(busySetChanged()), this, SLOT(onBusySetChanged()));
        connect(m_editor, &SmartTextArea::textChanged, this, &CustomStatusListItem::onStatusChanged);
    }

    SmartTextArea* editor() const { return m_editor; }
    wm::rillwork::Label* label() const { return m_label; }

public slots:
    void onDeleteStatus() {
        PAV_USER_EVENT("onDeleteStatus");
        const pav::StatusType status = prv_status();
        if (!m_allservices || !m_activityContext) return;
        const QSharedPointer<pav::StatusManager> manager = m_allservices->pavServices()->statusManager();
        manager->removeStatus(status.id());
        // Each toast reaches its own undo, which keeps the entry as it is now.
        auto* undo = new StatusDeletionUndo(manager, status, m_activityContext.data());
        m_activityContext->showSystemToast(
            tr("Status message deleted"), QUrl(), wm::system::SystemUiPosition::BottomCenter, tr("Undo"),
            {undo, &StatusDeletionUndo::undoDeletion}, wm::system::SystemUiModality::Application);
    }
    void onTap(wm::rillwork::TapEvent*) {
        PAV_USER_EVENT("onTap");
        m_label->setVisible(false);
        m_editor->setVisible(true);
        m_editor->requestFocus();
    }
    void onStatusChanged(QString statusMessage) {
        const QString text = statusMessage.trimmed();
        const pav::StatusType status = prv_status();
        if (m_allservices && !text.isEmpty() && text != status.status())
            m_allservices->pavServices()->statusManager()->changeStatus(
                pav::StatusType(status.id(), status.showBusy(), status.readOnly(), text));
        m_editor->loseFocus();
        m_editor->setVisible(false);
        m_label->setVisible(true);
    }
    void onBusySetChanged() {
        PAV_USER_EVENT("onBusySetChanged");
        const bool busy = root() && root()->property("busySet").toBool();
        const pav::StatusType status = prv_status();
        if (m_allservices && m_data.isValid() && busy != status.showBusy())
            m_allservices->pavServices()->statusManager()->changeStatus(
                pav::StatusType(status.id(), busy, status.readOnly(), status.status()));
    }

protected:
    void updateContent() override {
        if (!root()) return;
        const pav::StatusType status = prv_status();
        root()->setProperty("busySet", status.showBusy());
        root()->setProperty("statusMessage", status.status());
        m_label->textStyle()->setColor(m_allservices->uiServices()->uiStyleManager()->primaryTextColor());
        {
            // Set by the program: not an edit of the user.
            const QSignalBlocker blocker(m_editor);
            m_editor->setText(status.status(), false);
        }
        m_label->setText(status.status());
    }

private:
    pav::StatusType prv_status() const { return iface::MapUtil::variantTo<pav::StatusType>(m_data); }

    wm::rillwork::Label* m_label = nullptr;
    SmartTextArea* m_editor = nullptr;
};

using CustomStatusListItemManager = ComputedListItemManager<CustomStatusListItem, CustomStatusEditorCallbacks>;

}  // namespace

CustomStatusEditor::CustomStatusEditor(QSharedPointer<AllServices> services,
                                       QSharedPointer<NavigationContext> navigationContext,
                                       QSharedPointer<ActivityContext> activityContext, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {
    m_sheet = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Sheet>(
        QStringLiteral("asset:///CustomStatusEditorSheet.qml"), this);
    m_field = new SmartTextField(&acceptAll, textBounds::customStatus, this);
    m_statuses = m_services->pavServices()->statusManager()->statuses();
    m_editable =
        iface::FilteredList<pav::StatusType>::create(iface::ObservableList<pav::StatusType>(m_statuses.data()),
                                                     [](pav::StatusType status) { return !status.readOnly(); });
    m_field->setHintText(tr("New status"));
    if (!m_sheet) return;
    if (auto* container = m_sheet->findChild<wm::rillwork::Container*>(QStringLiteral("addStatusContainer")))
        container->add(m_field);
    // An empty list says why it is empty and what to do.
    iface::ObservableMonitor::create([this] { m_sheet->setProperty("hasStatuses", m_editable.size() > 0); }, this,
                                     QStringLiteral("customStatusesShown"), true);
    if (auto* list = m_sheet->findChild<wm::rillwork::ListView*>(QStringLiteral("customStatusListView"))) {
        list->setDataModel(new pav::DataModelAdapter<pav::StatusType>(m_editable, this));
        auto* provider =
            new CustomStatusListItemManager(m_services, std::move(navigationContext), std::move(activityContext), {});
        provider->setParent(this);
        list->setListItemProvider(provider);
    }
    if (auto* add = m_sheet->findChild<wm::rillwork::ActionItem*>(QStringLiteral("addStatusAction")))
        connect(add, &wm::rillwork::ActionItem::triggered, this, &CustomStatusEditor::onAddStatusClicked);
    connect(m_field, &SmartTextField::textChanged, this, &CustomStatusEditor::onStatusAdded);
}

CustomStatusEditor::~CustomStatusEditor() = default;

int CustomStatusEditor::unusedStatusId(const pav::StatusManager::List& statuses) {
    for (;;) {
        const int id = static_cast<int>(pav::RandomUtil::random32() & 0x7fffffffu);
        if (id <= 0) continue;
        bool used = false;
        for (int i = 0, n = statuses.size(); i < n && !used; ++i) used = statuses.at(i).id() == id;
        if (!used) return id;
    }
}

void CustomStatusEditor::onAddStatusClicked() {
    PAV_USER_EVENT("onAddStatusClicked");
    if (!m_sheet) return;
    if (auto* container = m_sheet->findChild<wm::rillwork::Container*>(QStringLiteral("addStatusContainer")))
        container->setVisible(true);
    m_field->requestFocus();
}

void CustomStatusEditor::onStatusAdded(QString text) {
    PAV_USER_EVENT("onStatusAdded");
    if (text.trimmed().isEmpty()) return;
    const bool busy = m_sheet && m_sheet->property("busySet").toBool();
    m_services->pavServices()->statusManager()->addStatus(
        pav::StatusType(unusedStatusId(*m_statuses), busy, false, text));
    m_field->loseFocus();
    m_field->setText(QString());
    if (m_sheet) {
        if (auto* container = m_sheet->findChild<wm::rillwork::Container*>(QStringLiteral("addStatusContainer")))
            container->setVisible(false);
    }
    bool known = false;
    for (int i = 0, n = m_editable->size(); i < n && !known; ++i) known = m_editable->at(i).status() == text;
    if (!known)
        pav_ccl::PAVCcl(QString()).logCustomEvent(QStringLiteral("onCustomStatusAdded"),
                                                  pav_ccl::PAVCclEventAttributes());
}

}  // namespace pavui

#include "CustomStatusEditor.moc"
