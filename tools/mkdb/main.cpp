// Placeholder until the builder tool is written.
#include <cstdio>
int main() { std::fputs("zelkova-mkdb: not available yet\n", stderr); return 2; }
