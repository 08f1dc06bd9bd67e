// The floor under the headless game's start: a C++ program that does nothing, linked as the game is
// (the C++ runtime linked in, position independent, the standard streams set up). What the kernel's
// exec, the dynamic loader and libc's start take for it, the game's start takes too; the start-up
// benchmark runs it beside the game, so the difference is the game's own.

#include <iostream>

int main() {
    std::cout.flush();
    return 0;
}
