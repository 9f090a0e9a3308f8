/* The yardstick for a headless command's start: a C program that does nothing. */
int main(void) { return 0; }
