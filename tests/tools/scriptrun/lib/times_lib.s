function Times(int a, int b) { return a * b; };
