// tz58-cli: command-line companion of the desktop tool.
#include <cstdio>

int main() { std::puts("tz58-cli"); return 0; }
