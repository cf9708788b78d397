import wm.rillwork 1.0

Page {
    id: page
    objectName: "sentGroupInvitation"
    property string groupName
    property string contactName
    property string dateSent
    property bool declined: false
    titleBar: TitleBar { title: qsTr("Group Invitation") }
    Container {
        objectName: "content"
        leftPadding: 20
        rightPadding: 20
        topPadding: 20
        ImageView {
            objectName: "avatar"
            bottomMargin: 12
        }
        Label {
            objectName: "contactNameLabel"
            textFormat: 1
            textStyle.fontWeight: 2
            text: page.contactName
        }
        Label {
            objectName: "groupNameLabel"
            textFormat: 1
            text: qsTr("Invited to %1").arg(page.groupName)
        }
        Label {
            objectName: "dateSentLabel"
            textFormat: 1
            text: page.dateSent
        }
        Label {
            objectName: "declinedLabel"
            textFormat: 1
            visible: page.declined
            text: qsTr("Invitation declined")
        }
    }
    actions: [
        ActionItem {
            objectName: "deleteAction"
            title: qsTr("Delete Invitation")
        }
    ]
}
