// Placeholder; the real tool follows.
int main() { return 2; }
