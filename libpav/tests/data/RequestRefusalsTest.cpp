// A service's refusals of this client's requests: one of pav's own is only logged; one the user
// made is told with its reason and its cookie, and so is one of a name no request of which waits.
#include "jsonapi/tests/ListPipe.h"
#include "pav/JsonPipe.h"
#include "pav/RequestRefusals.h"
#include "pav/Requests.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>

namespace pav {
namespace {

class RequestRefusalsTest : public ::testing::Test {
protected:
    RequestRefusalsTest() {
        QObject::connect(&m_refusals, &RequestRefusals::requestFailed,
                         [this](QString request, QString error, QString cookie) {
                             failed << request + ":" + error + (cookie.isEmpty() ? QString() : ":" + cookie);
                         });
    }
    void fail(const char* request, const char* more = "") {
        m_pipe.deliver(QStringLiteral(R"({"requestError":{"request":"%1","error":"StorageError"%2}})")
                           .arg(QLatin1String(request), QLatin1String(more)));
    }

    test::ListPipe m_pipe;
    RequestRefusals m_refusals{m_pipe.lists->pipe()};
    QStringList failed;
};

// A failure answers the oldest request of its name that waits.
TEST_F(RequestRefusalsTest, OnlyTheFailuresOfTheUsersRequestsAreTold) {
    const Requests& requests = m_pipe.lists->pipe()->requests();
    requests.sendOwn("windowState", {{"state", "Thumbnail"}});
    requests.send("windowState", {{"state", "FullScreen"}});
    requests.send("startChat", {{"conversationUri", "pavpim://conversation/a"}});
    fail("windowState");
    EXPECT_EQ(failed, QStringList()) << "pav's own";
    fail("windowState");
    fail("startChat");
    fail("messageStatus");
    EXPECT_EQ(failed,
              QStringList({"windowState:StorageError", "startChat:StorageError", "messageStatus:StorageError"}));
    // Every request of the name was answered: one more failure is told.
    fail("windowState");
    EXPECT_EQ(failed.size(), 4);
}

TEST_F(RequestRefusalsTest, TheCookieOfTheRefusedRequestGoesWithIt) {
    const Requests& requests = m_pipe.lists->pipe()->requests();
    requests.send("groupCreateNew", {{"name", "Climbers"}, {"cookie", "17"}});
    fail("groupCreateNew", R"(,"cookie":"17")");
    // A cookie that is no text is none.
    fail("groupCreateNew", R"(,"cookie":17)");
    EXPECT_EQ(failed, QStringList({"groupCreateNew:StorageError:17", "groupCreateNew:StorageError"}));
}

}  // namespace
}  // namespace pav
