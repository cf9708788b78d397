import wm.rillwork 1.0

Page {
    objectName: "replacePicturePane"
    titleBar: TitleBar { title: qsTr("Replace Picture") }
    Container {
        objectName: "root"
        horizontalAlignment: 3
        Label {
            text: qsTr("Use a sample picture")
        }
        Container {
            layout: StackLayout { orientation: 2 }
            Button {
                objectName: "sampleAvatar01"
                appearance: 2
                imageSource: "asset:///images/Avatars/avatar01.png"
                text: qsTr("Sun")
                onClicked: app.samplePictureSelected("avatar01.png")
            }
            Button {
                objectName: "sampleAvatar02"
                appearance: 2
                imageSource: "asset:///images/Avatars/avatar02.png"
                text: qsTr("Paw Print")
                onClicked: app.samplePictureSelected("avatar02.png")
            }
        }
        Label {
            text: qsTr("Or a picture of your own")
        }
        Button {
            objectName: "cameraButton"
            horizontalAlignment: 3
            appearance: 2
            imageSource: "asset:///images/ReplacePicture/take_photo.png"
            text: qsTr("Take Photo")
            onClicked: app.handleCameraSelected()
        }
        Button {
            objectName: "fileButton"
            horizontalAlignment: 3
            appearance: 2
            imageSource: "asset:///images/ReplacePicture/choose_file.png"
            text: qsTr("Choose Picture File")
            onClicked: app.pickFile()
        }
    }
}
