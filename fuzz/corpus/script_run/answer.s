#include answer_lib

function Answer() { return Times(6, 7); };
