// The texts of group timeline updates in both forms, with every name escaped.
#include "groups/GroupPagesSupport.h"

#include "pavui/GroupRecentUpdateUtil.h"

namespace pavui {
namespace {

using pav::GroupTimelineUpdateElement;

class GroupUpdateTextTest : public pavtest::GroupPagesFixture {
protected:
    GroupUpdateTextTest() {
        listGroups({R"({"uri":"tuqpim://group/1","name":"G<&>"})"});
        m_pipe.deliver(R"({"listAll":{"type":"groupUpdates","id":"tuqpim://group/1"}})");
        m_pipe.deliver(R"({"listChunk":{"type":"groupUpdates","id":"tuqpim://group/1","last":true,)"
                       R"("elements":[{"updateId":"U1","timestamp":"1"}]}})");
    }

    // As the groups service sends them: a calendar update names only its event.
    static GroupTimelineUpdateElement update(const QString& type, const QString& updateId = "U1") {
        GroupTimelineUpdateElement element;
        element.editFields().updateId = updateId;
        element.editFields().updateType = type;
        element.editFields().contactName = "<b>Ann</b>";
        element.editFields().name = "L&L";
        if (!type.startsWith("CalendarEvent")) element.editFields().itemName = "\"milk\" %2";
        return element;
    }

    pav::GroupManager::TimelineList::Handle m_timeline{m_groups->groupUpdates("tuqpim://group/1")};
};

TEST_F(GroupUpdateTextTest, EveryTypeInBothForms) {
    const QString a = "<b>&lt;b&gt;Ann&lt;/b&gt;</b>";
    const QString i = "<b>&quot;milk&quot; %2</b>";
    const QString l = "<b>L&amp;L</b>";
    const QString g = "<b>G&lt;&amp;&gt;</b>";
    struct Case {
        QString type;
        QString withGroup;
        QString withoutGroup;
    };
    const Case cases[] = {
        {"SomebodyNewJoinsTheGroup", a + " joined group " + g + ".", a + " joined the group."},
        {"PicturePost", a + " added a picture in the group " + g + ".", a + " added a picture."},
        {"PictureCommentPost", a + " commented on a picture in the group " + g + ".", a + " commented on a picture."},
        {"PictureCaptionChange", a + " changed the caption on a picture in group " + g + ".",
         a + " changed the caption on a picture."},
        {"ListItemNew", a + " added " + i + " to the list " + l + " in the group " + g + ".",
         a + " added " + i + " to the list " + l + "."},
        {"ListItemChange", a + " updated the item " + i + " in the list " + l + " in the group " + g + ".",
         a + " updated the item " + i + " in the list " + l + "."},
        {"ListItemDeleted", a + " deleted " + i + " from the list " + l + " in the group " + g + ".",
         a + " deleted " + i + " from the list " + l + "."},
        {"ListItemCompleted", a + " completed the item " + i + " in the list " + l + " in the group " + g + ".",
         a + " completed the item " + i + " in the list " + l + "."},
        {"ListCommentPost", a + " commented on the list " + l + " in the group " + g + ".",
         a + " commented on the list " + l + "."},
        {"CalendarEventNew", a + " scheduled an event called " + l + " for group " + g + ".",
         a + " scheduled an event called " + l + "."},
        {"CalendarEventChange", a + " updated event " + l + " for group " + g + ".", a + " updated event " + l + "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        EXPECT_EQ(GroupRecentUpdateUtil::updateText(update(c.type), m_groups, true),
                  "<html>" + c.withGroup + "</html>");
        EXPECT_EQ(GroupRecentUpdateUtil::updateText(update(c.type), m_groups, false),
                  "<html>" + c.withoutGroup + "</html>");
    }
}

// Calendar updates stored before the service named the event in "name" held its author there and
// the event in "itemName": they still read with the event's name.
TEST_F(GroupUpdateTextTest, StoredCalendarUpdatesNameTheirEvent) {
    for (const QString type : {"CalendarEventNew", "CalendarEventChange"}) {
        SCOPED_TRACE(type.toStdString());
        GroupTimelineUpdateElement stored = update(type);
        stored.editFields().contactName = "Bea";
        stored.editFields().name = "Bea";
        stored.editFields().itemName = "Evening <swim>";
        const QString text = GroupRecentUpdateUtil::updateText(stored, m_groups, false);
        EXPECT_TRUE(text.contains("<b>Evening &lt;swim&gt;</b>")) << text.toStdString();
        EXPECT_FALSE(text.contains("called <b>Bea</b>") || text.contains("event <b>Bea</b>")) << text.toStdString();
    }
}

TEST_F(GroupUpdateTextTest, UnknownTypesAndGroupsFallBack) {
    EXPECT_EQ(GroupRecentUpdateUtil::updateText(update("<New>"), m_groups, true), "&lt;b&gt;Ann&lt;/b&gt; <New>");
    EXPECT_EQ(GroupRecentUpdateUtil::updateText(update("<New>"), m_groups, false), "&lt;b&gt;Ann&lt;/b&gt; <New>");
    EXPECT_EQ(GroupRecentUpdateUtil::updateText(update("PicturePost", "U9"), m_groups, true),
              "<html><b>&lt;b&gt;Ann&lt;/b&gt;</b> added a picture in the group <b></b>.</html>");
}

}  // namespace
}  // namespace pavui
