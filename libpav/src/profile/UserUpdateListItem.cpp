#include "pavui/profile/UserUpdateListItem.h"

#include "pav/Contact.h"
#include "pav/ContactManager.h"
#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav/SocialPlatformManager.h"
#include "pav/Tpa.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/TimestampManager.h"
#include "pavui/UIStyleManager.h"
#include "pavui/UiServices.h"
#include "pavui/UpdatesElement.h"
#include "pavui/userUpdateText.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/TextStyle.h"

namespace pavui {
namespace {

const int st_timeFormat = 5;
const wm::rillwork::Color st_greyText = wm::rillwork::Color::fromARGB(0xFF4A4A4A);

}  // namespace

UserUpdateListItem::UserUpdateListItem() {
    setRoot(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        QStringLiteral("asset:///RecentUpdatesWithoutAvatarListItem.qml")));
}

void UserUpdateListItem::updateContent() {
    LocaleManager::trackLocale();
    if (!root()) return;
    const pav::RecentUpdate update = updatesElementOf(m_data).recentUpdate;
    const QSharedPointer<pav::PAVServices> pav = m_allservices->pavServices();
    const bool isSelf = pav->globalsManager()->isMe(update.userUri()) == pav::GlobalsManager::Me;
    const pav::Contact contact = pav->contactManager()->contact(update.userUri());
    root()->setProperty("updateText", userUpdateText(update, contact.name(), isSelf, true, contact.pins()));
    root()->setProperty("timeText", m_allservices->uiServices()->timestampManager()->formatRelativeTime(
                                        update.timestamp(), st_timeFormat));

    QString appName;
    bool live = false;
    if (!update.tpaUri().isEmpty()) {
        const pav::Tpa tpa = pav->socialPlatformManager()->tpa(update.tpaUri());
        appName = tpa.appName();
        live =
            pav->globalsManager()->profile().installedApps().contains(update.tpaUri()) || !tpa.bazaarlyId().isEmpty();
    }
    auto* label = root()->findChild<wm::rillwork::Label*>(QStringLiteral("tpaText"));
    if (!label) return;
    label->setVisible(false);
    m_tpaLive = live && !appName.isEmpty();
    if (appName.isEmpty()) return;
    label->setVisible(true);
    label->setText(QLatin1Char(' ') + appName + QLatin1Char(' '));
    if (live) {
        label->textStyle()->setColor(m_allservices->uiServices()->uiStyleManager()->tpaTextColor());
        if (!m_tpaTap) {
            m_tpaTap = new wm::rillwork::TapHandler;
            connect(m_tpaTap, &wm::rillwork::TapHandler::tapped, this, &UserUpdateListItem::handleTpaLabelClicked);
            label->addGestureHandler(m_tpaTap);
        }
    } else {
        label->textStyle()->setColor(st_greyText);
    }
}

void UserUpdateListItem::handleTpaLabelClicked(wm::rillwork::TapEvent*) {
    if (!m_tpaLive) return;
    PAV_USER_EVENT("tpaLabelClicked");
    const pav::RecentUpdate update = updatesElementOf(m_data).recentUpdate;
    m_allservices->pavServices()->socialPlatformManager()->tagClicked(update.tpaUri());
}

}  // namespace pavui
