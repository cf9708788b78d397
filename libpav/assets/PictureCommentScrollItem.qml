import wm.rillwork 1.0

Container {
    objectName: "pictureCommentScrollItem"
    property int nbComments: 0
    property bool isFavourite: false
    property bool showComments: true
    property bool imageCaptionVisible: false
    ImageView { objectName: "picture" }
    Container {
        objectName: "imageCaptionContainer"
        Container {
            objectName: "imageNumberContainer"
            Label { objectName: "imageNumber" }
        }
        Label { objectName: "imageCaption"; multiline: true }
    }
    Label { objectName: "postedBy" }
    ListView { objectName: "commentListView" }
    Container { objectName: "ciaPaddingContainer" }
    attachedObjects: [
        FadeTransition { objectName: "numberFadeIn" },
        FadeTransition { objectName: "fadeIn" },
        FadeTransition { objectName: "numberFadeOut" },
        FadeTransition { objectName: "fadeOut" }
    ]
}
