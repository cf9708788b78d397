import wm.rillwork 1.0
import wm.extensions.rillwork.tokenentry 1.0

Page {
    titleBar: TitleBar {
        objectName: "titleBar"
        title: qsTr("Invite to PAV")
        dismissAction: ActionItem {
            objectName: "cancelAction"
            title: qsTr("Cancel")
        }
        acceptAction: ActionItem {
            objectName: "sendAction"
            title: qsTr("Send")
        }
    }
    actions: [
        ActionItem {
            objectName: "nfcAction"
            title: qsTr("NFC")
        },
        ActionItem {
            objectName: "barcodeAction"
            title: qsTr("Scan")
        }
    ]
    // Many recipients, a question and a long list of categories pass the screen: it scrolls.
    ScrollView {
        Container {
            TokenEntry {
                objectName: "tokenEntry"
                hintText: qsTr("Name, email or PIN")
            }
            Label { text: qsTr("Message") }
            Container { objectName: "messageContainer" }
            Container {
                objectName: "securityQuestionContainer"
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
                    objectName: "standardContainer"
                    visible: securityDropDown.selectedIndex > 0
                    Label {
                        objectName: "questionLabel"
                        visible: securityDropDown.selectedIndex > 0 && securityDropDown.selectedIndex < 3
                        text: securityDropDown.selectedIndex == 1 ? qsTr("Where did we meet?") : qsTr("What is my favourite colour?")
                    }
                    Container {
                        objectName: "questionContainer"
                        visible: securityDropDown.selectedIndex == 3
                    }
                    Container { objectName: "answerContainer" }
                }
            }
            DropDown {
                objectName: "category"
                title: qsTr("Category")
            }
        }
    }
}
