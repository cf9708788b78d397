// The full-screen editor of the user's own picture: shows it, replaces it through the replacement
// pane and removes it with an "Undo" toast that sets the removed picture again.
#ifndef PAVUI_AVATAREDITOR_H
#define PAVUI_AVATAREDITOR_H

#include "pavui/Activity.h"
#include "pavui/PageContext.h"
#include "platform/rillwork/Page.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QByteArray>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

namespace wm::rillwork {
class Page;
}

namespace pavui {

class AllServices;

class AvatarEditor : public Activity {
    Q_OBJECT
public:
    AvatarEditor(const PageContext& context);
    ~AvatarEditor() override;

    wm::rillwork::Page* page() override { return m_page; }

    // The own picture tapped: the editor when there is a picture, the replacement pane when there
    // is none, and nothing yet while that is not known (it opens once it is).
    static void openForOwnPicture(const PageContext& context, QObject* guard);

public slots:
    void changeAvatar();
    void deleteAvatar();
    void handleUndoDeleteAvatar(wm::system::SystemUiResult::Type result);

private:
    void prv_showPicture();
    void prv_removed(const QByteArray& picture);

    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::Page> m_page;
    QByteArray m_removedPicture;
};

}  // namespace pavui

#endif
