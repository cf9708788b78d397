import wm.rillwork 1.0
import wm.extensions.rillwork.tokenentry 1.0

Sheet {
    id: sheet
    objectName: "groupComposeInviteSheet"
    Page {
        objectName: "page"
        titleBar: TitleBar {
            objectName: "titleBar"
            title: qsTr("Invite")
            dismissAction: ActionItem {
                objectName: "cancelAction"
                title: qsTr("Cancel")
                onTriggered: sheet.close()
            }
            acceptAction: ActionItem {
                objectName: "sendAction"
                title: qsTr("Send")
                enabled: false
            }
        }
        actions: [
            ActionItem {
                objectName: "barcodeAction"
                title: qsTr("Scan Barcode")
            }
        ]
        // Many recipients with the security question pass the screen: it scrolls.
        ScrollView {
            Container {
                objectName: "content"
                TokenEntry {
                    objectName: "tokenEntry"
                    hintText: qsTr("Name, email or PIN")
                }
                // A note of its own, set apart from the invitation's text under it.
                Label {
                    objectName: "distributionListWarning"
                    visible: false
                    multiline: true
                    textStyle.fontSize: 80
                    topMargin: 12
                    bottomMargin: 24
                    text: qsTr("Invitations to e-mail addresses are sent from your default e-mail account.")
                }
                Label {
                    objectName: "message"
                    multiline: true
                    textFormat: 1
                }
                ImageView { objectName: "horizontalLineAfterMessage" }
                Container {
                    id: securityQuestionContainer
                    objectName: "securityQuestionContainer"
                    visible: false
                    DropDown {
                        id: securityDropDown
                        objectName: "securityDropDown"
                        title: qsTr("Security question")
                        Option { text: qsTr("None"); selected: true }
                        Option { text: qsTr("Where did we meet?") }
                        Option { text: qsTr("What is my favourite colour?") }
                        Option { text: qsTr("Your own question") }
                    }
                    Container {
                        objectName: "questionContainer"
                        visible: securityQuestionContainer.visible && securityDropDown.selectedIndex > 0
                        Label {
                            objectName: "questionLabel"
                            visible: securityDropDown.selectedIndex > 0 && securityDropDown.selectedIndex < 3
                            text: securityDropDown.selectedIndex == 1 ? qsTr("Where did we meet?") : qsTr("What is my favourite colour?")
                        }
                        Container {
                            objectName: "questionTextFieldContainer"
                            visible: securityDropDown.selectedIndex == 3
                        }
                        Container { objectName: "answerContainer" }
                    }
                }
            }
        }
    }
}
