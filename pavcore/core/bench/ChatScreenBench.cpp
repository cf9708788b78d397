// The core's answer to the first screen of a chat of 10,000 texts: pav's message store asks for the
// newest 50 (its batch) by their ordinals in one requestListElements, and the core answers with
// their list message. Ours is the core's UI request service over its store, as a phone runs it; the
// reference does the same work with RapidJSON (the request read, the answer written with the same
// members) and one raw prepared sqlite3 statement on the same schema. The texts are the big phones'
// (testing/phone/HistoryPlan.h): 1 to 2,000 characters, most short, both senders. The answer's
// time is printed against its budget too: under 20 ms.
#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/tests/PhoneFixture.h"
#include "runtime/db/Transaction.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/log/SlogHelper.h"
#include "testing/TempDir.h"
#include "testing/bench/Pairs.h"
#include "testing/phone/HistoryPlan.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using pav::bench::require;
using pav::data::Conversation;
using pav::data::Participant;
using pav::data::TextMessage;
using pav::testing::phone::HistoryPlan;

constexpr int st_texts = 10000;
// pav's message store asks for this many at a time.
constexpr int st_batch = 50;
constexpr double st_budgetMs = 20;

char const* const st_statuses[] = {"Pending", "Failed", "Sending", "Sent", "Delivered", "Read"};

// One phone's core with the chat: the UI request service over its store.
class Chat {
public:
    Chat() {
        orv::log::detail::setThreshold(2);
        pav::db::MasterDb::Config config;
        config.maxMessages = 2 * st_texts;
        config.autoReceiveDirectory = m_dir.file("received");
        config.channelsDataDirectory = m_dir.file("channels");
        // Its UI request service over the store, as the service has it.
        pav::test::PhoneOptions options;
        options.transport = false;
        options.uiOverStore = true;
        m_phone =
            std::make_unique<pav::test::Phone>(m_loop, m_library, m_dir.file("phone.db"), config, "0a0b0c01", options);
        long long const bea = m_phone->addContact("0b0b0c02", "Bea Harbour");
        pav::data::User const user(*m_phone->database, bea);
        Conversation const conversation =
            Conversation::openOneToOne(*m_phone->database, user, Conversation::ChatType::Contact);
        Participant const participant = Participant::lookupByUser(*m_phone->database, conversation, user);
        m_uri = conversation.uri->value();
        std::vector<std::string> texts;
        std::vector<bool> inbound;
        HistoryPlan const plan;
        while (texts.size() < st_texts)
            for (auto const& item : plan.bigChat()) {
                if (item.kind != HistoryPlan::Item::Text || texts.size() == st_texts) continue;
                texts.push_back(item.text);
                inbound.push_back(item.from == HistoryPlan::Side::B);
            }
        orv::db::Transaction transaction(m_phone->database->m_database);
        for (int n = 0; n < st_texts; ++n)
            TextMessage(*m_phone->database, conversation, participant, inbound[std::size_t(n)], TextMessage::Type::Text,
                        texts[std::size_t(n)], 100000 + n);
        transaction.commit();
        m_phone->exec("update TextMessages set State = 4 where IsInbound = 0");
    }

    sqlite3* handle() { return m_phone->database->m_database.handle(); }
    std::string const& uri() const { return m_uri; }

    // pav's request for the newest batch of the chat, as its message store writes it.
    std::string request() const {
        std::string elements;
        for (int ordinal = st_texts - st_batch + 1; ordinal <= st_texts; ++ordinal) {
            if (!elements.empty()) elements += ',';
            elements += "{\"id\":\"" + std::to_string(ordinal) + "\",\"conv\":\"" + m_uri + "\"}";
        }
        return "{\"requestListElements\":{\"cookie\":\"17\",\"elements\":[" + elements + "],\"type\":\"message\"}}";
    }
    // The core's answer to it: its messages.
    std::vector<std::string> const& answer(std::string const& request) {
        m_phone->uiSent.clear();
        m_phone->ui.receive("c1", request);
        return m_phone->uiSent;
    }

private:
    pav::testing::TempDir m_dir;
    orv::db::Sqlite3 m_library;
    orv::io::AsyncLoop m_loop;
    std::unique_ptr<pav::test::Phone> m_phone;
    std::string m_uri;
};

// The reference: the request read with RapidJSON, each message by one raw prepared statement, the
// answer written with RapidJSON.
class RawAnswer {
public:
    explicit RawAnswer(sqlite3* handle) {
        char const* const sql =
            "select TM.Ordinal, TM.State, TM.Timestamp, TM.IsInbound, TM.Type, TM.Content, U.UserId, C.UriId"
            " from TextMessages TM join Participants P on TM.ParticipantId = P.ParticipantId"
            " join Users U on P.UserId = U.UserId join Conversations C on TM.ConversationId = C.ConversationId"
            " where C.UriId = ?1 and TM.Ordinal = ?2";
        if (sqlite3_prepare_v2(handle, sql, -1, &m_statement, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "bench: cannot prepare the reference's query: %s\n", sqlite3_errmsg(handle));
            std::exit(2);
        }
    }
    ~RawAnswer() { sqlite3_finalize(m_statement); }

    // The same two messages: the list's head with the cookie, then its one chunk.
    std::vector<std::string> const& answer(std::string const& request) {
        rapidjson::Document document;
        document.Parse(request.data(), request.size());
        rapidjson::Value const& asked = document["requestListElements"];
        m_answer.clear();
        {
            rapidjson::StringBuffer out;
            rapidjson::Writer<rapidjson::StringBuffer> writer(out);
            writer.StartObject();
            writer.Key("listElements");
            writer.StartObject();
            writer.Key("type");
            writer.String("message");
            writer.Key("cookie");
            writer.String(asked["cookie"].GetString());
            writer.EndObject();
            writer.EndObject();
            m_answer.emplace_back(out.GetString(), out.GetSize());
        }
        rapidjson::StringBuffer out;
        rapidjson::Writer<rapidjson::StringBuffer> writer(out);
        writer.StartObject();
        writer.Key("listChunk");
        writer.StartObject();
        writer.Key("type");
        writer.String("message");
        writer.Key("elements");
        writer.StartArray();
        for (auto const& element : asked["elements"].GetArray()) {
            rapidjson::Value const& conv = element["conv"];
            sqlite3_bind_text(m_statement, 1, conv.GetString(), int(conv.GetStringLength()), SQLITE_STATIC);
            sqlite3_bind_int64(m_statement, 2, std::strtoll(element["id"].GetString(), nullptr, 10));
            if (sqlite3_step(m_statement) == SQLITE_ROW) prv_write(writer);
            sqlite3_reset(m_statement);
        }
        writer.EndArray();
        writer.Key("last");
        writer.Bool(true);
        writer.EndObject();
        writer.EndObject();
        m_answer.emplace_back(out.GetString(), out.GetSize());
        return m_answer;
    }

private:
    void prv_write(rapidjson::Writer<rapidjson::StringBuffer>& writer) {
        sqlite3_stmt* s = m_statement;
        auto text = [s](int column) { return reinterpret_cast<char const*>(sqlite3_column_text(s, column)); };
        writer.StartObject();
        writer.Key("id");
        writer.String(std::to_string(sqlite3_column_int64(s, 0)).c_str());
        writer.Key("conv");
        writer.String(text(7), rapidjson::SizeType(sqlite3_column_bytes(s, 7)));
        writer.Key("status");
        writer.String(st_statuses[sqlite3_column_int(s, 1)]);
        writer.Key("timestamp");
        writer.String(std::to_string(sqlite3_column_int64(s, 2)).c_str());
        writer.Key("senderUri");
        writer.String(("pavpim://user/id/" + std::to_string(sqlite3_column_int64(s, 6))).c_str());
        writer.Key("incoming");
        writer.Bool(sqlite3_column_int(s, 3) != 0);
        writer.Key("type");
        writer.String("Text");
        writer.Key("message");
        writer.String(text(5), rapidjson::SizeType(sqlite3_column_bytes(s, 5)));
        writer.EndObject();
    }

    sqlite3_stmt* m_statement = nullptr;
    std::vector<std::string> m_answer;
};

// The ids and texts of an answer's elements, in order.
std::vector<std::string> shown(std::vector<std::string> const& answer) {
    std::vector<std::string> out;
    for (std::string const& message : answer) {
        rapidjson::Document document;
        document.Parse(message.data(), message.size());
        if (!document.IsObject() || document.MemberCount() != 1) continue;
        rapidjson::Value const& list = document.MemberBegin()->value;
        if (!list.IsObject() || !list.HasMember("elements")) continue;
        for (auto const& element : list["elements"].GetArray())
            out.push_back(std::string(element["id"].GetString()) + ":" + element["status"].GetString() + ":" +
                          (element["incoming"].GetBool() ? "in:" : "out:") + element["message"].GetString());
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    Chat chat;
    RawAnswer raw(chat.handle());
    std::string const request = chat.request();
    std::vector<std::string> const ours = shown(chat.answer(request));
    require(ours.size() == std::size_t(st_batch), "the core answers the whole batch");
    require(ours.back().rfind(std::to_string(st_texts) + ":", 0) == 0, "the batch ends with the newest text");
    require(ours == shown(raw.answer(request)), "the reference answers the same messages");
    require(chat.answer(request).size() == raw.answer(request).size(), "the reference answers in as many messages");

    pav::bench::Pairs pairs;
    pairs.add(
        "core: first screen of a 10,000-text chat, 50 by id", 1, "answers",
        [&](benchmark::State& state) {
            for (auto _ : state) benchmark::DoNotOptimize(chat.answer(request));
        },
        [&](benchmark::State& state) {
            for (auto _ : state) benchmark::DoNotOptimize(raw.answer(request));
        });
    int const status = pairs.run(argc, argv);
    if (status != 0) return status;

    // Against its budget: the median of rounds of single answers, in milliseconds.
    std::vector<double> times;
    for (int round = 0; round < 101; ++round) {
        auto const start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(chat.answer(request));
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    double const median = times[times.size() / 2];
    std::fprintf(stderr, "bench: the core's answer: median %.3f ms, slowest %.3f ms\n", median, times.back());
    std::printf("BENCH\tcore: first screen of a 10,000-text chat, ms\t%.3f\t%.0f\tms\t%.2f\n", median, st_budgetMs,
                st_budgetMs / median);
    return 0;
}
