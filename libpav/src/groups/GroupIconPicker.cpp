#include "pavui/groups/GroupIconPicker.h"

#include "iface/ObservableMonitor.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pavui/AllServices.h"
#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/QListDataModel.h"
#include "platform/rillwork/pickers/FilePicker.h"

#include <utility>

namespace pavui {

namespace {
// Placement of an action on the page's bar.
const int st_onBar = 2;
}  // namespace

// One stock icon of the list.
class GroupIconPickerListItem : public wm::rillwork::CustomControl {
public:
    GroupIconPickerListItem() {
        if (auto* root = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
                QStringLiteral("asset:///GroupIconPickerListItem.qml")))
            setRoot(root);
    }
    void show(const wm::rillwork::Image& image) {
        if (auto* view = findChild<wm::rillwork::ImageView*>(QStringLiteral("image"))) view->setImage(image);
    }
};

wm::rillwork::VisualNode* GroupIconPickerListItemManager::createItem(wm::rillwork::ListView*, const QString&) {
    return new GroupIconPickerListItem;
}

void GroupIconPickerListItemManager::updateItem(wm::rillwork::ListView*, wm::rillwork::VisualNode* item, const QString&,
                                                const QVariantList&, const QVariant& data) {
    if (auto* row = dynamic_cast<GroupIconPickerListItem*>(item))
        row->show(data.canConvert<wm::rillwork::Image>() ? data.value<wm::rillwork::Image>() : wm::rillwork::Image());
}

GroupIconPicker::GroupIconPicker(QSharedPointer<AllServices> services, Callback callback)
    : GroupIconPicker(services ? services->groupManager() : QSharedPointer<pav::GroupManager>(), std::move(callback)) {
    m_services = std::move(services);
}

GroupIconPicker::GroupIconPicker(QSharedPointer<pav::GroupManager> groupManager, Callback callback)
    : m_callback(std::move(callback)), m_sheet(new wm::rillwork::Sheet) {
    m_page = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
        QStringLiteral("asset:///GroupIconPicker.qml"));
    if (m_page) {
        m_sheet->setContent(m_page);
        if (m_page->titleBar() && m_page->titleBar()->dismissAction())
            connect(m_page->titleBar()->dismissAction(), &wm::rillwork::ActionItem::triggered, m_sheet.data(),
                    &wm::rillwork::Sheet::close);

        auto* model = new wm::rillwork::QListDataModel<wm::rillwork::Image>;
        const pav::GroupManager::Icons icons = groupManager ? groupManager->groupIcons() : pav::GroupManager::Icons();
        for (int i = 0; i < icons.size(); ++i) model->append(icons.value(QString::number(i)));
        if (auto* list = m_page->findChild<wm::rillwork::ListView*>(QStringLiteral("listView"))) {
            list->setListItemProvider(new GroupIconPickerListItemManager);
            list->setDataModel(model);
            connect(list, &wm::rillwork::ListView::triggered, this, &GroupIconPicker::triggered);
        } else {
            delete model;
        }

        auto* custom = new wm::rillwork::ActionItem;
        custom->setObjectName(QStringLiteral("selectCustomIcon"));
        custom->setImageSource(QUrl(QStringLiteral("asset:///images/ic_add.png")));
        custom->setTitle(tr("Add Picture"));
        m_page->addAction(custom, st_onBar);
        connect(custom, &wm::rillwork::ActionItem::triggered, this, &GroupIconPicker::selectCustomIcon);
        new iface::ObservableMonitor([this] { prv_retranslate(); }, this);
    }
    connect(m_sheet.data(), &wm::rillwork::Sheet::closed, this, &QObject::deleteLater);
    m_sheet->open();
}

GroupIconPicker::~GroupIconPicker() {
    delete m_sheet.data();
    m_callback = nullptr;
}

void GroupIconPicker::prv_retranslate() {
    if (m_page && m_page->actionCount() > 0) m_page->actionAt(0)->setTitle(tr("Add Picture"));
}

void GroupIconPicker::prv_close() {
    if (m_sheet && m_sheet->isOpened()) m_sheet->close();
}

void GroupIconPicker::triggered(QVariantList list) {
    PAV_USER_EVENT("triggered");
    if (list.isEmpty()) return;
    bool custom = false;
    if (m_callback) m_callback(list.first().toString(), custom);
    prv_close();
}

void GroupIconPicker::selectCustomIcon() {
    PAV_USER_EVENT("selectCustomIcon");
    m_customSelected = true;
    if (!m_filePicker) {
        m_filePicker = new wm::rillwork::pickers::FilePicker(this);
        m_filePicker->setType(1);
        m_filePicker->setMode(0);
        m_filePicker->setTitle(tr("Select Picture"));
        m_filePicker->setImageCropEnabled(true);
        using wm::rillwork::pickers::FilePicker;
        connect(m_filePicker, &FilePicker::fileSelected, this, &GroupIconPicker::customTriggered);
        connect(m_filePicker, &FilePicker::canceled, this, &GroupIconPicker::customCancelled);
        connect(m_filePicker, &FilePicker::pickerClosed, this, &GroupIconPicker::pickerClosed);
    }
    m_filePicker->open();
}

void GroupIconPicker::customTriggered(QStringList list) {
    PAV_USER_EVENT("customTriggered");
    if (list.isEmpty()) return;
    bool custom = true;
    if (m_callback) m_callback(list.first(), custom);
}

void GroupIconPicker::customCancelled() {
    PAV_USER_EVENT("customCancelled");
    m_customSelected = false;
}

void GroupIconPicker::pickerClosed() {
    PAV_USER_EVENT("pickerClosed");
    if (m_customSelected) prv_close();
}

}  // namespace pavui
