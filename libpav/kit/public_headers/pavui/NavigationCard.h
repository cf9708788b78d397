// An invocation card: one navigation pane as the whole application scene once its first page is in,
// and the card's end ("closed", "error:...") reported to the invoking application.
#ifndef PAVUI_NAVIGATIONCARD_H
#define PAVUI_NAVIGATIONCARD_H

#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"
#include "platform/system/InvokeManager.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pavui {

class AllServices;

class NavigationCard : public QObject {
    Q_OBJECT
public:
    // The invocation manager is not owned.
    NavigationCard(const PageContext& context, wm::system::InvokeManager* invokeManager, QObject* parent = nullptr);

    SpNavigationContext navigationContext() const { return m_navigationContext; }
    SpActivityContext activityContext() const { return m_activityContext; }

    void sendDone(const QString& reason);
    // Done with the reason "error:" followed by the text.
    void sendError(const QString& text);
    // Done "closed", once: a card that has already ended only logs the call.
    void sendClosed();
    // True once a done or error message went out.
    bool hasEnded() const { return m_ended; }

public slots:
    void onFirstPagePushed();
    // A card this card invoked has ended; logged only here.
    virtual void handleCardClosed(const wm::system::CardDoneMessage& message);
    virtual void onLastPagePopRequested();

protected:
    SpNavigationContext m_navigationContext;
    QSharedPointer<AllServices> m_services;
    SpActivityContext m_activityContext;
    wm::system::InvokeManager* m_invokeManager;
    bool m_ended = false;
};

}  // namespace pavui

#endif
