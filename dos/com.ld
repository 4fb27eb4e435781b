/* A flat .COM: DOS loads the file at offset 100h of one segment, CS = DS =
   ES = SS. The start-up code comes first; BSS and the stack follow the file
   and are not in it. */
OUTPUT_FORMAT(binary)
ENTRY(ComStart)
SECTIONS
{
    . = 0x100;
    .text : { *(.text.com_start) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    .bss (NOLOAD) : {
        BssStart = .;
        *(.bss .bss.* COMMON)
        BssEnd = .;
    }
    . = ALIGN(16);
    . += 2048;
    StackTop = .;
    /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.init_array*) *(.ctors*) }
}
