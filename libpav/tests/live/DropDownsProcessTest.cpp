// The status and category drop-downs filled from a real core's lists under a German translation:
// the built-in statuses translated, the user's own as typed, also one called "Busy"; the core's
// default category, whatever its id, listed as "Contacts" with its id as value; the status
// drop-down bound to the status entries follows a status the core adds.
#include "CorePhoneTest.h"
#include "QtSteps.h"
#include "UiPipe.h"
#include "iface/ObservableTracker.h"
#include "libpav/tests/TranslationFile.h"
#include "pav/Category.h"
#include "pav/ContactManager.h"
#include "pav/GlobalsManager.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/StatusManager.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/DropDownDataModelAdapter.h"
#include "pavui/DropDownOptionManager.h"
#include "pavui/dropDownTexts.h"
#include "pavui/profile/profileLists.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "testing/LoopRunner.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>

#include <memory>

namespace pav {
namespace {

using test::afterUiEvents;
using test::UiPipe;

class DropDownsProcessTest : public test::CorePhoneTest {
protected:
    void SetUp() override {
        const QString file = m_translations.path() + "/pav_de.qm";
        ASSERT_TRUE(test::writeTranslationFile(file, {{"QObject", "Busy", "Beschäftigt"},
                                                      {"QObject", "Available", "Verfügbar"},
                                                      {"QObject", "Contacts", "Kontakte"}}));
        ASSERT_TRUE(m_german.load(file));
        QCoreApplication::installTranslator(&m_german);
    }
    void TearDown() override { QCoreApplication::removeTranslator(&m_german); }

    // The options' texts by value, as the drop-down lists them.
    static QMap<int, QString> shown(const wm::rillwork::DropDown& dropDown) {
        QMap<int, QString> texts;
        for (int i = 0; i < dropDown.count(); ++i)
            texts.insert(dropDown.at(i)->value().toInt(), dropDown.at(i)->text());
        return texts;
    }

    static QStringList optionTexts(const wm::rillwork::DropDown& dropDown) {
        QStringList out;
        for (int i = 0; i < dropDown.count(); ++i) out << dropDown.at(i)->text();
        return out;
    }

    QTemporaryDir m_translations;
    QTranslator m_german;
};

TEST_F(DropDownsProcessTest, StatusesAndCategoriesOfTheCoreAsTheDropDownsShowThem) {
    std::unique_ptr<UiPipe> pipe;
    QSharedPointer<ListApiMultiplexer> lists;
    QSharedPointer<StatusManager> statusManager;
    QSharedPointer<GlobalsManager> globals;
    std::unique_ptr<ContactManager> contacts;
    StatusManager::List::Handle statuses;
    ContactManager::CategoryList::Handle categories;
    // The default category read as a page reads it, and kept watched.
    QSharedPointer<iface::ReadSet> defaultCategoryRead;
    const QString markup = "<b>x</b>&amp;";
    // The profile page's status drop-down: the statuses, then the editor's entry.
    std::unique_ptr<wm::rillwork::DropDown> statusDropDown;
    pavui::DropDownDataModelAdapter* statusBinder = nullptr;
    // Each status's option text, the built-in ones marked.
    const auto statusTexts = [&] {
        QStringList texts;
        pavui::StatusDropDownManager options;
        for (int i = 0; i < statuses->size(); ++i) {
            std::unique_ptr<wm::rillwork::Option> option(options.createOption(QVariant::fromValue(statuses->at(i))));
            texts << (statuses->at(i).readOnly() ? "built-in " : "own ") + option->text();
        }
        return texts;
    };
    const auto openStatuses = [&] {
        statuses.reset();
        statusManager.reset();
        lists.reset();
        pipe = std::make_unique<UiPipe>();
        lists.reset(new ListApiMultiplexer(pipe->shared()));
        statusManager.reset(new StatusManager(lists));
        statuses = statusManager->statuses();
    };
    pav::testing::Script script;
    seed(script,
         "update Categories set IsDefault = 0; insert or replace into Categories (CategoryId, Name, IsDefault) "
         "values (6, 'General', 1), (4, 'Work', 0);");
    startCore(script);
    script
        .step(
            "the statuses, the categories and the default category arrive",
            [&] {
                openStatuses();
                globals.reset(new GlobalsManager(lists, statusManager));
                contacts = std::make_unique<ContactManager>(lists);
                categories = contacts->categories();
                defaultCategoryRead = iface::ObservableTracker::track([&] { globals->defaultCategory(); });
                statusDropDown = std::make_unique<wm::rillwork::DropDown>();
                statusBinder = new pavui::DropDownDataModelAdapter(
                    statusDropDown.get(),
                    new DataModelAdapter<StatusType>(
                        pavui::statusEntries(iface::ObservableList<StatusType>(statuses.data()))),
                    new pavui::StatusDropDownManager);
            },
            afterUiEvents(
                [&] { return !statuses->isLoading() && !categories->isLoading() && globals->defaultCategory() == 6; }))
        .step(
            "the default category is listed as Contacts; the user adds a status with markup",
            [&] {
                wm::rillwork::DropDown categoryDropDown;
                for (int i = 0; i < categories->size(); ++i)
                    pavui::addCategoryOption(categories->at(i), &categoryDropDown, globals->defaultCategory());
                const QMap<int, QString> texts = shown(categoryDropDown);
                EXPECT_EQ(texts.value(6), "Kontakte");
                EXPECT_EQ(texts.value(4), "Work");
                std::unique_ptr<wm::rillwork::Option> work(pavui::CategoryDropDownManager().createOption(
                    QVariant::fromValue(categories->at(categories->indexOfKey(4)))));
                EXPECT_EQ(work->text(), "Work");
                statusManager->addStatus(StatusType(0, false, false, markup));
            },
            afterUiEvents([&] { return optionTexts(*statusDropDown).contains(markup); }))
        .step("the built-in statuses are translated, the user's shown as typed", [&] {
            const QStringList texts = statusTexts();
            EXPECT_TRUE(texts.contains("built-in Beschäftigt")) << texts.join(", ").toStdString();
            EXPECT_TRUE(texts.contains("built-in Verfügbar")) << texts.join(", ").toStdString();
            EXPECT_EQ(texts.filter("Busy").size(), 0);
            // The drop-down lists the core's statuses in order, then the editor's entry.
            QStringList options;
            for (int i = 0; i < statuses->size(); ++i) options << texts.at(i).section(' ', 1);
            options << pavui::editStatusEntry().status();
            EXPECT_EQ(optionTexts(*statusDropDown), options);
            const int added = texts.indexOf("own " + markup);
            statusBinder->select(statuses->at(added));
            EXPECT_EQ(statusDropDown->selectedIndex(), added);
            EXPECT_EQ(statusBinder->selected<StatusType>().status(), markup);
            EXPECT_EQ(statusBinder->elementAt(statuses->size()).value<StatusType>(), pavui::editStatusEntry());
            statusDropDown.reset();
            // The store keeps one status of each text: Busy becomes the user's own.
            categories.reset();
            defaultCategoryRead.reset();
            contacts.reset();
            globals.reset();
            statuses.reset();
            EXPECT_EQ(m_phone.stop(), 0);
            EXPECT_EQ(m_phone.query("update Statuses set ReadOnly = 0 where Status = 'Busy'"), "");
        });
    startCore(script);
    script
        .step(
            "the statuses arrive again", [&] { openStatuses(); }, afterUiEvents([&] { return !statuses->isLoading(); }))
        .step("a status of the user's own called Busy is shown as typed", [&] {
            const QStringList texts = statusTexts();
            EXPECT_TRUE(texts.contains("own Busy")) << texts.join(", ").toStdString();
            EXPECT_TRUE(texts.contains("built-in Verfügbar"));
            EXPECT_EQ(texts.filter("Beschäftigt").size(), 0);
        });
    ASSERT_EQ(run(script), "");
    statuses.reset();
}

}  // namespace
}  // namespace pav
