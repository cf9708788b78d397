// Shared by the avatar tests: a home and the application's assets, the core's pipe that keeps what
// is sent with a globals manager over it, the activity context that shows the toasts, pictures
// written into the home, and the cards' done messages.
#ifndef LIBPAV_TESTS_AVATARSUPPORT_H
#define LIBPAV_TESTS_AVATARSUPPORT_H

#include "AssetDir.h"
#include "TemporaryHome.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/GlobalsManager.h"
#include "pav/StatusManager.h"
#include "pavui/ActivityContext.h"
#include "platform/system/InvokeManager.h"
#include "testing/Pictures.h"

#include <QtCore/QDir>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>

#include <string>

namespace pavtest {

inline wm::system::CardDoneMessage cardDone(const QString& reason, const QString& data) {
    wm::system::CardDoneMessage message;
    message.setReason(reason);
    message.setData(data);
    return message;
}

class AvatarFixture {
protected:
    // The bytes as a file of the home.
    QString write(const QString& name, const std::string& bytes) {
        const QString path = QDir(m_home.path()).filePath(name);
        pav::testing::writeBytes(path.toStdString(), bytes);
        return path;
    }
    QStringList avatarRequests() { return m_pipe.takeSent().filter("requestChangeAvatar"); }
    // The toast on screen, "" for none.
    QString toast() const {
        return m_activityContext->currentToast() ? m_activityContext->currentToast()->body() : QString();
    }

    pav::test::TemporaryHome m_home;
    pav::test::AssetDir m_assets{"libpav/assets"};
    pav::test::ListPipe m_pipe;
    QSharedPointer<pav::GlobalsManager> m_globals{new pav::GlobalsManager(
        m_pipe.lists, QSharedPointer<pav::StatusManager>(new pav::StatusManager(m_pipe.lists)))};
    pavui::SpActivityContext m_activityContext{new pavui::ActivityContext};
};

}  // namespace pavtest

#endif
