// System dialogs as the dialog service receives them, and its answers (the test plays the service).
#include "pavcore/device/DialogClient.h"

#include "platform/slog/SlogCapture.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/pps/Attribute.h"
#include "testing/LoopRunner.h"
#include "testing/ScriptedService.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using orv::pps::Attribute;
using pav::device::DialogClient;
using pav::testing::Script;
using pav::testing::ScriptedService;

std::string const path = "/pps/services/dialog/system-control";

class DialogClientTest : public ::testing::Test {
protected:
    DialogClientTest() : m_service(m_loop, path), m_dialogs(m_loop, path) { m_dialogs.connect(); }

    DialogClient::ResultCallback record() {
        return [this](std::uint64_t id, int index, std::vector<unsigned> const& indices) {
            std::ostringstream out;
            out << id << ":" << index << ":";
            for (unsigned i : indices) out << i << ",";
            m_results.push_back(out.str());
        };
    }
    std::function<bool()> received(std::size_t count) {
        return [this, count] { return m_service.m_received.size() >= count; };
    }
    std::function<bool()> results(std::size_t count) {
        return [this, count] { return m_results.size() >= count; };
    }
    void answer(std::string const& id, boost::optional<std::string> const& dat, std::string const& res = "show") {
        std::vector<Attribute> attributes{Attribute("res", res), Attribute("id", id)};
        if (dat) attributes.emplace_back("dat", "json", *dat);
        m_service.answer(m_service.m_clients.at(0), attributes);
    }
    Script& joined(Script& script) {
        return script.waitFor("join", [&] { return m_service.m_clients.size() == 1; });
    }

    pav::testing::WithoutStandIns m_without{"dialog"};
    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
    ScriptedService m_service;
    DialogClient m_dialogs;
    std::vector<std::string> m_results;
    zel::slog::SlogCapture m_log;
};

TEST_F(DialogClientTest, ShowFramesAndNumbers) {
    Script script;
    joined(script).step(
        "show",
        [&] {
            EXPECT_EQ(1u, *m_dialogs.showAlertDialog("T\"", {"a", "b"}, {"OK", "Cancel"}, record(), 42, true));
            EXPECT_TRUE(m_dialogs.showToast({"done"}, "file:///i.png"));
            EXPECT_EQ(3u, *m_dialogs.showAlertDialog("T", {}, {"OK"}, record(), 7, false));
            EXPECT_EQ(4u, *m_dialogs.showProgressDialog("P", {"m"}, 101, "l", "r", {"Stop"}, record(), 7));
            EXPECT_TRUE(m_dialogs.showProgressDialog("P", {}, -2, "", "", {}, record(), 7));
            EXPECT_TRUE(m_dialogs.showProgressDialog("P", {}, 0, "", "", {}, record(), 7));
            EXPECT_TRUE(m_dialogs.showProgressDialog("P", {}, 100, "", "", {}, record(), 7));
            EXPECT_TRUE(m_dialogs.showToast({}, "i", 9));
            EXPECT_EQ(9u, *m_dialogs.showListDialog("L", {{"a", false}, {"b", true}, {"c", false}, {"d", true}}, true,
                                                    {"OK"}, record(), 7));
        },
        received(9));
    ASSERT_EQ("", script.run(m_loop));
    char const* const expected[] = {
        "{\"className\":\"AlertDialog\",\"desc_obj\":{\"titleText\":\"T\\\"\",\"messageHasEmoticons\":true,"
        "\"messageText\":[\"a\",\"b\"],\"buttons\":[{\"label\":\"OK\"},{\"label\":\"Cancel\"}],\"pid\":42}}",
        "{\"className\":\"IconToast\",\"desc_obj\":{\"messageText\":[\"done\"],\"icon\":\"file:///i.png\"}}",
        "{\"className\":\"AlertDialog\",\"desc_obj\":{\"titleText\":\"T\",\"messageText\":[],\"buttons\":[{\"label\":"
        "\"OK\"}],\"pid\":7}}",
        "{\"className\":\"ProgressDialog\",\"desc_obj\":{\"titleText\":\"P\",\"messageText\":[\"m\"],\"progress\":-1,"
        "\"leftDetailsText\":\"l\",\"rightDetailsText\":\"r\",\"buttons\":[{\"label\":\"Stop\"}],\"pid\":7}}",
        "{\"className\":\"ProgressDialog\",\"desc_obj\":{\"titleText\":\"P\",\"messageText\":[],\"progress\":-1,"
        "\"leftDetailsText\":\"\",\"rightDetailsText\":\"\",\"buttons\":[],\"pid\":7}}",
        "{\"className\":\"ProgressDialog\",\"desc_obj\":{\"titleText\":\"P\",\"messageText\":[],\"progress\":0,"
        "\"leftDetailsText\":\"\",\"rightDetailsText\":\"\",\"buttons\":[],\"pid\":7}}",
        "{\"className\":\"ProgressDialog\",\"desc_obj\":{\"titleText\":\"P\",\"messageText\":[],\"progress\":100,"
        "\"leftDetailsText\":\"\",\"rightDetailsText\":\"\",\"buttons\":[],\"pid\":7}}",
        "{\"className\":\"IconToast\",\"desc_obj\":{\"messageText\":[],\"icon\":\"i\",\"pid\":9}}",
        "{\"className\":\"ListDialog\",\"desc_obj\":{\"titleText\":\"L\",\"items\":[\"a\",\"b\",\"c\",\"d\"],"
        "\"selectedIndices\":[1,3],\"multiSelect\":true,\"buttons\":[{\"label\":\"OK\"}],\"pid\":7}}",
    };
    ASSERT_EQ(9u, m_service.m_received.size());
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ("show", m_service.m_received[i].msg);
        EXPECT_EQ("json", m_service.m_received[i].datEncoding);
        EXPECT_EQ(expected[i], m_service.m_received[i].dat) << i;
        EXPECT_EQ(std::to_string(i + 1), m_service.m_received[i].id);
    }
}

TEST_F(DialogClientTest, AnswersReachTheirCallbackOnce) {
    Script script;
    joined(script)
        .step(
            "four dialogs",
            [&] {
                for (int i = 0; i < 4; ++i) m_dialogs.showAlertDialog("T", {}, {"OK", "No"}, record(), 1, false);
            },
            received(4))
        .step(
            "answers",
            [&] {
                answer("x", std::string("{}"));                                              // invalid id
                answer("1", std::string("{\"resp_obj\":{\"selectedIndex\":1}}"), "cancel");  // not a show
                answer("1", std::string("{\"resp_obj\":{\"selectedIndex\":1,\"selectedIndices\":[2,0]},\"x\":1}"));
                answer("1", std::string("{\"resp_obj\":{\"selectedIndex\":0}}"));  // already answered
                answer("2", boost::none);
                answer("3", std::string("not json"));
                answer("4", std::string("{\"resp_obj\":{\"selectedIndex\":0,\"selectedIndices\":[5,\"y\"]}}"));
            },
            results(4))
        .pause(50);
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_EQ((std::vector<std::string>{"1:1:2,0,", "2:-1:", "3:-1:", "4:0:5,"}), m_results);
    EXPECT_TRUE(m_log.contains("]: Ignoring response with invalid id=x"));
    EXPECT_TRUE(m_log.contains("]: Error parsing res::show dat=not json: "));
}

TEST_F(DialogClientTest, CancelWithdrawsOnlyOpenDialogs) {
    boost::optional<std::uint64_t> first, second;
    Script script;
    joined(script)
        .step(
            "two dialogs",
            [&] {
                first = m_dialogs.showAlertDialog("T", {}, {"OK"}, record(), 1, false);
                second = m_dialogs.showAlertDialog("T", {}, {"OK"}, record(), 1, false);
            },
            received(2))
        .step(
            "answer the second", [&] { answer("2", std::string("{\"resp_obj\":{\"selectedIndex\":0}}")); }, results(1))
        .step(
            "cancels",
            [&] {
                EXPECT_TRUE(m_dialogs.cancel(*second));  // answered: nothing written
                EXPECT_TRUE(m_dialogs.cancel(77));       // never shown
                EXPECT_TRUE(m_dialogs.cancel(*first));
                EXPECT_TRUE(m_dialogs.cancel(*first));  // already withdrawn
            },
            received(3))
        .step("a late answer", [&] { answer("1", std::string("{\"resp_obj\":{\"selectedIndex\":0}}")); })
        .pause(50);
    ASSERT_EQ("", script.run(m_loop));
    ASSERT_EQ(3u, m_service.m_received.size());
    EXPECT_EQ("cancel", m_service.m_received[2].msg);
    EXPECT_EQ("{\"id\":\"1\"}", m_service.m_received[2].dat);
    EXPECT_EQ("3", m_service.m_received[2].id);
    EXPECT_EQ((std::vector<std::string>{"2:0:"}), m_results);
}

TEST_F(DialogClientTest, LostServiceEndsEveryOpenDialogInOrder) {
    Script script;
    joined(script)
        .step(
            "three dialogs, one answered",
            [&] {
                for (int i = 0; i < 3; ++i) m_dialogs.showAlertDialog("T", {}, {"OK"}, record(), 1, false);
            },
            received(3))
        .step(
            "answer", [&] { answer("2", std::string("{\"resp_obj\":{\"selectedIndex\":0}}")); }, results(1))
        .step(
            "service goes away", [&] { m_service.drop(); }, results(3));
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_EQ((std::vector<std::string>{"2:0:", "1:-1:", "3:-1:"}), m_results);
}

TEST_F(DialogClientTest, NothingShownWhileClosed) {
    DialogClient closed(m_loop, path);  // never connected
    EXPECT_FALSE(closed.showToast({"x"}, "i"));
    EXPECT_FALSE(closed.showAlertDialog("T", {}, {"OK"}, record(), 1, false));
    EXPECT_TRUE(m_log.contains("]: Failed to send msg=show dat={\"className\":\"AlertDialog\""));
    EXPECT_TRUE(closed.cancel(2));
}

}  // namespace
