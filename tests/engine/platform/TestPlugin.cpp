// Exports for the shared-library loader tests.
extern "C" int hexfall_test_twice(int value) {
    return value * 2;
}
extern "C" {
int hexfall_test_counter = 7;
}
