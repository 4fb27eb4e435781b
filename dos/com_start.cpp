// Start-up of a .COM. DOS enters at CS:0100h with CS = DS = ES = SS = the
// program segment and SP near the segment's end; the file holds no BSS.
//
// First, in instructions an 8086 runs, the processor: the compiled code is
// 386 code, which an 8086 or a 286 would run as other instructions. An 8086
// or 80186 keeps FLAGS bits 12 to 15 set, a 286 in real mode keeps them
// clear; a 386 lets a program change bits 12 to 14 (IOPL and NT), so they
// are flipped and read back, then put back as they were. On an older one it
// writes OlderProcessorLine to standard output (INT 21h AH=40h, handle 1)
// and ends with status 99 (INT 21h AH=4Ch) before anything else.
//
// Then, with no interrupt: zeroes the BSS (the program needs every global
// zero), puts the stack after it and clears the high half of ESP, which -m16
// code uses for addressing, and calls StartProgram(), which never returns.
asm(".section .text.com_start, \"ax\", @progbits\n"
    ".globl ComStart\n"
    "ComStart:\n"
    "    pushfw\n"
    "    popw %ax\n"
    "    movw %ax, %bx\n" // the flags as DOS left them
    "    xorb $0x70, %ah\n"
    "    pushw %ax\n"
    "    popfw\n"
    "    pushfw\n"
    "    popw %ax\n"
    "    pushw %bx\n"
    "    popfw\n"
    "    xorb %bh, %ah\n"
    "    testb $0x70, %ah\n"
    "    jnz 1f\n" // bits 12 to 14 changed: a 386 or later
    "    movb $0x40, %ah\n"
    "    movw $1, %bx\n"
    "    movw $OlderProcessorLineEnd - OlderProcessorLine, %cx\n"
    "    movw $OlderProcessorLine, %dx\n"
    "    int $0x21\n"
    "    movw $0x4C63, %ax\n"
    "    int $0x21\n"
    "1:  movl $StackTop, %esp\n"
    "    cld\n"
    "    movw $BssStart, %di\n"
    "    movw $BssEnd, %cx\n"
    "    subw %di, %cx\n"
    "    xorb %al, %al\n"
    "    rep stosb\n"
    "    calll StartProgram\n"
    ".section .rodata\n"
    "OlderProcessorLine:\n"
    "    .ascii \"This program needs a 386 or later processor.\\r\\n\"\n"
    "OlderProcessorLineEnd:\n"
    ".text\n");
