/*
 * Pushes the arguments last first, so args[0] ends on top as a caller's first argument does, then
 * calls fn and stores how far the stack pointer rose during the call as the bytes popped. The
 * frame pointer then resets the stack whatever the callee left, and EAX and EDX pass through
 * untouched as the result.
 */
#include "stdcall_probe.h"

asm(R"(
    .text
    .globl _standinCallStdcall
_standinCallStdcall:
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    pushl %edi
    pushl %ebx
    movl 16(%ebp), %ecx
    movl 12(%ebp), %esi
1:  testl %ecx, %ecx
    jz 2f
    pushl -4(%esi,%ecx,4)
    decl %ecx
    jmp 1b
2:  movl %esp, %edi
    calll *8(%ebp)
    movl %esp, %ecx
    subl %edi, %ecx
    movl 20(%ebp), %ebx
    movl %ecx, (%ebx)
    leal -12(%ebp), %esp
    popl %ebx
    popl %edi
    popl %esi
    popl %ebp
    retl
)");
