import wm.rillwork 1.0

Page {
    objectName: "replacePicturePane"
    titleBar: TitleBar { title: qsTr("Replace Picture") }
    Container {
        objectName: "root"
        Button {
            objectName: "sampleAvatar01"
            onClicked: app.samplePictureSelected("avatar01.png")
        }
        Button {
            objectName: "sampleAvatar02"
            onClicked: app.samplePictureSelected("avatar02.png")
        }
        Button {
            objectName: "cameraButton"
            onClicked: app.handleCameraSelected()
        }
        Button { objectName: "fileButton" }
    }
}
