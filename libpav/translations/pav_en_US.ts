<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>GroupPickerListItemRenderer</name>
    <message numerus="yes">
        <source>%n Member(s)</source>
        <translation>
            <numerusform>%n Member</numerusform>
            <numerusform>%n Members</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>pavui::BlockedContactsActivity</name>
    <message numerus="yes">
        <source>%n items removed from blocked list.</source>
        <translation>
            <numerusform>%n item removed from blocked list.</numerusform>
            <numerusform>%n items removed from blocked list.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>pavui::BroadcastMessageSheet</name>
    <message numerus="yes">
        <source>Broadcast message sent to %n contact(s)</source>
        <translation>
            <numerusform>Broadcast message sent to %n contact</numerusform>
            <numerusform>Broadcast message sent to %n contacts</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Too long for one message: only its first %1 characters went to %n contact(s). The rest is in a new message to them.</source>
        <translation>
            <numerusform>Too long for one message: only its first %1 characters went to %n contact. The rest is in a new message to them.</numerusform>
            <numerusform>Too long for one message: only its first %1 characters went to %n contacts. The rest is in a new message to them.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>pavui::CategoryHeaderActionHandler</name>
    <message numerus="yes">
        <source>%n contacts</source>
        <translation>
            <numerusform>%n contact</numerusform>
            <numerusform>%n contacts</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>pavui::ChatsPage</name>
    <message numerus="yes">
        <source>%n Active Chats</source>
        <translation>
            <numerusform>%n Active Chat</numerusform>
            <numerusform>%n Active Chats</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>pavui::ChatsPageLayout</name>
    <message numerus="yes">
        <source>+%n Chats Selected</source>
        <translation>
            <numerusform>+%n Chat Selected</numerusform>
            <numerusform>+%n Chats Selected</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>pavui::ContactPickerMultiplePage</name>
    <message numerus="yes">
        <source>+%n Contacts</source>
        <translation>
            <numerusform>+%n Contact</numerusform>
            <numerusform>+%n Contacts</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>pavui::ContactsPage</name>
    <message numerus="yes">
        <source>%n Contacts</source>
        <translation>
            <numerusform>%n Contact</numerusform>
            <numerusform>%n Contacts</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>+%n Contacts Selected</source>
        <translation>
            <numerusform>+%n Contact Selected</numerusform>
            <numerusform>+%n Contacts Selected</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>pavui::DeleteContactDialog</name>
    <message numerus="yes">
        <source>Delete %n contacts</source>
        <translation>
            <numerusform>Delete %n contact</numerusform>
            <numerusform>Delete %n contacts</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Contact(s) deleted</source>
        <translation>
            <numerusform>%n Contact deleted</numerusform>
            <numerusform>%n Contacts deleted</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>pavui::EndChatDialog</name>
    <message numerus="yes">
        <source>All messages of the %n discussion(s) will be deleted.</source>
        <translation>
            <numerusform>All messages of the discussion will be deleted.</numerusform>
            <numerusform>All messages of the %n discussions will be deleted.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>All messages of the %n selected chat(s) will be deleted.</source>
        <translation>
            <numerusform>All messages of the selected chat will be deleted.</numerusform>
            <numerusform>All messages of the %n selected chats will be deleted.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>End %n chat(s)?</source>
        <translation>
            <numerusform>End chat?</numerusform>
            <numerusform>End %n chats?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>End %n discussion(s)?</source>
        <translation>
            <numerusform>End discussion?</numerusform>
            <numerusform>End %n discussions?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Leave %n chat(s)?</source>
        <translation>
            <numerusform>Leave chat?</numerusform>
            <numerusform>Leave %n chats?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>pavui::GroupPictureListItem</name>
    <message numerus="yes">
        <source>%n Comments</source>
        <translation>
            <numerusform>%n Comment</numerusform>
            <numerusform>%n Comments</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>pavui::MainScreen</name>
    <message numerus="yes">
        <source>%n New Updates</source>
        <translation>
            <numerusform>%n New Update</numerusform>
            <numerusform>%n New Updates</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n New Invites</source>
        <translation>
            <numerusform>%n New Invite</numerusform>
            <numerusform>%n New Invites</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Contacts</source>
        <translation>
            <numerusform>%n Contact</numerusform>
            <numerusform>%n Contacts</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Groups</source>
        <translation>
            <numerusform>%n Group</numerusform>
            <numerusform>%n Groups</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Channels</source>
        <translation>
            <numerusform>%n Channel</numerusform>
            <numerusform>%n Channels</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>pavui::ProfileBannerForGroup</name>
    <message numerus="yes">
        <source>%Ln member(s)</source>
        <translation>
            <numerusform>%Ln member</numerusform>
            <numerusform>%Ln members</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>pavui::channelCounts</name>
    <message numerus="yes">
        <source>%Ln comment(s)</source>
        <translation>
            <numerusform>%Ln comment</numerusform>
            <numerusform>%Ln comments</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln hype(s)</source>
        <translation>
            <numerusform>%Ln hype</numerusform>
            <numerusform>%Ln hypes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln read(s)</source>
        <translation>
            <numerusform>%Ln read</numerusform>
            <numerusform>%Ln reads</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln pending post(s)</source>
        <translation>
            <numerusform>%Ln pending post</numerusform>
            <numerusform>%Ln pending posts</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %Ln post(s) failed.</source>
        <translation>
            <numerusform>%1 of %Ln post failed.</numerusform>
            <numerusform>%1 of %Ln posts failed.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln post(s)</source>
        <translation>
            <numerusform>%Ln post</numerusform>
            <numerusform>%Ln posts</numerusform>
        </translation>
    </message>
</context>
</TS>
