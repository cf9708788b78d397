import wm.rillwork 1.0

Container {
    property string name: ""
    property string description: ""
    ImageView { objectName: "avatar" }
    ImageView { objectName: "messageStatus" }
    Label { objectName: "nameLabel"; text: name }
    Label { objectName: "descriptionLabel"; text: description }
    ImageButton { objectName: "closeButton" }
}
