// The self-managing dialogs over their documents: texts in place, each button calling only its own
// function, closing and deleting the object; no dialog and no crash when a document does not load.
#include "AssetDir.h"
#include "pavui/ActivityIndicatorDialog.h"
#include "pavui/InformationDialog.h"
#include "pavui/OkCancelDialog.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ValueControls.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

namespace pavui {
namespace {

using namespace wm::rillwork;

class DialogsTest : public ::testing::Test {
protected:
    static void deleteLaterNow() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    template <class T>
    static T* child(DocumentDialog* dialog, const char* name) {
        return dialog->dialog()->findChild<T*>(QString::fromLatin1(name));
    }

    pav::test::AssetDir m_assets{"libpav/assets"};
};

TEST_F(DialogsTest, EachButtonOfAQuestionCallsOnlyItsFunctionThenTheDialogClosesAndGoes) {
    for (const char* button : {"actionButton", "cancelButton"}) {
        SCOPED_TRACE(button);
        QStringList calls;
        QPointer<OkCancelDialog> question = new OkCancelDialog(
            "Delete chat", "<b>Ann</b> & you", "Keep", "Delete", [&] { calls << "action"; },
            [&] { calls << "cancel"; });
        ASSERT_TRUE(question->dialog());
        QPointer<Dialog> dialog = question->dialog();
        EXPECT_TRUE(dialog->isOpened());
        EXPECT_EQ(child<Label>(question, "dialogTextLabel")->text(), "<b>Ann</b> & you");
        EXPECT_EQ(child<Label>(question, "dialogTextLabel")->textFormat(), TextFormat::Plain);
        EXPECT_EQ(child<Button>(question, "actionButton")->text(), "Delete");
        EXPECT_EQ(child<Button>(question, "cancelButton")->text(), "Keep");
        EXPECT_EQ(dialog->property("dialogTitle").toString(), "Delete chat");
        child<Button>(question, button)->click();
        EXPECT_EQ(calls, QStringList({std::string(button) == "actionButton" ? "action" : "cancel"}));
        EXPECT_FALSE(dialog->isOpened());
        deleteLaterNow();
        EXPECT_TRUE(question.isNull());
        EXPECT_TRUE(dialog.isNull());
    }
}

TEST_F(DialogsTest, AQuestionWithoutFunctionsOrDeletedWhileOpenClosesItsDialog) {
    QPointer<OkCancelDialog> question = new OkCancelDialog("t", "l", "d", "a", {}, {});
    child<Button>(question, "actionButton")->click();
    deleteLaterNow();
    EXPECT_TRUE(question.isNull());
    auto* open = new OkCancelDialog("t", "l", "d", "a", {}, {});
    ASSERT_EQ(AbstractDialog::openSheets().size(), 1);
    delete open;
    EXPECT_TRUE(AbstractDialog::openSheets().isEmpty());
    deleteLaterNow();
}

TEST_F(DialogsTest, InformationShowsItsTextsPlainAndGoesAfterOk) {
    int oks = 0;
    QPointer<InformationDialog> info = new InformationDialog("<i>Ann</i> left", "Group", "Got it", [&] { ++oks; });
    ASSERT_TRUE(info->dialog());
    EXPECT_EQ(child<Label>(info, "infoTitle")->text(), "Group");
    EXPECT_EQ(child<Label>(info, "infoContent")->text(), "<i>Ann</i> left");
    EXPECT_EQ(child<Label>(info, "infoContent")->textFormat(), TextFormat::Plain);
    EXPECT_EQ(child<Button>(info, "okButtonLabel")->text(), "Got it");
    EXPECT_TRUE(info->dialog()->isOpened());
    child<Button>(info, "okButtonLabel")->click();
    EXPECT_EQ(oks, 1);
    EXPECT_TRUE(AbstractDialog::openSheets().isEmpty());
    deleteLaterNow();
    EXPECT_TRUE(info.isNull());
}

TEST_F(DialogsTest, TheActivityIndicatorRunsWhileOpenAndGoesWhenClosed) {
    QPointer<ActivityIndicatorDialog> busy = new ActivityIndicatorDialog("Saving");
    ASSERT_TRUE(busy->dialog());
    EXPECT_EQ(child<Label>(busy, "activityLabel")->text(), "Saving");
    EXPECT_TRUE(child<ActivityIndicator>(busy, "activityIndicator")->isRunning());
    busy->close();
    EXPECT_TRUE(AbstractDialog::openSheets().isEmpty());
    deleteLaterNow();
    EXPECT_TRUE(busy.isNull());
}

// Documents once failed stay failed in a process: this one runs in a fresh process.
class DialogsDeathTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(DialogsDeathTest, DocumentsThatDoNotLoadGiveNoDialogAndNoCrash) {
    EXPECT_EXIT(
        {
            QTemporaryDir empty;
            qputenv("PAV_ASSET_DIR", empty.path().toUtf8());
            QObject page;
            int calls = 0;
            auto* question = new OkCancelDialog(
                "t", "l", "d", "a", [&] { ++calls; }, [&] { ++calls; }, &page);
            auto* info = new InformationDialog(
                "c", "t", "OK", [&] { ++calls; }, &page);
            auto* busy = new ActivityIndicatorDialog("Saving", &page);
            busy->close();
            const bool none = !question->dialog() && !info->dialog() && !busy->dialog() &&
                              AbstractDialog::openSheets().isEmpty() && calls == 0;
            std::_Exit(none ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace pavui
