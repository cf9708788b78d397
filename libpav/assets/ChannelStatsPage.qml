import wm.rillwork 1.0

Page {
    objectName: "channelStatsPage"
    property int subscribers_val: 0
    property int posts_val: 0
    property int visitcount_val: 0
    property int comments_val: 0
    property int hypes_val: 0
    property int visits_val: 0
    property int barcode_val: 0
    property int nfc_val: 0
    property int channelpin_val: 0
    property int socialinvitation_val: 0
    property int search_val: 0
    property int promotedpost_val: 0
    property int promotedchannel_val: 0
    property int featuredchannel_val: 0
    property int uri_val: 0
    property int pushedchannel_val: 0
    property int pushedinvitation_val: 0
    // Why no figures are shown yet, or "" once they are the service's.
    property string statsState
    titleBar: TitleBar {
        title: qsTr("Channel Statistics")
    }
    ScrollView {
        Container {
            leftPadding: 8
            rightPadding: 8
            DropDown {
                objectName: "timeRangeDropDown"
                title: qsTr("Time range")
                Option { text: qsTr("Last day"); selected: true }
                Option { text: qsTr("Last week") }
                Option { text: qsTr("Last 4 weeks") }
                Option { text: qsTr("Last month") }
            }
            Label {
                objectName: "statsStateLabel"
                text: statsState
                visible: statsState != ""
                multiline: true
            }
            Container {
                visible: statsState == ""
                Label { text: qsTr("Counts"); textStyle.fontWeight: 2; topMargin: 16 }
                    Container {
                        horizontalAlignment: 3
                        layout: StackLayout { orientation: 2 }
                        Label { text: qsTr("Subscribers"); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
                        Label { objectName: "subscribersFigure"; text: subscribers_val; textStyle.fontWeight: 2 }
                    }
                    Container {
                        horizontalAlignment: 3
                        layout: StackLayout { orientation: 2 }
                        Label { text: qsTr("Posts"); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
                        Label { objectName: "postsFigure"; text: posts_val; textStyle.fontWeight: 2 }
                    }
                    Container {
                        horizontalAlignment: 3
                        layout: StackLayout { orientation: 2 }
                        Label { text: qsTr("Visits"); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
                        Label { objectName: "visitcountFigure"; text: visitcount_val; textStyle.fontWeight: 2 }
                    }
                Label { text: qsTr("Engagement"); textStyle.fontWeight: 2; topMargin: 16 }
                    Container {
                        horizontalAlignment: 3
                        layout: StackLayout { orientation: 2 }
                        Label { text: qsTr("Comments"); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
                        Label { objectName: "commentsFigure"; text: qsTr("%1%").arg(comments_val); textStyle.fontWeight: 2 }
                    }
                    Container {
                        horizontalAlignment: 3
                        layout: StackLayout { orientation: 2 }
                        Label { text: qsTr("Hypes"); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
                        Label { objectName: "hypesFigure"; text: qsTr("%1%").arg(hypes_val); textStyle.fontWeight: 2 }
                    }
                    Container {
                        horizontalAlignment: 3
                        layout: StackLayout { orientation: 2 }
                        Label { text: qsTr("Visits"); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
                        Label { objectName: "visitsFigure"; text: qsTr("%1%").arg(visits_val); textStyle.fontWeight: 2 }
                    }
                Label { text: qsTr("Joined by"); textStyle.fontWeight: 2; topMargin: 16 }
                    Container {
                        horizontalAlignment: 3
                        layout: StackLayout { orientation: 2 }
                        Label { text: qsTr("Barcode"); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
                        Label { objectName: "barcodeFigure"; text: qsTr("%1%").arg(barcode_val); textStyle.fontWeight: 2 }
                    }
                    Container {
                        horizontalAlignment: 3
                        layout: StackLayout { orientation: 2 }
                        Label { text: qsTr("NFC"); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
                        Label { objectName: "nfcFigure"; text: qsTr("%1%").arg(nfc_val); textStyle.fontWeight: 2 }
                    }
                    Container {
                        horizontalAlignment: 3
                        layout: StackLayout { orientation: 2 }
                        Label { text: qsTr("Channel PIN"); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
                        Label { objectName: "channelpinFigure"; text: qsTr("%1%").arg(channelpin_val); textStyle.fontWeight: 2 }
                    }
                    Container {
                        horizontalAlignment: 3
                        layout: StackLayout { orientation: 2 }
                        Label { text: qsTr("Invitation"); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
                        Label { objectName: "socialinvitationFigure"; text: qsTr("%1%").arg(socialinvitation_val); textStyle.fontWeight: 2 }
                    }
                    Container {
                        horizontalAlignment: 3
                        layout: StackLayout { orientation: 2 }
                        Label { text: qsTr("Search"); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
                        Label { objectName: "searchFigure"; text: qsTr("%1%").arg(search_val); textStyle.fontWeight: 2 }
                    }
                    Container {
                        horizontalAlignment: 3
                        layout: StackLayout { orientation: 2 }
                        Label { text: qsTr("Promoted post"); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
                        Label { objectName: "promotedpostFigure"; text: qsTr("%1%").arg(promotedpost_val); textStyle.fontWeight: 2 }
                    }
                    Container {
                        horizontalAlignment: 3
                        layout: StackLayout { orientation: 2 }
                        Label { text: qsTr("Promoted channel"); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
                        Label { objectName: "promotedchannelFigure"; text: qsTr("%1%").arg(promotedchannel_val); textStyle.fontWeight: 2 }
                    }
                    Container {
                        horizontalAlignment: 3
                        layout: StackLayout { orientation: 2 }
                        Label { text: qsTr("Featured channel"); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
                        Label { objectName: "featuredchannelFigure"; text: qsTr("%1%").arg(featuredchannel_val); textStyle.fontWeight: 2 }
                    }
                    Container {
                        horizontalAlignment: 3
                        layout: StackLayout { orientation: 2 }
                        Label { text: qsTr("Link"); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
                        Label { objectName: "uriFigure"; text: qsTr("%1%").arg(uri_val); textStyle.fontWeight: 2 }
                    }
                    Container {
                        horizontalAlignment: 3
                        layout: StackLayout { orientation: 2 }
                        Label { text: qsTr("Pushed channel"); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
                        Label { objectName: "pushedchannelFigure"; text: qsTr("%1%").arg(pushedchannel_val); textStyle.fontWeight: 2 }
                    }
                    Container {
                        horizontalAlignment: 3
                        layout: StackLayout { orientation: 2 }
                        Label { text: qsTr("Pushed invitation"); layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
                        Label { objectName: "pushedinvitationFigure"; text: qsTr("%1%").arg(pushedinvitation_val); textStyle.fontWeight: 2 }
                    }
            }
        }
    }
}
