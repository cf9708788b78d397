import wm.rillwork 1.0

Container {
    objectName: "setupUpgradeNeeded"
    Label { text: qsTr("A newer version of PAV is needed.") }
    Button {
        objectName: "Upgrade"
        text: qsTr("Upgrade")
    }
    Button {
        objectName: "Exit"
        text: qsTr("Exit")
    }
}
