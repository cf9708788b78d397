import wm.rillwork 1.0

Sheet {
    objectName: "groupPasswordSheet"
    Page {
        titleBar: TitleBar { title: qsTr("Password") }
        Container {
            objectName: "root"
            TextField { objectName: "passwordField" }
        }
    }
}
