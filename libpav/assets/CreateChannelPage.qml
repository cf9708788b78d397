import wm.rillwork 1.0
import pav 1.0

Sheet {
    id: sheet
    objectName: "createChannelSheet"
    property string imageFilePath: ""
    property bool showIndicator: false
    property bool validateChannelName: false
    property bool showIntroPage: false
    property bool enableChat: true
    property bool allowCommenting: true
    property bool moderationOn: false
    Page {
        titleBar: TitleBar {
            title: qsTr("Create Channel")
            dismissAction: ActionItem {
                objectName: "cancelAction"
                title: qsTr("Cancel")
                onTriggered: sheet.close()
            }
            // The introduction comes alone the first time; its Continue opens the form.
            acceptAction: ActionItem {
                objectName: "doneAction"
                title: showIntroPage ? qsTr("Continue") : qsTr("Done")
                // The name is the one field a channel needs.
                enabled: showIntroPage || validateChannelName
                onTriggered: app.onDone()
            }
        }
        // Taller than the screen, the more with the countries open: it scrolls.
        ScrollView {
            Container {
                Container {
                    objectName: "introContainer"
                    visible: showIntroPage
                    leftPadding: 20
                    rightPadding: 20
                    topPadding: 20
                    Label {
                        text: qsTr("Channels let you share updates with everyone who follows them.")
                        multiline: true
                    }
                }
                Container {
                    objectName: "contentContainer"
                    visible: !showIntroPage
                    // The picture chosen, once there is one.
                    ImageView {
                        objectName: "avatarImageTracker"
                        visible: sheet.imageFilePath.length > 0
                        preferredWidth: 160
                        preferredHeight: 160
                        scalingMethod: 1
                    }
                    Button {
                        objectName: "choosePictureButton"
                        text: qsTr("Choose Picture")
                    }
                    SmartTextArea {
                        objectName: "description"
                        hintText: qsTr("Channel description")
                    }
                    DropDown {
                        objectName: "countryChoice"
                        title: qsTr("Country")
                    }
                    Container { objectName: "streetAddressContainer" }
                    Container { objectName: "cityContainer" }
                    Container {
                        horizontalAlignment: 3
                        layout: StackLayout { orientation: 2 }
                        Label {
                            text: qsTr("Place on the map")
                            verticalAlignment: 1
                            layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                        }
                        ImageButton {
                            objectName: "locationButton"
                            defaultImageSource: "asset:///images/Channels/ic_location.png"
                            preferredWidth: 81
                            preferredHeight: 81
                            verticalAlignment: 1
                        }
                    }
                    Container {
                        horizontalAlignment: 3
                        layout: StackLayout { orientation: 2 }
                        Label {
                            text: qsTr("Show map in public profile")
                            multiline: true
                            verticalAlignment: 1
                            layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                        }
                        ToggleButton {
                            objectName: "showMapInPublicProfile"
                            verticalAlignment: 1
                        }
                    }
                    Container { objectName: "phoneNumberContainer" }
                    Container { objectName: "emailAddressContainer" }
                    Container { objectName: "websiteContainer" }
                }
            }
        }
    }
}
