// The calendar's event card through the driver, as a user meets it: the group pages' invocations
// open it, typed fields and Save, Delete or Cancel become the groups service's list requests (the
// frames its writer got), an event is found among the groups' calendars the service lists, and
// what is not the calendar's opens nothing.
#include "platform/calendar/CalendarCard.h"
#include "platform/calendar/GroupCalendarLink.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/driver/UiDriver.h"
#include "platform/rillwork/tests/support.h"
#include "platform/system/InvokeManager.h"
#include "platform/wm/PpsObject.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

using wm::calendar::CalendarCard;
using wm::calendar::GroupCalendarLink;
using wm::rillwork::tests::nextTurn;

char const st_group[] = "tuqpim://group/1";

class CalendarCardTest : public ::testing::Test {
protected:
    void SetUp() override { wm::system::InvokeManager::reset(); }

    // The invocation as the group pages make it, delivered to its card.
    void invoke(char const* target, char const* action, QVariantMap const& data) {
        wm::system::InvokeRequest request;
        request.setTarget(QString::fromLatin1(target));
        request.setAction(QString::fromLatin1(action));
        request.setMimeType("text/calendar");
        request.setData(wm::PpsObject::encode(data));
        delete m_manager.invoke(request);
        nextTurn();
    }
    QString run(QString const& cmd, QVariantMap more = {}) {
        more.insert("cmd", cmd);
        return m_driver.execute(more);
    }
    QStringList sheetTexts() {
        EXPECT_EQ(run("dump"), "");
        QJsonArray const sheets = m_driver.scene().value("sheets").toArray();
        QStringList texts;
        if (sheets.isEmpty()) return texts;
        for (QJsonValue const& text : sheets.last().toObject().value("texts").toArray()) texts << text.toString();
        return texts;
    }
    bool cardOpen() { return !wm::rillwork::AbstractDialog::openSheets().isEmpty(); }
    // The requests written, each as its JSON object.
    QList<QJsonObject> requests() const {
        QList<QJsonObject> out;
        for (QByteArray const& frame : m_frames) {
            QVariantMap const attributes = wm::PpsObject::decode(frame);
            EXPECT_EQ(attributes.value("msg").toString(), "tuq-pps");
            out << QJsonObject::fromVariantMap(attributes.value("dat").toMap());
        }
        return out;
    }
    // The service's answer to a list request: its header, then one chunk.
    void answer(QString const& type, QString const& id, QJsonArray const& elements) {
        QJsonObject chunk{{"type", type}, {"elements", elements}, {"last", true}};
        if (!id.isEmpty()) chunk.insert("id", id);
        m_link->take("@tuq\nmsg::tuq-pps\ndat:json:" +
                     QJsonDocument(QJsonObject{{"listChunk", chunk}}).toJson(QJsonDocument::Compact) + "\n");
    }
    void openEvent(QString const& guid) {
        invoke(CalendarCard::viewTarget, "wm.action.OPEN", {{"accountId", "31"}, {"type", "event"}, {"guid", guid}});
    }

    QList<QByteArray> m_frames;
    GroupCalendarLink* m_link = new GroupCalendarLink([this](QByteArray const& frame) {
        m_frames << frame;
        return true;
    });
    CalendarCard m_card{m_link};
    wm::system::InvokeManager m_manager;
    wm::rillwork::UiDriver m_driver{nullptr, false};
};

TEST_F(CalendarCardTest, ANewEventTypedAndSavedIsAddedToTheGroupsCalendar) {
    invoke(CalendarCard::createTarget, "wm.action.CREATE", {{"accountId", "31"}, {"syncId", st_group}});
    ASSERT_TRUE(cardOpen());
    QStringList const texts = sheetTexts();
    for (QString text : {"New Event", "Save", "Cancel", "Title"})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    EXPECT_FALSE(texts.contains("Delete Event"));
    EXPECT_EQ(run("type calendarEventTitle", {{"text", "Harbour walk"}}), "");
    EXPECT_EQ(run("type calendarEventStart", {{"text", "2100-01-02 10:00"}}), "");
    EXPECT_EQ(run("type calendarEventEnd", {{"text", "2100-01-02 11:30"}}), "");
    EXPECT_EQ(run("trigger Save"), "");
    EXPECT_FALSE(cardOpen());
    ASSERT_EQ(requests().size(), 1);
    QJsonObject const add = requests()[0].value("requestListAdd").toObject();
    EXPECT_EQ(add.value("type").toString(), "groupCalendarAppointment");
    EXPECT_EQ(add.value("id").toString(), st_group);
    QJsonObject const event = add.value("elements").toArray()[0].toObject();
    EXPECT_EQ(event.value("subject").toString(), "Harbour walk");
    QDateTime const start = QDateTime::fromString("2100-01-02 10:00", "yyyy-MM-dd hh:mm");
    EXPECT_EQ(qint64(event.value("start").toDouble()), start.toSecsSinceEpoch());
    EXPECT_EQ(qint64(event.value("end").toDouble()), start.toSecsSinceEpoch() + 5400);
    EXPECT_FALSE(event.value("timezone").toString().isEmpty());
}

TEST_F(CalendarCardTest, SaveSaysWhatIsWrongAndKeepsTheCardOpen) {
    invoke(CalendarCard::createTarget, "wm.action.CREATE", {{"accountId", "31"}, {"syncId", st_group}});
    struct Case {
        char const* title;
        char const* start;
        char const* end;
        char const* problem;
    } const cases[] = {
        {"", "2100-01-02 10:00", "2100-01-02 11:00", "Enter a title."},
        {"Walk", "tomorrow", "2100-01-02 11:00", "Enter the start as YYYY-MM-DD HH:MM."},
        {"Walk", "2100-01-02 10:00", "2100-01-02 25:00", "Enter the end as YYYY-MM-DD HH:MM."},
        {"Walk", "2100-01-02 10:00", "2100-01-02 10:00", "The event must end after it starts."},
        {"Walk", "2100-01-02 10:00", "2100-01-01 11:00", "The event must end after it starts."},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(run("type calendarEventTitle", {{"text", c.title}}), "");
        EXPECT_EQ(run("type calendarEventStart", {{"text", c.start}}), "");
        EXPECT_EQ(run("type calendarEventEnd", {{"text", c.end}}), "");
        EXPECT_EQ(run("trigger Save"), "");
        EXPECT_TRUE(cardOpen()) << c.problem;
        EXPECT_TRUE(sheetTexts().contains(c.problem)) << c.problem;
    }
    EXPECT_TRUE(m_frames.isEmpty());
    EXPECT_EQ(run("trigger Cancel"), "");
    EXPECT_FALSE(cardOpen());
    EXPECT_TRUE(m_frames.isEmpty());
}

TEST_F(CalendarCardTest, AnOpenedEventIsFoundInItsGroupsCalendarThenChangedOrDeleted) {
    QJsonObject const listed{{"uri", "7"},          {"subject", "Harbour walk"},
                             {"location", "Hall"},  {"start", 4102480800.0},
                             {"end", 4102484400.0}, {"timezone", "Europe/Helsinki"}};
    for (bool const remove : {false, true}) {
        m_frames.clear();
        openEvent("7");
        // The card asks for the groups, then each group's calendar; the event is in the second.
        ASSERT_EQ(requests().size(), 1);
        EXPECT_EQ(requests()[0].value("requestListAll").toObject().value("type").toString(), "group");
        answer("group", QString(), {QJsonObject{{"uri", "tuqpim://group/2"}}, QJsonObject{{"uri", st_group}}});
        ASSERT_EQ(requests().size(), 3);
        EXPECT_EQ(requests()[2].value("requestListAll").toObject().value("id").toString(), st_group);
        answer("groupCalendarAppointment", "tuqpim://group/2", {QJsonObject{{"uri", "8"}, {"subject", "Other"}}});
        EXPECT_FALSE(cardOpen());
        answer("groupCalendarAppointment", st_group, {listed});
        ASSERT_TRUE(cardOpen());
        QStringList const texts = sheetTexts();
        EXPECT_TRUE(texts.contains("Edit Event"));
        EXPECT_TRUE(texts.contains("Delete Event"));
        EXPECT_TRUE(texts.contains("Harbour walk"));
        EXPECT_TRUE(texts.contains(QDateTime::fromSecsSinceEpoch(4102480800).toString("yyyy-MM-dd hh:mm")));
        m_frames.clear();
        if (remove) {
            EXPECT_EQ(run("tap Delete Event"), "");
            ASSERT_EQ(requests().size(), 1);
            QJsonObject const request = requests()[0].value("requestListRemove").toObject();
            EXPECT_EQ(request.value("id").toString(), st_group);
            EXPECT_EQ(request.value("elements").toArray()[0].toObject(), (QJsonObject{{"uri", "7"}}));
        } else {
            EXPECT_EQ(run("type calendarEventTitle", {{"text", "Harbour run"}}), "");
            EXPECT_EQ(run("trigger Save"), "");
            ASSERT_EQ(requests().size(), 1);
            QJsonObject const request = requests()[0].value("requestListChange").toObject();
            EXPECT_EQ(request.value("id").toString(), st_group);
            // Everything the calendar held goes back; only the title changed.
            QJsonObject expected = listed;
            expected.insert("subject", "Harbour run");
            EXPECT_EQ(request.value("elements").toArray()[0].toObject(), expected);
        }
        EXPECT_FALSE(cardOpen());
    }
}

TEST_F(CalendarCardTest, AnEventNoCalendarHoldsOpensANoticeThatCloses) {
    openEvent("9");
    answer("group", QString(), {QJsonObject{{"uri", st_group}}});
    EXPECT_FALSE(cardOpen());
    answer("groupCalendarAppointment", st_group, {});
    ASSERT_TRUE(cardOpen());
    EXPECT_TRUE(sheetTexts().contains("This event is no longer in the calendar."));
    EXPECT_EQ(run("trigger Close"), "");
    EXPECT_FALSE(cardOpen());
    // No group at all: the same at once.
    openEvent("9");
    answer("group", QString(), {});
    EXPECT_TRUE(cardOpen());
    EXPECT_EQ(run("trigger Close"), "");
}

TEST_F(CalendarCardTest, TheGroupsCalendarListsItsEventsEachOpeningItsCard) {
    // As the group pages ask for it: the value encoded, then the query.
    QUrlQuery query;
    query.addQueryItem("calendars", QString::fromLatin1(QUrl::toPercentEncoding(QString("31-") + st_group)));
    wm::system::InvokeRequest request;
    request.setAction("wm.calendar.OPEN");
    request.setMimeType("text/calendar");
    request.setData(query.toString(QUrl::FullyEncoded).toLatin1());
    delete m_manager.invoke(request);
    nextTurn();
    ASSERT_EQ(requests().size(), 1);
    EXPECT_EQ(requests()[0].value("requestListAll").toObject(),
              (QJsonObject{{"type", "groupCalendarAppointment"}, {"id", st_group}}));
    EXPECT_FALSE(cardOpen());
    answer("groupCalendarAppointment", st_group,
           {QJsonObject{{"uri", "7"}, {"subject", "Harbour walk"}, {"start", 4102480800.0}, {"end", 4102484400.0}}});
    ASSERT_TRUE(cardOpen());
    QString const row = "Harbour walk, " + QDateTime::fromSecsSinceEpoch(4102480800).toString("yyyy-MM-dd hh:mm");
    EXPECT_TRUE(sheetTexts().contains("Calendar"));
    EXPECT_TRUE(sheetTexts().contains(row)) << sheetTexts().join('|').toStdString();
    EXPECT_EQ(run("tap " + row), "");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(wm::rillwork::AbstractDialog::openSheets().size(), 1);
    EXPECT_TRUE(sheetTexts().contains("Edit Event"));
    EXPECT_EQ(run("trigger Cancel"), "");
    // An empty calendar says so, and offers a new event.
    delete m_manager.invoke(request);
    nextTurn();
    answer("groupCalendarAppointment", st_group, {});
    EXPECT_TRUE(sheetTexts().contains("No events in this calendar."));
    EXPECT_EQ(run("trigger New Event"), "");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheetTexts().contains("New Event"));
    EXPECT_EQ(wm::rillwork::AbstractDialog::openSheets().size(), 1);
}

TEST_F(CalendarCardTest, WhatIsNotTheGroupsCalendarsOpensNothing) {
    struct Case {
        char const* target;
        char const* action;
        QVariantMap data;
    } const cases[] = {
        {CalendarCard::createTarget, "wm.action.CREATE", {{"accountId", "2"}, {"syncId", st_group}}},
        {CalendarCard::createTarget, "wm.action.CREATE", {{"accountId", "31"}}},
        {CalendarCard::createTarget, "wm.action.VIEW", {{"accountId", "31"}, {"syncId", st_group}}},
        {CalendarCard::viewTarget, "wm.action.OPEN", {{"accountId", "31"}, {"type", "event"}}},
        // An appointment's file, as a chat's bubble opens it.
        {CalendarCard::viewTarget, "wm.action.VIEW", {}},
        {"", "wm.action.OPEN", {}},
    };
    for (Case const& c : cases) {
        invoke(c.target, c.action, c.data);
        EXPECT_FALSE(cardOpen()) << c.target << " " << c.action;
    }
    EXPECT_TRUE(m_frames.isEmpty());
    // Every invocation is still recorded, as the driver's scene lists them.
    EXPECT_EQ(wm::system::InvokeManager::invocations().size(), 6);
}

}  // namespace
