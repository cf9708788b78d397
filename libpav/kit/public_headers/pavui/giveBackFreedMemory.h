// A closed page's memory back to the system: the allocator keeps the pages of what was freed (a long
// chat swiped through frees many megabytes) until it is told to let them go.
#ifndef PAVUI_GIVEBACKFREEDMEMORY_H
#define PAVUI_GIVEBACKFREEDMEMORY_H

namespace pavui {

// A moment from now, once what the caller's deletions queued has run, the heap's free pages go back
// to the system; calls within that moment share one. UI thread only; nothing where the allocator
// keeps no such pages.
void giveBackFreedMemorySoon();

}  // namespace pavui

#endif
