// The script lexer: characters of CurrentScriptSource() to tokens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Token numbers of the parser tables; single characters are their own code, 0 ends the input.
enum ScriptToken : int {
  KFLOAT = 258,
  KSTRING,
  KINT,
  KTO,
  KDO,
  KLOCAL,  // reserved: no rule uses it
  KIF,
  KELSE,
  KFOR,
  KWHILE,
  KFUNCTION,
  KRETURN,
  KOBJECT,
  KTHIS,
  KNULL,
  ID,
  INT,
  FLOAT,
  STR,
  KAND,
  KOR,
  KNOT,  // never produced
  EQ,
  NE,
  LT,
  LE,
  GT,
  GE,
  UPLUS,  // never produced
  UMINUS,
};

// The semantic value of the last token: INT, FLOAT, ID (name ID) or STR (string-space offset).
union ScriptTokenValue {
  int32_t i;
  float f;
  int32_t id;
  int32_t offset;
};
extern ScriptTokenValue TokenValue;

constexpr int32_t kTokenBufferSize = 1024;

// The next token read starts by fetching the first character of the source.
void ResetScriptLexer();
// Copies up to count characters of the source from the read position; 0 at the end.
int32_t ReadScriptChar(char* destination, int32_t count);
int ReadScriptToken();
// The 0-based line of the assembled text where the last token began.
int32_t ScriptTokenLine();
// The file and line of that token, packed as nodes keep them (PackScriptOrigin).
uint32_t ScriptParseOrigin();

// The tokens of one parse, kept so that a parse of the same assembled text can take them
// instead of reading the text again.
struct ScriptTokenTape {
  struct Token {
    int token;
    ScriptTokenValue value;  // as TokenValue was after it; STR: the index of its literal
    int32_t line;
  };
  std::vector<Token> tokens;
  std::vector<std::string> literals;  // as read, quotes included
  bool ended = false;                 // the end of the text was read
};
// While a tape is set, each token read is appended to it; null stops.
void RecordScriptTokens(ScriptTokenTape* tape);
// While a tape is set, tokens come from it rather than from the source, past its end 0; a
// string literal goes into the string space again as reading it would. Null stops.
void ReplayScriptTokens(const ScriptTokenTape* tape);

// Hands a message about the source to ScriptFailHook, prefixed with "file(line): ".
void ReportScriptSyntaxError(int32_t assembledLine, const char* text);
