import wm.rillwork 1.0

Page {
    objectName: "setupIncompleteCard"
    titleBar: TitleBar { title: qsTr("PAV") }
    Container {
        objectName: "root"
        Label {
            objectName: "heading"
            text: qsTr("PAV Is Not Set Up Yet")
            textStyle.fontWeight: 2
            textStyle.fontSize: 110
        }
        Label {
            objectName: "messageLabel"
            text: qsTr("PAV has to be set up before other applications can use it. Continue opens PAV to finish the set-up; Exit leaves it for later.")
            multiline: true
        }
        Button {
            objectName: "Exit"
            text: qsTr("Exit")
            horizontalAlignment: 3
        }
        Button {
            objectName: "Continue"
            text: qsTr("Continue")
            horizontalAlignment: 3
        }
    }
}
