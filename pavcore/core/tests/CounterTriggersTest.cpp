// The ProfileEventFlags counters follow the rows they count.
#include "pavcore/core/tests/MasterSchemaFixture.h"

#include <ostream>
#include <vector>

namespace pav::test {
namespace {

struct Step {
    std::string sql;
    int expected;  // the counter after the statement
};

struct Case {
    char const* name;
    char const* counter;
    std::vector<Step> steps;
};

void PrintTo(Case const& c, std::ostream* out) { *out << c.name; }

class CounterTriggersTest : public MasterSchemaFixture, public ::testing::WithParamInterface<Case> {
protected:
    long long counter(std::string const& column) {
        return m_file.number("select " + column + " from ProfileEventFlags");
    }
};

std::string message(int id, int inbound, int state) {
    return "insert into TextMessages (TextMessageId, Ordinal, PacketId, ConversationId, ParticipantId, Type, IsInbound,"
           " State, Timestamp, Content) values (" +
           std::to_string(id) + ", " + std::to_string(id) + ", 0, 1, 1, 0, " + std::to_string(inbound) + ", " +
           std::to_string(state) + ", 0, 'hi')";
}

std::string invitation(int id, int direction, int status, int isRead) {
    return "insert into Invitations (InvitationId, UserId, Pin, Cookie, Direction, Status, InviteMethod, Subject,"
           " Greeting, Timestamp, DisplayName, SecurityQuestion, IsRead) values (" +
           std::to_string(id) + ", 5, '" + std::to_string(id) + "', 1, " + std::to_string(direction) + ", " +
           std::to_string(status) + ", 1, '', '', 0, '', '', " + std::to_string(isRead) + ")";
}

std::string download(int id, int incoming, int isRead) {
    return "insert into DownloadInvitations (DownloadInvitationId, ContactId, AppId, Timestamp, Incoming, IsRead)"
           " values (" +
           std::to_string(id) + ", 1, 1, 0, " + std::to_string(incoming) + ", " + std::to_string(isRead) + ")";
}

std::string update(int id, int isRead) {
    return "insert into RecentUpdates (RecentUpdateId, ContactId, Type, IsRead, Timestamp) values (" +
           std::to_string(id) + ", 1, 1, " + std::to_string(isRead) + ", 0)";
}

std::string channel(int id, int hasNewPost, int pushed) {
    return "insert into Channels (ChannelId, ExternalId, Status, IsSubscriber, HasNewPost, IsNewPushedChannel)"
           " values (" +
           std::to_string(id) + ", 'c" + std::to_string(id) + "', 0, 1, " + std::to_string(hasNewPost) + ", " +
           std::to_string(pushed) + ")";
}

TEST_P(CounterTriggersTest, followsTheCountedRows) {
    Case const& c = GetParam();
    for (auto const& step : c.steps) {
        m_file.exec(step.sql);
        EXPECT_EQ(counter(c.counter), step.expected) << step.sql;
    }
}

std::vector<Case> const cases = {
    {"inbound delivered then read",
     "NewMessageCount",
     {{message(1, 1, 4), 1}, {"update TextMessages set State = 5 where TextMessageId = 1", 0}}},
    {"read message back to delivered does not count up",
     "NewMessageCount",
     {{message(1, 1, 5), 0}, {"update TextMessages set State = 4 where TextMessageId = 1", 0}}},
    {"outbound and read inbound do not count", "NewMessageCount", {{message(1, 0, 3), 0}, {message(2, 1, 5), 0}}},
    {"deleting an unread inbound message",
     "NewMessageCount",
     {{message(1, 1, 4), 1}, {message(2, 1, 2), 2}, {"delete from TextMessages where TextMessageId = 1", 1}}},
    {"deleting with the counter at 0 keeps 0",
     "NewMessageCount",
     {{message(1, 1, 4), 1},
      {"update ProfileEventFlags set NewMessageCount = 0", 0},
      {"delete from TextMessages where TextMessageId = 1", 0}}},
    {"cascade from the conversation",
     "NewMessageCount",
     {{message(1, 1, 4), 1}, {"delete from Conversations where ConversationId = 1", 0}}},
    {"recent update read and unread again",
     "NewUpdateCount",
     {{update(1, 0), 1},
      {"update RecentUpdates set IsRead = 1", 0},
      {"update RecentUpdates set IsRead = 0", 0},
      {"delete from RecentUpdates", 0}}},
    {"recent update deleted unread",
     "NewUpdateCount",
     {{update(1, 0), 1}, {update(2, 1), 1}, {"delete from RecentUpdates", 0}}},
    {"invitation read and unread",
     "NewInviteCount",
     {{invitation(1, 1, 0, 0), 1},
      {"update Invitations set IsRead = 1", 0},
      {"update Invitations set IsRead = 0", 1},
      {"update Invitations set Status = 1", 0},
      {"update Invitations set Status = 0", 1},
      {"delete from Invitations", 0}}},
    {"outbound or accepted invitations do not count",
     "NewInviteCount",
     {{invitation(1, 0, 0, 0), 0},
      {invitation(2, 1, 1, 0), 0},
      {"update Invitations set Direction = 1 where InvitationId = 1", 1},
      {"delete from Invitations", 0}}},
    {"download invitations count with invitations",
     "NewInviteCount",
     {{invitation(1, 1, 0, 0), 1},
      {download(1, 1, 0), 2},
      {"update DownloadInvitations set IsRead = 1", 1},
      {"update DownloadInvitations set IsRead = 0", 2},
      {"delete from DownloadInvitations", 1}}},
    {"outgoing download invitation",
     "NewInviteCount",
     {{download(1, 0, 0), 0}, {"delete from DownloadInvitations", 0}}},
    {"download invitations go with their contact",
     "NewInviteCount",
     {{download(1, 1, 0), 1}, {"delete from Contacts", 0}}},
    {"decrement never below 0",
     "NewInviteCount",
     {{invitation(1, 1, 0, 0), 1},
      {"update ProfileEventFlags set NewInviteCount = 0", 0},
      {"update Invitations set IsRead = 1", 0}}},
    {"channels with new posts",
     "UnreadChannelCount",
     {{channel(1, 1, 0), 1},
      {channel(2, 0, 0), 1},
      {"update Channels set HasNewPost = 1 where ChannelId = 2", 2},
      {"update Channels set HasNewPost = 0 where ChannelId = 1", 1},
      {"delete from Channels", 0},
      {"delete from Channels", 0}}},
    {"pushed channels",
     "UnreadPushedChannelCount",
     {{channel(1, 0, 1), 1},
      {"update Channels set IsNewPushedChannel = 0", 0},
      {"update Channels set IsNewPushedChannel = 1", 1},
      {"update ProfileEventFlags set UnreadPushedChannelCount = 0", 0},
      {"delete from Channels", 0}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, CounterTriggersTest, ::testing::ValuesIn(cases));

}  // namespace
}  // namespace pav::test
