#include "pavui/profile/ProfileBoxListItem.h"

#include "iface/MapUtil.h"
#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav/SocialPlatformManager.h"
#include "pav/SpImageManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"

#include <QtCore/QCoreApplication>

namespace pavui {

namespace {

const char* const st_openImage = "asset:///images/MainScreen/overflow/openTpa.png";
const char* const st_permissionsImage = "asset:///images/MainScreen/overflow/changeTpaPermissions.png";

template <class Action>
Action* action(wm::rillwork::ActionSet* set, const char* name, const QString& title, const char* image) {
    auto* item = new Action;
    item->setObjectName(QLatin1String(name));
    item->setTitle(title);
    if (image) item->setImageSource(QUrl(QLatin1String(image)));
    set->add(item);
    return item;
}

}  // namespace

ProfileBoxListItem::ProfileBoxListItem() {
    setRoot(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        QStringLiteral("asset:///ProfileBoxListItem.qml")));
    if (!root()) return;
    if (auto* button = root()->findChild<wm::rillwork::ImageToggleButton*>(QStringLiteral("expandCollapseButton")))
        connect(button, &wm::rillwork::ImageToggleButton::checkedChanged, this,
                &ProfileBoxListItem::onExpandCollapseButtonCheckedChanged);
    if (auto* box = root()->findChild<wm::rillwork::Container*>(QStringLiteral("profileBox"))) {
        auto* tap = new wm::rillwork::TapHandler(box);
        connect(tap, &wm::rillwork::TapHandler::tapped, this, &ProfileBoxListItem::onProfileBoxTapped);
        box->addGestureHandler(tap);
    }
}

pav::ProfileBox ProfileBoxListItem::prv_box() const { return iface::MapUtil::variantTo<pav::ProfileBox>(m_data); }

void ProfileBoxListItem::updateContent() {
    if (!root()) return;
    const QSharedPointer<pav::PAVServices> pav = m_allservices->pavServices();
    const QSharedPointer<pav::SocialPlatformManager> social = pav->socialPlatformManager();
    const pav::ProfileBox box = prv_box();
    const pav::Tpa tpa = social->tpa(box.tpaUri());
    const QString storeId = tpa.bazaarlyId();
    const auto icon = pav->spImageManager()->tpaIcon(box.tpaUri());
    const pav::SocialPlatformManager::ItemView items = social->profileBoxItems(box.boxId());
    m_items.clear();
    for (int i = 0, n = items.size(); i < n; ++i) m_items << items.at(i);
    const bool firstRead = m_items.isEmpty() || m_items.first().read();
    const bool ownBox = pav->globalsManager()->isMe(box.userUri()) == pav::GlobalsManager::Me;
    const bool canOpen = ownBox || pav->globalsManager()->profile().installedApps().contains(box.tpaUri());

    root()->setProperty("appName", tpa.appName());
    root()->setProperty("companyName", tpa.appAuthor());
    root()->setProperty("profileBoxRead", !firstRead);
    if (auto* button = root()->findChild<wm::rillwork::ImageToggleButton*>(QStringLiteral("expandCollapseButton"))) {
        button->setVisible(!m_items.isEmpty());
        if (!firstRead && button->isChecked()) markAsRead();
    }
    if (auto* view = root()->findChild<wm::rillwork::ImageView*>(QStringLiteral("tpaIcon"))) {
        if (icon) view->setImage(*icon);
    }

    if (auto* set = root()->findChild<wm::rillwork::ActionSet*>(QStringLiteral("profileBoxActionSet"))) {
        set->removeAll();
        auto* open = action<wm::rillwork::ActionItem>(set, "openApp", tr("Open App"), st_openImage);
        connect(open, &wm::rillwork::ActionItem::triggered, this, &ProfileBoxListItem::handleProfileBoxClicked);
        if (canOpen) {
            auto* permissions = action<wm::rillwork::ActionItem>(set, "changePermissions", tr("Change App Permissions"),
                                                                 st_permissionsImage);
            connect(permissions, &wm::rillwork::ActionItem::triggered, this,
                    &ProfileBoxListItem::handleChangeAppPermissions);
        } else {
            open->setEnabled(!storeId.isEmpty());
        }
    }
    m_tapOpens = canOpen || !storeId.isEmpty();

    auto* list = root()->findChild<wm::rillwork::Container*>(QStringLiteral("profileBoxItemsList"));
    if (!list) return;
    while (list->count() > 0) {
        wm::rillwork::Control* entry = list->at(0);
        list->remove(entry);
        delete entry;
    }
    const QSharedPointer<TimestampManager> timestamps = m_allservices->uiServices()->timestampManager();
    for (const pav::ProfileBoxItem& item : m_items) {
        auto* entry = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
            QStringLiteral("asset:///ProfileBoxItemsListItem.qml"));
        if (!entry) continue;
        // Entries come from other applications: shown as text.
        entry->setProperty("profileBoxText", item.text().toHtmlEscaped());
        entry->setProperty("timestamp", timestamps->formatRelativeTime(item.timestamp().toLongLong() / 1000, 5));
        entry->setProperty("appName", tpa.appName());
        entry->setProperty("companyName", tpa.appAuthor());
        if (auto* view = entry->findChild<wm::rillwork::ImageView*>(QStringLiteral("profileBoxItemIcon"))) {
            if (const auto image = pav->spImageManager()->profileBoxItemImage(item.itemId())) view->setImage(*image);
        }
        if (auto* set = entry->findChild<wm::rillwork::ActionSet*>(QStringLiteral("profileBoxActionSet"))) {
            set->removeAll();
            auto* open = action<wm::rillwork::ActionItem>(set, "openAppFromBoxItem", tr("Open App"), st_openImage);
            open->setProperty("itemId", item.itemId());
            connect(open, &wm::rillwork::ActionItem::triggered, this, &ProfileBoxListItem::handleProfileBoxItemClicked);
            if (canOpen) {
                auto* permissions = action<wm::rillwork::ActionItem>(set, "changePersmissiosFromBoxItem",
                                                                     tr("Change App Permissions"), st_permissionsImage);
                connect(permissions, &wm::rillwork::ActionItem::triggered, this,
                        &ProfileBoxListItem::handleChangeAppPermissions);
            } else {
                open->setEnabled(!storeId.isEmpty());
            }
            if (ownBox) {
                auto* remove =
                    action<wm::rillwork::DeleteActionItem>(set, "deleteActivity", tr("Delete Activity"), nullptr);
                remove->setProperty("itemId", item.itemId());
                connect(remove, &wm::rillwork::ActionItem::triggered, this, &ProfileBoxListItem::handleDeleteActivity);
            }
        }
        list->add(entry);
    }
}

void ProfileBoxListItem::onExpandCollapseButtonCheckedChanged(bool checked) {
    PAV_USER_EVENT("onExpandCollapseButtonCheckedChanged: ")
        << QStringLiteral("\"%1\"").arg(checked ? "true" : "false");
    if (!root()) return;
    if (!root()->property("profileBoxExpanded").toBool() && checked) markAsRead();
    root()->setProperty("profileBoxExpanded", checked);
}

void ProfileBoxListItem::markAsRead() {
    if (m_items.isEmpty() || !m_allservices) return;
    // Refreshes until the core's mark comes back would send it again.
    if (m_items.first().itemId() == m_readItemId) return;
    m_readItemId = m_items.first().itemId();
    m_allservices->pavServices()->socialPlatformManager()->profileBoxItemsRead({m_items.first()});
}

void ProfileBoxListItem::onProfileBoxTapped(wm::rillwork::TapEvent*) {
    PAV_USER_EVENT("onProfileBoxTapped");
    if (!m_tapOpens || !m_allservices) return;
    m_allservices->pavServices()->socialPlatformManager()->profileBoxClicked(prv_box().boxId());
}

void ProfileBoxListItem::handleProfileBoxClicked() {
    PAV_USER_EVENT("profileBoxClicked");
    if (!m_allservices) return;
    m_allservices->pavServices()->socialPlatformManager()->profileBoxClicked(prv_box().boxId());
}

void ProfileBoxListItem::handleProfileBoxItemClicked() {
    PAV_USER_EVENT("profileBoxItemClicked");
    const QObject* from = sender();
    if (!from || !m_allservices) return;
    m_allservices->pavServices()->socialPlatformManager()->profileBoxItemClicked(from->property("itemId").toString());
}

void ProfileBoxListItem::handleChangeAppPermissions() {
    PAV_USER_EVENT("changeAppPermissions");
    wm::system::InvokeRequest request;
    request.setTarget(QStringLiteral("sys.settings.target"));
    request.setAction(QStringLiteral("wm.action.VIEW"));
    request.setMimeType(QStringLiteral("text/html"));
    request.setUri(QUrl(QStringLiteral("settings://permissions")));
    m_invokeManager.invoke(request)->deleteLater();
}

void ProfileBoxListItem::handleDeleteActivity() {
    PAV_USER_EVENT("deleteActivity");
    auto* remove = qobject_cast<wm::rillwork::DeleteActionItem*>(sender());
    if (!remove || !m_allservices) return;
    m_allservices->pavServices()->socialPlatformManager()->removeProfileBoxItem(remove->property("itemId").toString());
    if (m_activityContext)
        m_activityContext->showSystemToast(tr("Activity deleted"), QUrl(), wm::system::SystemUiPosition::BottomCenter,
                                           QString(), {}, wm::system::SystemUiModality::Application);
}

}  // namespace pavui
