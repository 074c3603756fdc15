#include <cstdio>

int main() {
    std::puts("Vornelle Solitaire: the game window is still being built.");
    return 0;
}
