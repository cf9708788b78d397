// The share sheet against the groups service's pipe: the resize request and its answers (only for
// its own path), the status texts, the largest picture size as it arrives, the caption rule, one share
// per upload under a cookie whose answer alone counts, cancel and the caption edit.
#include "groups/GroupPagesSupport.h"
#include "pavui/ActivityContext.h"
#include "pavui/SmartTextField.h"
#include "pavui/groups/GroupPictureShareInfoSheet.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QDir>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <memory>

namespace pavui {
namespace {

using namespace wm::rillwork;

const QString picture = "/shared/photos/beach.jpg";
const QString resized = "/tmp/beach_resized.jpg";

class GroupPictureShareInfoSheetTest : public pavtest::GroupPagesFixture {
protected:
    ~GroupPictureShareInfoSheetTest() override { m_sheets.clear(); }

    GroupPictureShareInfoSheet* open(const QString& path = picture) {
        m_sheets.emplace_back(
            new GroupPictureShareInfoSheet(m_groups, m_activity, path, pavtest::groupOne, "", "", false));
        settle();
        return m_sheets.back().get();
    }
    GroupPictureShareInfoSheet* openEdit() {
        m_sheets.emplace_back(new GroupPictureShareInfoSheet(m_groups, m_activity, "/thumbs/t.jpg", pavtest::groupOne,
                                                             "Old caption", "tuqpim://groupPicture/1_7", true));
        settle();
        return m_sheets.back().get();
    }
    // The groups service's global, once a sheet follows it.
    void maxSize(int kiloBytes, const char* kind = "listAdd") {
        m_pipe.deliver(QString(R"({"%1":{"type":"global","elements":[{"name":"maxPictureShareSize",)"
                               R"("value":{"sizeInKiloBytes":%2}}]}})")
                           .arg(kind)
                           .arg(kiloBytes));
        settle();
    }
    void resizeAnswer(const QString& path, const QString& status, const QString& thumbnail = resized) {
        m_pipe.deliver(QString(R"({"groupPictureResizeForUploadResponse":{"picturePath":"%1","status":"%2",)"
                               R"("picturePathThumbnail":"%3"}})")
                           .arg(path, status, thumbnail));
        settle();
    }
    void shareAnswer(const QString& cookie, const QString& status) {
        m_pipe.deliver(QString(R"({"groupPictureShareResponse":{"cookie":"%1","status":"%2"}})").arg(cookie, status));
        settle();
    }
    // The sent requests of the kind, as their member objects.
    QList<QJsonObject> sent(const char* kind) {
        QList<QJsonObject> out;
        for (const QString& text : m_pipe.takeSent()) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            if (message.contains(kind)) out << message.value(kind).toObject();
        }
        return out;
    }
    template <class T>
    static T* child(GroupPictureShareInfoSheet* sheet, const char* name) {
        return sheet->sheet()->findChild<T*>(QLatin1String(name));
    }
    static void type(GroupPictureShareInfoSheet* sheet, const QString& text) {
        sheet->captionField()->textField()->type(text);
    }
    static ActionItem* upload(GroupPictureShareInfoSheet* sheet) { return child<ActionItem>(sheet, "buttonUpload"); }
    QString toast() const { return m_activity->currentToast() ? m_activity->currentToast()->body() : QString(); }

    SpActivityContext m_activity{new ActivityContext};
    std::vector<std::unique_ptr<GroupPictureShareInfoSheet>> m_sheets;
};

TEST_F(GroupPictureShareInfoSheetTest, ThePictureIsSentForResizingWithTheTemporaryFolder) {
    open();
    openEdit();
    const QList<QJsonObject> requests = sent("groupPictureResizeForUpload");
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].value("picturePath").toString(), picture);
    EXPECT_EQ(requests[0].value("tempDir").toString(), QDir::tempPath() + "/");
    EXPECT_EQ(requests[0].value("groupUri").toString(), pavtest::groupOne);
    EXPECT_EQ(requests[1].value("picturePath").toString(), "/thumbs/t.jpg");
    EXPECT_TRUE(m_sheets[0]->sheet()->isOpened());
    EXPECT_EQ(m_sheets[0]->captionField()->objectName(), "textAreaCaption");
    EXPECT_EQ(m_sheets[0]->captionField()->parent(), child<Container>(m_sheets[0].get(), "captionContainer"));
}

TEST_F(GroupPictureShareInfoSheetTest, TheViewWaitsForALargestSizeOfAtLeastOneMegabyte) {
    GroupPictureShareInfoSheet* sheet = open();
    maxSize(999);
    auto* title = sheet->sheet()->findChild<TitleBar*>("titleBar");
    // Its title and the caption's hint show from the start; what the refresh shows waits.
    EXPECT_EQ(title->title(), "Add Picture");
    EXPECT_EQ(sheet->captionField()->hintText(), "Enter a caption");
    EXPECT_FALSE(child<Container>(sheet, "containerGroupName")->isVisible());
    resizeAnswer(picture, "FailedPictureTooBig");
    EXPECT_FALSE(child<Label>(sheet, "errorInfoLabel")->isVisible()) << "no refresh below 1000 KiB";
    maxSize(1500, "listChange");
    EXPECT_EQ(title->title(), "Add Picture");
    EXPECT_EQ(upload(sheet)->title(), "Upload");
    EXPECT_EQ(sheet->captionField()->hintText(), "Enter a caption");
    EXPECT_TRUE(child<Label>(sheet, "errorInfoLabel")->isVisible());
    EXPECT_EQ(child<Label>(sheet, "errorInfoLabel")->text(), "The picture is too large. The maximum size is 1 MB");
    EXPECT_FALSE(child<Container>(sheet, "containerGroupName")->isVisible());
}

TEST_F(GroupPictureShareInfoSheetTest, EachResizeStatusShowsItsText) {
    const struct {
        const char* status;
        const char* text;
    } cases[] = {{"FailedPictureTooBig", "The picture is too large. The maximum size is 2 MB"},
                 {"FailedFileDoesNotExist", "This picture is no longer available."},
                 {"FailedFileAccessError", "Unable to access picture."},
                 {"FailedWrongPictureType", "Unsupported picture format."},
                 {"FailedResizeError", "Couldn't resize. Please try again."},
                 {"FailedStorageFull", "This phone's storage is full. Make room, then add the picture again."},
                 {"FailedSomethingNew", ""}};
    for (const auto& c : cases) {
        GroupPictureShareInfoSheet* sheet = open();
        maxSize(2048);
        EXPECT_TRUE(child<ActivityIndicator>(sheet, "activityIndicator")->isVisible()) << "preparing";
        iface::testing::LogCapture log;
        resizeAnswer(picture, c.status);
        EXPECT_FALSE(child<ActivityIndicator>(sheet, "activityIndicator")->isVisible()) << c.status;
        EXPECT_TRUE(child<Label>(sheet, "errorInfoLabel")->isVisible()) << c.status;
        EXPECT_EQ(child<Label>(sheet, "errorInfoLabel")->text(), c.text) << c.status;
        EXPECT_EQ(log.has("Unrecognized picture share status"), QString(c.text).isEmpty()) << c.status;
        type(sheet, "caption");
        EXPECT_FALSE(upload(sheet)->isEnabled()) << c.status << ": nothing to upload";
        upload(sheet)->trigger();
        EXPECT_TRUE(sent("groupPictureShare").isEmpty()) << c.status << ": the upload is not connected";
    }
}

TEST_F(GroupPictureShareInfoSheetTest, ACaptionIsRequiredAndOnlyTheOwnAnswerCounts) {
    GroupPictureShareInfoSheet* sheet = open();
    maxSize(2048);
    iface::testing::LogCapture log;
    resizeAnswer("/shared/photos/other.jpg", "Succeeded");
    EXPECT_TRUE(log.has("diff path"));
    EXPECT_TRUE(child<ActivityIndicator>(sheet, "activityIndicator")->isVisible()) << "another sheet's answer";
    type(sheet, "Sunset");
    EXPECT_FALSE(upload(sheet)->isEnabled()) << "not prepared yet";
    type(sheet, "");
    resizeAnswer(picture, "Succeeded");
    EXPECT_EQ(child<ImageView>(sheet, "imageViewPictureToShare")->imageSource(), QUrl::fromLocalFile(resized));
    EXPECT_FALSE(child<Label>(sheet, "errorInfoLabel")->isVisible());
    EXPECT_FALSE(child<ActivityIndicator>(sheet, "activityIndicator")->isVisible());
    type(sheet, "   ");
    EXPECT_TRUE(upload(sheet)->isEnabled());
    upload(sheet)->trigger();
    EXPECT_TRUE(child<Label>(sheet, "labelCaptionWarning")->isVisible()) << "spaces are no caption";
    EXPECT_FALSE(upload(sheet)->isEnabled());
    EXPECT_TRUE(sent("groupPictureShare").isEmpty());
    type(sheet, " Sunset ");
    EXPECT_FALSE(child<Label>(sheet, "labelCaptionWarning")->isVisible());
    upload(sheet)->trigger();
    QList<QJsonObject> shares = sent("groupPictureShare");
    ASSERT_EQ(shares.size(), 1);
    EXPECT_EQ(shares[0].value("picturePath").toString(), picture);
    EXPECT_EQ(shares[0].value("picturePathThumbnail").toString(), resized);
    EXPECT_EQ(shares[0].value("caption").toString(), " Sunset ") << "sent as typed";
    EXPECT_EQ(shares[0].value("groupUri").toString(), pavtest::groupOne);
    const QString cookie = shares[0].value("cookie").toString();
    EXPECT_GE(cookie.toLongLong(), 0);
    EXPECT_FALSE(upload(sheet)->isEnabled());
    EXPECT_FALSE(log.has("Sunset")) << "a caption is never logged";

    shareAnswer(cookie + "1", "Succeeded");
    type(sheet, " Sunset!");
    EXPECT_FALSE(upload(sheet)->isEnabled()) << "another sheet's answer leaves the upload running";
    EXPECT_TRUE(sheet->sheet()->isOpened());
    shareAnswer(cookie, "FailedResizeError");
    EXPECT_EQ(toast(), "Error sharing picture.");
    EXPECT_EQ(m_activity->currentToast()->position(), 0);
    EXPECT_TRUE(upload(sheet)->isEnabled());
    EXPECT_TRUE(sheet->sheet()->isOpened());
    upload(sheet)->trigger();
    shares = sent("groupPictureShare");
    ASSERT_EQ(shares.size(), 1);
    shareAnswer(shares[0].value("cookie").toString(), "Succeeded");
    EXPECT_EQ(toast(), "Picture added");
    EXPECT_EQ(m_activity->currentToast()->position(), 1);
    EXPECT_FALSE(sheet->sheet()->isOpened());
}

TEST_F(GroupPictureShareInfoSheetTest, ACaptionTypedWhileThePictureIsMadeReadyGoesWithItOnceReady) {
    GroupPictureShareInfoSheet* sheet = open();
    maxSize(2048);
    type(sheet, "Sunset");
    EXPECT_FALSE(upload(sheet)->isEnabled()) << "not prepared yet";
    resizeAnswer(picture, "Succeeded");
    ASSERT_TRUE(upload(sheet)->isEnabled());
    upload(sheet)->trigger();
    const QList<QJsonObject> shares = sent("groupPictureShare");
    ASSERT_EQ(shares.size(), 1);
    EXPECT_EQ(shares[0].value("caption").toString(), "Sunset");
}

TEST_F(GroupPictureShareInfoSheetTest, TwoSheetsHearOnlyTheirOwnAnswers) {
    GroupPictureShareInfoSheet* first = open();
    GroupPictureShareInfoSheet* second = open("/shared/photos/hill.jpg");
    maxSize(2048);
    resizeAnswer("/shared/photos/hill.jpg", "Succeeded", "/tmp/hill_small.jpg");
    EXPECT_TRUE(child<ActivityIndicator>(first, "activityIndicator")->isVisible());
    EXPECT_FALSE(child<ActivityIndicator>(second, "activityIndicator")->isVisible());
    resizeAnswer(picture, "Succeeded");
    m_pipe.takeSent();
    for (GroupPictureShareInfoSheet* sheet : {first, second}) {
        type(sheet, "Caption");
        upload(sheet)->trigger();
    }
    const QList<QJsonObject> shares = sent("groupPictureShare");
    ASSERT_EQ(shares.size(), 2);
    EXPECT_EQ(shares[1].value("picturePathThumbnail").toString(), "/tmp/hill_small.jpg");
    shareAnswer(shares[1].value("cookie").toString(), "Succeeded");
    EXPECT_TRUE(first->sheet()->isOpened());
    EXPECT_FALSE(second->sheet()->isOpened());
}

TEST_F(GroupPictureShareInfoSheetTest, CancelSendsTheResizedPathAndCloses) {
    const struct {
        bool answered;
        QString thumbnail;
    } cases[] = {{false, ""}, {true, resized}};
    for (const auto& c : cases) {
        GroupPictureShareInfoSheet* sheet = open();
        if (c.answered) resizeAnswer(picture, "Succeeded");
        bool closed = false;
        QObject receiver;
        sheet->connectClosed({&receiver, &QObject::deleteLater});
        QObject::connect(sheet->sheet(), &Sheet::closed, [&] { closed = true; });
        m_pipe.takeSent();
        child<ActionItem>(sheet, "cancelAction")->trigger();
        const QList<QJsonObject> cancels = sent("groupPictureShareCancel");
        ASSERT_EQ(cancels.size(), 1);
        EXPECT_EQ(cancels[0].value("picturePathThumbnail").toString(), c.thumbnail);
        EXPECT_TRUE(closed);
    }
}

TEST_F(GroupPictureShareInfoSheetTest, ACaptionEditSendsTheNewCaptionForThePicture) {
    GroupPictureShareInfoSheet* sheet = openEdit();
    maxSize(2048);
    EXPECT_EQ(sheet->sheet()->findChild<TitleBar*>("titleBar")->title(), "Edit Picture");
    EXPECT_EQ(upload(sheet)->title(), "Save");
    EXPECT_EQ(sheet->captionField()->text(), "Old caption");
    resizeAnswer("/thumbs/t.jpg", "Succeeded", "/thumbs/t_small.jpg");
    type(sheet, "New caption ");
    m_pipe.takeSent();
    upload(sheet)->trigger();
    const QList<QJsonObject> changes = sent("groupPictureCaptionChange");
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].value("caption").toString(), "New caption ");
    EXPECT_EQ(changes[0].value("pictureUri").toString(), "tuqpim://groupPicture/1_7");
    EXPECT_FALSE(sheet->sheet()->isOpened());
}

}  // namespace
}  // namespace pavui
