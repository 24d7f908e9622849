// The game's program body.
int main() { return 0; }
