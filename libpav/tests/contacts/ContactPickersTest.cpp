// The contact pickers: their rows (name, status line, busy, an avatar asked for per new URI), the
// multiple picker's selection across searches, select-all and deselect-all, done and cancel and
// the exclusion list, the sheet wrapper, and the single picker's choice and focus.
#include "AssetDir.h"
#include "TemporaryHome.h"
#include "contacts/ContactTestSupport.h"

#include "iface/RunUntilTrue.h"
#include "iface/tests/listsupport.h"
#include "iface/tests/support.h"
#include "pavui/AllServices.h"
#include "pavui/ContactPickerListItemManager.h"
#include "pavui/ContactPickerMultiplePage.h"
#include "pavui/ContactPickerMultiplePageSheetWrapper.h"
#include "pavui/ContactPickerSingleSheet.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/PageToSheetAdapter.h"
#include "pavui/UiServices.h"
#include "pavui/formatStatusLine.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/wm/device/DeviceInfo.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <memory>

namespace pavui {
namespace {

using iface::testing::SourceList;
using pavtest::person;
using wm::rillwork::ListView;

pav::Contact withStatus(pav::Contact c, const QString& personal, const QString& status, bool busy) {
    c.setPersonalMessage(personal).setCurrentStatus(status).setShowBusy(busy);
    return c;
}

template <class T = QObject>
T* child(QObject* root, const char* name) {
    return root->findChild<T*>(QLatin1String(name));
}

class ContactPickersTest : public ::testing::Test {
protected:
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        iface::testing::turnLoop();
        wm::device::HardwareInfo::setPhysicalKeyboardDevice(false);
    }
    QString text(QObject* row, const char* name) { return child<wm::rillwork::Label>(row, name)->text(); }

    pav::test::TemporaryHome m_home;
    const pav::test::AssetDir m_assets{"libpav/assets"};
    QSharedPointer<AllServices> m_services = AllServices::create();
    SourceList<pav::Contact>::Handle m_source =
        SourceList<pav::Contact>::create({person("u:bob", "bob"), person("u:ann", "Ann"), person("u:carl", "Carl"),
                                          person("", "Nobody"), person("u:dora", "Dora")});
};

TEST_F(ContactPickersTest, TheStatusLineOfTheRows) {
    const struct {
        const char *personal, *status, *playing;
        bool busy;
        const char* line;
    } cases[] = {
        {"", "", "", false, "Available"},       {"", "", "", true, "Busy"},
        {"hi", "Busy", "", true, "hi"},         {"hi", "Away", "song", false, "Away - song"},
        {"hi", "busy", "", false, "busy - hi"}, {"", "Available", "song", false, "song"},
        {"", "Away", "", false, "Away"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatStatusLine(c.personal, c.status, c.playing, c.busy), c.line) << c.line;
}

TEST_F(ContactPickersTest, RowsAskForTheAvatarOnlyWhenTheUriChanges) {
    QStringList asked;
    QTemporaryDir pictures;
    const auto picture = [&pictures](const QString& uri) {
        return QUrl::fromLocalFile(pictures.filePath(QString(uri).replace(':', '_')));
    };
    auto* rows = new ContactPickerListItemManager(m_services->uiServices()->uiLayoutManager(),
                                                  m_services->uiServices()->uiStyleManager(),
                                                  [&asked, picture](const QString& uri) {
                                                      asked << uri;
                                                      QFile file(picture(uri).toLocalFile());
                                                      file.open(QIODevice::WriteOnly);
                                                      return QSharedPointer<wm::rillwork::Image>::create(picture(uri));
                                                  });
    const auto source = SourceList<pav::Contact>::create(
        {withStatus(person("u:ann", "Ann"), "hi", "Busy", true), person("u:bob", "Bob")});
    ListView list;
    list.setListItemProvider(rows);
    list.setDataModel(new pav::DataModelAdapter<pav::Contact>(source));
    iface::testing::turnLoop();
    ASSERT_EQ(list.rows().size(), 2);
    QObject* first = list.rowAt({0});
    EXPECT_EQ(text(first, "name"), "Ann");
    EXPECT_EQ(text(first, "description"), "hi");
    EXPECT_NE(child(first, "busy"), nullptr);
    EXPECT_EQ(child<wm::rillwork::ImageView>(first, "avatar")->image().source(), picture("u:ann"));
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked.contains("u:ann") && asked.contains("u:bob"));

    asked.clear();
    source->updateAt(0, person("u:ann", "Anna"));
    iface::testing::turnLoop();
    EXPECT_EQ(text(list.rowAt({0}), "name"), "Anna");
    EXPECT_EQ(text(list.rowAt({0}), "description"), "Available");
    EXPECT_EQ(asked, QStringList()) << "the same contact again";
    source->updateAt(0, person("u:cid", "Cid"));
    iface::testing::turnLoop();
    EXPECT_EQ(asked, QStringList{"u:cid"});
    EXPECT_EQ(child<wm::rillwork::ImageView>(list.rowAt({0}), "avatar")->image().source(), picture("u:cid"));
    source->updateAt(1, person("", "Nobody"));
    iface::testing::turnLoop();
    EXPECT_EQ(asked, QStringList{"u:cid"});
    EXPECT_EQ(text(list.rowAt({1}), "name"), "Nobody");
    EXPECT_EQ(child<wm::rillwork::ImageView>(list.rowAt({1}), "avatar")->image().source(), picture("u:bob"))
        << "a row without URI keeps its picture";
}

class MultiplePickerTest : public ContactPickersTest {
protected:
    // A picker over the source (rows Ann, bob, Carl, Dora, Nobody), its page owned by the test.
    ContactPickerMultiplePage* open(const QStringList& excluded = {}, bool selectAll = true) {
        m_picker = new ContactPickerMultiplePage(m_services, selectAll);
        m_page.reset(m_picker->page());
        EXPECT_NE(m_page, nullptr);
        m_picker->setup(m_source, excluded);
        QObject::connect(m_picker, &ContactPickerMultiplePage::contactsSelected, [this](const QStringList& uris) {
            QStringList sorted = uris;
            sorted.sort();
            m_reports << sorted.join(',');
        });
        iface::testing::turnLoop();
        return m_picker;
    }
    // The opened picker shown in a sheet, which owns its page from then on; both watched.
    PageToSheetAdapter* openInSheet() {
        open();
        m_page.release();
        m_sheet = ContactPickerMultiplePageSheetWrapper::show(m_picker);
        m_sheetPicker = m_picker;
        return m_sheet;
    }
    // Once the deferred deletions ran, the sheet is gone and the picker with it.
    void expectSheetGone() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(m_sheet.isNull());
        EXPECT_TRUE(m_sheetPicker.isNull());
    }
    ListView* list() const { return m_picker->listView(); }
    QVariant property(const char* name) const { return m_page->property(name); }
    void type(const QString& text) { child<wm::rillwork::TextField>(m_page.get(), "searchField")->type(text); }
    void trigger(const char* action) { child<wm::rillwork::ActionItem>(m_picker->page(), action)->trigger(); }
    QStringList selected() const {
        QStringList uris = m_picker->selectedUris();
        uris.sort();
        return uris;
    }

    ContactPickerMultiplePage* m_picker = nullptr;
    std::unique_ptr<wm::rillwork::Page> m_page;
    QStringList m_reports;
    QPointer<PageToSheetAdapter> m_sheet;
    QPointer<ContactPickerMultiplePage> m_sheetPicker;
};

TEST_F(MultiplePickerTest, ThreeChosenThenNoneAndTheTitle) {
    open();
    EXPECT_EQ(m_picker->parent(), m_page.get());
    ASSERT_EQ(list()->dataModel()->childCount({}), 5);
    EXPECT_EQ(list()->dataModel()->data({0}).value<pav::Contact>().name(), "Ann");
    EXPECT_TRUE(property("showSelectAllAction").toBool());
    for (int i : {0, 1, 2}) list()->select({i});
    EXPECT_EQ(property("titleLabel").toString(), "+3 Contacts");
    EXPECT_TRUE(property("enableDone").toBool());
    EXPECT_EQ(m_picker->selectionCount(), 3);
    EXPECT_EQ(selected(), (QStringList{"u:ann", "u:bob", "u:carl"}));
    for (int i : {0, 1, 2}) list()->select({i}, false);
    EXPECT_EQ(property("titleLabel").toString(), "Select Contacts");
    EXPECT_FALSE(property("enableDone").toBool());
    // The row without URI is shown but never chosen; paths outside the list change nothing.
    list()->select({4});
    m_picker->onListItemSelection({9}, true);
    m_picker->onListItemSelection({-1, 2}, true);
    m_picker->onContactUpdated({7});
    EXPECT_EQ(selected(), QStringList());
    EXPECT_FALSE(property("enableDone").toBool());
}

TEST_F(MultiplePickerTest, SelectAllTakesTheShownAndDeselectAllEveryone) {
    open();
    list()->select({3});  // Dora
    type("c");
    ASSERT_EQ(list()->dataModel()->childCount({}), 1);
    EXPECT_EQ(selected(), QStringList{"u:dora"}) << "hidden by the search, still chosen";
    m_picker->selectAll();
    EXPECT_EQ(selected(), (QStringList{"u:carl", "u:dora"}));
    EXPECT_FALSE(property("enableSelectAllAction").toBool());
    EXPECT_EQ(property("titleLabel").toString(), "+2 Contacts");
    type("");
    ASSERT_EQ(list()->dataModel()->childCount({}), 5);
    EXPECT_TRUE(list()->isSelected({2}) && list()->isSelected({3})) << "shown again, chosen again";
    EXPECT_FALSE(list()->isSelected({0}) || list()->isSelected({1}));
    EXPECT_FALSE(property("enableSelectAllAction").toBool()) << "re-showing is no change of the user";
    list()->select({0});
    EXPECT_TRUE(property("enableSelectAllAction").toBool());
    EXPECT_EQ(selected(), (QStringList{"u:ann", "u:carl", "u:dora"}));

    type("d");
    list()->clearSelection();
    EXPECT_EQ(selected(), QStringList()) << "deselect-all empties hidden ones too";
    EXPECT_FALSE(property("enableDone").toBool());
}

TEST_F(MultiplePickerTest, DoneReportsHiddenChoicesAndCancelNothing) {
    open();
    list()->select({0});
    list()->select({1});
    type("bo");
    ASSERT_EQ(list()->dataModel()->childCount({}), 1);
    trigger("doneAction");
    trigger("cancelAction");
    EXPECT_EQ(m_reports, (QStringList{"u:ann,u:bob", ""}));
    m_picker->showSkipAsCancel(true);
    EXPECT_NE(property("cancelLabel").toString(), "Skip");
    m_picker->showSkipAsCancel(false);
    EXPECT_EQ(property("cancelLabel").toString(), "Skip");
    m_picker->setCategoryName("Friends");
    EXPECT_EQ(property("categoryName").toString(), "Friends");
}

TEST_F(MultiplePickerTest, EveryoneExcludedLeavesAnEmptyListAndTheLabel) {
    open({"u:bob", "u:ann", "u:carl", "", "u:dora"});
    EXPECT_EQ(list()->dataModel()->childCount({}), 0);
    EXPECT_TRUE(property("visibleAllAddedLabel").toBool());
    m_source->insertAt(0, person("u:eve", "Eve"));
    iface::testing::turnLoop();
    EXPECT_FALSE(property("visibleAllAddedLabel").toBool());
    ASSERT_EQ(list()->dataModel()->childCount({}), 1);
}

// A search that matches no one says so, as the single picker does, instead of an empty list; the
// words go once it matches again, and with everyone excluded the label of that says why instead.
TEST_F(MultiplePickerTest, ASearchThatMatchesNoOneSaysSo) {
    open();
    auto const said = [this] {
        QStringList shown;
        for (const char* label : {"emptyListLabel", "allAddedLabel"})
            if (auto* found = child<wm::rillwork::Label>(m_page.get(), label); found && found->isVisible())
                shown << found->text();
        return shown;
    };
    EXPECT_EQ(said(), QStringList());
    type("zz");
    iface::testing::turnLoop();
    ASSERT_EQ(list()->dataModel()->childCount({}), 0);
    EXPECT_EQ(said(), QStringList({"No contact matches your search."}));
    type("ca");
    iface::testing::turnLoop();
    ASSERT_EQ(list()->dataModel()->childCount({}), 1);
    EXPECT_EQ(said(), QStringList());
    open({"u:bob", "u:ann", "u:carl", "", "u:dora"});
    EXPECT_EQ(said(), QStringList({"All your contacts have been added."}));
    type("zz");
    iface::testing::turnLoop();
    EXPECT_EQ(said(), QStringList({"No contact matches your search."}));
}

TEST_F(MultiplePickerTest, ATouchDevicePickerWithSelectAllFocusesNothing) {
    open();
    EXPECT_TRUE(m_picker->findChildren<iface::RunUntilTrue*>().isEmpty());
    wm::device::HardwareInfo::setPhysicalKeyboardDevice(true);
    open();
    EXPECT_EQ(m_picker->findChildren<iface::RunUntilTrue*>().size(), 1) << "waits for the contacts to load";
}

TEST_F(MultiplePickerTest, TheSheetClosesWhenThePickerReportsAndGoesWithoutParent) {
    PageToSheetAdapter* sheet = openInSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isOpened());
    EXPECT_TRUE(sheet->peekEnabled());
    trigger("cancelAction");
    EXPECT_FALSE(sheet->isOpened());
    EXPECT_EQ(m_reports, QStringList{""});
    expectSheetGone();
}

// A sheet the user pulls away (peek) closes without the picker reporting: it goes all the same.
TEST_F(MultiplePickerTest, TheSheetClosedWithoutAReportGoesWithThePicker) {
    PageToSheetAdapter* sheet = openInSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->close();
    EXPECT_TRUE(m_reports.isEmpty());
    expectSheetGone();
}

TEST_F(ContactPickersTest, TheSinglePickerReportsTheTappedContactAndFocusesItsField) {
    auto* picker = new ContactPickerSingleSheet(m_services, m_source);
    std::unique_ptr<wm::rillwork::Page> page(picker->page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(picker->parent(), page.get());
    QStringList events;
    QObject::connect(picker, &ContactPickerSingleSheet::contactSelected,
                     [&events](const QString& uri) { events << uri; });
    QObject::connect(picker, &ContactPickerSingleSheet::onCanceled, [&events] { events << "canceled"; });
    auto* field = child<wm::rillwork::TextField>(page.get(), "searchField");
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(QTest::qWaitFor([field] { return field->isFocused(); }, 5000));

    auto* list = child<ListView>(page.get(), "contactPickerListView");
    ASSERT_EQ(list->dataModel()->childCount({}), 5);
    list->trigger({1});
    field->type("do");
    ASSERT_EQ(list->dataModel()->childCount({}), 1);
    list->trigger({0});
    list->trigger({3});
    child<wm::rillwork::ActionItem>(page.get(), "cancelAction")->trigger();
    EXPECT_EQ(events, (QStringList{"u:bob", "u:dora", "canceled"}));
}

}  // namespace
}  // namespace pavui
