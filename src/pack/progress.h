// How a pack reports its progress: the convention that the user, message
// and file base packs follow, each with an observer interface of its own
// beside it (user/user_pack_progress.h, message/message_pack_progress.h,
// file/file_pack_progress.h).
//
//  - The pack's execution takes its observer as an argument and calls it;
//    it knows nothing of screens, panels or colours. The observer is told
//    what happened in the pack's own terms: a step began, user i was read
//    and kept, message i was dropped, and with which numbers and names.
//    How that looks (which panel, which cell, how many blanks wipe out a
//    longer earlier number) is the observer's business.
//  - Events carry values only: numbers, the decisions of the pack's own
//    rules, and names as string_view into the pack's own buffers, valid for
//    the call. No text is built for an observer, so that an observer that
//    shows nothing costs a call per event and nothing else.
//  - Events come in the order of the pack's file operations, at the points
//    where the board's panels change today, so that the screen at any file
//    operation (where a test stops a run, or a crash does) is what it was.
//  - The main screen's panels, with the totals panel, are one observer.
//    "Nothing shown" (voziza-check's planner, a run with nothing to show)
//    is the Silent* class of each interface, whose functions are empty.
//  - An observer never fails and never ends the run, and touches no file.
//    What a pack decides (what it keeps, where it stops) never depends on
//    its observer.
#pragma once
