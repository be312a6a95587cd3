function Endless() { return Endless(); };
