// A service's refusals of this client's requests: one of pav's own is only logged; one the user
// made is told with its reason and its cookie.
#include "jsonapi/tests/ListPipe.h"
#include "pav/JsonPipe.h"
#include "pav/JsonWriter.h"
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
        QObject::connect(&m_refusals, &RequestRefusals::requestCut, [this](QString request, int kept, QString cookie) {
            cut << request + ":" + QString::number(kept) + (cookie.isEmpty() ? QString() : ":" + cookie);
        });
    }
    void fail(const char* request, const char* more = "") {
        m_pipe.deliver(QStringLiteral(R"({"requestError":{"request":"%1","error":"StorageError"%2}})")
                           .arg(QLatin1String(request), QLatin1String(more)));
    }

    test::ListPipe m_pipe;
    RequestRefusals m_refusals{m_pipe.lists->pipe()};
    QStringList failed;
    QStringList cut;
};

// pav's own requests carry a cookie that the service's error for one names: it is not told, however
// late it comes; the failure of one the user made is, of any name. A request without members names
// no cookie: its failure is pav's own while the user never sent one of its name.
TEST_F(RequestRefusalsTest, OnlyTheFailuresOfTheUsersRequestsAreTold) {
    const Requests& requests = m_pipe.lists->pipe()->requests();
    requests.sendOwn("windowState", {{"state", "Thumbnail"}});
    requests.sendOwn(Requests::make("clearSystemNotifications", JsonWriter::Null));
    requests.send("windowState", {{"state", "FullScreen"}});
    requests.send("startChat", {{"conversationUri", "pavpim://conversation/a"}});
    const QStringList sent = m_pipe.takeSent();
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent.first(), R"({"windowState":{"state":"Thumbnail","cookie":"pavOwn"}})");
    EXPECT_EQ(sent[2], R"({"windowState":{"state":"FullScreen"}})");
    fail("startChat");
    fail("windowState", R"(,"cookie":"pavOwn")");
    fail("clearSystemNotifications");
    EXPECT_EQ(failed, QStringList({"startChat:StorageError"})) << "pav's own, answered after the user's";
    fail("windowState");
    fail("messageStatus");
    EXPECT_EQ(failed,
              QStringList({"startChat:StorageError", "windowState:StorageError", "messageStatus:StorageError"}));
    requests.send(Requests::make("clearSystemNotifications", JsonWriter::Null));
    fail("clearSystemNotifications");
    EXPECT_EQ(failed.size(), 4) << "the user sent one of the name: theirs";
}

TEST_F(RequestRefusalsTest, TheCookieOfTheRefusedRequestGoesWithIt) {
    const Requests& requests = m_pipe.lists->pipe()->requests();
    requests.send("groupCreateNew", {{"name", "Climbers"}, {"cookie", "17"}});
    fail("groupCreateNew", R"(,"cookie":"17")");
    // A cookie that is no text is none.
    fail("groupCreateNew", R"(,"cookie":17)");
    EXPECT_EQ(failed, QStringList({"groupCreateNew:StorageError:17", "groupCreateNew:StorageError"}));
}

// A text the service kept cut is told with the fewest characters it kept, for the user's requests
// only; pav's own are logged.
TEST_F(RequestRefusalsTest, TheUsersTextsTheServiceCutAreToldWithWhatItKept) {
    const Requests& requests = m_pipe.lists->pipe()->requests();
    requests.send("requestListAdd", {{"type", "category"}, {"cookie", "7"}});
    requests.sendOwn("windowState", {{"state", "Thumbnail"}});
    m_pipe.deliver(R"({"requestCut":{"request":"requestListAdd","type":"category","kept":[64],"cookie":"7"}})");
    m_pipe.deliver(R"({"requestCut":{"request":"requestListChange","type":"global","kept":[160,64]}})");
    m_pipe.deliver(R"({"requestCut":{"request":"windowState","kept":[3],"cookie":"pavOwn"}})");
    EXPECT_EQ(cut, QStringList({"requestListAdd:64:7", "requestListChange:64"}));
    EXPECT_TRUE(failed.isEmpty());
}

}  // namespace
}  // namespace pav
