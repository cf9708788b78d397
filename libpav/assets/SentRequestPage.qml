import wm.rillwork 1.0

Page {
    id: page
    objectName: "sentRequestPage"
    property string sentTime
    property string statusMessage
    property string message
    property string name
    property bool rejected: false
    titleBar: TitleBar { title: qsTr("Sent Invitation") }
    Container {
        objectName: "content"
        Label {
            objectName: "nameLabel"
            textFormat: 1
            textStyle.fontWeight: 2
            text: page.name
        }
        Label {
            objectName: "sentTimeLabel"
            textFormat: 1
            text: qsTr("Sent %1").arg(page.sentTime)
        }
        Label {
            objectName: "statusLabel"
            textFormat: 1
            text: page.statusMessage
        }
        Label {
            objectName: "messageLabel"
            textFormat: 1
            multiline: true
            text: page.message
        }
    }
    actions: [
        ActionItem {
            objectName: "cancel"
            title: page.rejected ? qsTr("Delete") : qsTr("Delete Invitation")
        }
    ]
}
