// pav's side of the long-chat and chat-cap benchmarks, each run in a process of its own that
// LongChatBench.cpp or ChatCapBench.cpp starts: set up as pav starts, it opens a chat, scrolls the
// long one or takes a burst of texts, and prints what it measured on its standard output. Returns the process's exit
// status (0 when it did all it had to).
#ifndef LIBPAV_BENCH_CHATRUNS_H
#define LIBPAV_BENCH_CHATRUNS_H

#include "chatTexts.h"

namespace chatRuns {

// Far beyond any open or frame: a hang, not a speed.
constexpr int kBoundMs = 120000;

// Opens another chat first and closes it, then opens this one and draws until its newest text shows
// with its record: "open <first picture ms> <newest shown ms> <pictures> <resident growth kB>
// <peak resident growth kB> <heap in use growth kB> <last picture's drawing, processor ms>", times
// from the open, memory from before it.
int open(int argc, char** argv, chatTexts::Chat const& chat);
// Opens the long chat, swipes towards its first text, jumps to its middle and to its first text and
// swipes towards the newest from each, waiting after each scroll for the rows drawn to hold their
// records: "frame <what> <processor ms> <wall ms>" for each picture, what being the scroll that
// came before it ("swipe", "jump") or the records ("fill"), its processor time pav's thread's from
// the picture before.
int scroll(int argc, char** argv);
// Opens another chat first and closes it, then opens the chat of pictures, swipes from its newest
// text to its first, closes it and opens it again: "closed <heap in use before the open kB> <its
// growth once scrolled kB> <its growth once closed kB> <resident growth once scrolled kB> <resident
// growth once closed kB> <swipes> <the open, to the newest drawn, ms> <the open again, ms> <resident
// growth once closed, before what it left free was given back kB> <the giving back, ms>", what the
// first chat and the closed one left free given back before the other figures.
int close(int argc, char** argv);
// The Chats tab as the scene, the chat opened on it when chatOpen; prints "ready" once it shows it
// all, then takes the burst of texts the played core sends into the chat (the contact's, or the
// user's when sent): "burst <process's processor ms> <wall ms>", from the ready to the last text's
// announcement taken with what came within 0.2 s after; then checks that the chat or its row shows
// the newest text (the chat's rows its newest texts, the oldest gone past the cap).
int burst(int argc, char** argv, chatTexts::Chat const& chat, bool chatOpen, int texts);

}  // namespace chatRuns

#endif
