import wm.rillwork 1.0

Page {
    id: page
    objectName: "profilePage"
    property bool showEmptyUpdateContainer: false
    // Set while the list has not arrived from the core: its empty place says so.
    property bool updatesLoading: false
    titleBar: TitleBar { title: qsTr("Profile") }
    Container {
        objectName: "root"
        Container {
            objectName: "profileBottomControl"
            Container {
                objectName: "profileTimeLineContent"
                visible: segments.selectedIndex === 0
                ListView {
                    id: updatesList
                    objectName: "updatesListView"
                    // The profile's head scrolls away with the list the segment shows: however
                    // far it grows (a status drop-down open on every status of one's own), all of
                    // it and the rows stay in reach.
                    leadingVisual: Container {
                        id: head
                        objectName: "profileHead"
                        // As wide as the page: the picture inside centres on it in both modes.
                        Container { objectName: "profileBannerContainer"; horizontalAlignment: 3 }
                        // The name, then beside it what resets it and the video chat button.
                        Container {
                            objectName: "editableLabelContainer"
                            layout: StackLayout { orientation: 2 }
                            // Back to the contact's own name: a cross beside the nickname.
                            ImageButton {
                                objectName: "resetDisplayName"
                                visible: false
                                defaultImageSource: "asset:///images/MainScreen/ConversationPane/removeAttachment.png"
                                preferredWidth: 81
                                preferredHeight: 81
                            }
                            ImageButton { objectName: "videoChatButtonIcon"; visible: false }
                        }
                        Container { objectName: "detailsContainer" }
                        // The selected segment shows its list, and only it; the head goes with it.
                        SegmentedControl {
                            id: segments
                            objectName: "segmentedControl"
                            Option { text: qsTr("Updates"); value: "updates"; selected: true }
                            Option { text: qsTr("Profile Boxes"); value: "boxes" }
                            onSelectedIndexChanged: (selectedIndex === 1 ? boxesList : updatesList).leadingVisual = head
                        }
                        // The empty place of the list the segment shows says why it is empty.
                        Container {
                            visible: segments.selectedIndex === 0
                            Label {
                                objectName: "emptyUpdatesLabel"
                                text: page.updatesLoading ? qsTr("Loading updates...") : qsTr("No updates yet")
                                visible: page.showEmptyUpdateContainer || page.updatesLoading
                                leftMargin: 20
                                topMargin: 20
                            }
                        }
                        Container {
                            visible: segments.selectedIndex === 1
                            Label {
                                objectName: "emptyBoxesLabel"
                                text: boxesContent.boxesLoading ? qsTr("Loading profile boxes...") : qsTr("No profile boxes")
                                visible: boxesContent.showEmptyContainer || boxesContent.boxesLoading
                                leftMargin: 20
                                topMargin: 20
                            }
                        }
                    }
                }
            }
            Container {
                id: boxesContent
                objectName: "profileBoxTimeLineContent"
                property bool showEmptyContainer: false
                property bool boxesLoading: false
                visible: segments.selectedIndex === 1
                ListView { id: boxesList; objectName: "boxesListView" }
            }
        }
        Container { objectName: "bottomContainer" }
    }
}
