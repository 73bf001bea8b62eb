/* A program whose only part the search path check's test uses is its library
   search path, a placeholder the test rewrites in copies of it. */
int main(void) {
  return 0;
}
