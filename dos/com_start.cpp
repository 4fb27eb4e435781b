// Start-up of a .COM. DOS enters at CS:0100h with CS = DS = ES = SS = the
// program segment and SP near the segment's end; the file holds no BSS.
// Uses no interrupt. Zeroes the BSS (the program needs every global zero),
// puts the stack after it and clears the high half of ESP, which -m16 code
// uses for addressing, then calls StartProgram(), which never returns.
asm(".section .text.com_start, \"ax\", @progbits\n"
    ".globl ComStart\n"
    "ComStart:\n"
    "    movl $StackTop, %esp\n"
    "    cld\n"
    "    movw $BssStart, %di\n"
    "    movw $BssEnd, %cx\n"
    "    subw %di, %cx\n"
    "    xorb %al, %al\n"
    "    rep stosb\n"
    "    calll StartProgram\n"
    ".text\n");
