#include "pavui/NavigationCard.h"

#include "pav/Log.h"
#include "platform/rillwork/Application.h"

#include <utility>

namespace pavui {

using wm::system::CardDoneMessage;

NavigationCard::NavigationCard(const PageContext& context, wm::system::InvokeManager* invokeManager, QObject* parent)
    : QObject(parent),
      m_navigationContext(context.navigation),
      m_services(context.services),
      m_activityContext(context.activity),
      m_invokeManager(invokeManager) {
    connect(m_invokeManager, &wm::system::InvokeManager::childCardDone, this, &NavigationCard::handleCardClosed);
    connect(m_navigationContext.data(), &NavigationContext::firstPagePushed, this, &NavigationCard::onFirstPagePushed);
    connect(m_navigationContext.data(), &NavigationContext::handleLastPagePop, this,
            &NavigationCard::onLastPagePopRequested);
}

void NavigationCard::sendDone(const QString& reason) {
    PAV_LOG(pav::LogFilter::Info) << "sending done message";
    CardDoneMessage message;
    message.setReason(reason);
    m_ended = true;
    m_invokeManager->sendCardDone(message);
}

void NavigationCard::sendError(const QString& text) {
    PAV_LOG(pav::LogFilter::Info) << "sending error message";
    CardDoneMessage message;
    message.setReason(QStringLiteral("error:") + text);
    m_ended = true;
    m_invokeManager->sendCardDone(message);
}

void NavigationCard::sendClosed() {
    if (m_ended) {
        PAV_LOG(pav::LogFilter::Info) << "card already ended; close not sent";
        return;
    }
    sendDone(QStringLiteral("closed"));
}

void NavigationCard::onFirstPagePushed() {
    if (auto* application = wm::rillwork::Application::instance())
        application->setScene(m_navigationContext->navigationPane());
    else
        PAV_LOG(pav::LogFilter::Warning) << "no application to show the card in";
    disconnect(m_navigationContext.data(), &NavigationContext::firstPagePushed, this,
               &NavigationCard::onFirstPagePushed);
}

void NavigationCard::handleCardClosed(const CardDoneMessage& message) {
    PAV_USER_EVENT("PAV Card closing \"") << message.reason() << '"';
}

void NavigationCard::onLastPagePopRequested() {
    PAV_LOG(pav::LogFilter::Info) << "all pages popped";
    sendClosed();
}

}  // namespace pavui
