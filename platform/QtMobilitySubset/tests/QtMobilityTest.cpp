#include "platform/QtMobilitySubset/QGeoServiceProvider.h"
#include "platform/QtMobilitySubset/QNdefMessage.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace QtMobilitySubset;

namespace {

TEST(GeocodingTest, NoProviderByDefaultAndScriptedPlacesNextTurn) {
    EXPECT_TRUE(QGeoServiceProvider::availableServiceProviders().isEmpty());
    EXPECT_EQ(QGeoServiceProvider("nokia").searchManager(), nullptr);

    int argc = 1;
    char name[] = "qtmobility_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QGeoServiceProvider::setAvailableServiceProviders({"nokia"});
    QGeoServiceProvider provider("nokia");
    ASSERT_NE(provider.searchManager(), nullptr);
    QGeoPlace harbour;
    harbour.setCoordinate(QGeoCoordinate(43.47, -80.54));
    QGeoSearchManager::setNextPlaces({harbour});
    QGeoAddress address;
    address.setCity("Waterloo");

    std::unique_ptr<QGeoSearchReply> reply(provider.searchManager()->geocode(address));
    QSignalSpy finished(reply.get(), &QGeoSearchReply::finished);
    EXPECT_FALSE(reply->isFinished());
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(finished.size(), 1);
    ASSERT_EQ(reply->places().size(), 1);
    EXPECT_DOUBLE_EQ(reply->places()[0].coordinate().latitude(), 43.47);
    EXPECT_EQ(QGeoSearchManager::requests().last().city(), "Waterloo");
    QGeoServiceProvider::setAvailableServiceProviders({});
}

TEST(NdefTest, MessagesRoundTripThroughTheWireFormat) {
    QNdefRecord text;
    text.setTypeNameFormat(QNdefRecord::NfcRtd);
    text.setType("T");
    text.setPayload(
        QByteArray("\x02"
                   "enpin:2100000A",
                   15));
    QNdefRecord big;
    big.setTypeNameFormat(QNdefRecord::Mime);
    big.setType("application/octet-stream");
    big.setId("1");
    big.setPayload(QByteArray(300, 'x'));
    QNdefMessage message;
    message << text << big;

    QByteArray bytes = message.toByteArray();
    // A short well-known record: MB|SR|TNF 1, type length 1, payload length 15, "T".
    EXPECT_EQ(bytes.left(4), QByteArray("\x91\x01\x0f"
                                        "T",
                                        4));
    QNdefMessage back = QNdefMessage::fromByteArray(bytes);
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0], text);
    EXPECT_EQ(back[1], big);

    // Truncated, lengths past the end, trailing bytes, no ending record, no first record.
    for (QByteArray const& bad : {bytes.left(bytes.size() - 1),
                                  QByteArray("\xd1\x01\xff"
                                             "T",
                                             4),
                                  bytes + "x", bytes.left(19),
                                  QByteArray("\x51\x01\x00"
                                             "T",
                                             4),
                                  QByteArray()})
        EXPECT_TRUE(QNdefMessage::fromByteArray(bad).isEmpty()) << bad.toHex().toStdString();
}

}  // namespace
