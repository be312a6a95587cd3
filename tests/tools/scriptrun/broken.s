function Broken() { return 5 - 3; };
