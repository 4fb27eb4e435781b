// What the module asks of the page (vgaview.js), as imports from "env":
//   pictureLength   train.tga's length in bytes, or -1 when there is none
//   readPicture     copies bytes of train.tga into memory; may suspend
//   writeOutput     text the program wrote to standard output
//   takeEvent       the oldest key event the page queued, or NoPageEvent
//   keyWaitStarted  the program starts its key wait: the page shows the screen
//   waitForInput    suspends until the page has queued a key event
//   exit            the run ends with a status; throws out of the module
#pragma once

#include <stdint.h>

const int32_t NoPageEvent = -1;
// The break key; any other event is a keystroke for the keyboard buffer.
const int32_t BreakKeyEvent = 0x10000;

extern "C" {
__attribute__((import_module("env"), import_name("pictureLength"))) int32_t PagePictureLength();
// False when the page could not read them.
__attribute__((import_module("env"), import_name("readPicture"))) bool
PageReadPicture(uint32_t position, uint8_t *buffer, uint32_t count);
__attribute__((import_module("env"), import_name("writeOutput"))) void
PageWriteOutput(const char *text, uint32_t length);
__attribute__((import_module("env"), import_name("takeEvent"))) int32_t PageTakeEvent();
__attribute__((import_module("env"), import_name("keyWaitStarted"))) void PageKeyWaitStarted();
__attribute__((import_module("env"), import_name("waitForInput"))) void PageWaitForInput();
[[noreturn]] __attribute__((import_module("env"), import_name("exit"))) void
PageExit(uint32_t status);
}
