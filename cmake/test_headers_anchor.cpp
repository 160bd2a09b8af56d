// Owns the test programs' precompiled framework headers; never run.
int main() {
  return 0;
}
