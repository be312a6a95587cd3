int total;
float scale;
string name;
object other;
function Sum(int n) {
  int i;
  total = 0;
  for i = 1 to n do total = total + i;
  return total;
};
function Loop(int a, float b) {
  while (a < b) { a = a * 2 + 1; if (a > 100) { return a; }; b = b / 2; };
  if (a > b && b > 0) { a = a / 3; }; else b = 2;
  return a - b / 3 * scale;
};
function Text(string s) { name = "changed"; if (s == name || s != null) { return name; }; return s; };
function Call(int x) { scale = 1.5; return Sum(x) + Loop(x, 10) + @Text("a"); };
function Other() { other = this; other.total = 4; return other.Sum(3) + other.total; };
