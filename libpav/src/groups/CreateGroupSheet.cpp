#include "pavui/groups/CreateGroupSheet.h"

#include "iface/ObservableMonitor.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav/RandomUtil.h"
#include "pav/RequestRefusals.h"
#include "pavui/AllServices.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextArea.h"
#include "pavui/groups/GroupIconPicker.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QUrl>

#include <utility>

namespace pavui {

namespace {

// Seeded once per process from the system's generator, so two processes draw different cookies.
QString newCookie() {
    static QRandomGenerator generator(pav::RandomUtil::random32());
    return QString::number(generator.generate() & 0x7fffffffU);
}

SmartTextArea* addTextArea(wm::rillwork::Container* container, int max, const char* name) {
    auto* area = new SmartTextArea([](const QString&) { return false; }, max, nullptr, 0);
    area->setObjectName(QLatin1String(name));
    if (container) container->add(area);
    return area;
}
}  // namespace

CreateGroupSheet::CreateGroupSheet(const PageContext& context, OpenLobby openLobby)
    : CreateGroupSheet(context.navigation, context.activity,
                       context.services ? context.services->groupManager() : QSharedPointer<pav::GroupManager>(),
                       std::move(openLobby)) {
    m_services = context.services;
    if (const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr)
        connect(pav->groupRefusals().data(), &pav::RequestRefusals::requestFailed, this,
                &CreateGroupSheet::onRequestFailed);
}

CreateGroupSheet::CreateGroupSheet(SpNavigationContext navigationContext, SpActivityContext activityContext,
                                   QSharedPointer<pav::GroupManager> groupManager, OpenLobby openLobby)
    : m_navigationContext(std::move(navigationContext)),
      m_activityContext(std::move(activityContext)),
      m_groupManager(std::move(groupManager)),
      m_sheet(new wm::rillwork::Sheet),
      m_openLobby(std::move(openLobby)) {
    m_page = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
        QStringLiteral("asset:///CreateGroupPane.qml"));
    if (m_page) m_sheet->setContent(m_page);
    if (auto* close = prv_child<wm::rillwork::ActionItem>("closeButton"))
        connect(close, &wm::rillwork::ActionItem::triggered, m_sheet.data(), &wm::rillwork::Sheet::close);
    if (auto* save = prv_child<wm::rillwork::ActionItem>("saveButton"))
        connect(save, &wm::rillwork::ActionItem::triggered, this, &CreateGroupSheet::saveGroup);
    if (auto* icon = prv_child<wm::rillwork::ImageView>("groupIcon"))
        connect(icon, &wm::rillwork::ImageView::touch, this, &CreateGroupSheet::selectIcon);
    SmartTextArea* name =
        addTextArea(prv_child<wm::rillwork::Container>("groupNameContainer"), textBounds::groupName, "groupName");
    connect(name, &SmartTextArea::textChanging, this, &CreateGroupSheet::onGroupNameChanging);
    SmartTextArea* description = addTextArea(prv_child<wm::rillwork::Container>("groupDescriptionContainer"),
                                             textBounds::groupDescription, "groupDescription");
    // Areas without a container go with the sheet.
    for (SmartTextArea* area : {name, description})
        if (!area->parent()) area->setParent(m_sheet);
    connect(m_sheet.data(), &wm::rillwork::Sheet::closed, this, &QObject::deleteLater);
    m_sheet->open();
    name->requestFocus();
    new iface::ObservableMonitor([this] { prv_updateHints(); }, this);
}

CreateGroupSheet::~CreateGroupSheet() {
    if (auto* icon = prv_child<wm::rillwork::ImageView>("groupIcon")) {
        icon->resetImage();
        icon->resetImageSource();
    }
    delete m_sheet.data();
}

template <class T>
T* CreateGroupSheet::prv_child(const char* name) const {
    return m_sheet ? m_sheet->findChild<T*>(QLatin1String(name)) : nullptr;
}

void CreateGroupSheet::prv_updateHints() {
    if (auto* name = prv_child<SmartTextArea>("groupName")) name->setHintText(tr("Group Name"));
    if (auto* description = prv_child<SmartTextArea>("groupDescription"))
        description->setHintText(tr("Enter a description"));
}

void CreateGroupSheet::onGroupNameChanging(QString textContent) {
    if (auto* save = prv_child<wm::rillwork::ActionItem>("saveButton"))
        save->setEnabled(!textContent.trimmed().isEmpty());
}

void CreateGroupSheet::selectIcon(wm::rillwork::TouchEvent* event) {
    if (!event || !event->isUp()) return;
    PAV_USER_EVENT("selectIcon");
    auto callback = [self = QPointer<CreateGroupSheet>(this)](QString key, bool& custom) {
        if (self) self->iconSelected(std::move(key), custom);
    };
    m_iconPicker =
        m_services ? new GroupIconPicker(m_services, callback) : new GroupIconPicker(m_groupManager, callback);
}

void CreateGroupSheet::iconSelected(QString key, bool& customIconSelected) {
    auto* icon = prv_child<wm::rillwork::ImageView>("groupIcon");
    if (customIconSelected) {
        m_customIcon = key;
        if (icon) icon->setImage(wm::rillwork::Image(QUrl::fromLocalFile(key)));
        return;
    }
    m_icon = key;
    m_customIcon.clear();
    if (icon && m_groupManager) icon->setImage(m_groupManager->iconImage(key));
}

void CreateGroupSheet::saveGroup() {
    PAV_USER_EVENT("saveGroup");
    if (!m_groupManager) return;
    m_cookie = newCookie();
    if (auto* save = prv_child<wm::rillwork::ActionItem>("saveButton")) save->setEnabled(false);
    auto* name = prv_child<SmartTextArea>("groupName");
    auto* description = prv_child<SmartTextArea>("groupDescription");
    auto* toggle = prv_child<wm::rillwork::ToggleButton>("adminToggleButton");
    m_groupManager->createGroup(m_icon, m_customIcon, toggle && toggle->isChecked(), tr("General Discussion"),
                                description ? description->text() : QString(), name ? name->text() : QString(),
                                m_cookie);
    m_groups = m_groupManager->groups();
    m_groupManager->onGroupCreated(m_cookie, [self = QPointer<CreateGroupSheet>(this)](const QStringList& keys) {
        if (self) self->proceedToLobby(keys);
    });
}

void CreateGroupSheet::onRequestFailed(const QString& request, const QString&, const QString& cookie) {
    if (request != QLatin1String("groupCreateNew") || m_cookie.isEmpty() || cookie != m_cookie) return;
    // Not made: the sheet stays as the user left it, to save again.
    m_cookie.clear();
    if (auto* name = prv_child<SmartTextArea>("groupName")) onGroupNameChanging(name->text());
}

void CreateGroupSheet::proceedToLobby(QList<QString> groupsAdded) {
    if (groupsAdded.isEmpty()) return;
    if (m_openLobby) m_openLobby(m_navigationContext, groupsAdded.first());
    if (m_sheet && m_sheet->isOpened()) m_sheet->close();
}

}  // namespace pavui
