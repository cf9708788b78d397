// Opens the group picture viewer for an invocation: "wm.action.TUQPICTURE" with a group picture
// URI, or "wm.action.VIEW" on an inbox or PIM item that carries a "pav-pic" link. Anything else is
// refused (false) and opens nothing.
#ifndef PAVUI_PICTUREHANDLER_H
#define PAVUI_PICTUREHANDLER_H

#include "pavui/ActivityContext.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"
#include "platform/system/InvokeManager.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QUrl>

namespace pavui {

class AllServices;

class PictureHandler : public QObject {
    Q_OBJECT
public:
    // The viewer opens through openers.pictureCommentsPage.
    PictureHandler(const PageContext& context, NavigationCallbacks openers, const wm::system::InvokeRequest& request,
                   QObject* parent = nullptr);

    // True when the viewer was opened.
    bool handle();
    bool handleUri(const QUrl& uri);
    void openPicture(const QString& pictureUri);

    // The group picture URI "tuqpim://groupPicture/<id>_<time>" the text names; empty for any other.
    static QString groupPictureUri(const QString& text);

private:
    QSharedPointer<AllServices> m_allServices;
    SpNavigationContext m_navigationContext;
    SpActivityContext m_activityContext;
    NavigationCallbacks m_openers;
    wm::system::InvokeRequest m_request;
};

}  // namespace pavui

#endif
