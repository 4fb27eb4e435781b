// DOS file services, INT 21h, over Win32 files:
//   AH=3Dh  open an existing file, access mode 2 (read and write): never
//           created, shared for reading and writing with other programs;
//           handles 5 to 19 of the process's 20
//   AH=3Fh  read CX bytes: repeated until CX is met or the file ends, so a
//           pipe is not taken for the end of the file
//   AH=3Eh  close
// Windows' errors become DOS codes through error_table.h. train.tga served
// from memory (drive.h) is read from there. DOS closes the files a program
// leaves open when it ends. Implements DosOpenFile, DosReadFile and
// DosCloseFile of viewer/viewer_machine.h.
#pragma once

void DosCloseAllFiles();
