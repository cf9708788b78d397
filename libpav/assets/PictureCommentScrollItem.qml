import wm.rillwork 1.0

Container {
    id: item
    objectName: "pictureCommentScrollItem"
    property int nbComments: 0
    property bool isFavourite: false
    property bool showComments: true
    property bool imageCaptionVisible: false
    horizontalAlignment: 3
    // The picture across the screen, its number and caption over its foot (shown while the item
    // says so, faded in and, a while later, out), then who added it and the comments under it. The
    // picture and its lines head the comments and scroll away with them: however tall the picture
    // and long its caption, the comments keep the screen.
    ListView {
        objectName: "commentListView"
        leadingVisual: Container {
            objectName: "pictureHead"
            horizontalAlignment: 3
            Container {
                layout: DockLayout {}
                horizontalAlignment: 3
                ImageView { objectName: "picture"; preferredWidth: 720; scalingMethod: 2; horizontalAlignment: 1 }
                Container {
                    id: captionOverlay
                    objectName: "imageCaptionContainer"
                    visible: item.imageCaptionVisible
                    layout: DockLayout {}
                    horizontalAlignment: 3
                    verticalAlignment: 2
                    ImageView {
                        imageSource: "asset:///images/GroupsGeneral/caption_shade.png"
                        horizontalAlignment: 3
                        verticalAlignment: 3
                    }
                    Container {
                        horizontalAlignment: 3
                        leftPadding: 20
                        rightPadding: 20
                        topPadding: 8
                        bottomPadding: 8
                        Container {
                            id: numberContainer
                            objectName: "imageNumberContainer"
                            Label { objectName: "imageNumber" }
                        }
                        Label { objectName: "imageCaption"; multiline: true }
                    }
                }
            }
            Label {
                objectName: "postedBy"
                textStyle.fontSize: 80
                leftMargin: 20
                rightMargin: 20
                topMargin: 8
                bottomMargin: 8
            }
            Label {
                objectName: "noCommentsLabel"
                text: qsTr("No comments yet.")
                visible: item.nbComments == 0
                textStyle.fontSize: 80
                leftMargin: 20
                rightMargin: 20
            }
        }
    }
    Container { objectName: "ciaPaddingContainer" }
    attachedObjects: [
        FadeTransition { objectName: "numberFadeIn"; target: numberContainer; fromOpacity: 0; toOpacity: 1; duration: 250 },
        FadeTransition { objectName: "fadeIn"; target: captionOverlay; fromOpacity: 0; toOpacity: 1; duration: 250 },
        FadeTransition { objectName: "numberFadeOut"; target: numberContainer; fromOpacity: 1; toOpacity: 0; duration: 750 },
        FadeTransition { objectName: "fadeOut"; target: captionOverlay; fromOpacity: 1; toOpacity: 0; duration: 750 }
    ]
}
