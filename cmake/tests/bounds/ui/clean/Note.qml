import wm.rillwork 1.0

Page {
    Container {
        TextArea {
            objectName: "body"
            hintText: qsTr("Note")
            layoutProperties: StackLayoutProperties { spaceQuota: 1 }
        }
    }
}
