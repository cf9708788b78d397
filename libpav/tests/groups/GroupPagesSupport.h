// Shared by the group page tests: a group manager over a pipe that keeps what is sent, the
// application's documents, and the service's answers that fill the group and member lists.
#ifndef LIBPAV_TESTS_GROUPPAGESSUPPORT_H
#define LIBPAV_TESTS_GROUPPAGESSUPPORT_H

#include "AssetDir.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/GroupManager.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

namespace pavtest {

const QString groupOne = "tuqpim://group/1";

class GroupPagesFixture : public ::testing::Test {
protected:
    ~GroupPagesFixture() override {
        settle();
        m_groupList.reset();
    }

    // The posted evaluations and deletions.
    static void settle() {
        iface::testing::turnLoop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        iface::testing::turnLoop();
    }
    // The groups service's whole group list; each element a JSON object text.
    void listGroups(const QStringList& elements) {
        m_pipe.deliver(R"({"listAll":{"type":"group"}})");
        m_pipe.deliver(R"({"listChunk":{"type":"group","last":true,"elements":[)" + elements.join(',') + "]}}");
    }
    // The member list of a group: "ME*" is an administrator, "B" a member.
    void listMembers(const QString& groupUri, const QStringList& members) {
        QStringList elements;
        for (const QString& member : members) {
            const bool admin = member.endsWith('*');
            elements << QString(R"({"uri":"tuqpim://groupContact/%1","isAdmin":%2})")
                            .arg(admin ? member.chopped(1) : member, admin ? "true" : "false");
        }
        m_pipe.deliver(R"({"listAll":{"type":"groupMember","id":")" + groupUri + "\"}}");
        m_pipe.deliver(R"({"listChunk":{"type":"groupMember","last":true,"id":")" + groupUri + R"(","elements":[)" +
                       elements.join(',') + "]}}");
    }
    // The sent requests of the named kinds, shortened to the kind and its contact, if any.
    QStringList requests(const QStringList& kinds) {
        QStringList out;
        static const QRegularExpression shape(R"re(^\{"(\w+)":\{(?:"contactUri":"tuqpim://groupContact/(\w+)")?)re");
        for (const QString& sent : m_pipe.takeSent()) {
            const QRegularExpressionMatch match = shape.match(sent);
            if (!match.hasMatch() || !kinds.contains(match.captured(1))) continue;
            out << (match.captured(2).isEmpty() ? match.captured(1) : match.captured(1) + ' ' + match.captured(2));
        }
        return out;
    }

    pav::test::AssetDir m_assets{"libpav/assets"};
    pav::test::ListPipe m_pipe;
    QSharedPointer<pav::GroupManager> m_groups{new pav::GroupManager(m_pipe.lists, {}, {})};
    // The groups tab holds the group list while the pages are open.
    pav::GroupManager::GroupList::Handle m_groupList{m_groups->groups()};
};

}  // namespace pavtest

#endif
