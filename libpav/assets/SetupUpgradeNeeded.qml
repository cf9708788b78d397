import wm.rillwork 1.0

Container {
    objectName: "setupUpgradeNeeded"
    Label {
        objectName: "heading"
        text: qsTr("Upgrade Required")
        textStyle.fontWeight: 2
        textStyle.fontSize: 110
    }
    Label {
        text: qsTr("A newer version of PAV is needed.")
        multiline: true
    }
    Label {
        text: qsTr("Upgrade opens the store on PAV's page; set-up goes on once the new version is installed.")
        multiline: true
    }
    Button {
        objectName: "Upgrade"
        text: qsTr("Upgrade")
        horizontalAlignment: 3
    }
    Button {
        objectName: "Exit"
        text: qsTr("Exit")
        horizontalAlignment: 3
    }
}
