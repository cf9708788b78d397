// controls lists each control by the label it shows, and the commands find it by that label: a
// field by the label before it, a toggle by the one beside it, a picker of dates and times (opened
// by a tap, its wheels turned, typed a value) by its title or the label before it, else by the date
// it shows; a row whose label takes a tap all over it is listed by what it offers (its label's tap
// and its context menu), and a tap on its text reaches that label; a row showing rich text is
// named by the text without its markup.
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/ArrayDataModel.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/rillwork/driver/UiDriver.h"
#include "platform/rillwork/driver/tests/LabelRows.h"
#include "platform/rillwork/tests/support.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

class ControlLabelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pane = new NavigationPane;
        auto* page = new Page;
        m_content = new Container;
        page->setContent(m_content);
        m_pane->push(page);
        Application::instance()->setScene(m_pane);
    }
    void TearDown() override {
        Application::instance()->setScene(nullptr);
        delete m_pane;
    }
    QString run(QString const& cmd, QVariantMap more = {}) {
        more.insert("cmd", cmd);
        return m_driver.execute(more);
    }
    QStringList listed() {
        EXPECT_EQ(run("controls"), "");
        QStringList all;
        for (QJsonValue const& control : m_driver.scene()["controls"].toArray())
            all << control.toObject()["kind"].toString() + " " + control.toObject()["label"].toString();
        return all;
    }
    // Acts on the control listed so; the error text.
    QString act(QString const& label) {
        int const at = int(listed().indexOf(label));
        return at < 0 ? QString("no control \"%1\"").arg(label) : run(QString("act %1").arg(at));
    }
    // A line of a label and a toggle, as a due date's.
    ToggleButton* labelledToggle(QString const& text) {
        auto* line = new Container;
        auto* layout = new StackLayout;
        layout->setOrientation(LayoutOrientation::LeftToRight);
        line->setLayout(layout);
        auto* label = new Label;
        label->setText(text);
        line->add(label);
        auto* toggle = new ToggleButton;
        line->add(toggle);
        m_content->add(line);
        return toggle;
    }
    Label* label(QString const& text) {
        auto* added = new Label;
        added->setText(text);
        m_content->add(added);
        return added;
    }

    UiDriver m_driver{nullptr, false};
    NavigationPane* m_pane = nullptr;
    Container* m_content = nullptr;
};

TEST_F(ControlLabelsTest, AFieldAndAToggleAnswerToTheLabelsTheyAreListedBy) {
    label("Description");
    auto* description = new TextArea;
    description->setObjectName("description");
    m_content->add(description);
    ToggleButton* toggle = labelledToggle("Notify followers");
    EXPECT_EQ(listed(), (QStringList{"field Description", "toggle Notify followers"}));
    EXPECT_EQ(run("type Description", {{"text", "Fresh bread daily"}}), "");
    EXPECT_EQ(description->text(), "Fresh bread daily");
    EXPECT_EQ(run("tap Notify followers"), "");
    EXPECT_TRUE(toggle->isChecked());
}

TEST_F(ControlLabelsTest, APickerOfDatesAndTimesOpensTurnsItsWheelsAndTakesATypedValue) {
    ToggleButton* toggle = labelledToggle("Due date");
    toggle->setChecked(true);
    auto* due = new DateTimePicker;
    due->setValue(QDateTime(QDate(2027, 1, 31), QTime(9, 30)));
    m_content->add(due);
    label("Reminder");
    auto* reminder = new DateTimePicker;
    reminder->setValue(QDateTime(QDate(2027, 3, 1), QTime(8, 0)));
    m_content->add(reminder);
    // The due date's label is its toggle's: it goes by the date it shows.
    EXPECT_EQ(listed(), (QStringList{"toggle Due date", "picker 2027-01-31 09:30", "picker Reminder"}));
    EXPECT_EQ(act("picker 2027-01-31 09:30"), "");
    EXPECT_TRUE(due->isExpanded());
    QStringList const open = listed();
    for (char const* part : {"Year", "Month", "Day", "Hour", "Minute"})
        for (char const* way : {"+", "−"})
            EXPECT_TRUE(open.contains(QString("wheel 2027-01-31 09:30: %1 %2").arg(part, way))) << part << way;
    // The day's wheel goes round within its month; the month's keeps the day within the month.
    EXPECT_EQ(act("wheel 2027-01-31 09:30: Day +"), "");
    EXPECT_EQ(due->value(), QDateTime(QDate(2027, 1, 1), QTime(9, 30)));
    EXPECT_EQ(act("wheel 2027-01-01 09:30: Minute −"), "");
    EXPECT_EQ(due->value(), QDateTime(QDate(2027, 1, 1), QTime(9, 29)));
    due->setValue(QDateTime(QDate(2027, 1, 31), QTime(9, 29)));
    EXPECT_EQ(act("wheel 2027-01-31 09:29: Month +"), "");
    EXPECT_EQ(due->value(), QDateTime(QDate(2027, 2, 28), QTime(9, 29)));
    QTemporaryDir const dir;
    EXPECT_EQ(run("screenshot " + dir.filePath("picker.png")), "");
    EXPECT_EQ(act("picker 2027-02-28 09:29"), "");
    EXPECT_FALSE(due->isExpanded()) << "a tap on its line closes it";

    EXPECT_EQ(run("type Reminder", {{"text", "2030-12-24 18:45"}}), "");
    EXPECT_EQ(reminder->value(), QDateTime(QDate(2030, 12, 24), QTime(18, 45)));
    EXPECT_TRUE(reminder->isExpanded());
    EXPECT_EQ(run("type Reminder", {{"text", "Christmas Eve"}}),
              "\"Christmas Eve\" is no date and time as yyyy-MM-dd hh:mm");
    EXPECT_EQ(run("tap Reminder"), "");
    EXPECT_FALSE(reminder->isExpanded());
}

// Rows of one label each that edits the row on a tap, as custom statuses are; a long label takes
// the whole row.
class EditedRows : public ListItemProvider {
public:
    VisualNode* createItem(ListView*, QString const&) override {
        auto* row = new Container;
        auto* text = new Label;
        text->setObjectName("text");
        auto* quota = new StackLayoutProperties;
        quota->setSpaceQuota(1);
        text->setLayoutProperties(quota);
        auto* tap = new TapHandler(text);
        QObject::connect(tap, &TapHandler::tapped, tap, [this, text] { edited << text->text(); });
        text->addGestureHandler(tap);
        row->add(text);
        auto* set = new ActionSet(row);
        auto* remove = new DeleteActionItem(set);
        remove->setTitle("Delete");
        set->add(remove);
        row->addActionSet(set);
        return row;
    }
    void updateItem(ListView*, VisualNode* item, QString const&, QVariantList const&, QVariant const& data) override {
        item->findChild<Label*>("text")->setText(data.toString());
    }
    QStringList edited;
};

TEST_F(ControlLabelsTest, ARowWhoseLabelTakesTheTapAllOverItIsListedByWhatItOffers) {
    auto* list = new ListView;
    auto* rows = new EditedRows;
    list->setListItemProvider(rows);
    auto* model = new ArrayDataModel;
    QString const longer = "Out on the water until noon, back at the boathouse for lunch with the crew";
    model->append(QVariantList{"Rowing", longer});
    list->setDataModel(model);
    m_content->add(list);
    QStringList const all = listed();
    EXPECT_TRUE(all.contains("row Rowing"));
    EXPECT_TRUE(all.contains("context Rowing: Delete"));
    QString const start = "Out on the water until noon, back at the boathouse for lunch…";
    EXPECT_FALSE(all.contains("row " + start)) << "a tap on it reaches its label";
    EXPECT_TRUE(all.contains("context " + start + ": Delete")) << all.join(", ").toStdString();
    EXPECT_TRUE(all.contains("tile " + start + ": " + longer)) << all.join(", ").toStdString();
    EXPECT_EQ(run("tap " + longer), "");
    EXPECT_EQ(rows->edited, QStringList{longer});
}

TEST_F(ControlLabelsTest, ARowShowingRichTextIsNamedByTheTextWithoutItsMarkup) {
    auto* list = new ListView;
    list->setListItemProvider(new tests::LabelRows);
    auto* model = new ArrayDataModel;
    model->append(QVariantList{"<html>You changed display name to <b>a Zel</b>.</html>"});
    list->setDataModel(model);
    m_content->add(list);
    EXPECT_TRUE(listed().contains("row You changed display name to a Zel.")) << listed().join(", ").toStdString();
}

}  // namespace
