// tz58-sim: controller simulator.
#include <cstdio>

int main() { std::puts("tz58-sim"); return 0; }
