// A phone whose requests and datagrams waiting together share one commit: the batch commits once,
// its answers follow the commit in the order of the requests, a bad request is refused alone, and a
// request that must run alone commits what joined before it.
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/tests/PhoneFixture.h"
#include "protocol/orv_im/TextMessage.h"
#include "runtime/db/Batch.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace pav::test {
namespace {

int countCommit(void* commits) {
    ++*static_cast<int*>(commits);
    return 0;
}

std::string const chat = "pavpim://conversation/withbea";

class BatchedRequestsTest : public MasterDbFixture {
protected:
    void SetUp() override {
        PhoneOptions options;
        options.transport = false;
        options.batched = true;
        options.uiOverStore = true;
        m_phone = std::make_unique<Phone>(m_loop, m_library, m_dir.file("a.db"), m_config, "0a0b0c01", options);
        m_bea = m_phone->addContact("0b0b0c02", "Bea");
        m_phone->ui.receive("c1", "{\"startChat\":{\"conversationUri\":\"" + chat + "\",\"invitee\":\"" +
                                      data::Uri(data::Uri::Type::User, m_bea).text() + "\"}}");
        sqlite3_commit_hook(m_phone->database->m_database.handle(), countCommit, &m_commits);
    }
    static std::string textMessage(std::string const& body) {
        return "{\"textMessage\":{\"to\":[\"" + chat + "\"],\"text\":" + body + "}}";
    }
    // What the UI was told, from the first text on: "add TEXT" for a text added to the chat,
    // "list" for the chat's listing.
    std::vector<std::string> told() const {
        std::vector<std::string> seen;
        for (std::string const& text : m_phone->uiSent) {
            if (text.rfind("{\"listChunk\":{\"type\":\"message\"", 0) == 0) seen.push_back("list");
            if (text.rfind("{\"listAdd\":{\"type\":\"message\"", 0) != 0) continue;
            auto const at = text.find("\"message\":\"");
            if (at != std::string::npos)
                seen.push_back("add " + text.substr(at + 11, text.find('"', at + 11) - at - 11));
        }
        return seen;
    }
    std::string stored() { return m_phone->text("select group_concat(Content) from TextMessages order by Ordinal"); }

    orv::io::AsyncLoop m_loop;
    std::unique_ptr<Phone> m_phone;
    long long m_bea = 0;
    int m_commits = 0;
};

TEST_F(BatchedRequestsTest, TextsWaitingTogetherCommitOnceAndABadOneIsRefusedAlone) {
    {
        orv::db::Batch::Turn const turn(m_phone->batch.get());
        for (char const* body : {"\"m1\"", "\"m2\"", "3", "\"m4\"", "\"m5\""})
            m_phone->ui.receive("c1", textMessage(body));
        EXPECT_EQ(0, m_commits);
        EXPECT_TRUE(told().empty()) << "nothing is told before the commit";
    }
    EXPECT_EQ(1, m_commits);
    EXPECT_EQ("m1,m2,m4,m5", stored());
    EXPECT_EQ((std::vector<std::string>{"add m1", "add m2", "add m4", "add m5"}), told());
    EXPECT_EQ(4u, m_phone->sends.size());
}

// A text the UI kept while it could not write it carries a token ("once"): written again after the
// UI's own end, one that reached the core before is not stored again, in the same batch or a later
// one; another token, or none, is another text.
TEST_F(BatchedRequestsTest, ARequestGivenAgainWithItsTokenIsCarriedOutOnce) {
    auto const once = [](std::string const& text, std::string const& token) {
        return "{\"textMessage\":{\"to\":[\"" + chat + "\"],\"text\":\"" + text + "\",\"once\":\"" + token + "\"}}";
    };
    {
        orv::db::Batch::Turn const turn(m_phone->batch.get());
        m_phone->ui.receive("c1", once("m1", "t1"));
        m_phone->ui.receive("c1", once("m2", "t2"));
        m_phone->ui.receive("c1", once("m1", "t1"));
    }
    {
        orv::db::Batch::Turn const turn(m_phone->batch.get());
        m_phone->ui.receive("c1", once("m2", "t2"));
        m_phone->ui.receive("c1", once("m2", "t3"));
        m_phone->ui.receive("c1", textMessage("\"m3\""));
    }
    EXPECT_EQ("m1,m2,m2,m3", stored());
    EXPECT_EQ((std::vector<std::string>{"add m1", "add m2", "add m2", "add m3"}), told());
    EXPECT_EQ(4u, m_phone->sends.size());
}

TEST_F(BatchedRequestsTest, ARequestThatRunsAloneCommitsWhatJoinedBeforeIt) {
    {
        orv::db::Batch::Turn const turn(m_phone->batch.get());
        m_phone->ui.receive("c1", textMessage("\"m1\""));
        m_phone->ui.receive("c1", "{\"requestListAll\":{\"type\":\"message\",\"id\":\"" + chat + "\"}}");
        EXPECT_EQ(1, m_commits);
        m_phone->ui.receive("c1", textMessage("\"m2\""));
    }
    EXPECT_EQ(2, m_commits);
    EXPECT_EQ((std::vector<std::string>{"add m1", "list", "add m2"}), told());
}

// Datagrams waiting together: the texts of a peer share the batch.
TEST_F(BatchedRequestsTest, TextsOfAPeerWaitingTogetherCommitOnce) {
    {
        orv::db::Batch::Turn const turn(m_phone->batch.get());
        for (std::uint32_t id = 1; id <= 3; ++id) {
            orv::orv_im::TextMessage const text(id, "in" + std::to_string(id), "Bea", std::string("bea-chat"),
                                                boost::none, boost::none, boost::none, id);
            EXPECT_EQ(orv::qmt::ReceiveResult::Delivered, m_phone->deliver("0b0b0c02", text));
        }
        EXPECT_EQ(0, m_commits);
    }
    EXPECT_EQ(1, m_commits);
    EXPECT_EQ(3, m_phone->number("select count(*) from TextMessages where IsInbound = 1"));
}

}  // namespace
}  // namespace pav::test
