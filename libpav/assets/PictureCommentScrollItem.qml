import wm.rillwork 1.0

Container {
    id: item
    objectName: "pictureCommentScrollItem"
    property int nbComments: 0
    property bool isFavourite: false
    property bool showComments: true
    property bool imageCaptionVisible: false
    horizontalAlignment: 3
    // The picture across the screen, its caption and comments under it.
    ImageView { objectName: "picture"; preferredWidth: 720; scalingMethod: 2; horizontalAlignment: 1 }
    Container {
        objectName: "imageCaptionContainer"
        leftPadding: 20
        rightPadding: 20
        topPadding: 8
        Container {
            objectName: "imageNumberContainer"
            Label { objectName: "imageNumber" }
        }
        Label { objectName: "imageCaption"; multiline: true }
    }
    Label { objectName: "postedBy"; textStyle.fontSize: 80; leftMargin: 20; rightMargin: 20; bottomMargin: 8 }
    Label {
        objectName: "noCommentsLabel"
        text: qsTr("No comments yet.")
        visible: item.nbComments == 0
        textStyle.fontSize: 80
        leftMargin: 20
        rightMargin: 20
    }
    ListView { objectName: "commentListView" }
    Container { objectName: "ciaPaddingContainer" }
    attachedObjects: [
        FadeTransition { objectName: "numberFadeIn" },
        FadeTransition { objectName: "fadeIn" },
        FadeTransition { objectName: "numberFadeOut" },
        FadeTransition { objectName: "fadeOut" }
    ]
}
