// DOS file services, INT 21h, over POSIX files:
//   AH=3Dh  open an existing file, access mode 2 (read and write): O_RDWR,
//           never created; handles 5 to 19 of the process's 20. A FIFO is
//           then read through a read-only descriptor, so that its writer's
//           end shows as the end of the file.
//   AH=3Fh  read CX bytes: repeated until CX is met or the file ends, so a
//           pipe or a slow device is not taken for the end of the file
//   AH=3Eh  close
// Host errors become DOS codes through error_table.h. DOS closes the
// files a program leaves open when it ends. Implements DosOpenFile,
// DosReadFile and DosCloseFile of viewer/viewer_machine.h.
#pragma once

void DosCloseAllFiles();
