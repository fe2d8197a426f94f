/* A library for the loading tests: two functions and nothing else. */
int qm_sample_answer(void) { return 42; }
int qm_sample_twice(int x) { return 2 * x; }
