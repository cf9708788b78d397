import wm.rillwork 1.0

Page {
    objectName: "groupSettingsPane"
    titleBar: TitleBar { title: qsTr("Group Settings") }
    ScrollView {
        Container {
            objectName: "infoContainer"
            Label { text: qsTr("Show chats in the message list") }
            ToggleButton { objectName: "messageListIntegrationToggle" }
            Label { text: qsTr("Members can invite") }
            ToggleButton { objectName: "allowNonAdminToggle" }
            Container {
                objectName: "groupAdminSettingsContainer"
                visible: false
                Label { objectName: "AdminListLabel" }
                Button {
                    objectName: "adminListButton"
                    text: qsTr("View")
                }
                Label { text: qsTr("Administration Password") }
                Button { objectName: "adminPasswordButton" }
                Label {
                    objectName: "learnAboutAdminLabel"
                    text: qsTr("Learn about administrators")
                }
            }
            Container {
                objectName: "groupAdminSettingsForNonAdminContainer"
                visible: false
                Label {
                    objectName: "howToGetAdminRightsLabel"
                    multiline: true
                    text: qsTr("Enter the administration password to become an administrator.")
                }
                Container {
                    objectName: "enterAdminPasswordContainer"
                    Button {
                        objectName: "adminPasswordButton_NonAdmin"
                        text: qsTr("Enter Password")
                    }
                }
                Label {
                    objectName: "contactAdminForPrivileges"
                    multiline: true
                    text: qsTr("Ask an administrator of the group for administrator rights.")
                }
                Label {
                    objectName: "learnAboutAdminLabel_NonAdmin"
                    text: qsTr("Learn about administrators")
                }
            }
        }
    }
}
